#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/data/BgData.h"
#include "game/data/DataReader.h"
#include "game/data/LevelData.h"
#include "game/shared/ComponentSingleton.h"

namespace qv {
class Material;
class Texture;
}  // namespace qv

namespace quorvex {

/// Dresses each stage: the background scenery behind the level and the colour of every road.
/// The background is a template under "Prefabs/BG/" instantiated as a child of this manager's
/// object; the road colour is the main texture of the two shared road materials (surface and
/// markings), so every road of every level takes it at once. Scene singleton.
///
/// What the coming race is (season row, stage, bonus or not) comes from the race manager
/// (GameManager, SeasonManager, the stored stage), and hiding the level and the racers goes to
/// GameManager; `stageSource` and `hideLevelAndRacers` replace either (tools, tests). Without a
/// race manager or source ShowBg dresses stage 0 of the first season row (logged once). Until the
/// search screen calls ShowBg, the manager does so itself when a search starts.
class SceneResManager : public SceneSingleton<SceneResManager> {
    QV_COMPONENT(SceneResManager)
  public:
    /// Resource folder of the background templates.
    static constexpr const char* BgPath = "Prefabs/BG/";

    /// The shared road material (RoadPalette's unless code sets another before Awake).
    std::shared_ptr<qv::Material> RoadMaterial;
    /// The shared road-marking material (RoadPalette's unless set).
    std::shared_ptr<qv::Material> TipsMaterial;
    /// Road pictures: colour index k uses entry k − 1 (RoadPalette's when empty at Awake).
    std::vector<std::shared_ptr<qv::Texture>> colorTextures;
    /// Marking pictures: colour index k uses entry k − 1 (RoadPalette's when empty at Awake).
    std::vector<std::shared_ptr<qv::Texture>> TipTextures;
    /// Position of the road-colour cycling control (changeRoadColor), counting from 0.
    int CurColorIndex = 0;
    /// The background object shown now (null before the first).
    qv::Ref<qv::GameObject> BgObj;
    /// Record of the current background.
    Record<BgData> curBgData;
    /// Identifier of the current background ("" before the first).
    std::string curBgId;
    /// Colour index applied now; −1 until one is.
    int curColorIndex = -1;

    /// The coming race as ShowBg needs it.
    struct Stage {
        Record<LevelData> row;  ///< the season's level row
        int stage = 0;          ///< stage within the season, from 0
        bool bonus = false;     ///< the season's bonus race
    };
    /// Answers "which race comes next" in place of the race manager (not a designer field).
    std::function<std::optional<Stage>()> stageSource;
    /// Hides the level and clears the racers in place of the race manager.
    std::function<void()> hideLevelAndRacers;

    /// Fills the materials and texture lists that are not set.
    void Awake() override;
    /// Listens for the start of a search (ShowBg).
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;

    /// Shows the background and road colour of the coming race (from `stageSource`).
    void ShowBg();
    /// As ShowBg for an explicit stage: the bonus race shows background "4" with road colour 4;
    /// otherwise the row's background and road colour of `stage` (entry 0 beyond its lists).
    /// A null row dresses nothing (warning).
    void ShowBgFor(const LevelData* row, int stage, bool bonus);
    /// Applies road colour `index` (from 1) to both shared materials; the index applied already is
    /// a no-op. An index without a picture keeps the current pictures (warning).
    void ChangeRoadColor(int index);
    /// Hides the background (with its children), then the level and the racers.
    void HideSceneOther();
    /// Switches to the next background of the table (after the last, the first).
    void ChangeBg();
    /// Switches both materials to the next road picture (cycling over colorTextures).
    void changeRoadColor();

    /// The designer fields (none can be set from a template but the cycling position).
    static void DescribeFields(qv::FieldTableBuilder<SceneResManager>& b);

  private:
    // Step 3 of ShowBg: replaces the background by `id`'s. False (nothing changed) when the record or
    // its template is missing.
    bool LoadBg(const std::string& id);
    void ApplyTextures(std::size_t entry);
    bool warnedNoSource = false;
    qv::EventToken searchToken;
};

}  // namespace quorvex
