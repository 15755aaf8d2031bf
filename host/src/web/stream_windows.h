#pragma once
// The console's stream windows: one top-level window per workstation, opened when the console asks for
// a machine's stream address. Each has its own page on the console's profile (so the same cookies and
// storage), the same content policy and microphone grant, and no command bridge: it needs no command.
// Closing one closes it for good, as a browser closes a tab, so its page's unload stop reaches the
// service; the console window is never involved.

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QWebEngineView;

namespace orvalis {

class AppPage;

class StreamWindow : public QWidget {
  Q_OBJECT
 public:
  explicit StreamWindow(std::unique_ptr<AppPage> page);

  AppPage* page() const { return page_; }
  // Show, restore if minimised, raise and focus.
  void bringForward();
  // Asks the page to close as a person closing it would: its before-unload and unload run first.
  void requestClose();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void closeNow();

  AppPage* page_;  // a child of this window, so it goes with it
  QWebEngineView* view_;
  bool pageAgreed_ = false;
};

class StreamWindows : public QObject {
  Q_OBJECT
 public:
  using PageFactory = std::function<std::unique_ptr<AppPage>()>;
  explicit StreamWindows(PageFactory makePage);
  ~StreamWindows() override;

  // Opens the machine's window at `url`, or brings its open window forward (its session goes on).
  void open(const QString& machine, const QUrl& url);
  // Closes every window as a person would and waits (at most `graceMs`) until they are gone, so their
  // sessions are stopped before the program ends.
  void closeAll(int graceMs);

 private:
  PageFactory makePage_;
  QHash<QString, QPointer<StreamWindow>> windows_;
};

}  // namespace orvalis
