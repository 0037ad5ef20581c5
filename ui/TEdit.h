// TEdit: a field of a row, for a year or date typed or an answer shown.
// without a byte-order mark, as a single-line edit box does; the lines
// after it go on into the writable fields that follow in tab order, one
// each (a column copied from a table), each field keeping its own undo. A
// read-only field takes no paste. A field holds at most kFieldLength
// characters, typed or pasted; a longer line is cut there.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QPalette>
#include <QStringList>

class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  // Far more than any year or date text.
  static constexpr int kFieldLength = 256;

  explicit TEdit(QWidget* parent = nullptr);

  void PasteText(const QString& text);
  void Paste(QClipboard::Mode mode = QClipboard::Clipboard);

  // Where the field draws its text: inside the frame, the text margins and
  // Qt's own margin on either side.
  QRect TextArea() const;
  // The field's width at which the longest of `texts` shows whole in the
  // text area, caret included, without scrolling.
  int WidthFor(const QStringList& texts) const;

  // The palette role the field's background is painted in (a system
  // colour, followed when the palette changes).
  QPalette::ColorRole BaseRole() const { return baseRole_; }
  void SetBaseRole(QPalette::ColorRole role);

 protected:
  void changeEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Every way of pasting goes through Paste: Ctrl+V, Shift+Insert, the
  // middle button's selection, the context menu. Del removes a selection
  // only, as the Edit menu's Delete does.
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ApplyBaseRole();
  QPalette::ColorRole baseRole_ = QPalette::Base;
};
