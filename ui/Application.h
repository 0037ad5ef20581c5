// The application object: the program's look, icon and Qt's Japanese
// texts, and the standard exception display for whatever a handler throws.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <string>

// The exception class the standard exception display shows.
class Exception : public std::exception {
 public:
  explicit Exception(const QString& message);
  const char* what() const noexcept override;
  QString Message;

 private:
  std::string what_;
};

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // The caption of the standard exception display.
  QString Title;

  // An exception escaping an event handler is shown, and the loop goes on.
  bool notify(QObject* receiver, QEvent* event) override;

  // The standard exception display: a modal box captioned Title with the
  // error icon, the message (a full stop added after a last character above
  // ".") and OK.
  void ShowException(const Exception* E);
  // Shows the exception being handled; call from a catch block. An
  // Exception shows its Message, a standard library exception its what(),
  // anything else an empty box.
  void HandleException();
};

extern TApplication* Application;

// Moves a window, its size set, to the centre of its screen (creating its
// native window).
void CentreOnScreen(QWidget* window);
