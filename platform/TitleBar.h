#pragma once

#include <QList>
#include <QWidget>

#include <optional>

// The title bar of a window whose frame is left to the program (Wayland,
// where Qt's own frame offers a maximise button whatever the window asks
// for): the window's icon and title, and only the buttons its flags name.
// It lies over the window's top margin; a drag on it moves the window. Qt's
// own frame is turned off as the window is first shown.
class TTitleBar : public QWidget {
  Q_OBJECT

 public:
  enum TButton { tbMinimize, tbMaximize, tbClose };

  explicit TTitleBar(QWidget* window);

  // The buttons offered, left to right, and where each is.
  QList<TButton> Buttons() const;
  QRect ButtonRect(TButton button) const;

  // The bar's face and title colour: the palette's highlight colours while
  // its window is the active one, grey ones while it is not, as the
  // window systems' own title bars show which window has the keyboard.
  QColor Face() const;
  QColor TitleColor() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool IsActive() const;
  std::optional<TButton> ButtonAt(QPoint point) const;
  void Press(TButton button);
  void Place();
  QWidget* window_;
  std::optional<TButton> pressed_;
};
