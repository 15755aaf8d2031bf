#include "platform/windows/host_platform.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "core/app_identity.h"
#include "platform/qt/gl_renderer.h"
#include "platform/windows/win32/win_console.h"
#include "platform/windows/windows_autostart.h"

namespace orvalis {

namespace {

class WindowsEngineHost final : public EngineHost {
 public:
  // The engine's sandbox runs for administrators too.
  bool runsAsSuperuser() const override { return false; }
  // Every session has a Direct3D device, the system's software one at worst;
  // the GL renderer's name tells which.
  bool hasGraphicsDevice() const override { return true; }
  QString glRendererName() const override { return orvalis::glRendererName(); }
};

}  // namespace

std::unique_ptr<SingleInstance> userSingleInstance() {
  return std::make_unique<SingleInstance>(identity::kAppId);
}

std::unique_ptr<AutostartFacility> userAutostart(const QString& executable, const QStringList& arguments) {
  return std::make_unique<WindowsAutostart>(executable, arguments);
}

const EngineHost& systemEngineHost() {
  static const WindowsEngineHost host;
  return host;
}

void quitOnTerminationSignals() {
  win::onConsoleClose([] {
    // exit, not quit: quit would ask the window, whose close rule may keep it open.
    if (auto* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  });
}

}  // namespace orvalis
