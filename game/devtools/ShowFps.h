#pragma once
#include <array>
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace quorvex {

/// The frame-rate label of the developer overlay: once per `updateInterval` of real time the label
/// reads "<ms>ms <fps>FPS\nAI:<stored opponent level>" (ms with one decimal, fps with two). Its
/// panel (shown while the overlay is) adds a graph of the last frame times, what the renderer drew
/// and switches for the camera's image effects.
class ShowFps : public qv::Component {
    QV_COMPONENT(ShowFps)
  public:
    /// The label's text.
    std::string FpsLabel;
    /// Seconds of real time between label updates.
    float updateInterval = 1.0f;
    /// Real time of the last update.
    float lastInterval = 0.0f;
    /// Frames counted since then.
    float frames = 0.0f;

    /// Frame times kept for the graph.
    static constexpr int kHistory = 240;

    /// Designer field: updateInterval.
    static void DescribeFields(qv::FieldTableBuilder<ShowFps>& b);

    /// lastInterval = real time since start-up, frames = 0.
    void Start() override;
    /// Counts the frame, records its time, updates the label when the interval has passed.
    void Update() override;
    /// Adds the panel to the developer overlay.
    void OnEnable() override;
    /// Removes the panel.
    void OnDisable() override;

    /// The label text for `fps` frames a second and opponent level `aiLevel`.
    static std::string FormatLabel(float fps, int aiLevel);
    /// The last frame times in milliseconds, oldest first (kHistory entries, zeros at the start).
    std::array<float, kHistory> FrameTimes() const;

  private:
    void DrawPanel();

    std::array<float, kHistory> history{};
    int next = 0;
    qv::EventToken panel;
};

}  // namespace quorvex
