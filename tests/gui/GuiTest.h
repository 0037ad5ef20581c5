// Helpers for the window tests: headless start, idle, table folders, the
// main window over them, clicks and keys as the window system sends them,
// boxes.
#pragma once

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>
#include <vector>

#include "Application.h"
#include "TEdit.h"
#include "Platform.h"
#include "TableDir.h"
#include "Unit1.h"

// Runs the event loop until it is about to wait: whatever was posted has
// been handled.
inline void RunUntilIdle() {
  QEventLoop loop;
  const auto connection =
      QObject::connect(QAbstractEventDispatcher::instance(),
                       &QAbstractEventDispatcher::aboutToBlock, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(connection);
}

// A temporary folder holding db/db1 and db/db2 (given as UTF-8, written as
// code page 932), made the working directory for the object's lifetime.
// A null table text leaves that table out.
class TTableFolder {
 public:
  TTableFolder(const QString& db1, const QString& db2) : previous_(QDir::currentPath()) {
    if (!db1.isNull()) dir_.Write("db1", ToCp932(db1));
    if (!db2.isNull()) dir_.Write("db2", ToCp932(db2));
    QDir::setCurrent(QString::fromStdString(dir_.root()));
  }
  ~TTableFolder() { QDir::setCurrent(previous_); }
  TTableFolder(const TTableFolder&) = delete;
  TTableFolder& operator=(const TTableFolder&) = delete;

 private:
  horone::testing::TTableDir dir_;
  QString previous_;
};

// The tables most window tests convert with: 2010 and 平成22, each way.
inline const QString kDb1 = QStringLiteral("2010,平成22\n");
inline const QString kDb2 = QStringLiteral("平成22,2010\n");

// The message boxes as the tests name them: buttons and answers.
constexpr unsigned MB_OK = 0;
constexpr unsigned MB_YESNO = 4;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

enum TMessageBoxKind {
  mkMessage,    // the program's own box: no icon, not modal
  mkException,  // the standard exception display: error icon, OK, modal
};

// A box as it was shown.
struct TMessageBoxRequest {
  TMessageBoxKind kind = mkMessage;
  QString text;
  QString caption;
  unsigned type = MB_OK;
};

inline TMessageBoxRequest RequestOf(const QMessageBox* box) {
  TMessageBoxRequest request;
  request.kind = box->icon() == QMessageBox::Critical ? mkException : mkMessage;
  request.text = box->text();
  request.caption = box->windowTitle();
  request.type = box->button(QMessageBox::Yes) ? MB_YESNO : MB_OK;
  return request;
}

// Answers every message box as soon as it is shown (Yes/No with `answer`,
// any other with its OK) and records what was asked.
class TBoxRecorder : public QObject {
 public:
  explicit TBoxRecorder(int answer = IDOK) : answer_(answer) { qApp->installEventFilter(this); }
  ~TBoxRecorder() override { qApp->removeEventFilter(this); }
  TBoxRecorder(const TBoxRecorder&) = delete;
  TBoxRecorder& operator=(const TBoxRecorder&) = delete;

  std::vector<TMessageBoxRequest> requests;
  std::function<void(const TMessageBoxRequest&)> onShow;  // runs while shown
  // Chooses the answer while the box is shown, in place of `answer`.
  std::function<int(const TMessageBoxRequest&)> answerBy;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (!box || event->type() != QEvent::Show || box->property("recorded").toBool())
      return false;
    box->setProperty("recorded", true);
    QPointer<QMessageBox> shown(box);
    QTimer::singleShot(0, this, [this, shown] {
      if (!shown) return;
      const TMessageBoxRequest request = RequestOf(shown);
      requests.push_back(request);
      if (onShow) onShow(request);
      const int answer = answerBy ? answerBy(request) : answer_;
      if (!shown) return;
      QAbstractButton* button = request.type == MB_YESNO
          ? shown->button(answer == IDYES ? QMessageBox::Yes : QMessageBox::No)
          : shown->button(QMessageBox::Ok);
      if (button) button->click();
      // As a window manager does, the main window is active again.
      QTimer::singleShot(0, [] {
        if (Form1 && Form1->isVisible()) QApplication::setActiveWindow(Form1);
      });
    });
    return false;
  }

 private:
  int answer_;
};

// The main window as the program shows it at start, active and idle; the
// caller checks the result (QVERIFY(OpenMainWindow())).
inline bool OpenMainWindow() {
  Form1 = new TForm1;
  Form1->show();
  QApplication::setActiveWindow(Form1);
  if (!QTest::qWaitForWindowActive(Form1)) return false;
  RunUntilIdle();
  return true;
}
inline void CloseMainWindow() {
  delete Form1;
  Form1 = nullptr;
}

// The main window over a table folder of its own: Open() in a test's
// init(), Close() in its cleanup().
class TWindowOverTables {
 public:
  bool Open(const QString& db1 = kDb1, const QString& db2 = kDb2) {
    folder_.emplace(db1, db2);
    return OpenMainWindow();
  }
  void Close() {
    CloseMainWindow();
    folder_.reset();
  }

 private:
  std::optional<TTableFolder> folder_;
};

// A click or key as the window system delivers it: refused while a modal
// window blocks the target's window.
inline void ClickInWindow(QWidget* widget) {
  QWidget* window = widget->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    widget->mapTo(window, widget->rect().center()));
}

inline void KeyInWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(window->windowHandle(), key, modifiers);
}

// The message box on screen, other than `other`; null if there is none.
inline QMessageBox* OpenBox(QMessageBox* other = nullptr) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box != other && box->isVisible())
      return box;
  return nullptr;
}

// Edit1 ... Edit20 of the main window by number.
inline TEdit* Field(int number) {
  return Form1->findChild<TEdit*>(QStringLiteral("Edit%1").arg(number));
}

inline QString TextOf(TEdit* edit) { return edit->text(); }

// The system colours the window uses: the face of 3D elements (the forms'
// background), the window background (a result shown), its light colour (a
// result field blank).
enum TColor { clBtnFace, clWindow, cl3DLight };

inline QPalette::ColorRole ColorRole(TColor color) {
  switch (color) {
    case clBtnFace: return QPalette::Button;
    case clWindow: return QPalette::Base;
    case cl3DLight: return QPalette::Midlight;
  }
  return QPalette::Base;
}

// The system colour a field's background is.
inline TColor ColorOf(const TEdit* edit) {
  for (TColor color : {clBtnFace, clWindow, cl3DLight})
    if (edit->BaseRole() == ColorRole(color)) return color;
  return clBtnFace;
}

// The palette colour a system colour stands for.
inline QColor SystemColor(TColor color) {
  return QApplication::palette(Form1->Edit2).color(ColorRole(color));
}

// main() for a window test: offscreen unless told otherwise, the
// application object initialised with the program's title.
#define HORONE_GUI_TEST_MAIN(TestClass)                              \
  int main(int argc, char** argv) {                                  \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))              \
      qputenv("QT_QPA_PLATFORM", "offscreen");                       \
    TApplication app(argc, argv);                                    \
    app.Title = QStringLiteral("ホロネ");                            \
    TestClass test;                                                  \
    return QTest::qExec(&test, argc, argv);                          \
  }
