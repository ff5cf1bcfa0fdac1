/*
 * Runs a Dear ImGui layer over the game's SDL window and OpenGL context. Init must succeed before
 * the other calls do anything; after that, events go through ProcessEvent, whose result tells the
 * caller whether the overlay used them, and Render draws whatever the DrawPanels subscribers
 * submit. F1 switches the panels on and off. One overlay can run at a time, tracked through
 * current.
 */
#include "engine/render/DevOverlay.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "engine/core/Log.h"

namespace qv {

DevOverlay::~DevOverlay() {
    Shutdown();
}

bool DevOverlay::Init(SDL_Window* sdlWindow, void* glContext) {
    if (running)
        return true;
    if (sdlWindow == nullptr || glContext == nullptr) {
        Log::Error("Developer overlay: no window or GL context to draw into");
        return false;
    }
    if (current != nullptr) {
        Log::Error("Developer overlay: another overlay is already running");
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini written into the working folder
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.92f;
    // Each failure undoes just the steps that succeeded, in reverse order. The running flag is set
    // only at the end, so Shutdown does nothing after a failed Init.
    if (!ImGui_ImplSDL2_InitForOpenGL(sdlWindow, glContext)) {
        Log::Error("Developer overlay: ImGui's SDL backend did not start");
        ImGui::DestroyContext();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("Developer overlay: ImGui's OpenGL 3 backend did not start");
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    window = sdlWindow;
    running = true;
    current = this;
    return true;
}

void DevOverlay::Shutdown() {
    if (!running)
        return;
    // The backends must stop while the ImGui context they belong to still exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    running = false;
    window = nullptr;
    if (current == this)
        current = nullptr;
}

bool DevOverlay::ProcessEvent(const SDL_Event& event) {
    if (!running)
        return false;
    // Handled before the shown check so that F1 can also open the overlay. Ignoring key repeats
    // keeps a held key from toggling it over and over.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F1) {
        shown = !shown;
        return true;
    }
    // ImGui hears everything (so that it knows where the mouse is when it opens) but keeps input
    // from the game only while it is on screen and under the pointer or typing.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!shown)
        return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        // Other events, such as window changes or quit, still reach the game while the overlay is
        // open.
        default:
            return false;
    }
}

void DevOverlay::Render(glm::ivec2 drawable) {
    if (!running || !shown)
        return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Readable on a phone-sized portrait window: the type grows with the drawable's height.
    io.FontGlobalScale = drawable.y >= 1200 ? 2.0f : (drawable.y >= 900 ? 1.5f : 1.0f);
    // Both backends must have begun their frame by now, and the font scale must be set, because
    // NewFrame reads them. Panels may submit widgets only between here and ImGui::Render.
    ImGui::NewFrame();
    DrawPanels.Invoke();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace qv
