#include "core/shell/render_path.h"

#include <gtest/gtest.h>

using namespace orvalis;

TEST(RenderPath, SoftwareRenderersAreKnownByName) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Google SwiftShader", true},
      {"Microsoft Basic Render Driver", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
      {"virgl (Intel(R) UHD Graphics)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(RenderPath, SoftwareWithoutAGraphicsCardHardwareWithOne) {
  EXPECT_EQ(pathForRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"), RenderPath::Software);
  // No GL context at all (no driver, a remote session): nothing to hand frames to but software.
  EXPECT_EQ(pathForRenderer(""), RenderPath::Software);
  EXPECT_EQ(pathForRenderer("Mesa Intel(R) UHD Graphics 620"), RenderPath::Hardware);
}

TEST(RenderPath, TheGlRendererIsAskedOnlyWhereAGraphicsDeviceCouldAnswer) {
  // No device node: software at once, without loading a GL driver.
  EXPECT_EQ(planRenderPath({"", "", false}), RenderPlan::Software);
  // A device node (a card, or a driver that may still fall back to llvmpipe): its renderer decides.
  EXPECT_EQ(planRenderPath({"", "", true}), RenderPlan::AskGlRenderer);
}

TEST(RenderPath, ABackEndTheUserChoseStands) {
  EXPECT_EQ(planRenderPath({"software", "", true}), RenderPlan::AsTheUserChose);
  EXPECT_EQ(planRenderPath({"", "opengl", false}), RenderPlan::AsTheUserChose);
  EXPECT_EQ(planRenderPath({" ", "", false}), RenderPlan::Software);
}
