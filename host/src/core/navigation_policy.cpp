#include "core/navigation_policy.h"

namespace orvalis {

namespace {
bool isWeb(const QUrl& url) { return url.scheme() == u"https" || url.scheme() == u"http"; }
bool isExternallyOpenable(const QUrl& url) { return isWeb(url) || url.scheme() == u"mailto"; }
}  // namespace

bool isSameOrigin(const QUrl& url, const QString& origin) {
  return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
             .toString(QUrl::FullyEncoded) == origin;
}

NavigationDecision decideNavigation(const QUrl& target, NavigationKind kind, bool isMainFrame,
                                    const QUrl& current, const QString& appOrigin) {
  if (isSameOrigin(target, appOrigin)) return NavigationDecision::Allow;
  // Frames inside the page are the content policy's business.
  if (!isMainFrame) return NavigationDecision::Allow;
  const bool onApp = current.isEmpty() || isSameOrigin(current, appOrigin);
  if (kind == NavigationKind::LinkClicked && onApp) {
    return isExternallyOpenable(target) ? NavigationDecision::OpenExternally : NavigationDecision::Block;
  }
  // The sign-on round trip: the console moves the window to the identity
  // provider, whose pages and redirects lead back to the packaged origin.
  return isWeb(target) ? NavigationDecision::Allow : NavigationDecision::Block;
}

NavigationDecision decideNewWindow(const QUrl& target, const QString& appOrigin) {
  if (isSameOrigin(target, appOrigin)) return NavigationDecision::Block;
  return isExternallyOpenable(target) ? NavigationDecision::OpenExternally : NavigationDecision::Block;
}

}  // namespace orvalis
