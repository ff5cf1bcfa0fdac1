/*
 * Runs a scripted session of the game: Parse turns text with one JSON object per line into steps,
 * Configure stores them with an output stream, and Start launches Run, a coroutine that carries
 * the steps out in order across frames. Configure has to come before Start, which looks at the
 * flag just once. Update reports each change of screen, and Run reports each finished step on the
 * same stream. The first step that fails ends the script with exit code 1; reaching the end raises
 * 0.
 */
#include "game/devtools/ScriptDriver.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "engine/app/Input.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIEventSystem.h"
#include "game/core/GameManager.h"
#include "game/presentation/GameView.h"
#include "game/racer/PlayerController.h"
#include "game/shared/QuitRequest.h"
#include "game/ui/UIManager.h"

namespace quorvex {

namespace {

// Holds the script between Configure and the run. The stream is not owned, so it must stay alive
// until the run is over or Reset is called.
struct Armed {
    std::vector<ScriptDriver::Step> steps;
    std::ostream* out = nullptr;
};
Armed& State() {
    static Armed value;
    return value;
}

// Accepts finite values from 0 up to but not including one million. The output is overwritten even
// when the range test fails, so callers must not use it after a false.
bool Number(const nlohmann::json& v, double& out) {
    if (!v.is_number())
        return false;
    out = v.get<double>();
    return std::isfinite(out) && out >= 0.0 && out < 1e6;
}

}  // namespace

std::optional<std::vector<ScriptDriver::Step>> ScriptDriver::Parse(const std::string& text,
                                                                   std::string& error) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        // The last argument turns exceptions off: malformed text comes back as a discarded value,
        // which the next test catches.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || j.empty())
            return fail("not a JSON object");
        Step s;
        // The keys are tried in this order and the first match decides the step, so an object
        // holding both tap and wait is a tap. Other keys are ignored.
        if (j.contains("tap")) {
            if (!j["tap"].is_string() || j["tap"].get<std::string>().empty())
                return fail("\"tap\" takes an object path");
            s.kind = Step::Kind::Tap;
            s.text = j["tap"].get<std::string>();
        } else if (j.contains("tapAt")) {
            const auto& p = j["tapAt"];
            double x = 0, y = 0;
            if (!p.is_array() || p.size() != 2 || !Number(p[0], x) || !Number(p[1], y))
                return fail("\"tapAt\" takes [x, y] on the reference screen");
            s.kind = Step::Kind::TapAt;
            s.point = {float(x), float(y)};
        } else if (j.contains("back")) {
            // Only the key counts for back and jump; their value is not looked at.
            s.kind = Step::Kind::Back;
        } else if (j.contains("jump")) {
            s.kind = Step::Kind::Jump;
        } else if (j.contains("waitScreen")) {
            // The name is checked here because Run parses it again and uses the result without a
            // test.
            if (!j["waitScreen"].is_string() ||
                !DescribeEnum(static_cast<UIType*>(nullptr)).Parse(j["waitScreen"].get<std::string>()))
                return fail("\"waitScreen\" takes a screen name (MainUI, SearchUI, GameUI, ResultUI, ...)");
            s.kind = Step::Kind::WaitScreen;
            s.text = j["waitScreen"].get<std::string>();
            // The default stands unless a timeout is given, in which case Number overwrites it.
            s.seconds = 30.0;
            if (j.contains("timeout") && !Number(j["timeout"], s.seconds))
                return fail("\"timeout\" takes seconds");
        } else if (j.contains("wait")) {
            s.kind = Step::Kind::Wait;
            if (!Number(j["wait"], s.seconds))
                return fail("\"wait\" takes seconds");
        } else if (j.contains("shot")) {
            if (!j["shot"].is_string() || j["shot"].get<std::string>().empty())
                return fail("\"shot\" takes a file name");
            s.kind = Step::Kind::Shot;
            s.text = j["shot"].get<std::string>();
        } else if (j.contains("autoplay")) {
            if (j["autoplay"] != true)
                return fail("\"autoplay\" takes true");
            s.kind = Step::Kind::Autoplay;
        } else {
            return fail("unknown step (tap, tapAt, back, jump, waitScreen, wait, shot, autoplay)");
        }
        steps.push_back(std::move(s));
    }
    return steps;
}

// Replaces any script armed before, along with its stream.
void ScriptDriver::Configure(std::vector<Step> steps, std::ostream* out) {
    State().steps = std::move(steps);
    State().out = out;
    configured = true;
}

// Also drops the stream pointer, so later lines are discarded instead of going to a stream that
// may be gone.
void ScriptDriver::Reset() {
    State() = Armed{};
    configured = false;
}

void ScriptDriver::DescribeFields(qv::FieldTableBuilder<ScriptDriver>& b) {
    b.Name("ScriptDriver");
}

void ScriptDriver::Line(const std::string& json) {
    if (std::ostream* out = State().out) {
        *out << json << '\n';
        // Flushed line by line, so a program following the output sees each step as it happens.
        out->flush();
    }
}

void ScriptDriver::Update() {
    if (configured)
        ReportScreen();
}

void ScriptDriver::ReportScreen() {
    const int screen = int(UIManager::CurrentUIType);
    // Update, Fail and Run all call this, and the check makes the extra calls harmless: a screen
    // is reported once, until it changes.
    if (screen == lastScreen)
        return;
    lastScreen = screen;
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", qv::Time::GameTime());
    std::string line =
        "{\"frame\":" + std::to_string(qv::Time::FrameCount()) + ",\"time\":" + time + ",\"screen\":";
    qv::JsonText::AppendString(line, UITypeName(UIManager::CurrentUIType));
    Line(line + "}");
}

void ScriptDriver::Start() {
    if (configured)
        StartRoutine(Run());
}

// Reports the screen first, so the output shows what was in front when the step failed. It does
// not stop the coroutine, so Run must co_return after calling it. Steps count from 0 and skip
// blank lines, unlike the line numbers Parse gives.
void ScriptDriver::Fail(std::size_t step, const std::string& why) {
    ReportScreen();
    std::string line = "{\"step\":" + std::to_string(step) + ",\"error\":";
    qv::JsonText::AppendString(line, why);
    Line(line + "}");
    qv::Log::Error("Script step " + std::to_string(step) + ": " + why);
    QuitRequest::Raise(1);
}

qv::Routine ScriptDriver::Run() {
    // A copy, because s refers into it across suspensions; a Reset or Configure during the run
    // would otherwise pull the steps away.
    const std::vector<Step> steps = State().steps;
    qv::World& world = GetGameObject().GetWorld();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        switch (s.kind) {
            case Step::Kind::Tap: {
                glm::vec2 point{0.0f};
                const double until = qv::Time::GameTime() + TapTimeout;
                // Looks the widget up afresh every time, since it may appear, go or be covered
                // while waiting. The captured references stay valid because the locals live in the
                // coroutine's frame while it is suspended.
                auto ready = qv::Until{[&world, &s, &point, until] {
                    qv::GameObject* object = world.Find(s.text);
                    if (object && object->ActiveInHierarchy() &&
                        qv::UIEventSystem::ReceivesPressAtCentre(world, *object, &point))
                        return true;
                    return qv::Time::GameTime() >= until;
                }};
                co_await ready;
                // The wait ends on success or on the deadline without saying which, so the same
                // conditions are tested again. This also refreshes point, so the press lands where
                // the widget is now.
                qv::GameObject* object = world.Find(s.text);
                if (!object || !object->ActiveInHierarchy() ||
                    !qv::UIEventSystem::ReceivesPressAtCentre(world, *object, &point)) {
                    Fail(i, object ? "the widget '" + s.text + "' did not become tappable within 30 s"
                                   : "no widget at '" + s.text + "'");
                    co_return;
                }
                qv::Input::InjectPointerDown(qv::UIEventSystem::RootToPixels(point));
                // Two frames pass before the step counts as done, so the next step's press can
                // never share a frame with this one.
                co_await qv::NextFrame{};
                co_await qv::NextFrame{};
                break;
            }
            case Step::Kind::TapAt:
                // Presses the given spot at once, without checking that a widget is there, so this
                // step cannot fail.
                qv::Input::InjectPointerDown(qv::UIEventSystem::RootToPixels(s.point));
                co_await qv::NextFrame{};
                co_await qv::NextFrame{};
                break;
            case Step::Kind::Back:
                qv::Input::InjectBackKey();
                co_await qv::NextFrame{};
                co_await qv::NextFrame{};
                break;
            case Step::Kind::Jump:
                qv::Input::InjectPointerDown();
                co_await qv::NextFrame{};
                co_await qv::NextFrame{};
                break;
            case Step::Kind::WaitScreen: {
                // Safe to dereference because Parse accepted the same name.
                const UIType wanted = UIType(*DescribeEnum(static_cast<UIType*>(nullptr)).Parse(s.text));
                const double until = qv::Time::GameTime() + s.seconds;
                auto shown = qv::Until{[wanted, until] {
                    return UIManager::CurrentUIType == wanted || qv::Time::GameTime() >= until;
                }};
                co_await shown;
                // Decided by the screen and not by the clock, so a screen that arrives just as the
                // deadline passes still counts.
                if (UIManager::CurrentUIType != wanted) {
                    Fail(i, "screen " + s.text + " did not come within " + std::to_string(int(s.seconds)) +
                                " s (in front: " + UITypeName(UIManager::CurrentUIType) + ")");
                    co_return;
                }
                break;
            }
            case Step::Kind::Wait:
                co_await qv::Seconds{float(s.seconds)};
                break;
            case Step::Kind::Autoplay: {
                // Asked again on each check, because the manager or its player may not exist yet
                // when the step begins.
                auto human = [] {
                    GameManager* gm = GameManager::Instance();
                    return gm ? gm->GetPlayer() : nullptr;
                };
                double until = qv::Time::GameTime() + RaceStartTimeout;
                auto racing = qv::Until{[&human, until] {
                    PlayerController* p = human();
                    return (p && p->IsPlayerAlive()) || qv::Time::GameTime() >= until;
                }};
                co_await racing;
                // Held as a Ref and tested before each use, since the race may take the rider away
                // while this step waits.
                qv::Ref<PlayerController> rider(human());
                if (!rider || !rider->IsPlayerAlive()) {
                    Fail(i, "no race started within " + std::to_string(int(RaceStartTimeout)) + " s");
                    co_return;
                }
                if (!rider->SetTestBrain(true)) {
                    Fail(i, "the human rider could not be given an opponent brain");
                    co_return;
                }
                rider->SetAIHardness(AutoplaySkill);
                // The first wait copied its own deadline, so the variable can be reused. The new
                // value must be set before the next lambda copies it.
                until = qv::Time::GameTime() + RaceEndTimeout;
                auto ended = qv::Until{[&rider, until] {
                    // A rider that no longer exists counts as the end of the race, just like one
                    // that is no longer alive.
                    return !rider || !rider->IsPlayerAlive() || qv::Time::GameTime() >= until;
                }};
                co_await ended;
                // Settled before the brain is removed, so that call cannot sway the verdict. The
                // brain comes off on the timeout path too, ahead of the failure report.
                const bool over = !rider || !rider->IsPlayerAlive();
                if (rider)
                    rider->SetTestBrain(false);
                if (!over) {
                    Fail(i, "the race did not end within " + std::to_string(int(RaceEndTimeout)) + " s");
                    co_return;
                }
                break;
            }
            case Step::Kind::Shot: {
                GameView* view = GameView::Current();
                if (!view || !view->RequestScreenshot(s.text)) {
                    Fail(i, "no picture is drawn in this run (use a window or SDL_VIDEODRIVER=offscreen)");
                    co_return;
                }
                // Gives the view two frames to draw and save the picture before it is asked for
                // the outcome.
                co_await qv::NextFrame{};
                co_await qv::NextFrame{};
                if (!view->ScreenshotWritten()) {
                    Fail(i, "the picture '" + s.text + "' could not be written");
                    co_return;
                }
                break;
            }
        }
        ReportScreen();  // a change in this frame comes before the step it ended
        Line("{\"step\":" + std::to_string(i) + ",\"ok\":true}");
    }
    // Reached only when every step passed, since each failure returns right after raising 1. An
    // empty script gets here at once and succeeds.
    QuitRequest::Raise(0);
}

}  // namespace quorvex
