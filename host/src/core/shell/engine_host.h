#pragma once
// What starting the web engine asks of the system. The web layer sees only
// this; each platform answers it (platform/*/host_platform.h).

#include <QString>

namespace orvalis {

class EngineHost {
 public:
  virtual ~EngineHost() = default;
  // The engine's sandbox cannot run for the superuser; it is then switched off.
  virtual bool runsAsSuperuser() const = 0;
  // A device a GPU driver works through. Cheap: loads no driver.
  virtual bool hasGraphicsDevice() const = 0;
  // The GL renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)"), empty when
  // no GL context can be made. Needs the application object.
  virtual QString glRendererName() const = 0;
};

}  // namespace orvalis
