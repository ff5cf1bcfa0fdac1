/*
 * Measures the frame rate over stretches of real time and shows it in a developer overlay panel,
 * next to a frame-time graph and renderer figures. Update feeds two stores each frame: a ring of
 * frame times, and a frame counter that is turned into FpsLabel once the interval has passed.
 * DrawPanel reads both stores and changes neither, though its checkboxes switch the main camera's
 * effects on and off. The panel is subscribed from OnEnable until OnDisable.
 */
#include "game/devtools/ShowFps.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/presentation/EdgeEffectDepthNormal.h"
#include "game/presentation/GameView.h"
#include "game/presentation/MobileBloom.h"
#include "game/presentation/QualityManager.h"

namespace quorvex {

void ShowFps::DescribeFields(qv::FieldTableBuilder<ShowFps>& b) {
    b.Name("ShowFps").Field("updateInterval", &ShowFps::updateInterval);
}

void ShowFps::Start() {
    lastInterval = static_cast<float>(qv::Time::RealtimeSinceStartup());
    frames = 0;
}

std::string ShowFps::FormatLabel(float fps, int aiLevel) {
    // The floor keeps a rate of zero from dividing by zero. At 60 fps and level 30 the label reads
    // "16.7ms 60.00FPS", then "AI:30".
    const float ms = 1000.0f / std::max(fps, 0.00001f);
    char text[96];
    std::snprintf(text, sizeof text, "%.1fms %.2fFPS\nAI:%d", static_cast<double>(ms),
                  static_cast<double>(fps), aiLevel);
    return text;
}

void ShowFps::Update() {
    // `next` is the slot to overwrite, so once the ring is full each write replaces the oldest
    // frame time.
    history[static_cast<std::size_t>(next)] = qv::Time::UnscaledDeltaTime() * 1000.0f;
    next = (next + 1) % kHistory;
    frames += 1;
    const float now = static_cast<float>(qv::Time::RealtimeSinceStartup());
    if (now > lastInterval + updateInterval) {
        // Divides by the time that really passed, not by updateInterval: 61 frames in 1.02 s give
        // 59.80 fps.
        const float fps = frames / (now - lastInterval);
        FpsLabel = FormatLabel(fps, PlayerPrefsManager::GetCurrentAILevel());
        lastInterval = now;
        frames = 0;
    }
}

std::array<float, ShowFps::kHistory> ShowFps::FrameTimes() const {
    std::array<float, kHistory> out{};
    // After a write `next` points at the oldest entry, so reading starts there and wraps: with
    // next = 3 the order is slots 3 to 239, then 0 to 2.
    for (int i = 0; i < kHistory; ++i)
        out[static_cast<std::size_t>(i)] = history[static_cast<std::size_t>((next + i) % kHistory)];
    return out;
}

void ShowFps::OnEnable() {
    // The callback captures `this`, so the subscription must not outlive the component.
    panel = qv::DevOverlay::DrawPanels.Subscribe([this] { DrawPanel(); });
}

void ShowFps::OnDisable() {
    panel.Reset();
}

void ShowFps::DrawPanel() {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    // Begin returns false when the window is collapsed, but ImGui still needs the matching End.
    if (!ImGui::Begin("Frame", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::End();
        return;
    }
    ImGui::TextUnformatted(FpsLabel.empty() ? "measuring..." : FpsLabel.c_str());
    const std::array<float, kHistory> times = FrameTimes();
    float worst = 0.0f;
    for (float t : times)
        worst = std::max(worst, t);
    char overlayText[48];
    std::snprintf(overlayText, sizeof overlayText, "frame ms (max %.1f)", static_cast<double>(worst));
    // The top of the scale is at least 34 ms, so small jitter does not fill the graph; a worst
    // frame of 50 ms raises it to 55.
    ImGui::PlotLines("##frametimes", times.data(), kHistory, 0, overlayText, 0.0f,
                     std::max(34.0f, worst * 1.1f), ImVec2(300, 80));
    if (GameView* view = GameView::Current()) {
        const qv::RenderStats& s = view->GetRenderer().Stats();
        ImGui::Text("draws %d  tris %lld", s.device.drawCalls, s.device.triangles);
        ImGui::Text("renderers %d (culled %d)  particles %d", s.renderersDrawn, s.renderersCulled,
                    s.particles);
        ImGui::TextUnformatted(view->GetRenderer().Device().Describe().c_str());
    }
    ImGui::Text("Quality %s%s", QualityName(QualityManager::CurrentQuality()).c_str(),
                QualityManager::IsNoShadow ? " (no shadow)" : "");
    ImGui::TextWrapped("%s", qv::RenderSettings::Describe().c_str());
    if (qv::Camera* camera = qv::Camera::Main(GetGameObject().GetWorld())) {
        if (auto* edge = camera->GetComponent<EdgeEffectDepthNormal>()) {
            // Checkbox edits a local copy, and SetEnabled runs only on the frame in which the box
            // was clicked.
            bool on = edge->Enabled();
            if (ImGui::Checkbox("Outline", &on))
                edge->SetEnabled(on);
        }
        if (auto* bloom = camera->GetComponent<MobileBloom>()) {
            bool on = bloom->Enabled();
            ImGui::SameLine();
            if (ImGui::Checkbox("Bloom", &on))
                bloom->SetEnabled(on);
        }
    }
    ImGui::End();
}

}  // namespace quorvex
