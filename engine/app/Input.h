#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace qv {

/// The player's input as the game reads it: one pointer (left mouse button, any touch, or the
/// Space key) and the back key (Escape; the phone's back key). Main thread only.
///
/// Frame contract: the app backend calls BeginFrame at the start of every frame's input step and
/// then records what the platform delivered. A press is seen by exactly one frame: the flags
/// read true from that input step until the next frame's BeginFrame.
///
/// Coordinates: window pixels with the origin at the top-left corner and y pointing down (the
/// drawable's pixels, so HiDPI windows report real pixels). The reference canvas is the UI's
/// 720x1280 layout scaled uniformly so that its height always spans 1280 units; its width is
/// then W / H x 1280 units (720 on a 9:16 screen). Its origin is also top-left, y down.
class Input {
  public:
    /// Which device drove a pointer change. Each source is tracked on its own so that, e.g.,
    /// letting go of Space while the mouse is still held does not end a drag.
    enum class Source { Mouse, Touch, Key, Injected };

    /// True in the one frame in which the pointer was pressed (by any source).
    static bool GetPointerDown();
    /// True in the one frame in which the last held source let go of the pointer.
    static bool GetPointerUp();
    /// True while any source holds the pointer down.
    static bool GetPointer();
    /// True in the one frame in which the back key was pressed (Escape, Backspace while no text
    /// field takes typing, the phone's back key).
    static bool GetBackKeyDown();
    /// True when this frame's press came from the Space key alone: it has no position of its own,
    /// so the UI never takes it as a click on whatever lies under the mouse (it is the race tap).
    static bool PointerDownIsKeyOnly();

    /// Editing keys a text field receives while text input is on.
    enum class TextKey { Backspace, Enter };
    /// Asks the platform for typed text (SDL text input, the phone's keyboard) or stops it. While
    /// it is on, Space and Backspace are typing, not the tap and the back key. The window backend
    /// applies it at its next poll.
    static void SetTextInputActive(bool active);
    /// Whether a text field asked for typing.
    static bool TextInputActive();
    /// UTF-8 text typed this frame (empty when none).
    static const std::string& TypedText();
    /// Editing keys pressed this frame, in order.
    static const std::vector<TextKey>& TypedKeys();
    /// Injects typed text (scripted play, tests); the next frame sees it.
    static void InjectText(std::string_view utf8);
    /// Injects an editing key; the next frame sees it.
    static void InjectTextKey(TextKey key);
    /// Backend side (and tests): text arrived during this frame's input step.
    static void RecordText(std::string_view utf8);
    /// Backend side (and tests): an editing key was pressed during this frame's input step.
    static void RecordTextKey(TextKey key);

    /// Last known pointer position in window pixels (top-left origin, y down).
    static glm::vec2 GetPointerPosition();
    /// Last known pointer position on the reference canvas (see class comment).
    static glm::vec2 GetPointerCanvasPosition();
    /// Converts window pixels to reference-canvas units for the current screen size
    /// (DeviceInfo::ScreenSize). A zero-height screen maps pixels unchanged.
    static glm::vec2 PixelsToCanvas(glm::vec2 pixels);
    /// Size of the reference canvas for the current screen: (W / H x 1280, 1280).
    static glm::vec2 CanvasSize();

    /// Starts a frame's input: clears the pressed-this-frame flags, then applies the injected
    /// input that is due this frame. Called by AppBackend::PollEvents; tests without a backend
    /// call it directly once per simulated frame.
    static void BeginFrame();

    /// Injects a tap for tests and scripted play: the next frame sees the press, the frame after
    /// it the release. The position is kept where it was.
    static void InjectPointerDown();
    /// Injects a tap at `pixels` (window pixels): the pointer moves there with the press.
    static void InjectPointerDown(glm::vec2 pixels);
    /// Injects a press that stays held until InjectPointerRelease (for drags). Seen next frame.
    static void InjectPointerHold(glm::vec2 pixels);
    /// Moves the pointer in the next frame (for drags), without pressing.
    static void InjectPointerMove(glm::vec2 pixels);
    /// Releases a press made with InjectPointerHold, in the next frame.
    static void InjectPointerRelease(glm::vec2 pixels);
    /// Injects one back-key press; the next frame sees it.
    static void InjectBackKey();

    /// Backend side: a source pressed the pointer during this frame's input step.
    static void RecordPointerPress(Source source, glm::vec2 pixels);
    /// Backend side: a source released the pointer during this frame's input step.
    static void RecordPointerRelease(Source source, glm::vec2 pixels);
    /// Backend side: the pointer moved (mouse motion, finger motion).
    static void RecordPointerMove(glm::vec2 pixels);
    /// Backend side: the back key was pressed during this frame's input step.
    static void RecordBackKey();
    /// Backend side: the app lost focus, so releases never arrive; lets go of every source
    /// (reporting a pointer-up if something was held) so nothing stays stuck down.
    static void ReleaseAll();

    /// Forgets everything: flags, held sources, queued injections, position. For test set-up.
    static void Reset();
};

}  // namespace qv
