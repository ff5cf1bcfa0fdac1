/*
 * Keeps one background object and the pictures of two shared road materials in step with the
 * coming race. ShowBg finds out which race that is, from stageSource, the race manager or a
 * fallback, and ShowBgFor turns it into a background identifier and a colour index. LoadBg and
 * ChangeRoadColor do the switching; curBgId holds the last background loaded and curColorIndex the
 * last colour asked for, so a repeated request loads nothing anew. ChangeBg and changeRoadColor
 * step onwards without regard to the race.
 */
#include "game/core/SceneResManager.h"

#include <charconv>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/core/GameManager.h"
#include "game/core/SeasonManager.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/presentation/RoadPalette.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

namespace {

// The identifier as a number; text that is not a whole number reads as 0.
int IdNumber(const std::string& id) {
    int n = 0;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
    // Trailing characters, an empty text and a number too large for an int end here as well: "12a"
    // gives 0, not 12.
    if (ec != std::errc() || end != id.data() + id.size())
        return 0;
    return n;
}

}  // namespace

void SceneResManager::DescribeFields(qv::FieldTableBuilder<SceneResManager>& b) {
    b.Name("SceneResManager").Field("CurColorIndex", &SceneResManager::CurColorIndex);
}

void SceneResManager::Awake() {
    ComponentSingleton::Awake();
    if (!RoadMaterial)
        RoadMaterial = RoadPalette::RoadMaterial();
    if (!TipsMaterial)
        TipsMaterial = RoadPalette::TipsMaterial();
    if (colorTextures.empty())
        colorTextures = RoadPalette::MakeRoadTextures();
    if (TipTextures.empty())
        TipTextures = RoadPalette::MakeTipTextures();
}

void SceneResManager::OnEnable() {
    // The search screen shows the coming race's background when it opens; until there is one,
    // the start of the search does (a second ShowBg for the same race changes nothing).
    searchToken = RaceEvents::StartSearchingEvent.Subscribe([this] { ShowBg(); });
}

void SceneResManager::OnDisable() {
    searchToken = qv::EventToken();
}

void SceneResManager::ShowBg() {
    std::optional<Stage> stage;
    if (stageSource) {
        // A stageSource that answers nothing leads to the fallback below; the race manager is not
        // asked then, even when there is one.
        stage = stageSource();
    } else if (GameManager* race = GameManager::Instance()) {
        stage = Stage{GameManager::CalSeasonLevelData(SeasonManager::CurrentSeason()),
                      PlayerPrefsManager::GetCurStage(), race->ShouldGoBonusMode()};
    }
    if (!stage) {
        if (!warnedNoSource) {
            qv::Log::Warning("SceneResManager: no race stage known; dressing stage 0 of season 1");
            warnedNoSource = true;
        }
        auto rows = DataManager::GetLevelDataList();
        Stage first;
        if (rows && !rows->empty())
            first.row = rows->front();
        stage = first;
    }
    ShowBgFor(stage->row.get(), stage->stage, stage->bonus);
}

void SceneResManager::ShowBgFor(const LevelData* row, int stage, bool bonus) {
    std::string id;
    if (bonus) {
        id = GameDefine::BonusBg;
        ChangeRoadColor(GameDefine::BonusRoadColor);
    } else {
        if (!row) {
            qv::Log::Warning("SceneResManager: no level row for the coming race; background unchanged");
            return;
        }
        id = row->GetBgID(stage);
        ChangeRoadColor(row->GetRoadColor(stage));
    }
    // The empty test sends the first call to LoadBg even for an empty id, which would otherwise
    // equal the empty curBgId and pass as already shown.
    if (curBgId.empty() || curBgId != id) {
        if (LoadBg(id))
            return;
    }
    // Reached when the right background is already loaded or the new one could not be;
    // HideSceneOther may have switched the current one off, so it is switched on again.
    if (BgObj)
        BgObj->SetActive(true);
}

bool SceneResManager::LoadBg(const std::string& id) {
    Record<BgData> data = DataManager::GetBgDataById(id);
    if (!data || !data->mRes_Name || data->mRes_Name->empty()) {
        qv::Log::Warning("SceneResManager: no background '" + id + "' in BgData; the current one stays");
        return false;
    }
    // The new background is made before the old one is touched, so a template that does not load
    // leaves the old object, curBgId and curBgData as they were.
    qv::GameObject* made = qv::TemplateLoader::Instantiate(GetGameObject().GetWorld(),
                                                           BgPath + *data->mRes_Name, &GetGameObject());
    if (!made) {
        qv::Log::Warning("SceneResManager: background template '" + std::string(BgPath) + *data->mRes_Name +
                         "' did not load; the current one stays");
        return false;
    }
    made->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    if (qv::GameObject* old = BgObj.Get()) {
        old->SetActive(false);
        qv::GameObject::Destroy(old);
    }
    curBgId = id;
    curBgData = data;
    BgObj = qv::Ref<qv::GameObject>(made);
    made->SetActive(true);
    return true;
}

void SceneResManager::ChangeRoadColor(int index) {
    if (index == curColorIndex)
        return;
    // The index is remembered before the range check, so repeated calls with the same missing
    // picture warn once. With five pictures in both lists, 1 to 5 pass and use entries 0 to 4.
    curColorIndex = index;
    if (index < 1 || std::size_t(index) > colorTextures.size() || std::size_t(index) > TipTextures.size()) {
        qv::Log::Warning("SceneResManager: no road picture for colour " + std::to_string(index) +
                         "; the road keeps its colour");
        return;
    }
    ApplyTextures(std::size_t(index - 1));
}

void SceneResManager::ApplyTextures(std::size_t entry) {
    if (RoadMaterial && entry < colorTextures.size())
        RoadMaterial->SetMainTexture(colorTextures[entry]);
    if (TipsMaterial && entry < TipTextures.size())
        TipsMaterial->SetMainTexture(TipTextures[entry]);
}

void SceneResManager::HideSceneOther() {
    if (qv::GameObject* bg = BgObj.Get())
        bg->SetActive(false);
    if (hideLevelAndRacers) {
        hideLevelAndRacers();
    } else if (GameManager* race = GameManager::Instance()) {
        race->HideLevel();
        race->ClearAllPlayer();
    }
}

void SceneResManager::ChangeBg() {
    auto list = DataManager::GetBgDataList();
    const int count = list ? int(list->size()) : 0;
    int n = IdNumber(curBgId) + 1;
    // Identifiers are taken as the numbers 1 to count. With 5 records, "2" leads to "3" and "5"
    // back to "1"; an empty or non-numeric identifier counts as 0 and leads to "1".
    if (IdNumber(curBgId) >= count)
        n = 1;
    const std::string next = std::to_string(n);
    if (next == curBgId)
        return;
    LoadBg(next);
}

void SceneResManager::changeRoadColor() {
    if (colorTextures.empty())
        return;
    // With three pictures the position runs 0, 1, 2, 0, so the first call from 0 shows entry 1.
    // ChangeRoadColor does not move this position.
    CurColorIndex = (CurColorIndex + 1) % int(colorTextures.size());
    ApplyTextures(std::size_t(CurColorIndex));
    // The colour shown is now index CurColorIndex + 1; remembering it keeps a later
    // ChangeRoadColor of the previous index from being skipped as "already applied".
    curColorIndex = CurColorIndex + 1;
}

}  // namespace quorvex
