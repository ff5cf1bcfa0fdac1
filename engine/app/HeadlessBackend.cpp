/*
 * Runs the frame loop without a window by feeding it from a queue of injected events. PollEvents
 * starts the input frame, drains the queue through Deliver and then adds a pending signal as a
 * quit request; Deliver decides which events reach the caller and applies their side effects.
 * Until Init has run, a poll clears the output and starts the input frame but delivers nothing.
 */
#include "engine/app/HeadlessBackend.h"

#include <string>

#include "engine/app/DeviceInfo.h"
#include "engine/app/Input.h"
#include "engine/app/QuitSignal.h"
#include "engine/core/Log.h"

namespace qv {

HeadlessBackend::~HeadlessBackend() {
    Shutdown();
}

bool HeadlessBackend::Init(const AppConfig& config) {
    size = {config.width > 0 ? config.width : 540, config.height > 0 ? config.height : 960};
    DeviceInfo::ReportScreen(size, 0.0f);
    DeviceInfo::ReportGraphicsMemory(0, "");
    QuitSignal::Install();
    // Events injected before Init are lost here.
    queued.clear();
    // Start-up is a focus gain, as on a phone; delivered by the first poll.
    focused = false;
    // With focused reset to false, Deliver sees this as a change and passes it on.
    queued.push_front(AppEvent{AppEventKind::FocusGained, {}});
    initialised = true;
    return true;
}

void HeadlessBackend::Deliver(const AppEvent& event, std::vector<AppEvent>& out) {
    switch (event.kind) {
        case AppEventKind::FocusGained:
        case AppEventKind::FocusLost: {
            const bool gain = event.kind == AppEventKind::FocusGained;
            if (gain == focused) {
                return;  // only changes are news
            }
            focused = gain;
            if (!gain) {
                // PollEvents has already called BeginFrame, so the pointer-up raised here stays
                // readable for this frame.
                Input::ReleaseAll();
            }
            break;
        }
        case AppEventKind::QuitRequested:
            // An injected quit and a signal in the same poll become one event.
            for (const AppEvent& e : out) {
                if (e.kind == AppEventKind::QuitRequested) {
                    return;
                }
            }
            break;
        case AppEventKind::Resized:
            if (event.size.x <= 0 || event.size.y <= 0) {
                Log::Warning("Headless resize to " + std::to_string(event.size.x) + "x" +
                             std::to_string(event.size.y) + " ignored");
                return;
            }
            size = event.size;
            DeviceInfo::ReportScreen(size, 0.0f);
            break;
    }
    out.push_back(event);
}

void HeadlessBackend::PollEvents(std::vector<AppEvent>& out) {
    out.clear();
    Input::BeginFrame();
    if (!initialised) {
        return;
    }
    while (!queued.empty()) {
        const AppEvent event = queued.front();
        queued.pop_front();
        Deliver(event, out);
    }
    if (QuitSignal::TakeRequest()) {
        Deliver(AppEvent{AppEventKind::QuitRequested, {}}, out);
    }
}

void HeadlessBackend::Shutdown() {
    // QuitSignal and DeviceInfo are shared statics, so a backend that never started must not reset
    // them.
    if (!initialised) {
        return;
    }
    initialised = false;
    queued.clear();
    QuitSignal::Uninstall();
    DeviceInfo::ResetReports();
}

void HeadlessBackend::InjectEvent(const AppEvent& event) {
    queued.push_back(event);
}

}  // namespace qv
