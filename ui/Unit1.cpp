#include "Unit1.h"

#include <QPointer>

#include <array>

#include "Convert.h"
#include "MessageBox.h"
#include "Unit2.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
  setupUi(this);
  ApplicationEvents1 = new TApplicationEvents(this);
  ApplicationEvents1->setObjectName(QStringLiteral("ApplicationEvents1"));
  ApplicationEvents1->OnHint = Handler(&TForm1::StatusBar1Hint);
  OnClick(Button1, Handler(&TForm1::Button1Click));
  OnClick(Button2, Handler(&TForm1::Button2Click));
  OnClick(About1, Handler(&TForm1::HelpContextAction1Execute));
  OnClick(ToolButton9, Handler(&TForm1::HelpContextAction1Execute));
  OnExecute(HelpContextAction1, Handler(&TForm1::HelpContextAction1Execute));
  Loaded();
}

void TForm1::StatusBar1Hint(TObject* /*Sender*/) {
  StatusBar1->SimpleText = Application->Hint;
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

// The Convert command's row operations on the real fields.
class TFieldRows : public horone::TRowOperations {
 public:
  explicit TFieldRows(TForm1& form) : inputs_(InputFields(form)), results_(ResultFields(form)) {}

  std::string ReadInput(int row) override { return inputs_.at(row - 1)->Text; }

  void SetResultColor(int row, horone::TResultColor color) override {
    results_.at(row - 1)->Color = color == horone::rcShown ? clWindow : cl3DLight;
  }

  void SetResultText(int row, std::string_view text) override {
    results_.at(row - 1)->Text = std::string(text);
  }

  void ShowTableMissing(std::string_view text, std::string_view caption) override {
    MessageBoxA(nullptr, std::string(text).c_str(), std::string(caption).c_str(), MB_OK);
  }

 private:
  TRowFields inputs_;
  TRowFields results_;
};

}  // namespace

void TForm1::Button1Click(TObject* /*Sender*/) {
  TFieldRows rows(*this);
  horone::ConvertRows(rows);
}

namespace {

// すべてのデータをクリアします！よろしいですか？
constexpr char kResetText[] =
    "\x82\xB7\x82\xD7\x82\xC4\x82\xCC\x83\x66\x81\x5B\x83\x5E\x82\xF0\x83\x4E\x83\x8A"
    "\x83\x41\x82\xB5\x82\xDC\x82\xB7\x81\x49\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5"
    "\x82\xB7\x82\xA9\x81\x48";
constexpr char kResetCaption[] = "\x8A\x6D\x94\x46";  // 確認

}  // namespace

void TForm1::Button2Click(TObject* /*Sender*/) {
  if (MessageBoxA(nullptr, kResetText, kResetCaption, MB_YESNO) != IDYES) return;
  for (TEdit* input : InputFields(*this)) input->Text = "";
  for (TEdit* result : ResultFields(*this)) {
    result->Color = cl3DLight;
    result->Text = "";
  }
  ActiveControl = Edit1;
}

void TForm1::HelpContextAction1Execute(TObject* /*Sender*/) {
  TAboutBox* box = new TAboutBox(Application);
  AboutBox = box;
  QPointer<TAboutBox> alive(box);
  box->ShowModal();
  // A closed box is never shown again: free it now rather than at exit.
  if (AboutBox == box) AboutBox = nullptr;
  delete alive.data();
}
