/*
 * Binds the platform-neutral start-up interfaces to their Linux implementations, supplying the
 * user's own folders and the application identifier.
 */
#include "platform/linux/host_platform.h"

#include <unistd.h>

#include "core/app_identity.h"
#include "platform/linux/graphics_probe.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/qt/gl_renderer.h"

namespace orvalis {

namespace {

class LinuxEngineHost final : public EngineHost {
 public:
  bool runsAsSuperuser() const override { return ::geteuid() == 0; }
  // The qualified name is needed: unqualified, it would find this member and recurse without end.
  bool hasGraphicsDevice() const override { return orvalis::hasGraphicsDevice(); }
  QString glRendererName() const override { return orvalis::glRendererName(); }
};

}  // namespace

std::unique_ptr<SingleInstance> userSingleInstance() {
  return std::make_unique<SingleInstance>(userRuntimeFolder(), identity::kAppId);
}

std::unique_ptr<AutostartFacility> userAutostart(const QString& executable, const QStringList& arguments) {
  return std::make_unique<XdgAutostart>(userAutostartFolder(), executable, arguments);
}

const EngineHost& systemEngineHost() {
  // Built on the first call and kept until exit, so callers may hold the reference.
  static const LinuxEngineHost host;
  return host;
}

}  // namespace orvalis
