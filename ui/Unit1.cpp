#include "Unit1.h"

#include <QClipboard>
#include <QEventLoop>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QStatusTipEvent>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <initializer_list>

#include "Application.h"
#include "Convert.h"
#include "Cp932.h"
#include "Fonts.h"
#include "Platform.h"
#include "Unit2.h"

TForm1* Form1 = nullptr;

QString FromCp932(std::string_view bytes) {
  const std::string utf8 = horone::DecodeCp932(bytes);
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string ToCp932(const QString& text) {
  // An unpaired surrogate leaves toUtf8() as a replacement, then "?".
  const QByteArray utf8 = text.toUtf8();
  return horone::EncodeCp932(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

namespace {

using TRowFields = std::array<TEdit*, horone::kRowCount>;

// Rows 1 to 10: input fields Edit1, Edit3 ... Edit19; result fields
// Edit2, Edit4 ... Edit20.
TRowFields InputFields(TForm1& form) {
  return {form.Edit1, form.Edit3, form.Edit5, form.Edit7, form.Edit9,
          form.Edit11, form.Edit13, form.Edit15, form.Edit17, form.Edit19};
}

TRowFields ResultFields(TForm1& form) {
  return {form.Edit2, form.Edit4, form.Edit6, form.Edit8, form.Edit10,
          form.Edit12, form.Edit14, form.Edit16, form.Edit18, form.Edit20};
}

// A result field's background: the window colour when it shows a result,
// the light colour of 3D elements when blank.
constexpr QPalette::ColorRole kShownRole = QPalette::Base;
constexpr QPalette::ColorRole kBlankRole = QPalette::Midlight;

constexpr int kHintHidePause = 2500;  // ms

// What an input field reads, with examples: its tooltip and status-bar
// hint.
constexpr char16_t kInputToolTip[] =
    u"西暦・和暦の年、日付、年月、年度を入力\n（例：2010、平成22年4月1日、令和7年度）";
constexpr char16_t kInputStatusTip[] =
    u"年・日付・年月・年度を変換（例：平成22、1989年1月7日、令和7年度）";

// The longest texts a field shows whole: dates typed, answers given.
const QStringList kLongestInputs = {QStringLiteral("令和10年12月31日"),
                                    QStringLiteral("平成二十二年四月一日")};
const QStringList kLongestAnswers = {QStringLiteral("天平宝字9"), QStringLiteral("エラー")};

}  // namespace

QMessageBox::StandardButton AskBox(QWidget* owner, const QString& caption, const QString& text,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton) {
  const QPointer<QWidget> previous = QApplication::activeWindow();
  QMessageBox::StandardButton answer = QMessageBox::NoButton;
  // On the heap: an owner destroyed while the box waits takes it along.
  const QPointer<QMessageBox> box =
      new QMessageBox(QMessageBox::NoIcon, caption, text, buttons, owner);
  box->setWindowModality(Qt::NonModal);
  box->setWindowFlags(kDialogFrameFlags);
  box->setTextFormat(Qt::PlainText);
  box->setDefaultButton(defaultButton);
  if (buttons & QMessageBox::No) box->setEscapeButton(QMessageBox::No);
  FrameWindow(box, true);  // QMessageBox fixes its own size
  QEventLoop loop;
  QObject::connect(box, &QMessageBox::finished, &loop, &QEventLoop::quit);
  QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
  box->show();
  box->raise();
  box->activateWindow();
  loop.exec();
  if (box) {
    if (QAbstractButton* clicked = box->clickedButton()) answer = box->standardButton(clicked);
    delete box.data();
  }
  // The window that was active before takes over again.
  if (previous && previous->isVisible()) previous->activateWindow();
  return answer;
}

namespace {

// The Convert command's row operations on the real fields.
class TFieldRows : public horone::TRowOperations {
 public:
  explicit TFieldRows(TForm1& form)
      : form_(form), inputs_(InputFields(form)), results_(ResultFields(form)) {}

  std::string ReadInput(int row) override { return ToCp932(inputs_.at(row - 1)->text()); }

  void SetResultColor(int row, horone::TResultColor color) override {
    results_.at(row - 1)->SetBaseRole(color == horone::rcShown ? kShownRole : kBlankRole);
  }

  void SetResultText(int row, std::string_view text) override {
    results_.at(row - 1)->setText(FromCp932(text));
  }

  void ShowTableMissing(std::string_view text, std::string_view caption) override {
    AskBox(&form_, FromCp932(caption), FromCp932(text), QMessageBox::Ok, QMessageBox::Ok);
  }

 private:
  TForm1& form_;
  TRowFields inputs_;
  TRowFields results_;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setupUi(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint);
  setBackgroundRole(QPalette::Button);
  // Menu and status bar in the system's font.
  MainMenu1->setFont(QApplication::font(MainMenu1));
  StatusBar1->setFont(QApplication::font(StatusBar1));
  for (TEdit* result : ResultFields(*this)) result->SetBaseRole(kBlankRole);
  for (TEdit* input : InputFields(*this)) {
    input->setToolTip(QString::fromUtf16(kInputToolTip));
    input->setStatusTip(QString::fromUtf16(kInputStatusTip));
  }
  FitRowsToTexts();
  FitToFont(centralwidget);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  FrameWindow(this, true);
  layout()->activate();
  CentreOnScreen(this);

  // Commands: menu entries and tool buttons share the actions.
  const std::pair<QToolButton*, QAction*> tools[] = {
      {ToolButton1, FileExit1}, {ToolButton3, EditUndo1},  {ToolButton4, EditCut1},
      {ToolButton5, EditCopy1}, {ToolButton6, EditPaste1}, {ToolButton7, EditDelete1},
      {ToolButton9, HelpContextAction1}};
  for (const auto& [button, action] : tools) {
    button->setDefaultAction(action);
    // Shown as its picture only: its name is the caption without access key.
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    button->setAccessibleName(QString(action->text()).remove(accessKey));
  }
  // Tooltips stay for 2.5 s.
  for (QWidget* control : findChildren<QWidget*>())
    if (!control->toolTip().isEmpty()) control->setToolTipDuration(kHintHidePause);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(HelpContextAction1, &QAction::triggered, this, &TForm1::HelpContextAction1Execute);
  connect(FileExit1, &QAction::triggered, this, &QWidget::close);
  const auto onTarget = [this](auto command) {
    return [this, command] {
      if (QLineEdit* edit = TargetEdit()) command(edit);
    };
  };
  connect(EditUndo1, &QAction::triggered, this, onTarget([](QLineEdit* edit) {
            if (!edit->isReadOnly()) edit->undo();
          }));
  connect(EditCut1, &QAction::triggered, this, onTarget([](QLineEdit* edit) {
            if (!edit->isReadOnly()) edit->cut();
          }));
  connect(EditCopy1, &QAction::triggered, this, onTarget([](QLineEdit* edit) { edit->copy(); }));
  connect(EditPaste1, &QAction::triggered, this, onTarget([](QLineEdit* edit) {
            if (auto* field = qobject_cast<TEdit*>(edit))
              field->Paste();
            else if (!edit->isReadOnly())
              edit->paste();
          }));
  connect(EditDelete1, &QAction::triggered, this, onTarget([](QLineEdit* edit) {
            if (!edit->isReadOnly() && edit->hasSelectedText()) edit->del();
          }));

  // The edit commands' enabled state follows the focus, the fields'
  // selection, text and undo, and the clipboard.
  for (TEdit* field : findChildren<TEdit*>()) {
    connect(field, &QLineEdit::selectionChanged, this, &TForm1::UpdateEditActions);
    connect(field, &QLineEdit::textChanged, this, &TForm1::UpdateEditActions);
  }
  connect(qApp, &QApplication::focusChanged, this, &TForm1::FocusChanged);
  const auto readClipboard = [this] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    clipboardHasText_ = data && data->hasText();
    UpdateEditActions();
  };
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, readClipboard);
  readClipboard();
}

void TForm1::FitRowsToTexts() {
  const int inputGrowth = std::max(0, Edit1->WidthFor(kLongestInputs) - Edit1->width());
  const int resultGrowth = std::max(0, Edit2->WidthFor(kLongestAnswers) - Edit2->width());
  const int growth = inputGrowth + resultGrowth;
  if (growth == 0) return;
  // Every row as row 1: what stands right of its input moves with it, what
  // stands right of its result moves again.
  const int inputRight = Edit1->geometry().right();
  const int resultRight = Edit2->geometry().right();
  for (TEdit* input : InputFields(*this))
    input->resize(input->width() + inputGrowth, input->height());
  for (TEdit* result : ResultFields(*this))
    result->resize(result->width() + resultGrowth, result->height());
  for (QWidget* part : GroupBox1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const int left = part->x();
    const int shift =
        (left > inputRight ? inputGrowth : 0) + (left > resultRight ? resultGrowth : 0);
    part->move(left + shift, part->y());
  }
  // The box, the text over the rows, and what spans the window grow; the
  // buttons keep to the box's right edge.
  for (QWidget* spanning : std::initializer_list<QWidget*>{GroupBox1, Label0, ToolBar1, StatusBar1})
    spanning->resize(spanning->width() + growth, spanning->height());
  for (QWidget* button : {Button1, Button2}) button->move(button->x() + growth, button->y());
  const QSize size(centralwidget->minimumWidth() + growth, centralwidget->minimumHeight());
  centralwidget->setMinimumSize(size);
  centralwidget->setMaximumSize(size);
}

bool TForm1::event(QEvent* event) {
  if (event->type() != QEvent::StatusTip) return QMainWindow::event(event);
  StatusBar1Hint(static_cast<QStatusTipEvent*>(event)->tip());
  return true;
}

void TForm1::StatusBar1Hint(const QString& hint) {
  if (hint.isEmpty())
    StatusBar1->clearMessage();
  else
    StatusBar1->showMessage(hint);
}

QLineEdit* TForm1::TargetEdit() const {
  QWidget* focus = focusWidget();
  if (focus && focus == menuWidget()) return menuTarget_;
  return qobject_cast<QLineEdit*>(focus);
}

void TForm1::FocusChanged(QWidget* old, QWidget* now) {
  if (now && now->window() == this) {
    if (now != menuWidget())
      menuTarget_ = nullptr;
    else if (old && old->window() == this && old != now)
      // Alt, Alt+letter or F10: the field that had the keyboard stays the
      // target.
      menuTarget_ = qobject_cast<QLineEdit*>(old);
  }
  UpdateEditActions();
}

void TForm1::UpdateEditActions() {
  const QLineEdit* edit = TargetEdit();
  const bool selected = edit && edit->hasSelectedText();
  EditUndo1->setEnabled(edit && edit->isUndoAvailable());
  EditCut1->setEnabled(selected);
  EditCopy1->setEnabled(selected);
  EditDelete1->setEnabled(selected);
  EditPaste1->setEnabled(edit && !edit->isReadOnly() && clipboardHasText_);
}

void TForm1::Button1Click() {
  TFieldRows rows(*this);
  horone::ConvertRows(rows);
}

void TForm1::Button2Click() {
  if (AskBox(this, QStringLiteral("確認"), QStringLiteral("すべてのデータをクリアします！よろしいですか？"),
             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
    return;
  for (TEdit* input : InputFields(*this)) input->setText(QString());
  for (TEdit* result : ResultFields(*this)) {
    result->SetBaseRole(kBlankRole);
    result->setText(QString());
  }
  Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::HelpContextAction1Execute() {
  auto* box = new TAboutBox(this);
  AboutBox = box;
  QPointer<TAboutBox> alive(box);
  box->exec();
  activateWindow();
  // A closed box is never shown again: free it now.
  if (AboutBox == box) AboutBox = nullptr;
  delete alive.data();
}
