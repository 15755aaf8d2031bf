/*
 * Puts the shell's navigation policy into effect for one web page. Navigations and new windows are
 * each sent to a decision function, and the answer is carried out here: load, hand to the system
 * browser, open a stream window or drop. The sign-on tracker is fed from two sides, by the page's
 * requests and by the addresses it shows, and its state widens or narrows what a navigation may
 * do.
 */
#include "web/app_page.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>

namespace orvalis {

namespace {
qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }
}  // namespace

AppPage::AppPage(QWebEngineProfile* profile, QString appOrigin, QString serviceOrigin, QObject* parent)
    : QWebEnginePage(profile, parent), appOrigin_(appOrigin), signOn_(std::move(serviceOrigin), appOrigin) {
  // `watch_` holds a reference to `signOn_`, so `signOn_` has to stay declared before it.
  setUrlRequestInterceptor(&watch_);
  connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) { signOn_.noteShown(url); });
  connect(this, &QWebEnginePage::featurePermissionRequested, this, &AppPage::onPermission);
  connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
    const QUrl& url = request.requestedUrl();
    switch (decideNewWindow(url, appOrigin_)) {
      case NavigationDecision::OpenExternally:
        QDesktopServices::openUrl(url);
        return;
      case NavigationDecision::OpenStreamWindow:
        // A fresh page of our own, not the engine's: no opener, no referrer, no bridge.
        if (openStream_) openStream_(streamWindowMachine(url, appOrigin_), url);
        return;
      case NavigationDecision::Allow:
      case NavigationDecision::Block:
        return;
    }
  });
}

void AppPage::SignOnWatch::interceptRequest(QWebEngineUrlRequestInfo& info) {
  trip_.noteRequest(info.requestUrl(), info.requestMethod(), nowMs());
}

bool AppPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  // `url` is the address asked for and `this->url()` the one shown now; the parameter hides the
  // method.
  switch (decideNavigation(url, isMainFrame, this->url(), appOrigin_, signOn_.underway(nowMs()))) {
    case NavigationDecision::Allow:
      return true;
    case NavigationDecision::OpenExternally:
      QDesktopServices::openUrl(url);
      return false;
    case NavigationDecision::Block:
    case NavigationDecision::OpenStreamWindow:
      return false;
  }
  return false;
}

QWebEnginePage* AppPage::createWindow(WebWindowType) {
  // Null tells the engine that no page was supplied, so a request ignored by the handler opens
  // nothing.
  return nullptr;  // handled in newWindowRequested: only a stream gets a window, and one of our own
}

void AppPage::onPermission(const QUrl& origin, Feature feature) {
  const bool own = isSameOrigin(origin, appOrigin_);
  // Both conditions must hold: a camera request from our own origin is denied, and so is a
  // microphone request from another one.
  const bool granted = own && feature == MediaAudioCapture;
  setFeaturePermission(origin, feature, granted ? PermissionGrantedByUser : PermissionDeniedByUser);
}

}  // namespace orvalis
