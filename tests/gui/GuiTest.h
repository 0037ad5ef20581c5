// Helpers for the window tests: headless start, idle, table folder, boxes.
#pragma once

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <vector>

#include "MessageBox.h"
#include "Platform.h"
#include "Unit1.h"

// Runs the event loop until it is about to wait: the application's idle
// moment, at which hints and action states are brought up to date.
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
    QDir(dir_.path()).mkpath(QStringLiteral("db"));
    Write(QStringLiteral("db/db1"), db1);
    Write(QStringLiteral("db/db2"), db2);
    QDir::setCurrent(dir_.path());
  }
  ~TTableFolder() { QDir::setCurrent(previous_); }
  TTableFolder(const TTableFolder&) = delete;
  TTableFolder& operator=(const TTableFolder&) = delete;

  QString Path() const { return dir_.path(); }

 private:
  void Write(const QString& name, const QString& text) {
    if (text.isNull()) return;
    QFile file(dir_.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const std::string bytes = ToCp932(text);
    file.write(bytes.data(), qint64(bytes.size()));
  }

  QTemporaryDir dir_;
  QString previous_;
};

// Answers every message box without showing it and records what was asked.
class TBoxRecorder {
 public:
  explicit TBoxRecorder(int answer = IDOK) : answer_(answer) {
    previous_ = SetMessageBoxHook([this](const TMessageBoxRequest& request) {
      requests.push_back(request);
      if (onShow) onShow(request);
      return request.type == MB_YESNO ? answer_ : IDOK;
    });
  }
  ~TBoxRecorder() { SetMessageBoxHook(std::move(previous_)); }
  TBoxRecorder(const TBoxRecorder&) = delete;
  TBoxRecorder& operator=(const TBoxRecorder&) = delete;

  std::vector<TMessageBoxRequest> requests;
  std::function<void(const TMessageBoxRequest&)> onShow;  // runs while "shown"

 private:
  int answer_;
  TMessageBoxHook previous_;
};

// The main window as the program shows it at start, active and idle; the
// caller checks the result (QVERIFY(OpenMainWindow())).
inline bool OpenMainWindow() {
  Application->CreateForm(&Form1);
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

// Edit1 ... Edit20 of the main window by number.
inline TEdit* Field(int number) {
  return Form1->findChild<TEdit*>(QStringLiteral("Edit%1").arg(number));
}

inline QString TextOf(TEdit* edit) { return FromCp932(std::string(edit->Text)); }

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
    QApplication app(argc, argv);                                    \
    Application->Initialize();                                       \
    Application->Title = QStringLiteral("ホロネ");                   \
    TestClass test;                                                  \
    return QTest::qExec(&test, argc, argv);                          \
  }
