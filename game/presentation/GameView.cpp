#include "game/presentation/GameView.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <SDL2/SDL.h>

#include "engine/app/AppBackend.h"
#include "engine/app/AppConfig.h"
#include "engine/app/AppFrameBridge.h"
#include "engine/app/DisplayDetection.h"
#include "engine/app/GraphicsMemoryProbe.h"
#include "engine/app/SdlWindowBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/EglContext.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/UIDebugView.h"

namespace quorvex {

namespace {

// Seconds since this process was started by the kernel (field 22 of /proc/self/stat, in clock
// ticks since boot, against the boot-time clock); negative when Linux does not say.
double ProcessAgeSeconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos)
        return -1.0;
    // Skips the bracket and the space after it, so the stream starts at field 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // After the name come field 3 (state) ... field 22 (starttime): skip 19, read the 20th.
    for (int i = 0; i < 19 && (fields >> field); ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks))
        return -1.0;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1.0;
    // Start time is counted in ticks: at 100 ticks a second, 5000 ticks mean 50 s after boot, and
    // a clock reading of 51.2 s gives an age of 1.2 s.
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
           static_cast<double>(startTicks) / ticks;
}

}  // namespace

void GameView::PrepareDisplay(const qv::AppConfig& config, bool screenshotWanted) {
    if (!screenshotWanted || config.headless)
        return;
    const qv::DisplayDetection display = qv::DisplayDetection::FromEnvironment();
    if (display.useWindow || display.driverFromEnvironment)
        return;  // a real display, or the user chose a driver (dummy stays headless: EGL then)
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    qv::Log::Plain("No display: the screenshot is drawn through SDL's offscreen driver (EGL)");
}

GameView::GameView(qv::World& worldRef, qv::AppBackend& backendRef, qv::AppFrameBridge& bridgeRef,
                   const Options& opts)
    : world(worldRef), backend(backendRef), bridge(bridgeRef), options(opts) {
    if (!backend.IsHeadless()) {
        renderer = qv::Renderer::CreateGl();
        if (auto* sdl = dynamic_cast<qv::SdlWindowBackend*>(&backend)) {
            overlay = std::make_unique<qv::DevOverlay>();
            if (overlay->Init(sdl->Window(), sdl->GlContext())) {
                overlay->SetVisible(options.devOverlay);
                uiDebug = std::make_unique<qv::UIDebugView>(world);
                qv::DevOverlay* o = overlay.get();
                sdl->SetRawEventListener([o](const SDL_Event& event) { return o->ProcessEvent(event); });
            } else {
                overlay.reset();
            }
        }
    } else if (options.screenshot) {
        egl = std::make_unique<qv::EglContext>();
        if (egl->IsValid()) {
            renderer = qv::Renderer::CreateGl();
            renderer->SetOffscreen(true);
            qv::Log::Plain("Headless: the screenshot is drawn on a surfaceless EGL context");
        } else {
            qv::Log::Error("Headless: no EGL context for the screenshot (" + egl->Problem() +
                           "); nothing will be written");
            egl.reset();
        }
    }
    // Nothing is drawn with the null renderer, so the riders' skins need no posing.
    qv::SkinnedMeshRenderer::SetPosingEnabled(renderer != nullptr);
    // This one device lives as long as the game: scenery on it needs no second copy in memory.
    qv::Mesh::SetReleaseAfterUpload(renderer != nullptr);
    if (!renderer)
        renderer = qv::Renderer::CreateNull();
    ApplyRendererDefaults(*renderer);
    bridge.SetRenderer([this](float alpha) { DrawWindowFrame(alpha); });
    bridge.SetHeadlessRenderer([this](float alpha) { DrawHeadlessFrame(alpha); });
    qv::UIRenderer::SetCurrent(&ui);
    SetCurrent(this);
}

// Returns true only when it switched multisampling off. A null renderer, a hardware one, or a
// setting of 0 or 1 is left alone.
bool GameView::ApplyRendererDefaults(qv::Renderer& r) {
    if (r.IsNull() || !qv::GraphicsMemoryProbe::IsSoftwareRenderer(r.Device().Describe()))
        return false;
    if (qv::RenderSettings::AntiAliasing() <= 1)
        return false;
    qv::RenderSettings::SetAntiAliasing(0);
    qv::Log::Plain("Software renderer: multisampling off (it would shade every sample)");
    return true;
}

GameView::~GameView() {
    bridge.SetRenderer(nullptr);
    bridge.SetHeadlessRenderer(nullptr);
    if (auto* sdl = dynamic_cast<qv::SdlWindowBackend*>(&backend))
        sdl->SetRawEventListener(nullptr);
    if (egl)
        egl->MakeCurrent();
    uiDebug.reset();
    overlay.reset();
    if (qv::UIRenderer::Current() == &ui)
        qv::UIRenderer::SetCurrent(nullptr);
    ui.ReleaseDeviceResources();
    qv::Mesh::SetReleaseAfterUpload(false);
    qv::RenderTexture::ClearPool();
    renderer.reset();
    egl.reset();
    if (Current() == this)
        SetCurrent(nullptr);
}

void GameView::DrawWindowFrame(float alpha) {
    const glm::ivec2 size = backend.WindowSize();
    renderer->SetOutputSize(size);
    renderer->Render(world, alpha);
    ui.Render(world, *renderer);
    if (overlay)
        overlay->Render(size);
    // SDL's offscreen driver presents to a pbuffer, where a swap flushes nothing: without this,
    // llvmpipe queued frame after frame and kept every streamed mesh copy of them (a Low race
    // then peaked near 300 MB at 720 x 1280 against ~130 MB in a window).
    renderer->Device().Flush();
    AfterFrame(true);
}

void GameView::DrawHeadlessFrame(float alpha) {
    if (!egl) {
        renderer->SetOutputSize(backend.WindowSize());
        renderer->Render(world, alpha);
        ui.Render(world, *renderer);  // the null device: same layout and batching, no pixels
        AfterFrame(false);
        return;
    }
    // Software GL at full size costs milliseconds a frame: only the frame that is saved is drawn.
    if (qv::Time::FrameCount() != options.screenshotFrame)
        return;
    egl->MakeCurrent();
    renderer->SetOutputSize(backend.WindowSize());
    renderer->Render(world, alpha);
    ui.Render(world, *renderer);
    AfterFrame(true);
}

bool GameView::RequestScreenshot(const std::string& path) {
    if (backend.IsHeadless() && !egl)
        return false;
    options.screenshot = path;
    options.screenshotFrame = qv::Time::FrameCount() + 1;
    screenshotTried = false;
    screenshotWritten = false;
    return true;
}

void GameView::AfterFrame(bool drewPicture) {
    if (drewPicture && firstFrameSeconds < 0.0) {
        firstFrameSeconds = ProcessAgeSeconds();
        qv::Log::Plain("First frame drawn " +
                       std::to_string(static_cast<int>(firstFrameSeconds * 1000.0 + 0.5)) +
                       " ms after the process started (" + renderer->Device().Describe() + ")");
    }
    if (options.screenshot && !screenshotTried && qv::Time::FrameCount() == options.screenshotFrame) {
        // Set before saving, so a failed save is not tried again; screenshotWritten holds the
        // result.
        screenshotTried = true;
        screenshotWritten = renderer->SaveScreenshot(*options.screenshot);
    }
}

}  // namespace quorvex
