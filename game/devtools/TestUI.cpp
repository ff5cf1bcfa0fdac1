/*
 * Draws a developer panel whose buttons step the stored character and bike and start a race. A
 * skin or bike change goes first to the stored preferences and then, if a rider is present, to its
 * visual. DrawPanel calls the same public methods that other code can call directly, and the panel
 * is subscribed from OnEnable until OnDisable.
 */
#include "game/devtools/TestUI.h"

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/DevOverlay.h"
#include "game/core/GameManager.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/racer/IRacerVisual.h"
#include "game/racer/PlayerController.h"

namespace quorvex {

namespace {
// Returns null when the manager, its player or the player's visual is absent, so callers must test
// the result.
IRacerVisual* PlayersVisual() {
    GameManager* manager = GameManager::Instance();
    PlayerController* player = manager ? manager->GetPlayer() : nullptr;
    return player ? player->curPlayerBase : nullptr;
}
}  // namespace

void TestUI::DescribeFields(qv::FieldTableBuilder<TestUI>& b) {
    b.Name("TestUI").Field("StartObj", &TestUI::StartObj);
}

void TestUI::OnEnable() {
    panel = qv::DevOverlay::DrawPanels.Subscribe([this] { DrawPanel(); });
}

void TestUI::OnDisable() {
    panel.Reset();
}

std::string TestUI::NextId(const std::string& id, int count) {
    if (count <= 0)
        return {};
    const std::int64_t n = qv::ParseInteger(id).value_or(0);
    // Adding `count` before the second modulo keeps negative ids in range. With count 5, "3" gives
    // "4", "5" wraps to "1", "-1" gives "5" and plain text gives "1".
    return std::to_string(((n % count) + count) % count + 1);
}

std::string TestUI::ChangeSkin() {
    auto list = DataManager::GetCharacterDataList();
    // Only the number of rows matters here, not their own IDs, so the cycle runs from 1 to the row
    // count.
    const std::string id =
        NextId(PlayerPrefsManager::GetCurPlayerSkin(), list ? static_cast<int>(list->size()) : 0);
    if (id.empty())
        return id;
    // Stored before the visual is looked up, so the choice is kept even when no rider exists.
    PlayerPrefsManager::SetCurPlayerSkin(id);
    if (IRacerVisual* visual = PlayersVisual())
        visual->ShowPlayerCharacter(id);
    return id;
}

std::string TestUI::ChangeBike() {
    auto list = DataManager::GetBikeDataList();
    const std::string id =
        NextId(PlayerPrefsManager::GetCurBikeSkin(), list ? static_cast<int>(list->size()) : 0);
    if (id.empty())
        return id;
    PlayerPrefsManager::SetCurBikeSkin(id);
    if (IRacerVisual* visual = PlayersVisual())
        visual->ShowBikeSkin(id);
    return id;
}

void TestUI::StartGame() {
    if (StartObj)
        StartObj->SetActive(false);
    if (GameManager* manager = GameManager::Instance())
        manager->StartSearching();
    else
        qv::Log::Warning("TestUI: no race manager to start a race with");
}

void TestUI::DrawPanel() {
    // Bottom left, clear of the frame panel at the top.
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // The pivot (0, 1) pins the window's lower left corner to this point, and FirstUseEver leaves
    // a window alone once the developer has moved it.
    ImGui::SetNextWindowPos(ImVec2(8, screen.y - 8), ImGuiCond_FirstUseEver, ImVec2(0, 1));
    ImGui::SetNextWindowBgAlpha(0.75f);
    if (ImGui::Begin("Test", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("character %s  bike %s", PlayerPrefsManager::GetCurPlayerSkin().c_str(),
                    PlayerPrefsManager::GetCurBikeSkin().c_str());
        if (ImGui::Button("Change skin"))
            ChangeSkin();
        ImGui::SameLine();
        if (ImGui::Button("Change bike"))
            ChangeBike();
        ImGui::SameLine();
        if (ImGui::Button("Start"))
            StartGame();
    }
    ImGui::End();
}

}  // namespace quorvex
