#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class UISprite;
}

namespace quorvex {

/// How a screen effect throws its pieces.
enum class UIParticleStyle {
    /// Strips of paper in every colour fall from the top edge of the rectangle, swaying and
    /// tumbling (the victory ribbon); with `loop` a piece that leaves the bottom starts again.
    Confetti,
    /// Stars fly out from the rectangle's centre and fade (a chest opening, an unlock); with
    /// `loop` a new burst follows every `period` seconds.
    Burst,
};
const qv::EnumInfo& DescribeEnum(UIParticleStyle*);

/// The colours an effect's pieces are drawn in, in turn.
enum class UIParticlePalette {
    Bright,  ///< every colour of the game's look (confetti)
    Gold,    ///< gold, white and orange (a reward: chest, bike)
    Star,    ///< gold, white and sky blue (an unlock on the map)
};
const qv::EnumInfo& DescribeEnum(UIParticlePalette*);

/// The screens' particle effects: a handful of sprite pieces, made once the first time the
/// effect's object is active (children named "Piece00"…), moved by this component in scaled game
/// time. It sits on an object with a rectangle (a UIRect or widget) under a screen layer; pieces
/// are placed against that rectangle. Clear and Play as a particle system: Clear hides every
/// piece, Play starts a fresh emission; deactivating the object stops it where it is.
class UIParticles : public qv::Component {
    QV_COMPONENT(UIParticles)
  public:
    UIParticleStyle style = UIParticleStyle::Burst;
    /// Number of pieces (made on first activation; at most MaxPieces).
    int count = 16;
    /// Size of one piece in reference units (a confetti strip is this wide and half as high).
    float pieceSize = 36.0f;
    /// Seconds a piece lives (a burst's star; a confetti strip's fall is set by the rectangle).
    float lifetime = 0.9f;
    /// Burst: speed out from the centre, reference units per second.
    float speed = 520.0f;
    /// Keep emitting (confetti refalls, a burst repeats every `period` seconds).
    bool loop = false;
    float period = 1.4f;
    UIParticlePalette palette = UIParticlePalette::Bright;

    static constexpr int MaxPieces = 200;

    /// Designer fields: every field above.
    static void DescribeFields(qv::FieldTableBuilder<UIParticles>& b);

    /// Makes the pieces.
    void Awake() override;
    /// Moves the pieces.
    void Update() override;

    /// Starts a fresh emission (call with the object active: the pieces are made when it first is).
    void Play();
    /// Hides every piece and stops emitting.
    void Clear();
    /// True while pieces are flying or waiting to fly.
    bool IsPlaying() const { return playing; }
    /// Pieces shown at the moment (tests and the debug view).
    int VisiblePieces() const;

  private:
    struct Piece {
        qv::Ref<qv::UISprite> sprite;
        glm::vec2 pos{0.0f}, vel{0.0f};
        float age = 0.0f, life = 1.0f, delay = 0.0f, spin = 0.0f, angle = 0.0f, sway = 0.0f;
        bool alive = false;
    };
    void Spawn(Piece& p, int index, bool first);
    void Draw(const Piece& p) const;
    glm::vec2 Area() const;

    std::vector<Piece> pieces;
    bool playing = false;
    float clock = 0.0f;
};

}  // namespace quorvex
