#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace quorvex {

/// Drives the game through its screens from a script (--script FILE): one JSON object a line, run
/// in order while the game runs normally, through the real pointer and back-key paths:
///   {"tap":"UIRoot/UIMenu/StartBtn"}  waits up to 30 s of game time until that widget is active,
///                                     shown and would take a press at its centre, then taps there
///   {"tapAt":[x, y]}                  taps a point of the reference screen (1280 units high)
///   {"back":true}                     the back key
///   {"jump":true}                     a tap that no widget takes (the race tap)
///   {"waitScreen":"ResultUI","timeout":S}  waits until the screen in front is that one (default 30 s)
///   {"wait":S}                        waits S seconds of game time
///   {"shot":"FILE.png"}               writes the next drawn frame to FILE.png
///   {"autoplay":true}                 waits up to 30 s for a race to run, hands the human rider
///                                     to an opponent brain (the one --autoplay uses) and ends when
///                                     the human's race ends (finished or out; at most 600 s),
///                                     giving the rider back to the player
/// Output on stdout: one line per change of the screen in front,
///   {"frame":N,"time":T,"screen":"SearchUI"}
/// and one per finished step, {"step":i,"ok":true} or {"step":i,"error":"..."}. A failed step ends
/// the run with exit code 1; after the last step the game quits cleanly (exit code 0).
///
/// Sits on an object of the game scene and does nothing unless Configure was called first.
class ScriptDriver : public qv::Component {
    QV_COMPONENT(ScriptDriver)
  public:
    struct Step {
        enum class Kind { Tap, TapAt, Back, Jump, WaitScreen, Wait, Shot, Autoplay };
        Kind kind = Kind::Wait;
        std::string text;       ///< Tap: object path; WaitScreen: screen name; Shot: file
        glm::vec2 point{0.0f};  ///< TapAt
        double seconds = 0.0;   ///< Wait; WaitScreen's timeout
    };
    /// Longest a tap waits for its widget, game seconds.
    static constexpr double TapTimeout = 30.0;
    /// Longest an autoplay step waits for its race to start, and for it to end, game seconds.
    static constexpr double RaceStartTimeout = 30.0;
    static constexpr double RaceEndTimeout = 600.0;
    /// Hardness of the brain an autoplay step puts on the human rider (as --autoplay's default).
    static constexpr int AutoplaySkill = 50;

    /// Reads a script: one step per non-empty line. On a malformed line returns nothing and puts
    /// "line N: reason" into `error`.
    static std::optional<std::vector<Step>> Parse(const std::string& text, std::string& error);
    /// Arms the driver of the next game scene with `steps`; lines go to `out`.
    static void Configure(std::vector<Step> steps, std::ostream* out);
    /// Disarms it (tests).
    static void Reset();
    /// True once configured.
    static bool IsConfigured() { return configured; }

    /// No designer fields.
    static void DescribeFields(qv::FieldTableBuilder<ScriptDriver>& b);
    /// Starts the steps when armed.
    void Start() override;
    /// Reports changes of the screen in front.
    void Update() override;

  private:
    qv::Routine Run();
    void Line(const std::string& json);
    void ReportScreen();
    void Fail(std::size_t step, const std::string& why);

    static inline bool configured = false;
    int lastScreen = -1;
};

}  // namespace quorvex
