#include "web/engine_setup.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QWebEngineUrlScheme>

#include "core/app_identity.h"
#include "core/shell/engine_flags.h"
#include "core/shell/render_path.h"
#include "platform/linux/graphics_probe.h"

namespace orvalis {

namespace {
// Quiet unless asked for (QT_LOGGING_RULES="orvalis.render.info=true").
Q_LOGGING_CATEGORY(renderLog, "orvalis.render", QtWarningMsg)
}  // namespace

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

void chooseRenderPath() {
  const QString renderer = glRendererName();
  const std::optional<RenderPath> path = decideRenderPath(
      {qEnvironmentVariable("QT_QUICK_BACKEND"), qEnvironmentVariable("QSG_RHI_BACKEND"), renderer});
  // The engine follows the scene graph: with the software back end it composites its frames in
  // software too and hands them over as images, so no GL context is left in the frame's path.
  if (path == RenderPath::Software) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  qCInfo(renderLog).noquote() << "GL renderer:" << (renderer.isEmpty() ? QStringLiteral("none") : renderer)
                              << "- drawing"
                              << (!path                          ? "as the environment asks"
                                  : path == RenderPath::Software ? "in software"
                                                                 : "through the graphics card");
}

}  // namespace orvalis
