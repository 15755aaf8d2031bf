#pragma once
// The GL renderer's name, asked through the toolkit (the same on every system).

#include <QString>

namespace orvalis {

// The GL_RENDERER text ("llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa Intel(R) UHD
// Graphics 620"), or empty when no GL context can be made. Reads it from the
// application's shared context when there is one rather than making another.
// Needs the application object.
QString glRendererName();

}  // namespace orvalis
