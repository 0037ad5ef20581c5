#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>

#include "Platform.h"
#include "Frame.h"

namespace {

// A value as a layout names it.
template <class T>
struct TNamed {
  const char* name;
  T value;
};

template <class T, std::size_t N>
bool FromName(const TNamed<T> (&known)[N], const QString& name, T& value) {
  for (const TNamed<T>& entry : known)
    if (name == QLatin1String(entry.name)) {
      value = entry.value;
      return true;
    }
  return false;
}

constexpr TNamed<TColor> kColors[] = {
    {"clBtnFace", clBtnFace}, {"clWindow", clWindow},
    {"cl3DLight", cl3DLight}, {"clWindowText", clWindowText}};

constexpr TNamed<TStandardActionClass> kActionClasses[] = {
    {"TEditUndo", acEditUndo},   {"TEditCut", acEditCut},
    {"TEditCopy", acEditCopy},   {"TEditPaste", acEditPaste},
    {"TEditDelete", acEditDelete}, {"TFileExit", acFileExit},
    {"THelpContextAction", acHelpContext}};

// A layout property that names nothing the platform knows: the form cannot
// be built.
[[noreturn]] void Unresolved(const QObject* form, const char* property, const QString& value,
                             const QObject* holder) {
  throw Exception(QStringLiteral("%1: %2 \"%3\" of %4 is unknown")
                      .arg(form->objectName(), QLatin1String(property), value,
                           holder->objectName()));
}

// A layout property on a control that does not read it.
[[noreturn]] void Misplaced(const QObject* form, const char* property, const QObject* holder) {
  throw Exception(QStringLiteral("%1: %2 of %3 is not read on a %4")
                      .arg(form->objectName(), QLatin1String(property), holder->objectName(),
                           QLatin1String(holder->metaObject()->className())));
}

// The colour named by the holder's "color", if it has one.
std::optional<TColor> ColorOf(const QObject* form, const QObject* holder) {
  const QString name = holder->property("color").toString();
  if (name.isEmpty()) return std::nullopt;
  TColor color;
  if (!ColorFromName(name, color)) Unresolved(form, "color", name, holder);
  return color;
}

// The action named by the holder's "action", if it has one.
QAction* ActionOf(const QObject* form, const QObject* holder) {
  const QString name = holder->property("action").toString();
  if (name.isEmpty()) return nullptr;
  auto* action = form->findChild<QAction*>(name);
  if (!action) Unresolved(form, "action", name, holder);
  return action;
}

// A caption as a screen reader says it: without its access key, "(&X)" or
// "&".
QString WithoutAccessKey(const QString& caption) {
  QString text = caption;
  static const QRegularExpression accessKey(QStringLiteral("\\(&[^&]\\)"));
  text.remove(accessKey);
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

QKeySequence ShortCutOf(const QObject* object) {
  return QKeySequence::fromString(object->property("shortCut").toString(),
                                  QKeySequence::PortableText);
}

}  // namespace

bool ColorFromName(const QString& name, TColor& color) { return FromName(kColors, name, color); }

bool ActionClassFromName(const QString& name, TStandardActionClass& actionClass) {
  return FromName(kActionClasses, name, actionClass);
}

QPalette::ColorRole ColorRole(TColor color) {
  switch (color) {
    case clBtnFace: return QPalette::Button;
    case clWindow: return QPalette::Base;
    case cl3DLight: return QPalette::Midlight;
    case clWindowText: return QPalette::WindowText;
  }
  return QPalette::Base;
}

// ---------------------------------------------------------------------------

TForm::TForm(TComponent* Owner) : QMainWindow(nullptr), owner_(Owner) {
  if (Owner == Application) Application->AddForm(this);
}

TForm::~TForm() {
  if (modalLoop_) modalLoop_->quit();
  Application->RemoveForm(this);
}

void TForm::Loaded() {
  // The form.
  const QString border = property("borderStyle").toString();
  const bool fixedSize = border == u"bsSingle" || border == u"bsDialog";
  if (fixedSize) {
    Qt::WindowFlags flags = (border == u"bsDialog" ? Qt::Dialog : Qt::Window) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (border == u"bsSingle") flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
  FrameWindow(this, fixedSize);
  // The form's own icon (its title bar's) with the program icon's other
  // sizes, for the window system to choose from.
  QIcon icon = windowIcon();
  const QList<QSize> own = icon.availableSizes();
  const QIcon program = QApplication::windowIcon();
  for (const QSize& size : program.availableSizes())
    if (!own.contains(size)) icon.addPixmap(program.pixmap(size));
  setWindowIcon(icon);
  centreOnShow_ = property("position").toString() == u"poScreenCenter";
  if (const std::optional<TColor> formColor = ColorOf(this, this))
    setBackgroundRole(ColorRole(*formColor));
  if (QWidget* bar = menuWidget()) bar->setFont(QApplication::font(bar));
  connect(qApp, &QApplication::focusChanged, this, &TForm::FocusChanged);

  // Standard actions.
  const QList<QAction*> allActions = findChildren<QAction*>();
  for (QAction* action : allActions) {
    const QString name = action->property("actionClass").toString();
    if (name.isEmpty()) continue;
    TStandardAction standard{action, acHelpContext};
    if (!ActionClassFromName(name, standard.actionClass))
      Unresolved(this, "actionClass", name, action);
    actions_.push_back(standard);
    connect(action, &QAction::triggered, this, [this, standard] {
      Application->Fire([this, standard](TObject*) { ExecuteAction(standard); }, standard.action);
    });
  }

  // Menu entries bound to an action take its caption, hint, shortcut and
  // enabled state, and run it.
  for (QAction* item : allActions) {
    QAction* action = ActionOf(this, item);
    if (!action) continue;
    auto follow = [item, action] {
      const QString shortCut = action->property("shortCut").toString();
      item->setText(shortCut.isEmpty() ? action->text() : action->text() + u'\t' + shortCut);
      item->setProperty("hint", action->property("hint"));
      item->setProperty("shortCut", shortCut);
      item->setEnabled(action->isEnabled());
    };
    follow();
    connect(action, &QAction::changed, item, follow);
    connect(item, &QAction::triggered, action, [action] {
      if (action->isEnabled()) action->trigger();
    });
  }
  // Keys: menu entries first, then the actions themselves.
  for (QAction* item : allActions)
    if (!item->property("action").toString().isEmpty() && !ShortCutOf(item).isEmpty())
      menuItems_.push_back(item);
  for (const TStandardAction& standard : actions_)
    if (!ShortCutOf(standard.action).isEmpty()) menuItems_.push_back(standard.action);

  // Controls.
  const QList<QWidget*> widgets = findChildren<QWidget*>();
  for (QWidget* widget : widgets) {
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap())
      label->adjustSize();
    if (const std::optional<TColor> color = ColorOf(this, widget)) {
      auto* edit = qobject_cast<TEdit*>(widget);
      if (!edit) Misplaced(this, "color", widget);
      edit->Color = *color;
    }
    // A button with a modal result closes the modal form with that result.
    if (const int result = widget->property("modalResult").toInt(); result != mrNone)
      if (auto* push = qobject_cast<QAbstractButton*>(widget))
        connect(push, &QAbstractButton::clicked, this, [this, result] { ModalResult = result; });
    auto* button = qobject_cast<QToolButton*>(widget);
    QAction* action = ActionOf(this, widget);
    if (action && !button) Misplaced(this, "action", widget);
    if (action) {
      widget->setProperty("hint", action->property("hint"));
      if (widget->property("showHint").toBool()) {
        const QString shortCut = action->property("shortCut").toString();
        const QString tip = GetShortHint(action->property("hint").toString());
        action->setToolTip(shortCut.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, shortCut));
      }
      button->setDefaultAction(action);
    } else if (widget->property("showHint").toBool()) {
      widget->setToolTip(GetShortHint(widget->property("hint").toString()));
    }
    // Tool buttons show only their image and have no access key of their
    // own: their name is the caption without it.
    if (button && button->accessibleName().isEmpty())
      button->setAccessibleName(WithoutAccessKey(action ? action->text() : button->text()));
  }
  UpdateActions();
}

void TForm::OnClick(QAbstractButton* button, TNotifyEvent handler) {
  connect(button, &QAbstractButton::clicked, this,
          [button, handler] { Application->Fire(handler, button); });
}

void TForm::OnClick(QAction* item, TNotifyEvent handler) {
  connect(item, &QAction::triggered, this,
          [item, handler] { Application->Fire(handler, item); });
}

void TForm::OnExecute(QAction* action, TNotifyEvent handler) { OnClick(action, std::move(handler)); }

int TForm::ShowModal() {
  modalResult_ = mrNone;
  const QPointer<QWidget> previous = QApplication::activeWindow();
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  QPointer<TForm> alive(this);
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec();
  if (!alive) return mrCancel;
  modalLoop_ = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  // The window that was active before takes over again.
  if (previous && previous->isVisible()) previous->activateWindow();
  return modalResult_ == mrNone ? int(mrCancel) : modalResult_;
}

void TForm::SetModalResult(int result) {
  modalResult_ = result;
  if (result != mrNone && modalLoop_) modalLoop_->quit();
}

QWidget* TForm::GetActiveControl() const { return focusWidget(); }

void TForm::SetActiveControl(QWidget* control) {
  if (control) control->setFocus(Qt::OtherFocusReason);
}

void TForm::setVisible(bool visible) {
  if (visible && !windowHandle()) create();
  if (visible && centreOnShow_ && !centred_) {
    centred_ = true;
    if (layout()) layout()->activate();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
      QRect area(QPoint(), size());
      area.moveCenter(screen->availableGeometry().center());
      move(area.topLeft());
    }
  }
  // Any other form opens over the main form and stays over it.
  if (visible && !isVisible()) {
    const TForm* main = Application->MainForm();
    if (main && main != this && main->windowHandle())
      windowHandle()->setTransientParent(main->windowHandle());
  }
  QMainWindow::setVisible(visible);
}

void TForm::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  if (modalLoop_) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    modalLoop_->quit();
  }
  if (Application->MainForm() == this) Application->Terminate();
}

QLineEdit* TForm::TargetEdit() const {
  QWidget* focus = focusWidget();
  if (focus && focus == menuWidget()) return menuTarget_;
  return qobject_cast<QLineEdit*>(focus);
}

void TForm::FocusChanged(QWidget* old, QWidget* now) {
  if (!now || now->window() != this) return;  // a popup menu, another window
  if (now == menuWidget()) {
    // Alt, Alt+letter or F10: the bar takes the keyboard; the edit box
    // that had it stays the target.
    if (old && old->window() == this && old != now) menuTarget_ = qobject_cast<QLineEdit*>(old);
  } else {
    menuTarget_ = nullptr;
  }
}

void TForm::UpdateAction(const TStandardAction& standard) {
  QLineEdit* edit = TargetEdit();
  bool enabled = true;
  switch (standard.actionClass) {
    case acEditUndo:
      enabled = edit && edit->isUndoAvailable();
      break;
    case acEditCut:
    case acEditCopy:
    case acEditDelete:
      enabled = edit && edit->hasSelectedText();
      break;
    case acEditPaste:
      enabled = edit && Application->ClipboardHasText();
      break;
    case acFileExit:
    case acHelpContext:
      break;
  }
  standard.action->setEnabled(enabled);
}

void TForm::UpdateActions() {
  for (const TStandardAction& standard : actions_) UpdateAction(standard);
}

void TForm::ExecuteAction(const TStandardAction& standard) {
  UpdateAction(standard);
  if (!standard.action->isEnabled()) return;
  QLineEdit* edit = TargetEdit();
  const bool writable = edit && !edit->isReadOnly();
  switch (standard.actionClass) {
    case acEditUndo:
      if (writable) edit->undo();
      break;
    case acEditCut:
      if (writable) edit->cut();
      break;
    case acEditCopy:
      if (edit) edit->copy();
      break;
    case acEditPaste:
      if (auto* own = qobject_cast<TEdit*>(edit))
        own->Paste();
      else if (writable)
        edit->paste();
      break;
    case acEditDelete:
      if (writable && edit->hasSelectedText()) edit->del();
      break;
    case acFileExit:
      if (TForm* main = Application->MainForm())
        main->close();
      else
        Application->Terminate();
      break;
    case acHelpContext:
      break;  // runs its OnExecute handler only
  }
}

bool TForm::IsShortCut(QKeyEvent* event) {
  if (menuItems_.empty()) return false;
  const QKeyCombination combination = event->keyCombination();
  const QKeySequence pressed(QKeyCombination(
      combination.keyboardModifiers() & ~Qt::KeypadModifier, combination.key()));
  for (QAction* item : menuItems_) {
    if (ShortCutOf(item) != pressed) continue;
    UpdateActions();
    if (item->isEnabled()) item->trigger();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------

// No limit on the length of the text (Qt's default is 32767).
TEdit::TEdit(QWidget* parent) : QLineEdit(parent) { setMaxLength(std::numeric_limits<int>::max()); }

std::string TEdit::GetText() const { return ToCp932(text()); }

void TEdit::SetText(std::string text) { setText(FromCp932(text)); }

void TEdit::SetColor(TColor color) {
  color_ = color;
  ApplyColor();
}

void TEdit::ApplyColor() {
  const QPalette system = QApplication::palette(this);
  QPalette own = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    own.setBrush(group, QPalette::Base, system.brush(group, ColorRole(color_)));
  setPalette(own);
}

void TEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::StyleChange)
    ApplyColor();
}

// The menu bar taking the keyboard leaves the selection as it is, as a
// popup does.
void TEdit::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::MenuBarFocusReason) return QLineEdit::focusOutEvent(event);
  QFocusEvent asPopup(QEvent::FocusOut, Qt::PopupFocusReason);
  QLineEdit::focusOutEvent(&asPopup);
}

namespace {

// The next tab stop after `edit` if it is a writable edit box.
TEdit* NextEditInTabOrder(QWidget* edit) {
  for (QWidget* w = edit->nextInFocusChain(); w && w != edit; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !w->isEnabled()) continue;
    auto* next = qobject_cast<TEdit*>(w);
    return next && !next->isReadOnly() ? next : nullptr;
  }
  return nullptr;
}

}  // namespace

void TEdit::PasteText(const QString& text) {
  if (isReadOnly() || (text.isEmpty() && !hasSelectedText())) return;
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = (text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text).split(lineBreak);
  if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();  // the last line's break
  insert(lines.front());
  TEdit* edit = this;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    edit = NextEditInTabOrder(edit);
    if (!edit) break;
    edit->selectAll();
    edit->insert(lines[i]);
  }
}

void TEdit::Paste(QClipboard::Mode mode) { PasteText(QGuiApplication::clipboard()->text(mode)); }

void TEdit::keyPressEvent(QKeyEvent* event) {
  if (!event->matches(QKeySequence::Paste)) return QLineEdit::keyPressEvent(event);
  Paste();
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

// ---------------------------------------------------------------------------

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  setFont(QApplication::font(this));
}

void TStatusBar::SetSimpleText(QString text) {
  if (text.isEmpty())
    clearMessage();
  else
    showMessage(text);
}

// ---------------------------------------------------------------------------

TToolBar::TToolBar(QWidget* parent) : QWidget(parent) {}

void TToolBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width() - 1, 0);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(0, 1, width() - 1, 1);
}
