#pragma once
#include <deque>

#include "engine/app/AppBackend.h"

namespace qv {

/// The backend with no window and no GL: the same frame loop runs, rendering takes its null
/// path. Used with --headless and when there is no display. App events can be injected (tests,
/// scripted play); input is injected through Input::Inject*.
class HeadlessBackend final : public AppBackend {
  public:
    HeadlessBackend() = default;
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    /// Takes the screen size from `config` and reports it to DeviceInfo; always succeeds.
    bool Init(const AppConfig& config) override;
    /// Delivers injected events (and a signal's quit request) queued since the last call.
    void PollEvents(std::vector<AppEvent>& out) override;
    /// Always false: there is nothing to draw into.
    bool BeginRender() override { return false; }
    /// Does nothing.
    void Present() override {}
    /// The configured size, or the size of the last delivered Resized event.
    glm::ivec2 WindowSize() const override { return size; }
    /// Always true.
    bool IsHeadless() const override { return true; }
    /// Drops queued events and the quit handling; safe to call twice.
    void Shutdown() override;

    /// Queues an app event for the next PollEvents. A Resized event changes WindowSize and
    /// DeviceInfo's screen size when it is delivered; a Resized with a non-positive size is
    /// dropped with a warning.
    void InjectEvent(const AppEvent& event);

  private:
    void Deliver(const AppEvent& event, std::vector<AppEvent>& out);

    glm::ivec2 size{540, 960};
    std::deque<AppEvent> queued;
    bool initialised = false;
    bool focused = false;
};

}  // namespace qv
