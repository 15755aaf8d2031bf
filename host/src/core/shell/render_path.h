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
#include <optional>

namespace orvalis {

enum class RenderPath { Hardware, Software };

struct RenderPathInputs {
  QString quickBackend;  // QT_QUICK_BACKEND as found
  QString rhiBackend;    // QSG_RHI_BACKEND as found
  QString glRenderer;    // the GL renderer's name; empty when no GL context could be made
};

// True for the GL renderers that run on the processor (Mesa's llvmpipe,
// softpipe and swrast, SwiftShader, the Windows basic render driver).
bool isSoftwareRenderer(const QString& renderer);

// Nothing when the user already chose a back end (their choice stands);
// otherwise software without a hardware GL renderer, hardware with one.
std::optional<RenderPath> decideRenderPath(const RenderPathInputs& in);

}  // namespace orvalis
