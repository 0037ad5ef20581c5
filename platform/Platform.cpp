#include "Platform.h"

#include <QGuiApplication>

#include "FixedSize.h"
#include "TitleBar.h"

bool IsWayland() { return QGuiApplication::platformName().startsWith(u"wayland"); }

void FrameWindow(QWidget* window, bool fixedSize) {
  if (IsWayland()) new TTitleBar(window);
  if (fixedSize) new TFixedSize(window, IsWayland());
}
