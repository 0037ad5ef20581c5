#include "Fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace {

constexpr char16_t kFormFont[] = u"ＭＳ Ｐゴシック";
constexpr const char* kFormFontSubstitutes[] = {"VL PGothic", "IPAPGothic", "IPAexGothic",
                                                "Noto Sans CJK JP"};

// The line height of VL PGothic at the forms' 12 pixels, for which the
// layouts are drawn.
constexpr int kLayoutLineHeight = 12;

}  // namespace

void SubstituteFormFont() {
  QStringList substitutes;
  for (const char* face : kFormFontSubstitutes) substitutes << QString::fromLatin1(face);
  QFont::insertSubstitutions(QString::fromUtf16(kFormFont), substitutes);
  QFont::insertSubstitutions(QApplication::font().family(), substitutes);
}

void FitToFont(QWidget* content) {
  const int line = QFontMetrics(content->font()).height();
  const auto grown = [line](int y) {
    return line <= kLayoutLineHeight ? y : (y * line + kLayoutLineHeight / 2) / kLayoutLineHeight;
  };
  for (QWidget* child : content->findChildren<QWidget*>()) {
    if (child->isWindow()) continue;
    if (auto* label = qobject_cast<QLabel*>(child); label && !label->wordWrap())
      label->adjustSize();
    const QWidget* parent = child->parentWidget();
    if (parent->layout() && parent->layout()->indexOf(child) >= 0) continue;
    const QRect at = child->geometry();
    const int top = grown(at.top());
    int height = grown(at.top() + at.height()) - top;
    // A label that wraps takes as many lines as its text needs.
    if (auto* label = qobject_cast<QLabel*>(child); label && label->wordWrap())
      height = std::max(height, label->heightForWidth(at.width()));
    child->setGeometry(at.left(), top, at.width(), height);
  }
  const QSize size(content->minimumWidth(), grown(content->minimumHeight()));
  content->setMinimumSize(size);
  content->setMaximumSize(size);
}
