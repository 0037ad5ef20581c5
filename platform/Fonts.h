// The windows' font, ＭＳ Ｐゴシック, and the installed faces drawn for it;
// layouts of fixed positions grown to the face's line height.
#pragma once

class QWidget;

// Draws ＭＳ Ｐゴシック, and the Japanese glyphs of the system font, with the
// first installed of VL PGothic (full-width digits visibly wider than
// ASCII ones, lines of the 12-pixel layout), IPAPGothic, IPAexGothic and
// Noto Sans CJK JP, so that one Japanese face is loaded, not two.
void SubstituteFormFont();

// Grows `content`, whose children stand at fixed positions laid out for
// lines of VL PGothic, downwards by the ratio of its font's line height to
// that one: every child's top and bottom edge, and `content`'s fixed size.
// Labels take the size of their text (the lines it needs, for one that
// wraps). Unchanged under VL PGothic or a face of lines no taller.
void FitToFont(QWidget* content);
