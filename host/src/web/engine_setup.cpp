#include "web/engine_setup.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QWebEngineUrlScheme>

#include "core/app_identity.h"
#include "core/shell/engine_flags.h"
#include "core/shell/render_path.h"

namespace orvalis {

namespace {
// Quiet unless asked for (QT_LOGGING_RULES="orvalis.render.info=true").
Q_LOGGING_CATEGORY(renderLog, "orvalis.render", QtWarningMsg)

// Set by this process for its own start only, so programs it opens do not inherit it.
bool glIntegrationSetHere = false;
QtMessageHandler previousHandler = nullptr;

// The engine makes a shared GL context as the application starts whatever the back end; without
// the GLX integration that fails, as intended, with a warning that would only alarm.
void dropExpectedGlWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg &&
      text.startsWith(QLatin1String("QXcbIntegration: Cannot create platform OpenGL")))
    return;
  if (previousHandler) previousHandler(type, context, text);
}
}  // namespace

QByteArray appScheme() {
  const QString origin = identity::kAppOrigin;
  return origin.left(origin.indexOf(QStringLiteral("://"))).toLatin1();
}

RenderPlan prepareWebEngine(const LaunchOptions& options, const EngineHost& system) {
  QWebEngineUrlScheme scheme(appScheme());
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Secure: the page is a secure context (WebRTC, crypto). CORS-enabled: module scripts load from it.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
  // The engine prints its graphics set-up at every start; QT_LOGGING_RULES, read after these rules,
  // still turns it on ("qt.webenginecontext.info=true").
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));

  const QString flags = composeEngineFlags(
      {QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")), system.runsAsSuperuser()});
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.toLocal8Bit());
  if (options.automationPort) {
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:" + QByteArray::number(*options.automationPort));
  } else {
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
  }

  const RenderPlan plan =
      planRenderPath({qEnvironmentVariable("QT_QUICK_BACKEND"), qEnvironmentVariable("QSG_RHI_BACKEND"),
                      system.hasGraphicsDevice()});
  if (plan == RenderPlan::Software) {
    // Settled before the application exists, so no GL library is loaded and no GL context made:
    // the shared context below would be made at once by the application object, for nothing.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Else the X11 platform loads its GLX integration, and with it the software GL driver and its
    // compiler (about 12 MiB of private memory), while the application object is made.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
      qputenv("QT_XCB_GL_INTEGRATION", "none");
      glIntegrationSetHere = true;
      previousHandler = qInstallMessageHandler(dropExpectedGlWarning);
    }
  } else {
    // One GL context shared with the web view, as the engine expects.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  }
  return plan;
}

void chooseRenderPath(RenderPlan plan, const EngineHost& system) {
  if (glIntegrationSetHere) {
    qunsetenv("QT_XCB_GL_INTEGRATION");
    qInstallMessageHandler(previousHandler);
  }
  QString renderer;
  std::optional<RenderPath> path;
  if (plan == RenderPlan::Software) path = RenderPath::Software;
  if (plan == RenderPlan::AskGlRenderer) {
    renderer = system.glRendererName();
    path = pathForRenderer(renderer);
    // The engine follows the scene graph: with the software back end it composites its frames in
    // software too and hands them over as images, so no GL context is left in the frame's path.
    if (path == RenderPath::Software) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  }
  qCInfo(renderLog).noquote() << "GL renderer:"
                              << (plan != RenderPlan::AskGlRenderer ? QStringLiteral("not asked")
                                  : renderer.isEmpty()              ? QStringLiteral("none")
                                                                    : renderer)
                              << "- drawing"
                              << (!path                          ? "as the environment asks"
                                  : path == RenderPath::Software ? "in software"
                                                                 : "through the graphics card");
}

}  // namespace orvalis
