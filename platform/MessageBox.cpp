#include "MessageBox.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>

#include "Frame.h"
#include "Platform.h"

namespace {

TMessageBoxHook& Hook() {
  static TMessageBoxHook hook;
  return hook;
}

// A box that, unless cancellable, ignores Esc and its close button.
class TSystemBox : public QMessageBox {
 public:
  explicit TSystemBox(bool cancellable) : cancellable_(cancellable) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!cancellable_ && event->matches(QKeySequence::Cancel)) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (!cancellable_ && !clickedButton()) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }

 private:
  bool cancellable_;
};

int ShowRealBox(const TMessageBoxRequest& request) {
  const bool yesNo = request.type == MB_YESNO;
  TSystemBox box(!yesNo);
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  FrameWindow(&box, true);  // QMessageBox fixes its own size
  box.setWindowTitle(request.caption);
  box.setTextFormat(Qt::PlainText);
  box.setText(request.text);
  if (yesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
  }

  if (request.kind == mkException) {
    box.setIcon(QMessageBox::Critical);
    box.exec();
    return IDOK;
  }

  box.setIcon(QMessageBox::NoIcon);
  box.setWindowModality(Qt::NonModal);
  QEventLoop loop;
  QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
  box.show();
  box.raise();
  box.activateWindow();
  loop.exec();

  QAbstractButton* clicked = box.clickedButton();
  if (!clicked) return 0;  // the loop ended without an answer
  switch (box.standardButton(clicked)) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Ok: return IDOK;
    default: return 0;
  }
}

}  // namespace

TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook) {
  TMessageBoxHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

int ShowMessageBox(const TMessageBoxRequest& request) {
  if (Hook()) return Hook()(request);
  return ShowRealBox(request);
}

int MessageBoxA(QWidget* /*owner: always none*/, const char* text,
                const char* caption, unsigned type) {
  TMessageBoxRequest request;
  request.kind = mkMessage;
  request.text = FromCp932(text ? text : "");
  request.caption = FromCp932(caption ? caption : "");
  request.type = type == MB_YESNO ? MB_YESNO : MB_OK;
  return ShowMessageBox(request);
}
