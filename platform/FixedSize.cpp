#include "FixedSize.h"

#include <QEvent>
#include <QLayout>
#include <QTimer>
#include <QWidget>

namespace {

// The window states a window of fixed size does not take.
constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

TFixedSize::TFixedSize(QWidget* window, bool freeWhenMaximised)
    : QObject(window), window_(window), freeWhenMaximised_(freeWhenMaximised) {
  window->installEventFilter(this);
}

bool TFixedSize::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::Show:
      // The native window exists from the first show on.
      if (QWindow* handle = window_->windowHandle(); handle && handle != watched_) {
        watched_ = handle;
        connect(handle, &QWindow::windowStateChanged, this, &TFixedSize::Free);
      }
      break;
    case QEvent::WindowStateChange:
      if (window_->windowState() & kEnlarged)
        QTimer::singleShot(0, this, [this] {
          window_->setWindowState(window_->windowState() & ~kEnlarged);
        });
      break;
    case QEvent::Resize:
      // Back at its own size once the window system has restored it.
      if (!(window_->windowState() & kEnlarged)) Keep();
      break;
    default:
      break;
  }
  return false;
}

void TFixedSize::Free(Qt::WindowStates states) {
  if (freed_ || !(states & kEnlarged) || !freeWhenMaximised_) return;
  freed_ = true;
  QLayout* layout = window_->layout();
  layoutFixed_ = layout && layout->sizeConstraint() == QLayout::SetFixedSize;
  if (layoutFixed_) layout->setSizeConstraint(QLayout::SetMinimumSize);
  window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // A request the compositor does not grant leaves the size unchanged.
  QTimer::singleShot(2000, this, [this] {
    if (!(window_->windowState() & kEnlarged)) {
      window_->windowHandle()->setWindowStates(window_->windowState());
      Keep();
    }
  });
}

void TFixedSize::Keep() {
  if (!freed_ || window_->size() != window_->minimumSize()) return;
  freed_ = false;
  if (layoutFixed_) {
    window_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    window_->layout()->activate();
  } else {
    window_->setMaximumSize(window_->minimumSize());
  }
}
