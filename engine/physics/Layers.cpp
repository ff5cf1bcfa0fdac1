/*
 * Keeps one process-wide table of layer names and a 32 by 32 collision matrix, stored as one mask
 * per layer. The lookups and setters of Layers go through Table(), which fills in the defaults on
 * first use. Changes to a pair are written into both layers' rows, so a lookup needs to read just
 * one of them. A counter rises with each accepted matrix change, so a holder of an older number
 * can tell that its masks are out of date; renaming a layer leaves the counter alone.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace qv {

namespace {

struct LayerTable {
    std::array<std::string, Layers::Count> names;
    std::array<LayerMask, Layers::Count> rows{};
    std::uint64_t generation = 1;
};

// Leaves `generation` untouched: ResetToDefaults must move it on from its current value, since
// going back to 1 could look like no change to a reader that remembers 1.
void Fill(LayerTable& t) {
    for (auto& n : t.names)
        n.clear();
    t.names[Layers::Default] = "Default";
    t.names[Layers::Racer] = "Racer";
    t.names[Layers::RacerTrigger] = "RacerTrigger";
    t.names[Layers::Trigger] = "Trigger";
    t.names[Layers::Rope] = "Rope";
    t.names[Layers::UI] = "UI";
    t.names[Layers::Ground] = "Ground";
    t.names[Layers::AIHint] = "AIHint";

    const LayerMask ui = Layers::MaskOf(Layers::UI);
    const LayerMask racers = Layers::MaskOf(Layers::Racer) | Layers::MaskOf(Layers::RacerTrigger);
    for (int i = 0; i < Layers::Count; ++i)
        t.rows[i] = Layers::AllLayers & ~ui;
    // Clears the bit in both rows to keep the matrix symmetric. With a == b the two lines clear
    // the same bit, which does no harm.
    auto clear = [&](int a, int b) {
        t.rows[a] &= ~Layers::MaskOf(b);
        t.rows[b] &= ~Layers::MaskOf(a);
    };
    // Racers ride side by side in one plane: they must not push each other, and a racer's own
    // trigger volume must not sense the other racers.
    clear(Layers::Racer, Layers::Racer);
    clear(Layers::Racer, Layers::RacerTrigger);
    clear(Layers::RacerTrigger, Layers::RacerTrigger);
    // Track triggers are placed into and across the ground; they only matter to what moves.
    clear(Layers::Trigger, Layers::Trigger);
    clear(Layers::Trigger, Layers::Ground);
    // Rope segments and hint volumes exist for the racers alone.
    for (int i = 0; i < Layers::Count; ++i) {
        // Runs for i = Rope and i = AIHint too, so these layers lose themselves and each other.
        // Both rows end up as 0x6, the bits of layers 1 and 2.
        if (!(racers & Layers::MaskOf(i))) {
            clear(Layers::Rope, i);
            clear(Layers::AIHint, i);
        }
    }
    t.rows[Layers::UI] = 0;
    for (int i = 0; i < Layers::Count; ++i)
        t.rows[i] &= ~ui;
}

LayerTable& Table() {
    static LayerTable table = [] {
        LayerTable t;
        Fill(t);
        return t;
    }();
    return table;
}

bool InRange(int layer) {
    return layer >= 0 && layer < Layers::Count;
}

}  // namespace

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    return InRange(layer) ? Table().names[layer] : empty;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers store an empty text, so without this test an empty name would match the first
    // of them, layer 6 in the default table.
    if (name.empty())
        return -1;
    const LayerTable& t = Table();
    for (int i = 0; i < Count; ++i)
        if (t.names[i] == name)
            return i;
    return -1;
}

void Layers::SetLayerName(int layer, std::string name) {
    if (!InRange(layer)) {
        Log::Warning("Layers: layer " + std::to_string(layer) + " is outside 0..31; name '" + name +
                     "' not set");
        return;
    }
    int other = NameToLayer(name);
    // Giving a layer the name it already has passes, and so does an empty name, for which
    // NameToLayer returns -1; several layers can therefore be unnamed.
    if (other >= 0 && other != layer) {
        Log::Warning("Layers: name '" + name + "' already belongs to layer " + std::to_string(other) +
                     "; layer " + std::to_string(layer) + " keeps its name");
        return;
    }
    Table().names[layer] = std::move(name);
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("Layers: unknown layer name '" + std::string(n) + "' left out of the mask");
            continue;
        }
        mask |= MaskOf(layer);
    }
    return mask;
}

bool Layers::GetCollision(int a, int b) {
    if (!InRange(a) || !InRange(b))
        return false;
    return (Table().rows[a] & MaskOf(b)) != 0;
}

void Layers::SetCollision(int a, int b, bool collide) {
    if (!InRange(a) || !InRange(b)) {
        Log::Warning("Layers: collision setting for layers " + std::to_string(a) + " and " +
                     std::to_string(b) + " refused (layers are 0..31)");
        return;
    }
    LayerTable& t = Table();
    if (collide) {
        t.rows[a] |= MaskOf(b);
        t.rows[b] |= MaskOf(a);
    } else {
        t.rows[a] &= ~MaskOf(b);
        t.rows[b] &= ~MaskOf(a);
    }
    ++t.generation;
}

LayerMask Layers::CollisionMask(int layer) {
    return InRange(layer) ? Table().rows[layer] : 0u;
}

void Layers::ResetToDefaults() {
    LayerTable& t = Table();
    Fill(t);
    ++t.generation;
}

std::uint64_t Layers::Generation() {
    return Table().generation;
}

}  // namespace qv
