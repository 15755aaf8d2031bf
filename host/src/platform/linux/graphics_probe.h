#pragma once
// What graphics this desktop offers, asked once at start-up.

#include <QString>

namespace orvalis {

// True when `devRoot` holds a node a GPU driver works through: a DRM node
// (dri/card*, dri/renderD*) or NVIDIA's (nvidiactl, nvidia0). Cheap: no driver is loaded.
bool hasGraphicsDevice(const QString& devRoot = QStringLiteral("/dev"));

// The GL_RENDERER text ("llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa Intel(R) UHD
// Graphics 620"), or empty when no GL context can be made. Reads it from the
// application's shared context when there is one rather than making another.
// Needs the application object.
QString glRendererName();

}  // namespace orvalis
