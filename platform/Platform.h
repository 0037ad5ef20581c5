// Application object, forms and controls over Qt Widgets.
//
// How events flow through this layer (one thread, Qt's event loop):
// - Click: a button's clicked or an action's triggered signal runs the
//   handler bound with TForm::OnClick or OnExecute through
//   Application->Fire, which hands whatever the handler throws to
//   HandleException (the standard exception display) and goes on.
//   A menu entry or tool button bound to an action ("action" in the layout)
//   triggers that action; a standard action runs its own command
//   (TForm::ExecuteAction) on the edit box it targets.
// - Idle: whenever the loop is about to wait, Application->Idle sets Hint
//   from the highlighted menu entry or the control under the pointer (a
//   change fires every TApplicationEvents' OnHint) and runs each form's
//   UpdateActions, which enables the standard actions for their target.
// - Key: the application's event filter first offers every key press to
//   its window's IsShortCut: the "shortCut" of a menu entry or standard
//   action runs it (if enabled, after an UpdateActions) and the key goes no
//   further; any other key reaches the focused control as usual.
// - Menu bar: Alt, Alt+letter or F10 give the bar the keyboard; the edit box
//   that had the focus keeps its selection (TEdit::focusOutEvent) and stays
//   the edit commands' target until another control takes the focus
//   (TForm::FocusChanged, TargetEdit).
// - Tooltip: the event filter shows a control's short hint for 2.5 s.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <QStatusBar>
#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAbstractButton;
class QAction;
class QEventLoop;
class QKeyEvent;

using TObject = QObject;
using TComponent = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A member that reads and writes through its owner's getter and setter.
template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(T)>
class TProperty {
 public:
  explicit TProperty(Owner* owner) : owner_(owner) {}
  TProperty(const TProperty&) = delete;
  TProperty& operator=(const TProperty& other) { return *this = T(other); }
  TProperty& operator=(T value) {
    (owner_->*Set)(std::move(value));
    return *this;
  }
  operator T() const { return (owner_->*Get)(); }
  T operator()() const { return (owner_->*Get)(); }
  friend bool operator==(const TProperty& property, const T& value) {
    return property() == value;
  }

 private:
  Owner* owner_;
};

// System colours: roles of the user's palette, not fixed values.
enum TColor { clBtnFace, clWindow, cl3DLight, clWindowText };
QPalette::ColorRole ColorRole(TColor color);

// The exception class shown by the standard exception display.
class Exception : public std::exception {
 public:
  explicit Exception(const QString& message);
  const char* what() const noexcept override;
  QString Message;

 private:
  std::string what_;
};

// "short|long": the part before the first "|" (the whole text without one).
QString GetShortHint(const QString& hint);
// The part after the first "|" (the whole text without one).
QString GetLongHint(const QString& hint);

class TForm;
class TApplicationEvents;

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TApplication : public QObject {
  Q_OBJECT

 public:
  TApplication();

  // Creates the Qt application object unless one exists already.
  void Initialize();
  template <class FormClass>
  void CreateForm(FormClass** reference) {
    *reference = new FormClass(this);
    if (!mainForm_) mainForm_ = *reference;
  }
  // Shows the main form, runs the loop until it closes, then destroys the
  // forms still owned.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  TForm* MainForm() const { return mainForm_; }

  QString Title;

  QString GetHint() const { return hint_; }
  void SetHint(QString hint);
  TProperty<TApplication, QString, &TApplication::GetHint, &TApplication::SetHint> Hint{this};

  // The standard exception display.
  void ShowException(const Exception* E);
  // Shows the exception being handled; call from a catch block. The one
  // rule for start-up and event handlers: an Exception shows its Message,
  // a standard library exception (the library's own failures, such as
  // std::bad_alloc) its what(), anything else an empty box.
  void HandleException(TObject* Sender);
  // Runs an event handler; what it throws goes to HandleException.
  void Fire(const TNotifyEvent& handler, TObject* Sender);

  // Hint and action update, run whenever the loop is about to wait.
  void Idle();

  bool ClipboardHasText();

  // Bookkeeping for TForm and TApplicationEvents.
  void AddForm(TForm* form);
  void RemoveForm(TForm* form);
  void AddEvents(TApplicationEvents* events);
  void RemoveEvents(TApplicationEvents* events);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString HintUnderPointer() const;

  bool initialized_ = false;
  bool ownsQApplication_ = false;
  bool running_ = false;
  bool terminated_ = false;
  int clipboardState_ = -1;  // -1 unknown, 0 no text, 1 text
  TForm* mainForm_ = nullptr;
  QString hint_;
  std::vector<TForm*> forms_;
  std::vector<TApplicationEvents*> events_;
};

extern TApplication* Application;

// Application events for one form; only the hint event is offered.
class TApplicationEvents : public QObject {
  Q_OBJECT

 public:
  explicit TApplicationEvents(TComponent* Owner);
  ~TApplicationEvents() override;
  TNotifyEvent OnHint;
};

// Standard actions, chosen by the "actionClass" of an action in the layout.
enum TStandardActionClass {
  acEditUndo, acEditCut, acEditCopy, acEditPaste, acEditDelete,
  acFileExit, acHelpContext
};

// What a layout's "color" and "actionClass" name ("clWindow", "TEditCut");
// false for a name the platform does not know.
bool ColorFromName(const QString& name, TColor& color);
bool ActionClassFromName(const QString& name, TStandardActionClass& actionClass);

// A window built from a layout description.
//
// The layout names what Qt's own properties cannot hold with dynamic
// properties read by Loaded(): "borderStyle" (bsSingle, bsDialog) and
// "position" (poScreenCenter) on the form; "hint" ("short|long") and
// "showHint" on controls and actions; "actionClass", "category" and
// "shortCut" on actions; "action" on menu items and tool buttons bound to an
// action; "color" on the form and edit boxes; "modalResult" on buttons.
// Loaded() throws Exception for a name it cannot resolve ("actionClass",
// "color", "action") or for one on a control that does not read it, so that
// the form fails at start rather than lose a command.
class TForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm(TComponent* Owner);
  ~TForm() override;

  int ShowModal();
  int GetModalResult() const { return modalResult_; }
  void SetModalResult(int result);
  TProperty<TForm, int, &TForm::GetModalResult, &TForm::SetModalResult> ModalResult{this};

  // The control that has the focus in this window or gets it on activation.
  QWidget* GetActiveControl() const;
  void SetActiveControl(QWidget* control);
  TProperty<TForm, QWidget*, &TForm::GetActiveControl, &TForm::SetActiveControl> ActiveControl{this};

  // Enabled state of the standard actions for the current focus.
  void UpdateActions();
  // Runs the menu command whose shortcut the key is; true if it is one.
  bool IsShortCut(QKeyEvent* event);

  // Handler binding; the handler runs through Application->Fire.
  template <class Form>
  TNotifyEvent Handler(void (Form::*method)(TObject*)) {
    Form* form = static_cast<Form*>(this);
    return [form, method](TObject* sender) { (form->*method)(sender); };
  }
  void OnClick(QAbstractButton* button, TNotifyEvent handler);
  void OnClick(QAction* item, TNotifyEvent handler);
  void OnExecute(QAction* action, TNotifyEvent handler);

 protected:
  // Binds what the layout names; call after setupUi.
  void Loaded();
  void setVisible(bool visible) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct TStandardAction {
    QAction* action;
    TStandardActionClass actionClass;
  };
  void UpdateAction(const TStandardAction& standard);
  void ExecuteAction(const TStandardAction& standard);
  QLineEdit* TargetEdit() const;
  void FocusChanged(QWidget* old, QWidget* now);

  TComponent* owner_;
  // The edit box that had the focus when the menu bar took it (keyboard
  // menus): still the target of the edit commands.
  QPointer<QLineEdit> menuTarget_;
  std::vector<TStandardAction> actions_;
  std::vector<QAction*> menuItems_;  // menu entries with a shortcut
  int modalResult_ = mrNone;
  QEventLoop* modalLoop_ = nullptr;
  bool centred_ = false;
  bool centreOnShow_ = false;
};

// An edit box whose Text is code page 932 and whose Color is a system colour.
class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);

  std::string GetText() const;
  void SetText(std::string text);
  TColor GetColor() const { return color_; }
  void SetColor(TColor color);

  TProperty<TEdit, std::string, &TEdit::GetText, &TEdit::SetText> Text{this};
  TProperty<TEdit, TColor, &TEdit::GetColor, &TEdit::SetColor> Color{this};

  // Paste as a single-line box does: the text up to its first line break,
  // without a byte-order mark. The lines after it go on into the edit boxes
  // that follow in tab order, one each (a column copied from a table),
  // each box keeping its own undo. A read-only box changes nothing.
  void PasteText(const QString& text);
  void Paste(QClipboard::Mode mode = QClipboard::Clipboard);

 protected:
  void changeEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Every way of pasting goes through Paste: Shift+Insert, the middle
  // button's selection, the context menu.
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ApplyColor();
  TColor color_ = clWindow;
};

// A status bar with one text area across the bar, in the system's font.
class TStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit TStatusBar(QWidget* parent = nullptr);
  QString GetSimpleText() const { return currentMessage(); }
  void SetSimpleText(QString text);
  TProperty<TStatusBar, QString, &TStatusBar::GetSimpleText, &TStatusBar::SetSimpleText> SimpleText{this};
};

// A tool bar: a strip with a raised top edge holding flat tool buttons.
class TToolBar : public QWidget {
  Q_OBJECT

 public:
  explicit TToolBar(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Code page 932 bytes to and from Qt text.
QString FromCp932(std::string_view bytes);
std::string ToCp932(const QString& text);
