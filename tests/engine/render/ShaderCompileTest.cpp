// Every shipped shader, every pass, every keyword combination it supports, compiles on a desktop
// OpenGL 3.3 core context and on an OpenGL ES 3.0 context (the phone's shading language).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/EglContext.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"

namespace qv {
namespace {

// Drives the built-in shaders through a real GL context and checks both outcomes of a compile. The
// parameterized test runs once for each API, walks the shaders by pass and keyword mask, and asks
// for the program of each variant. A separate test feeds in a shader that cannot compile and looks
// at what is logged. In both, the context is made before the device that needs it, and the test is
// skipped if no context is available.
class ShaderCompileTest : public ::testing::TestWithParam<EglContext::Api> {};

TEST_P(ShaderCompileTest, EveryVariantOfEveryShaderCompiles) {
    EglContext context(GetParam());
    if (!context.IsValid()) {
        GTEST_SKIP() << context.Problem();
    }
    GlRenderDevice device(context.IsGles());
    LogCapture log;
    int variants = 0;
    for (const ShaderSource& source : BuiltinShaders::All()) {
        const std::string& name = source.name;
        auto shader = ShaderLibrary::Find(name);
        ASSERT_TRUE(shader) << name;
        for (int pass = 0; pass < shader->PassCount(); ++pass) {
            const unsigned supported = shader->PassKeywords(pass);
            // Every subset of the supported keywords.
            for (unsigned k = supported;; k = (k - 1) & supported) {
                EXPECT_NE(shader->Program(device, pass, k), nullptr)
                    << name << " pass " << pass << " keywords " << k;
                ++variants;
                // The zero mask must be handled before leaving, so the exit test sits here and not
                // in the loop header. With supported = 5 the masks run 5, 4, 1, 0; without the
                // break, 0 - 1 wraps around and the walk restarts at 5.
                if (k == 0) {
                    break;
                }
            }
        }
    }
    // Without a lower bound, an empty shader list would skip the loops and pass.
    EXPECT_GE(variants, 30);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Apis, ShaderCompileTest,
                         ::testing::Values(EglContext::Api::OpenGL33, EglContext::Api::GLES3),
                         [](const ::testing::TestParamInfo<EglContext::Api>& p) {
                             return std::string(p.param == EglContext::Api::GLES3 ? "GLES3" : "OpenGL33");
                         });

TEST(ShaderCompileErrorTest, ABrokenShaderIsReportedOnceWithTheCompilersMessage) {
    EglContext context;
    if (!context.IsValid()) {
        GTEST_SKIP() << context.Problem();
    }
    GlRenderDevice device(false);
    Shader broken(ShaderSource{
        "Test/Broken", {{"void main() { gl_Position = vec4(0.0); }", "void main() { nope; }", {}, 0}}, 2000});
    LogCapture log;
    EXPECT_EQ(broken.Program(device, 0, 0), nullptr);
    // Asking again for the same variant must not log a second error.
    EXPECT_EQ(broken.Program(device, 0, 0), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Test/Broken"));
    EXPECT_TRUE(log.Contains("nope"));
    EXPECT_FALSE(broken.IsSupported(device));
}

}  // namespace
}  // namespace qv
