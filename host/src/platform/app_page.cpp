/*
 * Checks navigations and new-window requests against appOrigin_ through the shared policy
 * functions and hands outside addresses to the system browser. Permission requests are answered
 * against that same origin.
 */
#include "platform/app_page.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>

#include "core/navigation_policy.h"

namespace orvalis {

AppPage::AppPage(QWebEngineProfile* profile, QString appOrigin, QObject* parent)
    : QWebEnginePage(profile, parent), appOrigin_(std::move(appOrigin)) {
  connect(this, &QWebEnginePage::featurePermissionRequested, this, &AppPage::onPermission);
  connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
    // Any other decision, Allow included, opens nothing here.
    if (decideNewWindow(request.requestedUrl(), appOrigin_) == NavigationDecision::OpenExternally) {
      QDesktopServices::openUrl(request.requestedUrl());
    }
  });
}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  const NavigationKind kind =
      type == NavigationTypeLinkClicked ? NavigationKind::LinkClicked : NavigationKind::Other;
  // this->url() is the page's current address, while the parameter url is the destination.
  switch (decideNavigation(url, kind, isMainFrame, this->url(), appOrigin_)) {
    case NavigationDecision::Allow:
      return true;
    case NavigationDecision::OpenExternally:
      QDesktopServices::openUrl(url);
      return false;
    case NavigationDecision::Block:
      return false;
  }
  return false;
}

QWebEnginePage* AppPage::createWindow(WebWindowType) {
  return nullptr;  // handled in newWindowRequested: never a second window
}

void AppPage::onPermission(const QUrl& origin, Feature feature) {
  const bool own = isSameOrigin(origin, appOrigin_);
  // Both conditions must hold: another origin asking for the microphone is denied, and so is our
  // own origin asking for the camera or for audio and video together.
  const bool granted = own && feature == MediaAudioCapture;
  setFeaturePermission(origin, feature, granted ? PermissionGrantedByUser : PermissionDeniedByUser);
}

}  // namespace orvalis
