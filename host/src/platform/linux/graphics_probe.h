#pragma once
// What graphics this desktop offers, asked once at start-up.

#include <QString>

namespace orvalis {

// True when `devRoot` holds a node a GPU driver works through: a DRM node
// (dri/card*, dri/renderD*) or NVIDIA's (nvidiactl, nvidia0). Cheap: no driver is loaded.
bool hasGraphicsDevice(const QString& devRoot = QStringLiteral("/dev"));

}  // namespace orvalis
