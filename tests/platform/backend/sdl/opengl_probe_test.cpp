// Which OpenGL renderers draw in software, by their GL_RENDERER strings.
#include "platform/backend/sdl/opengl_probe.h"

#include <gtest/gtest.h>

namespace {

// Gives SoftwareRenderer sample GL_RENDERER strings and checks which ones it takes for drawing on
// the processor. A mention of LLVM must not decide it, since a row for a graphics card carries
// that too, and a null or empty string counts as software.
TEST(OpenGlProbe, SoftwareRasterisersAreToldFromGraphicsProcessors) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {"swrast", true},
        {"", true},
        {nullptr, true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Mesa Intel(R) Xe Graphics)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::sdl::SoftwareRenderer(c.renderer), c.software)
            << (c.renderer ? c.renderer : "(none)");
}

} // namespace
