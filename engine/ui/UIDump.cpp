/*
 * Takes a snapshot of the laid-out widgets as plain entries and writes them as JSON text. List
 * reads each active root in turn, and ToJsonLines needs only the resulting entries, not the world.
 */
#include "engine/ui/UIDump.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/app/DeviceInfo.h"
#include "engine/core/World.h"
#include "engine/ui/UIPointerHandler.h"
#include "engine/ui/UIRoot.h"

namespace qv {

std::vector<UIDump::Entry> UIDump::List(World& world) {
    std::vector<Entry> out;
    const glm::ivec2 screen = DeviceInfo::ScreenSize();
    for (UIRoot* root : UIRoot::ActiveRoots(world)) {
        // Layout comes first because the draw order, bounds and world alpha read below should
        // belong to the current screen size.
        root->Layout(screen);
        for (const UIRect* r : root->DrawOrder()) {
            Entry e;
            e.path = r->GetGameObject().Path();
            e.kind = r->TypeName();
            // Every enabled pointer handler on the object adds its type, so two of them give
            // "A+B+C".
            for (const auto& c : r->GetGameObject().Components())
                if (dynamic_cast<const UIPointerHandler*>(c.get()) && c->Enabled())
                    e.kind += std::string("+") + c->TypeName();
            e.rect = r->Bounds();
            e.text = r->ShownText();
            // The same 0.01 threshold decides in UIEventSystem::ReceivesPressAtCentre whether a
            // widget can be tapped.
            e.shown = r->WorldAlpha() > 0.01f;
            e.greyed = r->IsGreyed() || r->WorldGrey();
            out.push_back(std::move(e));
        }
    }
    return out;
}

std::string UIDump::ToJsonLines(const std::vector<Entry>& entries) {
    std::string out;
    auto round = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    for (const Entry& e : entries) {
        nlohmann::json j;
        j["path"] = e.path;
        j["kind"] = e.kind;
        j["rect"] = {round(e.rect.x), round(e.rect.y), round(e.rect.width), round(e.rect.height)};
        j["text"] = e.text;
        j["shown"] = e.shown;
        j["greyed"] = e.greyed;
        // Texts come from players (names): invalid UTF-8 is replaced, never thrown on.
        out += j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += '\n';
    }
    return out;
}

}  // namespace qv
