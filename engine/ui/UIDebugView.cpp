/*
 * Draws a panel of UI statistics and the widgets under the pointer, called through the overlay's
 * DrawPanels event. The constructor subscribes and keeps the token, and from then on Draw gathers
 * its figures afresh on each call from the renderer, the shared atlases and the world's active
 * roots. It keeps no copy of them between calls.
 */
#include "engine/ui/UIDebugView.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/app/Input.h"
#include "engine/core/World.h"
#include "engine/render/DevOverlay.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIRoot.h"

namespace qv {

UIDebugView::UIDebugView(World& w) : world(w) {
    // The callback captures `this`, so it stays tied to this one object; a copied view would not
    // be the one it draws.
    panel = DevOverlay::DrawPanels.Subscribe([this] { Draw(); });
}

void UIDebugView::Draw() {
    // Folded, near the bottom: the other panels open at the top, and the middle of the picture
    // stays clear until someone opens this one.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // FirstUseEver applies these values only when ImGui has no saved state for the window, so a
    // user's own layout wins. On a display 720 high the panel starts at y = 580; on a tiny one the
    // lower bound of 10 keeps its top edge in view.
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(10.0f, std::max(10.0f, display.y - 140.0f)), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(std::min(520.0f, display.x - 20.0f), 280.0f), ImGuiCond_FirstUseEver);
    // Begin returns false while the panel is folded, which skips the work below. ImGui still
    // requires the matching End.
    if (!ImGui::Begin("UI")) {
        ImGui::End();
        return;
    }
    // Without a current renderer the statistics line is simply left out.
    if (const UIRenderer* r = UIRenderer::Current()) {
        const UIRenderer::Stats& s = r->LastStats();
        ImGui::Text("widgets %d  quads %d  batches %d  textures %d  clipped %d", s.widgets, s.quads,
                    s.batches, s.textures, s.clipped);
    }
    const SpriteAtlas& atlas = SpriteAtlas::Shared();
    const Font& font = *Font::Default();
    ImGui::Text("sprite atlas %d x %d (%.2f MB, %d sprites, scale %.2f, built in %.0f ms)",
                atlas.TextureSize().x, atlas.TextureSize().y,
                static_cast<double>(atlas.MemoryBytes()) / 1048576.0, static_cast<int>(atlas.Names().size()),
                static_cast<double>(atlas.Scale()), atlas.LastBuildSeconds() * 1000.0);
    ImGui::Text("glyph atlas %d x %d (%.2f MB, %d glyphs)%s", font.AtlasSize().x, font.AtlasSize().y,
                static_cast<double>(font.MemoryBytes()) / 1048576.0, font.GlyphCount(),
                font.HasFace() ? "" : "  NO FONT FILE");
    const glm::vec2 p = Input::GetPointerCanvasPosition();
    ImGui::Separator();
    ImGui::Text("under the pointer (%.0f, %.0f), top first:", static_cast<double>(p.x),
                static_cast<double>(p.y));
    const std::vector<UIRoot*> roots = UIRoot::ActiveRoots(world);
    // Both lists are walked backwards because what is drawn last lies on top, which gives the
    // promised top-first listing across roots as well as within one.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        const std::vector<UIRect*>& order = (*root)->DrawOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const UIRect* r = *it;
            if (!r->ContainsRootPoint(p))
                continue;
            const UIBounds b = r->Bounds();
            ImGui::BulletText("%s  [%s]  %.0f,%.0f %.0fx%.0f  a=%.2f", r->GetGameObject().Path().c_str(),
                              r->TypeName(), static_cast<double>(b.x), static_cast<double>(b.y),
                              static_cast<double>(b.width), static_cast<double>(b.height),
                              static_cast<double>(r->WorldAlpha()));
        }
    }
    ImGui::End();
}

}  // namespace qv
