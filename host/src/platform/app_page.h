#pragma once
// The console's page: stays on the packaged origin (but for the sign-on round
// trip), sends other sites to the system browser, grants the microphone only
// to its own origin.

#include <QWebEnginePage>

namespace orvalis {

class AppPage : public QWebEnginePage {
  Q_OBJECT
 public:
  AppPage(QWebEngineProfile* profile, QString appOrigin, QObject* parent = nullptr);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  void onPermission(const QUrl& origin, Feature feature);

  QString appOrigin_;
};

}  // namespace orvalis
