/*
 * Hosts the web view as the window's whole content and follows the page into and out of full
 * screen. A close request is put to a replaceable decider, whose answer ends the program, hides
 * the window or minimises it.
 */
#include "web/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "core/app_identity.h"

namespace orvalis {

MainWindow::MainWindow(QWebEnginePage* page) : view_(new QWebEngineView(this)) {
  setObjectName(identity::kMainLabel);
  setWindowTitle(identity::kWindowTitle);
  resize(1440, 900);
  setMinimumSize(1024, 700);
  // The view shows the page without owning it; the page's creator must keep it alive while it is
  // in use here.
  view_->setPage(page);
  setCentralWidget(view_);
  connect(page, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
    request.accept();
    if (request.toggleOn()) {
      showFullScreen();
    } else {
      showNormal();
    }
  });
}

void MainWindow::showMainWindow() {
  show();
  // Clearing just the minimised bit keeps the others, so a maximised window comes back maximised.
  if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Until a decider is set, closing the window quits.
  const CloseAction action = decideClose_ ? decideClose_() : CloseAction::Quit;
  switch (action) {
    case CloseAction::Quit:
      event->accept();
      QApplication::exit(0);
      return;
    case CloseAction::Hide:
      // The page keeps running (and saving) while hidden.
      event->ignore();
      hide();
      return;
    case CloseAction::Minimize:
      event->ignore();
      showMinimized();
      return;
  }
}

}  // namespace orvalis
