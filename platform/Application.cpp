#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFont>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QMimeData>
#include <QProxyStyle>
#include <QToolTip>
#include <QTranslator>

#include <algorithm>

#include "Cp932.h"
#include "MessageBox.h"
#include "Platform.h"

TApplication* Application = new TApplication;

namespace {

// The forms' font and the installed faces that stand for it, best first:
// VL PGothic draws full-width digits full width in the same 12-pixel line;
// IPAPGothic draws them as narrow as ASCII ones.
constexpr char16_t kFormFont[] = u"ＭＳ Ｐゴシック";
constexpr const char* kFormFontSubstitutes[] = {"VL PGothic", "IPAPGothic"};

// Qt's translation of its own texts.
constexpr char kQtTranslation[] = "qtbase_ja";

// The program icon, as the resource compiler stores it, in its two drawn
// sizes; the window system is also offered larger ones, each pixel of the
// 32-pixel picture a square, as the scalable icon draws it.
constexpr char kProgramIcon[] = ":/images/horone32.xpm";
constexpr char kSmallProgramIcon[] = ":/images/horone16.xpm";
constexpr int kScaledIconSizes[] = {48, 64, 128, 256};

// Tooltips come after 500 ms of rest and stay for 2500 ms.
constexpr int kHintPause = 500;
constexpr int kHintHidePause = 2500;

// The platform's look, with its tooltip pause, menus in which greyed entries
// can be highlighted (and show their hint), and plain box buttons.
class TPlatformStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option,
                const QWidget* widget, QStyleHintReturn* data) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintPause;
    if (hint == SH_Menu_AllowActiveAndDisabled) return true;
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return false;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// Qt wants argc/argv; the program's own command line is not passed on.
int gArgc = 1;
char gProgramName[] = "horone";
char* gArgv[] = {gProgramName, nullptr};

}  // namespace

// ---------------------------------------------------------------------------

Exception::Exception(const QString& message)
    : Message(message), what_(message.toStdString()) {}

const char* Exception::what() const noexcept { return what_.c_str(); }

QString GetShortHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.left(bar);
}

QString GetLongHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(u'|');
  return bar < 0 ? hint : hint.mid(bar + 1);
}

// The conversion shared with horone-convert (conversion/Cp932.h): a
// character code page 932 cannot hold becomes its NFKC form where code page
// 932 holds that, otherwise "?", as the system's own conversion does; a tag
// character, or one that needs ICU when ICU cannot be loaded, makes a text
// that is never found.
QString FromCp932(std::string_view bytes) {
  const std::string utf8 = horone::DecodeCp932(bytes);
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string ToCp932(const QString& text) {
  // An unpaired surrogate leaves toUtf8() as a replacement, then "?".
  const QByteArray utf8 = text.toUtf8();
  return horone::EncodeCp932(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// ---------------------------------------------------------------------------

TApplication::TApplication() = default;

void TApplication::Initialize() {
  if (initialized_) return;
  if (!QApplication::instance()) {
    new QApplication(gArgc, gArgv);
    ownsQApplication_ = true;
  }
  initialized_ = true;
  terminated_ = false;
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt's own texts (message box buttons, the edit boxes' context menu) in
  // Japanese, as the rest of the window, whatever the locale; English if
  // the translation is not installed.
  auto* translator = new QTranslator(qApp);
  if (translator->load(QString::fromLatin1(kQtTranslation),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
  QStringList substitutes;
  for (const char* face : kFormFontSubstitutes) substitutes << QString::fromLatin1(face);
  QFont::insertSubstitutions(QString::fromUtf16(kFormFont), substitutes);
  // The system font (menu and status bar) borrows its Japanese glyphs from
  // the same face, so that one Japanese font is loaded, not two.
  QFont::insertSubstitutions(QApplication::font().family(), substitutes);
  QApplication::setStyle(new TPlatformStyle);
  QIcon icon(kSmallProgramIcon);
  const QImage picture(kProgramIcon);
  icon.addPixmap(QPixmap::fromImage(picture));
  for (int size : kScaledIconSizes)
    icon.addPixmap(QPixmap::fromImage(picture.scaled(size, size)));
  QApplication::setWindowIcon(icon);
  // The launcher's id names the window: Wayland app id, X11 window class.
  QGuiApplication::setDesktopFileName(QStringLiteral(HORONE_APP_ID));
  QCoreApplication::setApplicationName(QStringLiteral(HORONE_APP_ID));
  qApp->installEventFilter(this);
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
          this, &TApplication::Idle);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          [this] { clipboardState_ = -1; });
}

void TApplication::Run() {
  if (mainForm_) {
    mainForm_->show();
    running_ = true;
    if (!terminated_) QApplication::exec();
    running_ = false;
  }
  // The forms still owned go with the loop.
  while (!forms_.empty()) delete forms_.back();
  if (ownsQApplication_) {
    delete qApp;
    ownsQApplication_ = false;
    initialized_ = false;
  }
}

void TApplication::Terminate() {
  terminated_ = true;
  if (running_) QCoreApplication::exit(0);
}

void TApplication::SetHint(QString hint) {
  if (hint == hint_) return;
  hint_ = std::move(hint);
  const std::vector<TApplicationEvents*> events = events_;
  for (TApplicationEvents* e : events)
    if (e->OnHint) Fire(e->OnHint, e);
}

void TApplication::ShowException(const Exception* E) {
  if (!QApplication::instance()) Initialize();
  QString message = E ? E->Message : QString();
  if (!message.isEmpty() && message.back() > u'.') message += u'.';
  TMessageBoxRequest request;
  request.kind = mkException;
  request.text = message;
  request.caption = Title;
  request.type = MB_OK;
  ShowMessageBox(request);
}

void TApplication::HandleException(TObject* /*Sender*/) {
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

void TApplication::Fire(const TNotifyEvent& handler, TObject* Sender) {
  if (!handler) return;
  try {
    handler(Sender);
  } catch (...) {
    HandleException(Sender);
  }
}

QString TApplication::HintUnderPointer() const {
  // An open menu: the highlighted entry.
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    QAction* entry = menu->activeAction();
    return entry ? GetLongHint(entry->property("hint").toString()) : QString();
  }
  // Otherwise the control under the pointer, enabled or not, or the nearest
  // container with a hint.
  for (QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget()) {
    const QString hint = w->property("hint").toString();
    if (!hint.isEmpty()) return GetLongHint(hint);
    if (w->isWindow()) break;
  }
  return {};
}

void TApplication::Idle() {
  if (!initialized_) return;
  Hint = HintUnderPointer();
  const std::vector<TForm*> forms = forms_;
  for (TForm* form : forms)
    if (std::find(forms_.begin(), forms_.end(), form) != forms_.end())
      form->UpdateActions();
}

bool TApplication::ClipboardHasText() {
  if (clipboardState_ < 0) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    clipboardState_ = data && data->hasText() ? 1 : 0;
  }
  return clipboardState_ == 1;
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* widget = qobject_cast<QWidget*>(watched);
      auto* form = widget ? qobject_cast<TForm*>(widget->window()) : nullptr;
      if (form && form->IsShortCut(static_cast<QKeyEvent*>(event))) return true;
      break;
    }
    case QEvent::ToolTip: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && qobject_cast<TForm*>(widget->window())) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (widget->toolTip().isEmpty())
          QToolTip::hideText();
        else
          QToolTip::showText(help->globalPos(), widget->toolTip(), widget, {}, kHintHidePause);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void TApplication::AddForm(TForm* form) { forms_.push_back(form); }

void TApplication::RemoveForm(TForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::AddEvents(TApplicationEvents* events) { events_.push_back(events); }

void TApplication::RemoveEvents(TApplicationEvents* events) {
  events_.erase(std::remove(events_.begin(), events_.end(), events), events_.end());
}

// ---------------------------------------------------------------------------

TApplicationEvents::TApplicationEvents(TComponent* Owner) : QObject(Owner) {
  Application->AddEvents(this);
}

TApplicationEvents::~TApplicationEvents() { Application->RemoveEvents(this); }
