/*
 * Connects the world's input and render hooks to the backend for as long as the bridge lives.
 * Polling refills one event list each frame and turns its entries into focus broadcasts, a resize
 * event or a quit flag that is never cleared here.
 */
#include "engine/app/AppFrameBridge.h"

#include "engine/core/World.h"

namespace qv {

AppFrameBridge::AppFrameBridge(World& worldRef, AppBackend& backendRef)
    : world(worldRef), backend(backendRef) {
    world.GetHooks().pollInput = [this] { Poll(); };
    world.GetHooks().render = [this](float alpha) { Render(alpha); };
}

AppFrameBridge::~AppFrameBridge() {
    world.GetHooks().pollInput = nullptr;
    world.GetHooks().render = nullptr;
}

void AppFrameBridge::Poll() {
    backend.PollEvents(events);
    for (const AppEvent& event : events) {
        switch (event.kind) {
            case AppEventKind::FocusGained:
                world.BroadcastFocus(true);
                break;
            case AppEventKind::FocusLost:
                world.BroadcastFocus(false);
                break;
            case AppEventKind::QuitRequested:
                // Only sets the flag; events later in the list are still dispatched.
                quitRequested = true;
                break;
            case AppEventKind::Resized:
                ScreenResized.Invoke(event.size);
                break;
        }
    }
}

void AppFrameBridge::Render(float alpha) {
    if (backend.BeginRender()) {
        if (renderer) {
            renderer(alpha);
        }
    } else if (headlessRenderer) {
        headlessRenderer(alpha);
    }
    // Runs on both paths, even with no renderer set, so a begun frame is always ended.
    backend.Present();
}

}  // namespace qv
