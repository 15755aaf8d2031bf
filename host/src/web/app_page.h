#pragma once
// The console's page: stays on the packaged origin (but for the sign-on round
// trip), sends other sites to the system browser, grants the microphone only
// to its own origin.

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <functional>

#include "core/shell/navigation_policy.h"

namespace orvalis {

class AppPage : public QWebEnginePage {
  Q_OBJECT
 public:
  AppPage(QWebEngineProfile* profile, QString appOrigin, QString serviceOrigin, QObject* parent = nullptr);

  // Where a workstation's stream address asked for with window.open goes (machine id, address).
  using StreamOpener = std::function<void(const QString&, const QUrl&)>;
  void setStreamOpener(StreamOpener open) { openStream_ = std::move(open); }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  // Watches the page's requests for the start of a sign-on.
  class SignOnWatch : public QWebEngineUrlRequestInterceptor {
   public:
    explicit SignOnWatch(SignOnRoundTrip& trip) : trip_(trip) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

   private:
    SignOnRoundTrip& trip_;
  };

  void onPermission(const QUrl& origin, Feature feature);

  QString appOrigin_;
  StreamOpener openStream_;
  SignOnRoundTrip signOn_;
  SignOnWatch watch_{signOn_};
};

}  // namespace orvalis
