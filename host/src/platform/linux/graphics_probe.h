#pragma once
// Which GL renderer this desktop offers, asked once at start-up.

#include <QString>

namespace orvalis {

// The GL_RENDERER text of a fresh context ("llvmpipe (LLVM 15.0.6, 256 bits)",
// "Mesa Intel(R) UHD Graphics 620"), or empty when no GL context can be made.
// Needs the application object.
QString glRendererName();

}  // namespace orvalis
