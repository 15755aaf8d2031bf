#pragma once
// How the window and its web views draw: through the graphics card, or wholly
// in software where the only GL there is renders on the processor.
//
// Through GL without a graphics card, each frame of a web view goes through a
// software GL renderer twice (the engine's compositor and the window's
// composition) and ends in a synchronous swap on the X server, on the thread
// that also runs the commands. Drawn in software, a frame is one raster pass
// and a copy of the changed area.

#include <QString>

namespace orvalis {

enum class RenderPath { Hardware, Software };

// What can be settled before the application object exists, from the
// environment and the system's device nodes alone.
enum class RenderPlan {
  AsTheUserChose,  // a scene-graph back end is set in the environment: it stands
  Software,        // no graphics device: whatever GL there is renders on the processor
  AskGlRenderer,   // a graphics device: its GL renderer's name decides (pathForRenderer)
};

struct RenderPlanInputs {
  QString quickBackend;         // QT_QUICK_BACKEND as found
  QString rhiBackend;           // QSG_RHI_BACKEND as found
  bool graphicsDevice = false;  // a device node a GPU driver can use
};

RenderPlan planRenderPath(const RenderPlanInputs& in);

// True for the GL renderers that run on the processor (Mesa's llvmpipe,
// softpipe and swrast, SwiftShader, the Windows basic render driver).
bool isSoftwareRenderer(const QString& renderer);

// Software without a hardware GL renderer (or with no GL context at all,
// `renderer` empty), hardware with one.
RenderPath pathForRenderer(const QString& renderer);

}  // namespace orvalis
