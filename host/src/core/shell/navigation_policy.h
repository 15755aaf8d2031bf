#pragma once
// Where the main window may go. It stays on the packaged origin; the single
// sign-on round trip is the one exception: after the console asks the service
// to start a sign-on, the window may move to the identity provider, follow its
// pages and redirects, and come back. Other sites open in the system browser.
//
// The engine reports a script moving the window and a click on a link alike,
// so the round trip is recognised by the start call that precedes it.

#include <QString>
#include <QUrl>

namespace orvalis {

enum class NavigationDecision { Allow, OpenExternally, Block, OpenStreamWindow };

bool isSameOrigin(const QUrl& url, const QString& origin);

// `signOnUnderway`: the window may leave the packaged origin for the round trip.
NavigationDecision decideNavigation(const QUrl& target, bool isMainFrame, const QUrl& current,
                                    const QString& appOrigin, bool signOnUnderway);

// window.open and target=_blank: the stream face of one workstation gets a window of the program's own
// (streamWindowMachine names it); any other address of the program never does.
NavigationDecision decideNewWindow(const QUrl& target, const QString& appOrigin);

// The workstation a stream address is for (its `vmId`), or empty when `target` is not the packaged
// origin's stream face of one workstation. One window per workstation is keyed by it.
QString streamWindowMachine(const QUrl& target, const QString& appOrigin);

// Tracks the sign-on round trip from the page's requests and the addresses it shows.
class SignOnRoundTrip {
 public:
  static constexpr qint64 kStartWindowMs = 2 * 60 * 1000;

  SignOnRoundTrip(QString serviceOrigin, QString appOrigin)
      : serviceOrigin_(std::move(serviceOrigin)), appOrigin_(std::move(appOrigin)) {}

  // Every request of the page; GET {service}/api/auth/sso/{id}/start opens the way out.
  void noteRequest(const QUrl& url, const QByteArray& method, qint64 nowMs);
  // Every address the window shows; coming home ends the round trip.
  void noteShown(const QUrl& url);
  bool underway(qint64 nowMs) const;

 private:
  QString serviceOrigin_;
  QString appOrigin_;
  qint64 startedAtMs_ = -1;
  bool away_ = false;
};

}  // namespace orvalis
