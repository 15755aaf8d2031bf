#include "core/shell/render_path.h"

namespace orvalis {

bool isSoftwareRenderer(const QString& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader",
                           "microsoft basic render driver"}) {
    if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
  }
  return false;
}

std::optional<RenderPath> decideRenderPath(const RenderPathInputs& in) {
  if (!in.quickBackend.trimmed().isEmpty() || !in.rhiBackend.trimmed().isEmpty()) return std::nullopt;
  if (in.glRenderer.trimmed().isEmpty() || isSoftwareRenderer(in.glRenderer)) return RenderPath::Software;
  return RenderPath::Hardware;
}

}  // namespace orvalis
