#include "core/shell/render_path.h"

namespace orvalis {

RenderPlan planRenderPath(const RenderPlanInputs& in) {
  if (!in.quickBackend.trimmed().isEmpty() || !in.rhiBackend.trimmed().isEmpty())
    return RenderPlan::AsTheUserChose;
  // Without a device node there is no hardware GL to find, so the costly GL probe is skipped.
  return in.graphicsDevice ? RenderPlan::AskGlRenderer : RenderPlan::Software;
}

bool isSoftwareRenderer(const QString& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                           "microsoft basic render driver"}) {
    if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
  }
  return false;
}

RenderPath pathForRenderer(const QString& renderer) {
  if (renderer.trimmed().isEmpty() || isSoftwareRenderer(renderer)) return RenderPath::Software;
  return RenderPath::Hardware;
}

}  // namespace orvalis
