#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class UIRect;
}

namespace quorvex {

/// One coin of the screens' flying-coin effect (UIFXManager keeps a pool of ten): a coin widget
/// that hops from where coins were won to a coin counter, spinning once on the way, then swells
/// and fades out on the counter.
///
/// Positions are in the widget's parent's space — reference units of the screen, y down, when the
/// parent covers the screen from its top-left corner as the effect layer does. Everything runs on
/// code tweens tied to the coin's object, in scaled game time; deactivating or re-launching the
/// coin stops the flight it was on.
class CoinItem : public qv::Component {
    QV_COMPONENT(CoinItem)
  public:
    /// The spin: one full turn in this many seconds; the flying-coin sound plays when it ends.
    static constexpr float SpinSeconds = 0.5f;
    /// The hop to the counter: one arc of this many seconds.
    static constexpr float JumpSeconds = 0.7f;
    /// The arc's height is a random multiple of JumpStep from JumpMin to JumpMax (a negative height
    /// dips below the straight line).
    static constexpr int JumpStep = 10, JumpMin = -100, JumpMax = 90;
    /// On arrival: swells to this scale and fades out in DisSeconds.
    static constexpr float DisScale = 1.8f;
    static constexpr float DisSeconds = 0.2f;

    /// The flight's end (parent space), set by PlayDirJumpCollect.
    glm::vec3 endpos{0.0f};
    /// The widget whose alpha fades (designer-set; this object's rectangle when not set).
    qv::Ref<qv::UIRect> spwi;

    /// Designer fields: spwi.
    static void DescribeFields(qv::FieldTableBuilder<CoinItem>& b);

    /// Flies the coin from `posTra` to `end` (parent space): fully opaque, at `posTra`, scale 1,
    /// shown; a turn of ±360° (either way, even odds) in SpinSeconds, then the flying-coin sound;
    /// meanwhile one hop to `end` in JumpSeconds; on landing ShowCoinDis. `endPosoffset` is unused
    /// (kept so that every caller passes the same three points).
    void PlayDirJumpCollect(glm::vec3 posTra, glm::vec3 endPosoffset, glm::vec3 end);
    /// Swells the coin to DisScale and fades it out (out-sine, DisSeconds), then hides it.
    void ShowCoinDis();

    /// True while a flight or the fade-out runs.
    bool IsFlying() const;

  private:
    qv::UIRect* Widget();
};

}  // namespace quorvex
