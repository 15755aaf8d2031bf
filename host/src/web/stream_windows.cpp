#include "web/stream_windows.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineView>
#include <algorithm>

#include "core/shell/window_placement.h"
#include "web/app_page.h"

namespace orvalis {

namespace {
// A page that does not answer a close request (hung, or its renderer gone) must not keep its window.
constexpr int kCloseAnswerMs = 3000;
// Room for the window manager's title bar and borders, which are not known before the window shows.
const QMargins kFrameAllowance(8, 40, 8, 8);
}  // namespace

StreamWindow::StreamWindow(std::unique_ptr<AppPage> page) : view_(new QWebEngineView(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  resize(1280, 800);
  setMinimumSize(640, 400);
  page_ = page.release();
  page_->setParent(this);
  view_->setPage(page_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);

  connect(page_, &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
  // window.close() from the page ("Exit Stream"), and the end of a close request the page agreed to.
  connect(page_, &QWebEnginePage::windowCloseRequested, this, &StreamWindow::closeNow);
  connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] { pageAgreed_ = true; });
  connect(page_, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
    request.accept();
    if (request.toggleOn()) {
      showFullScreen();
    } else {
      showNormal();
    }
  });
}

void StreamWindow::bringForward() {
  show();
  if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  raise();
  activateWindow();
}

void StreamWindow::requestClose() {
  page_->triggerAction(QWebEnginePage::RequestClose);
  QTimer::singleShot(kCloseAnswerMs, this, &StreamWindow::closeNow);
}

void StreamWindow::closeEvent(QCloseEvent* event) {
  if (pageAgreed_) {
    event->accept();
    return;
  }
  // The title-bar button, Alt+F4, the system: the page leaves first, then the window goes.
  event->ignore();
  requestClose();
}

void StreamWindow::closeNow() {
  pageAgreed_ = true;
  close();
}

StreamWindows::StreamWindows(PageFactory makePage) : makePage_(std::move(makePage)) {}

StreamWindows::~StreamWindows() {
  for (const QPointer<StreamWindow>& window : std::as_const(windows_)) delete window.data();
}

void StreamWindows::open(const QString& machine, const QUrl& url) {
  if (StreamWindow* open = windows_.value(machine).data()) {
    open->bringForward();
    return;
  }
  auto* window = new StreamWindow(makePage_());
  windows_.insert(machine, window);
  connect(window, &QObject::destroyed, this, [this, machine] {
    if (windows_.value(machine).isNull()) windows_.remove(machine);
  });
  window->page()->load(url);
  // On the screen under the pointer, whole: left to the window manager it can open partly off screen.
  QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    window->setGeometry(
        placeOnScreen(window->size(), window->minimumSize(), screen->availableGeometry(), kFrameAllowance));
  }
  window->show();
  window->bringForward();
}

void StreamWindows::closeAll(int graceMs) {
  QList<QPointer<StreamWindow>> open;
  for (const QPointer<StreamWindow>& window : std::as_const(windows_)) {
    if (window) open << window;
  }
  if (open.isEmpty()) return;
  for (const QPointer<StreamWindow>& window : open) window->requestClose();
  QEventLoop wait;
  QDeadlineTimer deadline(graceMs);
  QTimer poll;
  connect(&poll, &QTimer::timeout, &wait, [&] {
    const bool gone = std::all_of(open.cbegin(), open.cend(), [](const auto& w) { return w.isNull(); });
    if (gone || deadline.hasExpired()) wait.quit();
  });
  poll.start(20);
  wait.exec();
}

}  // namespace orvalis
