/*
 * Plays confetti showers and star bursts with a fixed pool of child sprites instead of creating
 * objects as it goes. Awake builds the pool, hidden; Play then gives each piece a random start
 * through Spawn, so it needs Awake to have run. Update moves the living pieces, respawns or
 * retires them, and Draw turns their state into sprite position, rotation, scale and alpha. The
 * playing flag drops by itself when nothing is left alive, except for a looping burst, which waits
 * and fires again.
 */
#include "game/ui/UIParticles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UISprite.h"
#include "game/ui/GameSprites.h"

namespace quorvex {

namespace {

// Confetti falls this fast (units per second) and sways this far either side.
constexpr float FallMin = 260.0f, FallMax = 430.0f, SwayUnits = 55.0f;
// A burst's stars slow down by this fraction per second.
constexpr float BurstDrag = 2.4f;

float Rand(float lo, float hi) {
    return qv::Random::Range(lo, hi);
}

}  // namespace

const qv::EnumInfo& DescribeEnum(UIParticlePalette*) {
    static const qv::EnumInfo info{"UIParticlePalette", {{"Bright", 0}, {"Gold", 1}, {"Star", 2}}};
    return info;
}

const qv::EnumInfo& DescribeEnum(UIParticleStyle*) {
    static const qv::EnumInfo info{"UIParticleStyle", {{"Confetti", 0}, {"Burst", 1}}};
    return info;
}

void UIParticles::DescribeFields(qv::FieldTableBuilder<UIParticles>& b) {
    b.Name("UIParticles")
        .Field("style", &UIParticles::style)
        .Field("count", &UIParticles::count)
        .Field("pieceSize", &UIParticles::pieceSize)
        .Field("lifetime", &UIParticles::lifetime)
        .Field("speed", &UIParticles::speed)
        .Field("loop", &UIParticles::loop)
        .Field("period", &UIParticles::period)
        .Field("palette", &UIParticles::palette);
}

// Palette, count and piece size are turned into sprites once, here; changing those fields later
// does not recolour, add or resize pieces.
void UIParticles::Awake() {
    const glm::vec4 white{1.0f}, orange{1.0f, 0.55f, 0.2f, 1.0f}, aqua{0.35f, 0.9f, 0.95f, 1.0f};
    std::vector<glm::vec4> colors;
    switch (palette) {
        case UIParticlePalette::Gold:
            colors = {GameSprites::Gold, white, orange};
            break;
        case UIParticlePalette::Star:
            colors = {GameSprites::Gold, white, aqua};
            break;
        default:
            colors = {GameSprites::Red,
                      GameSprites::Gold,
                      GameSprites::Green,
                      GameSprites::Blue,
                      GameSprites::Purple,
                      {1.0f, 0.55f, 0.75f, 1.0f},
                      aqua};
    }
    // A negative count gives an empty pool, which Play, Clear and Update all accept.
    const int n = std::clamp(count, 0, MaxPieces);
    const bool confetti = style == UIParticleStyle::Confetti;
    const glm::vec2 size = confetti ? glm::vec2(pieceSize, pieceSize * 0.5f) : glm::vec2(pieceSize);
    pieces.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Piece%02d", i);
        qv::GameObject* o = GetGameObject().GetWorld().CreateObject(name, &GetGameObject());
        auto* sprite = o->AddComponent<qv::UISprite>();
        sprite->spriteName = confetti ? "" : "UI_icon_star";
        // Colours repeat in order: with the three Gold colours, piece 3 has the colour of piece 0.
        sprite->color = colors[std::size_t(i) % colors.size()];
        sprite->SetPlacement({0.0f, 0.0f}, {0.0f, 0.0f}, size);
        // Pieces stay hidden until Spawn draws them, so nothing shows before Play.
        o->SetActive(false);
        pieces[std::size_t(i)].sprite = qv::Ref<qv::UISprite>(sprite);
    }
}

glm::vec2 UIParticles::Area() const {
    if (const auto* rect = GetGameObject().GetComponent<qv::UIRect>()) {
        const glm::vec2 s = rect->Size();
        // A rectangle of 1 unit or less on either side counts as having no usable size, and the
        // 720 by 1280 default is used instead.
        if (s.x > 1.0f && s.y > 1.0f)
            return s;
    }
    return {720.0f, 1280.0f};
}

void UIParticles::Spawn(Piece& p, int index, bool first) {
    const glm::vec2 area = Area();
    p.alive = true;
    p.age = 0.0f;
    p.angle = Rand(0.0f, 360.0f);
    p.spin = Rand(-420.0f, 420.0f);
    p.sway = Rand(0.0f, glm::two_pi<float>());
    if (style == UIParticleStyle::Confetti) {
        // Confetti starts one piece size above the top edge. Here y grows downwards, so the
        // positive speed makes it fall.
        p.pos = {Rand(0.0f, area.x), -pieceSize};
        p.vel = {Rand(-40.0f, 40.0f), Rand(FallMin, FallMax)};
        // The first pieces are spread over the time one takes to fall, so the shower starts
        // full rather than as one line.
        p.delay = first ? Rand(0.0f, area.y / FallMax) : 0.0f;
        // Confetti ends by leaving the area, not by age, so its life is set out of reach.
        p.life = 1e9f;
    } else {
        const int n = std::max(1, int(pieces.size()));
        // Each star gets its own slice of the circle with some jitter. With 8 pieces a slice is 45
        // degrees and the jitter at most 13.5 either way, so neighbours stay at least 18 degrees
        // apart.
        const float a = glm::two_pi<float>() * (float(index) + Rand(-0.3f, 0.3f)) / float(n);
        p.pos = area * 0.5f;
        p.vel = glm::vec2(std::cos(a), std::sin(a)) * speed * Rand(0.55f, 1.0f);
        p.delay = 0.0f;
        p.life = lifetime * Rand(0.8f, 1.2f);
    }
    // Drawing at once puts a reused sprite at its new start, or hides it while its delay runs,
    // without waiting for the next Update.
    Draw(p);
}

void UIParticles::Play() {
    playing = true;
    clock = 0.0f;
    // Pieces still in flight are started over too, so calling Play again restarts the whole
    // effect.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        Spawn(pieces[i], int(i), true);
}

void UIParticles::Clear() {
    playing = false;
    clock = 0.0f;
    for (Piece& p : pieces) {
        p.alive = false;
        if (qv::UISprite* s = p.sprite.Get())
            s->GetGameObject().SetActive(false);
    }
}

int UIParticles::VisiblePieces() const {
    int n = 0;
    // Counts what is switched on, so confetti still waiting for its delay is left out although it
    // is alive.
    for (const Piece& p : pieces)
        if (const qv::UISprite* s = p.sprite.Get(); s && s->GetGameObject().ActiveSelf())
            ++n;
    return n;
}

void UIParticles::Draw(const Piece& p) const {
    qv::UISprite* s = p.sprite.Get();
    if (!s)
        return;
    const bool shown = p.alive && p.delay <= 0.0f;
    s->GetGameObject().SetActive(shown);
    if (!shown)
        return;
    qv::Transform& t = s->GetTransform();
    glm::vec2 at = p.pos;
    float scale = 1.0f;
    if (style == UIParticleStyle::Confetti) {
        // The sway is added only to the drawn position. p.pos keeps the straight path, so the
        // swing never builds up in the movement.
        at.x += std::sin(p.age * 3.0f + p.sway) * SwayUnits;
        s->alpha = 1.0f;
    } else {
        // Burst stars fade slowly at first and faster towards the end: at half their life k is
        // 0.5, giving alpha 0.75 and scale 0.75; at the end alpha is 0 and scale 0.5.
        const float k = std::clamp(p.age / p.life, 0.0f, 1.0f);
        s->alpha = 1.0f - k * k;
        scale = 1.0f - 0.5f * k;
    }
    t.SetLocalPosition(glm::vec3(at, 0.0f));
    t.SetLocalRotation(glm::angleAxis(glm::radians(p.angle), glm::vec3(0.0f, 0.0f, 1.0f)));
    // A tumbling strip shows its edge now and then.
    const float tumble =
        style == UIParticleStyle::Confetti ? std::abs(std::cos(p.age * 4.0f + p.sway)) : 1.0f;
    // Only the height follows the tumble, between a quarter and full size, so a strip seen edge-on
    // gets thin but never vanishes. Burst stars have a tumble of 1 and keep their shape.
    t.SetLocalScale(glm::vec3(scale, scale * (0.25f + 0.75f * tumble), 1.0f));
}

void UIParticles::Update() {
    if (pieces.empty())
        return;
    const float dt = qv::Time::DeltaTime();
    const glm::vec2 area = Area();
    bool anyAlive = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        if (!p.alive)
            continue;
        if (p.delay > 0.0f) {
            p.delay -= dt;
            // A waiting piece counts as alive; without this a shower whose pieces were all still
            // delayed would be taken for finished.
            anyAlive = true;
            Draw(p);
            continue;
        }
        p.age += dt;
        p.pos += p.vel * dt;
        p.angle += p.spin * dt;
        if (style == UIParticleStyle::Confetti) {
            // The extra piece size lets a strip leave the bottom edge completely before it is
            // moved back to the top or hidden.
            if (p.pos.y > area.y + pieceSize) {
                if (loop && playing)
                    Spawn(p, int(i), false);
                else
                    p.alive = false;
            }
        } else {
            // At 60 frames per second this keeps 1 - 2.4 / 60 = 0.96 of the speed per frame. The
            // floor of 0 matters for frames longer than about 0.42 s, where the factor would turn
            // negative and send the stars backwards.
            p.vel *= std::max(0.0f, 1.0f - BurstDrag * dt);
            if (p.age >= p.life)
                p.alive = false;
        }
        anyAlive = anyAlive || p.alive;
        Draw(p);
    }
    if (playing && !anyAlive) {
        if (loop && style == UIParticleStyle::Burst) {
            // The clock runs only while no star is alive, so period is the pause after the last
            // one fades, not the time from burst to burst.
            clock += dt;
            if (clock >= period) {
                clock = 0.0f;
                for (std::size_t i = 0; i < pieces.size(); ++i)
                    Spawn(pieces[i], int(i), false);
            }
        } else {
            // Reached by effects that do not loop once their last piece is gone; Play is needed to
            // start them again.
            playing = false;
        }
    }
}

}  // namespace quorvex
