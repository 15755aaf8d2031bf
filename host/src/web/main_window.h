#pragma once
// The main window: the web view with the console, its close rule, and the
// "show main window" operation used by the tray and by later starts.

#include <QMainWindow>
#include <functional>

#include "core/shell/window_decisions.h"

class QWebEngineView;
class QWebEnginePage;

namespace orvalis {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWebEnginePage* page);

  // Asked on every close request (title-bar button, Alt+F4, the system).
  void setCloseDecider(std::function<CloseAction()> decide) { decideClose_ = std::move(decide); }

  // Show, restore if minimised, raise and focus.
  void showMainWindow();

  QWebEngineView* view() const { return view_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWebEngineView* view_;
  std::function<CloseAction()> decideClose_;
};

}  // namespace orvalis
