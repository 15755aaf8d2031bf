/*
 * Decides whether a window may load an address, hand it to the system browser, open a stream
 * window or do nothing. The decisions keep no state; SignOnRoundTrip does, fed by the page's
 * requests and shown addresses, and its underway() is the kind of answer decideNavigation takes as
 * `signOnUnderway`. Times come from the caller and must share one clock.
 */
#include "core/shell/navigation_policy.h"

#include <QRegularExpression>

namespace orvalis {

namespace {
bool isWeb(const QUrl& url) { return url.scheme() == u"https" || url.scheme() == u"http"; }
bool isExternallyOpenable(const QUrl& url) { return isWeb(url) || url.scheme() == u"mailto"; }
}  // namespace

// Compares text, so `origin` must be written as scheme and host (and port, if any) without a
// trailing slash.
bool isSameOrigin(const QUrl& url, const QString& origin) {
  return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
             .toString(QUrl::FullyEncoded) == origin;
}

NavigationDecision decideNavigation(const QUrl& target, bool isMainFrame, const QUrl& current,
                                    const QString& appOrigin, bool signOnUnderway) {
  if (isSameOrigin(target, appOrigin)) return NavigationDecision::Allow;
  // Frames inside the page are the content policy's business.
  if (!isMainFrame) return NavigationDecision::Allow;
  // An empty current address is a window that has shown nothing yet, and counts as home.
  const bool atHome = current.isEmpty() || isSameOrigin(current, appOrigin);
  // Away from home only during the round trip: the provider's pages and redirects lead back.
  if (!atHome || signOnUnderway) {
    // Mail links are not allowed here: during the round trip the window itself would have to load
    // them.
    return isWeb(target) ? NavigationDecision::Allow : NavigationDecision::Block;
  }
  return isExternallyOpenable(target) ? NavigationDecision::OpenExternally : NavigationDecision::Block;
}

namespace {
// A query value as the page's URLSearchParams wrote it ("+" stands for a blank); the first one counts.
QString formValue(const QUrl& url, QByteArrayView key) {
  // Split while still encoded, so "%26" inside a value does not cut it in two.
  const QByteArray query = url.query(QUrl::FullyEncoded).toUtf8();
  for (const QByteArray& pair : query.split('&')) {
    const qsizetype eq = pair.indexOf('=');
    QByteArray name = eq < 0 ? pair : pair.left(eq);
    QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
    if (QUrl::fromPercentEncoding(name.replace('+', ' ')).toUtf8() != key) continue;
    // Plus signs are replaced before decoding, so "a+b%2Bc" reads as "a b+c".
    return QUrl::fromPercentEncoding(value.replace('+', ' '));
  }
  return {};
}
}  // namespace

// Also empty for a stream address whose `vmId` is missing or blank, which decideNewWindow then
// blocks.
QString streamWindowMachine(const QUrl& target, const QString& appOrigin) {
  if (!isSameOrigin(target, appOrigin)) return {};
  if (formValue(target, "view") != u"stream") return {};
  return formValue(target, "vmId");
}

NavigationDecision decideNewWindow(const QUrl& target, const QString& appOrigin) {
  if (isSameOrigin(target, appOrigin)) {
    return streamWindowMachine(target, appOrigin).isEmpty() ? NavigationDecision::Block
                                                            : NavigationDecision::OpenStreamWindow;
  }
  return isExternallyOpenable(target) ? NavigationDecision::OpenExternally : NavigationDecision::Block;
}

void SignOnRoundTrip::noteRequest(const QUrl& url, const QByteArray& method, qint64 nowMs) {
  static const QRegularExpression startPath(QStringLiteral("^/api/auth/sso/[^/]+/start$"));
  // Just one path segment may stand between "sso" and "start".
  if (method == "GET" && isSameOrigin(url, serviceOrigin_) && startPath.match(url.path()).hasMatch()) {
    startedAtMs_ = nowMs;
  }
}

void SignOnRoundTrip::noteShown(const QUrl& url) {
  if (url.isEmpty()) return;
  if (!isSameOrigin(url, appOrigin_)) {
    away_ = true;
  } else if (away_) {
    // Reached only after a foreign address was shown. A home address shown before leaving keeps
    // the pending start alive.
    away_ = false;
    startedAtMs_ = -1;  // back home: the next departure needs a new start
  }
}

// Once away there is no time limit. Before that, a start noted at 10000 ms counts up to and
// including 130000 ms.
bool SignOnRoundTrip::underway(qint64 nowMs) const {
  if (away_) return true;
  return startedAtMs_ >= 0 && nowMs - startedAtMs_ <= kStartWindowMs;
}

}  // namespace orvalis
