/*
 * Holds the pointer, back-key and typing state of the current frame in one static State that all
 * the functions here share. BeginFrame clears the one-frame flags and then replays due injections
 * through the same Record functions that a backend calls for real events, so both kinds follow one
 * path. It must therefore run before the backend records anything, or it would wipe that frame's
 * input. Held sources and the position survive from frame to frame, and a pointer-up is reported
 * only when the last held source lets go.
 */
#include "engine/app/Input.h"

#include <vector>

#include "engine/app/DeviceInfo.h"

namespace qv {
namespace {

constexpr float kCanvasHeight = 1280.0f;

enum class PendingKind { Press, Release, Move, Back, Text, TextKey };

// One injected action waiting for its frame. `pixels` is ignored when keepPosition is set, and
// `text` and `key` matter only to the Text and TextKey kinds; their defaults let Queue fill in
// just the first four fields.
struct Pending {
    PendingKind kind;
    glm::vec2 pixels;
    bool keepPosition;
    int framesToWait;  // 0 = applied at the next BeginFrame
    std::string text{};
    Input::TextKey key = Input::TextKey::Enter;
};

// The flags down to typedKeys last one frame, except textInput, which stays until it is set again
// or Reset runs. The rest persists across frames.
struct State {
    bool pointerDown = false;
    bool pointerUp = false;
    bool backDown = false;
    bool positionalPress = false;  // a press this frame from the mouse, a touch or injection
    bool textInput = false;
    std::string typed;
    std::vector<Input::TextKey> typedKeys;
    bool mouseHeld = false;
    bool keyHeld = false;
    bool injectedHeld = false;
    // A count, because several fingers can be down: with two down, lifting one leaves 1 and the
    // pointer still held.
    int touchesHeld = 0;
    glm::vec2 position{0.0f, 0.0f};
    std::vector<Pending> pending;
};

State& S() {
    static State state;
    return state;
}

bool AnyHeld(const State& s) {
    return s.mouseHeld || s.keyHeld || s.injectedHeld || s.touchesHeld > 0;
}

void Queue(PendingKind kind, glm::vec2 pixels, bool keepPosition, int framesToWait) {
    S().pending.push_back(Pending{kind, pixels, keepPosition, framesToWait});
}

}  // namespace

bool Input::GetPointerDown() {
    return S().pointerDown;
}
bool Input::GetPointerUp() {
    return S().pointerUp;
}
bool Input::GetPointer() {
    return AnyHeld(S());
}
bool Input::GetBackKeyDown() {
    return S().backDown;
}
// A click and Space in the same frame give false, since the click sets positionalPress.
bool Input::PointerDownIsKeyOnly() {
    return S().pointerDown && !S().positionalPress;
}
void Input::SetTextInputActive(bool active) {
    S().textInput = active;
}
bool Input::TextInputActive() {
    return S().textInput;
}
const std::string& Input::TypedText() {
    return S().typed;
}
const std::vector<Input::TextKey>& Input::TypedKeys() {
    return S().typedKeys;
}
void Input::RecordText(std::string_view utf8) {
    S().typed.append(utf8);
}
void Input::RecordTextKey(TextKey key) {
    S().typedKeys.push_back(key);
}
glm::vec2 Input::GetPointerPosition() {
    return S().position;
}
glm::vec2 Input::GetPointerCanvasPosition() {
    return PixelsToCanvas(S().position);
}

// On a 540x960 screen the factor is 1280 / 960, so pixel (270, 480) becomes (360, 640), the middle
// of the canvas.
glm::vec2 Input::PixelsToCanvas(glm::vec2 pixels) {
    const glm::ivec2 screen = DeviceInfo::ScreenSize();
    if (screen.y <= 0) {
        return pixels;
    }
    return pixels * (kCanvasHeight / static_cast<float>(screen.y));
}

// A 1080x1080 screen gives 1280x1280. Without a height there is no ratio to compute, so the
// 720-wide reference layout is returned instead of dividing by zero.
glm::vec2 Input::CanvasSize() {
    const glm::ivec2 screen = DeviceInfo::ScreenSize();
    if (screen.y <= 0) {
        return {720.0f, kCanvasHeight};
    }
    return {static_cast<float>(screen.x) * kCanvasHeight / static_cast<float>(screen.y), kCanvasHeight};
}

void Input::BeginFrame() {
    State& s = S();
    s.pointerDown = false;
    s.pointerUp = false;
    s.backDown = false;
    s.positionalPress = false;
    s.typed.clear();
    s.typedKeys.clear();
    // Take what is due now out of the queue first: applying it may queue more (never today, but
    // a release queued while iterating would otherwise be applied in the same frame).
    std::vector<Pending> due;
    // Entries keep their order in both lists, so a press queued before a move is also applied
    // before it.
    std::vector<Pending> later;
    for (Pending& p : s.pending) {
        if (p.framesToWait == 0) {
            due.push_back(p);
        } else {
            --p.framesToWait;
            later.push_back(p);
        }
    }
    s.pending = std::move(later);
    for (const Pending& p : due) {
        // The kept position is looked up at replay, not at queueing, so such an entry lands
        // wherever earlier entries of this batch left the pointer.
        const glm::vec2 at = p.keepPosition ? s.position : p.pixels;
        switch (p.kind) {
            case PendingKind::Press:
                RecordPointerPress(Source::Injected, at);
                break;
            case PendingKind::Release:
                RecordPointerRelease(Source::Injected, at);
                break;
            case PendingKind::Move:
                RecordPointerMove(at);
                break;
            case PendingKind::Back:
                RecordBackKey();
                break;
            case PendingKind::Text:
                RecordText(p.text);
                break;
            case PendingKind::TextKey:
                RecordTextKey(p.key);
                break;
        }
    }
}

void Input::InjectPointerDown() {
    Queue(PendingKind::Press, {}, true, 0);
    // The wait of 1 is counted down to 0 by the BeginFrame that applies the press, so the release
    // comes due one frame later.
    Queue(PendingKind::Release, {}, true, 1);
}

void Input::InjectPointerDown(glm::vec2 pixels) {
    Queue(PendingKind::Press, pixels, false, 0);
    Queue(PendingKind::Release, pixels, false, 1);
}

void Input::InjectPointerHold(glm::vec2 pixels) {
    Queue(PendingKind::Press, pixels, false, 0);
}
void Input::InjectPointerMove(glm::vec2 pixels) {
    Queue(PendingKind::Move, pixels, false, 0);
}
void Input::InjectPointerRelease(glm::vec2 pixels) {
    Queue(PendingKind::Release, pixels, false, 0);
}
void Input::InjectText(std::string_view utf8) {
    S().pending.push_back(Pending{PendingKind::Text, {}, true, 0, std::string(utf8)});
}

void Input::InjectTextKey(TextKey key) {
    S().pending.push_back(Pending{PendingKind::TextKey, {}, true, 0, {}, key});
}

void Input::InjectBackKey() {
    Queue(PendingKind::Back, {}, true, 0);
}

// A press from one source raises pointerDown even while another source already holds the pointer.
void Input::RecordPointerPress(Source source, glm::vec2 pixels) {
    State& s = S();
    if (source != Source::Key) {
        s.position = pixels;
        s.positionalPress = true;
    }
    s.pointerDown = true;
    switch (source) {
        case Source::Mouse:
            s.mouseHeld = true;
            break;
        case Source::Touch:
            ++s.touchesHeld;
            break;
        case Source::Key:
            s.keyHeld = true;
            break;
        case Source::Injected:
            s.injectedHeld = true;
            break;
    }
}

void Input::RecordPointerRelease(Source source, glm::vec2 pixels) {
    State& s = S();
    // Sampled before the source is cleared, so a stray release with nothing held reports no
    // pointer-up. With mouse and Space both held, letting go of Space reports nothing and the
    // later mouse release does.
    const bool wasHeld = AnyHeld(s);
    s.position = pixels;
    switch (source) {
        case Source::Mouse:
            s.mouseHeld = false;
            break;
        case Source::Touch:
            // A release without a press (finger down before focus came back) must not go negative.
            if (s.touchesHeld > 0) {
                --s.touchesHeld;
            }
            break;
        case Source::Key:
            s.keyHeld = false;
            break;
        case Source::Injected:
            s.injectedHeld = false;
            break;
    }
    if (wasHeld && !AnyHeld(s)) {
        s.pointerUp = true;
    }
}

void Input::RecordPointerMove(glm::vec2 pixels) {
    S().position = pixels;
}
void Input::RecordBackKey() {
    S().backDown = true;
}

// The position and queued injections stay as they are; only Reset drops those.
void Input::ReleaseAll() {
    State& s = S();
    if (AnyHeld(s)) {
        s.pointerUp = true;
    }
    s.mouseHeld = false;
    s.keyHeld = false;
    s.injectedHeld = false;
    s.touchesHeld = 0;
}

void Input::Reset() {
    S() = State{};
}

}  // namespace qv
