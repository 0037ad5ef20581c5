#include "Application.h"

#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScreen>
#include <QTranslator>

#include "Fonts.h"
#include "Platform.h"

TApplication* Application = nullptr;

namespace {

// Qt's translation of its own texts.
constexpr char kQtTranslation[] = "qtbase_ja";

// The program icon in its two drawn sizes; the window system is also
// offered larger ones, each pixel of the 32-pixel picture a square.
constexpr char kProgramIcon[] = ":/images/horone32.xpm";
constexpr char kSmallProgramIcon[] = ":/images/horone16.xpm";
constexpr int kScaledIconSizes[] = {48, 64, 128, 256};

// Tooltips come after 500 ms of rest.
constexpr int kHintPause = 500;

// The program's look: its tooltip pause, menus in which greyed entries can
// be highlighted (and show their hint), and plain box buttons.
class TStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintPause;
    if (hint == SH_Menu_AllowActiveAndDisabled) return true;
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return false;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

}  // namespace

Exception::Exception(const QString& message) : Message(message), what_(message.toStdString()) {}

const char* Exception::what() const noexcept { return what_.c_str(); }

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  Application = this;
  // Qt's own texts (message box buttons, the fields' context menu) in
  // Japanese whatever the locale; English if not installed.
  auto* translator = new QTranslator(this);
  if (translator->load(QString::fromLatin1(kQtTranslation),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(translator);
  else
    delete translator;
  SubstituteFormFont();
  setStyle(new TStyle);
  QIcon icon(QString::fromLatin1(kSmallProgramIcon));
  const QImage picture(QString::fromLatin1(kProgramIcon));
  icon.addPixmap(QPixmap::fromImage(picture));
  for (int size : kScaledIconSizes) icon.addPixmap(QPixmap::fromImage(picture.scaled(size, size)));
  setWindowIcon(icon);
  // The launcher's id names the windows: Wayland app id, X11 window class.
  setDesktopFileName(QStringLiteral(HORONE_APP_ID));
  setApplicationName(QStringLiteral(HORONE_APP_ID));
}

TApplication::~TApplication() {
  if (Application == this) Application = nullptr;
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException();
    return false;
  }
}

void TApplication::ShowException(const Exception* E) {
  QString message = E ? E->Message : QString();
  if (!message.isEmpty() && message.back() > u'.') message += u'.';
  QMessageBox box(QMessageBox::Critical, Title, message, QMessageBox::Ok);
  box.setWindowFlags(kDialogFrameFlags);
  box.setTextFormat(Qt::PlainText);
  FrameWindow(&box, true);  // QMessageBox fixes its own size
  box.exec();
}

void TApplication::HandleException() {
  try {
    throw;
  } catch (const Exception& e) {
    ShowException(&e);
  } catch (const std::exception& e) {
    const Exception shown(QString::fromLocal8Bit(e.what()));
    ShowException(&shown);
  } catch (...) {
    const Exception shown{QString()};
    ShowException(&shown);
  }
}

void CentreOnScreen(QWidget* window) {
  window->winId();  // placed as a native window, the frame left out
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area(QPoint(), window->size());
  area.moveCenter(screen->availableGeometry().center());
  window->move(area.topLeft());
}
