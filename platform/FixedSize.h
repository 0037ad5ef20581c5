#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

class QWidget;

// Keeps a window of fixed size (a layout's SetFixedSize or setFixedSize) at
// that size: whatever maximises it, it is restored. A Wayland compositor
// ends the connection when a maximised surface keeps another size, so
// there the size is freed before the maximised size arrives and fixed again
// once the window is back (freeWhenMaximised).
class TFixedSize : public QObject {
 public:
  TFixedSize(QWidget* window, bool freeWhenMaximised);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Free(Qt::WindowStates states);
  void Keep();

  QWidget* window_;
  QPointer<QWindow> watched_;  // the native window whose states are followed
  bool freed_ = false;
  bool layoutFixed_ = false;  // freed from a layout's SetFixedSize
  bool freeWhenMaximised_;
};
