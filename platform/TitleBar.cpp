#include "TitleBar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kPadding = 3;    // around the icon, the title and each button
constexpr int kIconSize = 16;

}  // namespace

TTitleBar::TTitleBar(QWidget* window) : QWidget(window), window_(window) {
  const int height = std::max(kIconSize, fontMetrics().height()) + 4 * kPadding;
  setFixedHeight(height);
  window->setContentsMargins(0, height, 0, 0);
  window->installEventFilter(this);
  Place();
}

QList<TTitleBar::TButton> TTitleBar::Buttons() const {
  const Qt::WindowFlags flags = window_->windowFlags();
  QList<TButton> buttons;
  if (flags & Qt::WindowMinimizeButtonHint) buttons << tbMinimize;
  if ((flags & Qt::WindowMaximizeButtonHint) &&
      window_->minimumSize() != window_->maximumSize())
    buttons << tbMaximize;
  buttons << tbClose;
  return buttons;
}

QRect TTitleBar::ButtonRect(TButton button) const {
  const QList<TButton> buttons = Buttons();
  const qsizetype index = buttons.indexOf(button);
  if (index < 0) return {};
  const int side = height() - 2 * kPadding;
  const int right = width() - kPadding - (buttons.size() - 1 - index) * (side + kPadding);
  return {right - side, kPadding, side, side};
}

std::optional<TTitleBar::TButton> TTitleBar::ButtonAt(QPoint point) const {
  for (TButton button : Buttons())
    if (ButtonRect(button).contains(point)) return button;
  return std::nullopt;
}

void TTitleBar::Place() {
  setGeometry(0, 0, window_->width(), height());
  raise();
}

bool TTitleBar::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      // Qt's own frame off, before the native window is mapped. Only on the
      // native window: the widget's flags keep the buttons it asks for,
      // which Qt would drop beside this hint.
      if (QWindow* handle = window_->windowHandle();
          handle && !(handle->flags() & Qt::FramelessWindowHint))
        handle->setFlags(handle->flags() | Qt::FramelessWindowHint);
      break;
    case QEvent::Resize:
      Place();
      break;
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
      update();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

QColor TTitleBar::Face() const {
  return IsActive() ? palette().color(QPalette::Active, QPalette::Highlight)
                    : palette().color(QPalette::Inactive, QPalette::Dark);
}

QColor TTitleBar::TitleColor() const {
  return IsActive() ? palette().color(QPalette::Active, QPalette::HighlightedText)
                    : palette().color(QPalette::Inactive, QPalette::Light);
}

bool TTitleBar::IsActive() const { return window_->isActiveWindow(); }

void TTitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette::ColorGroup group = IsActive() ? QPalette::Active : QPalette::Inactive;
  painter.fillRect(rect(), Face());

  int left = kPadding;
  const QIcon icon = window_->windowIcon();
  if (!icon.isNull()) {
    icon.paint(&painter, QRect(left + kPadding, (height() - kIconSize) / 2, kIconSize, kIconSize));
    left += kIconSize + 2 * kPadding;
  }
  const QList<TButton> buttons = Buttons();
  const int titleRight = ButtonRect(buttons.first()).left() - kPadding;
  const QRect titleArea(left + kPadding, 0, titleRight - left - kPadding, height());
  painter.setPen(TitleColor());
  painter.drawText(titleArea, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(window_->windowTitle(), Qt::ElideRight,
                                            titleArea.width()));

  for (TButton button : buttons) {
    const QRect box = ButtonRect(button);
    painter.fillRect(box, palette().color(group, pressed_ == button ? QPalette::Dark
                                                                    : QPalette::Button));
    painter.setPen(palette().color(group, QPalette::ButtonText));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect glyph = box.adjusted(box.width() / 4, box.height() / 4, -box.width() / 4 - 1,
                                     -box.height() / 4 - 1);
    QPen pen(palette().color(group, QPalette::ButtonText), 2);
    painter.setPen(pen);
    switch (button) {
      case tbMinimize:
        painter.drawLine(glyph.bottomLeft(), glyph.bottomRight());
        break;
      case tbMaximize:
        painter.drawRect(glyph);
        break;
      case tbClose:
        painter.drawLine(glyph.topLeft(), glyph.bottomRight());
        painter.drawLine(glyph.bottomLeft(), glyph.topRight());
        break;
    }
  }
}

void TTitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = ButtonAt(event->position().toPoint());
  if (pressed_) {
    update();
  } else if (QWindow* handle = window_->windowHandle()) {
    handle->startSystemMove();
  }
}

void TTitleBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  const TButton pressed = *pressed_;
  pressed_.reset();
  update();
  if (ButtonAt(event->position().toPoint()) == pressed) Press(pressed);
}

void TTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !ButtonAt(event->position().toPoint()) &&
      Buttons().contains(tbMaximize))
    Press(tbMaximize);
}

void TTitleBar::Press(TButton button) {
  switch (button) {
    case tbMinimize:
      window_->showMinimized();
      break;
    case tbMaximize:
      if (window_->isMaximized())
        window_->showNormal();
      else
        window_->showMaximized();
      break;
    case tbClose:
      window_->close();
      break;
  }
}
