#pragma once
// What the web engine needs before the application object exists.

#include "core/shell/engine_host.h"
#include "core/shell/launch_args.h"
#include "core/shell/render_path.h"

namespace orvalis {

// Registers the packaged origin's scheme, sets the engine's switches and
// remote debugging (on only with --automation, on loop-back), and settles how
// windows and web views draw where that needs no GL (see core/shell/render_path.h).
RenderPlan prepareWebEngine(const LaunchOptions& options, const EngineHost& system);

// Finishes the choice of how windows and web views draw, asking the GL
// renderer only when the plan says so. Needs the application object and must
// run before the first web view.
void chooseRenderPath(RenderPlan plan, const EngineHost& system);

// The scheme part of the packaged origin ("orvalis" for orvalis://app).
QByteArray appScheme();

}  // namespace orvalis
