#pragma once
// A real OpenGL context for render tests: Mesa's surfaceless EGL. Tests skip (not fail) on a
// machine that has no EGL at all; everything else is a failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/render/EglContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace qv::test {

class GlFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        RenderSettings::Reset();
        context = std::make_unique<EglContext>();
        if (!context->IsValid()) {
            GTEST_SKIP() << "no surfaceless EGL here: " << context->Problem();
        }
        renderer = Renderer::CreateGl();
        renderer->SetOffscreen(true);
        renderer->SetOutputSize({kWidth, kHeight});
    }
    void TearDown() override {
        renderer.reset();
        RenderTexture::ClearPool();
        context.reset();
        RenderSettings::Reset();
    }

    /// Renders one frame of `world` and reads it back.
    std::vector<std::uint8_t> Frame(World& world) {
        renderer->Render(world, 1.0f);
        return renderer->ReadPixels();
    }
    /// The pixel at (x, y) from the top left, as 0..1 colour.
    static glm::vec4 At(const std::vector<std::uint8_t>& px, int x, int y, int width = kWidth) {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return glm::vec4(px[i], px[i + 1], px[i + 2], px[i + 3]) / 255.0f;
    }
    /// Mean colour of a square of radius `r` around (x, y).
    static glm::vec4 Mean(const std::vector<std::uint8_t>& px, int x, int y, int r, int width = kWidth) {
        glm::vec4 sum(0.0f);
        int n = 0;
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                sum += At(px, x + dx, y + dy, width);
                ++n;
            }
        }
        return sum / static_cast<float>(n);
    }
    static float Luma(const glm::vec4& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

    static constexpr int kWidth = 360;
    static constexpr int kHeight = 640;
    std::unique_ptr<EglContext> context;
    std::unique_ptr<Renderer> renderer;
};

}  // namespace qv::test
