#include "web/engine_setup.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QWebEngineUrlScheme>

#include "core/app_identity.h"
#include "core/shell/engine_flags.h"

namespace orvalis {

QByteArray appScheme() {
  const QString origin = identity::kAppOrigin;
  return origin.left(origin.indexOf(QStringLiteral("://"))).toLatin1();
}

void prepareWebEngine(const LaunchOptions& options) {
  QWebEngineUrlScheme scheme(appScheme());
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Secure: the page is a secure context (WebRTC, crypto). CORS-enabled: module scripts load from it.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);

  const QString flags =
      composeEngineFlags({QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")), geteuid() == 0});
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.toLocal8Bit());
  if (options.automationPort) {
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:" + QByteArray::number(*options.automationPort));
  } else {
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  }
  // One GL context shared with the web view, as the engine expects.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace orvalis
