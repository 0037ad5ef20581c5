#include "TEdit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

// The next tab stop after `edit` if it is a writable field.
TEdit* NextEditInTabOrder(QWidget* edit) {
  for (QWidget* w = edit->nextInFocusChain(); w && w != edit; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled()) continue;
    auto* next = qobject_cast<TEdit*>(w);
    return next && !next->isReadOnly() ? next : nullptr;
  }
  return nullptr;
}

// QLineEdit's margin between its text margins and the text, each side.
constexpr int kLineEditMargin = 2;
// The caret's width after the last character.
constexpr int kCaretWidth = 1;

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// The line of `text` from `from` on, at most `length` characters of it;
// `from` moves past the line and its break (CR LF, CR or LF).
QStringView NextLine(QStringView text, qsizetype& from, qsizetype length) {
  qsizetype end = from;
  while (end < text.size() && !IsLineBreak(text[end])) ++end;
  const QStringView line = text.mid(from, std::min(end - from, length));
  if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
    ++end;
  from = end < text.size() ? end + 1 : end;
  return line;
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) { setMaxLength(kFieldLength); }

void TEdit::PasteText(const QString& text) {
  if (isReadOnly() || (text.isEmpty() && !hasSelectedText())) return;
  QStringView rest(text);
  if (rest.startsWith(QChar(0xFEFF))) rest = rest.mid(1);
  // Only as much of each line as a field holds is looked at.
  qsizetype from = 0;
  insert(NextLine(rest, from, kFieldLength).toString());
  TEdit* edit = this;
  while (from < rest.size()) {
    edit = NextEditInTabOrder(edit);
    if (!edit) break;
    edit->selectAll();
    edit->insert(NextLine(rest, from, kFieldLength).toString());
  }
}

QRect TEdit::TextArea() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  return contents.marginsRemoved(textMargins()).adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

int TEdit::WidthFor(const QStringList& texts) const {
  const QFontMetricsF metrics(font());
  qreal widest = 0;
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
  return width() - TextArea().width() + int(std::ceil(widest)) + kCaretWidth;
}

void TEdit::Paste(QClipboard::Mode mode) { PasteText(QGuiApplication::clipboard()->text(mode)); }

void TEdit::SetBaseRole(QPalette::ColorRole role) {
  baseRole_ = role;
  ApplyBaseRole();
}

void TEdit::ApplyBaseRole() {
  const QPalette system = QApplication::palette(this);
  QPalette own = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    own.setBrush(group, QPalette::Base, system.brush(group, baseRole_));
  setPalette(own);
}

void TEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::StyleChange)
    ApplyBaseRole();
}

// The menu bar taking the keyboard leaves the selection as it is, as a
// popup does.
void TEdit::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::MenuBarFocusReason) return QLineEdit::focusOutEvent(event);
  QFocusEvent asPopup(QEvent::FocusOut, Qt::PopupFocusReason);
  QLineEdit::focusOutEvent(&asPopup);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    Paste();
  } else if (event->matches(QKeySequence::Delete) && !hasSelectedText()) {
    // Del is the Edit menu's Delete: it removes a selection, nothing else.
  } else {
    return QLineEdit::keyPressEvent(event);
  }
  event->accept();
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
    return QLineEdit::mouseReleaseEvent(event);
  if (!isReadOnly()) {
    deselect();
    Paste(QClipboard::Selection);
  }
  event->accept();
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // The menu's paste entry is the one bound to QLineEdit::paste.
  for (QAction* entry : menu->actions())
    if (disconnect(entry, &QAction::triggered, this, &QLineEdit::paste) ||
        disconnect(entry, SIGNAL(triggered()), this, SLOT(paste())))
      connect(entry, &QAction::triggered, this, [this] { Paste(); });
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}
