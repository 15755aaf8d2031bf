#pragma once
// What the web engine needs before the application object exists.

#include "core/shell/launch_args.h"

namespace orvalis {

// Registers the packaged origin's scheme and sets the engine's switches and
// remote debugging (on only with --automation, on loop-back).
void prepareWebEngine(const LaunchOptions& options);

// Chooses how windows and web views draw (see core/shell/render_path.h).
// Needs the application object and must run before the first web view.
void chooseRenderPath();

// The scheme part of the packaged origin ("orvalis" for orvalis://app).
QByteArray appScheme();

}  // namespace orvalis
