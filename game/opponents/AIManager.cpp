/*
 * Chooses how opponents look, what they are called and how hard they ride. LoadTables sorts
 * character and bike ids into lists by quality; GetCharacterId and GetBikeId draw a list by
 * chance, then an id from it that is not in the matching use list. The use lists carry over from
 * call to call, so ClearAI has to run between races. The difficulty level lives in the stored
 * preferences, where RaceFinished moves it after a race.
 */
#include "game/opponents/AIManager.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/BikeData.h"
#include "game/data/CharacterData.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"

namespace quorvex {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void AIManager::Awake() {
    ComponentSingleton::Awake();
    IAIDirector::SetCurrent(this);
    LoadTables();
    // Names only need to differ between runs, so the time of day is seed enough.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds since local midnight: 13:05:09 gives 46800 + 300 + 9 = 47109.
    RandomName.SetSeed(std::uint64_t(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec));
}

void AIManager::OnDestroy() {
    // Another director may have been installed since, and that one must stay in place.
    if (IAIDirector::Current() == this)
        IAIDirector::SetCurrent(nullptr);
    ComponentSingleton::OnDestroy();
}

void AIManager::LoadTables() {
    // Index: a row's quality. Bikes of quality 1 and 2 share a list; any other quality is ignored.
    const std::array<std::vector<std::string>*, 5> characterByQuality{
        nullptr, &CharacterList1, &CharacterList2, &CharacterList3, &CharacterList4};
    const std::array<std::vector<std::string>*, 5> bikeByQuality{nullptr, &BikeList2, &BikeList2, &BikeList3,
                                                                 &BikeList4};
    const auto fill = [](const auto& rows, const std::array<std::vector<std::string>*, 5>& byQuality) {
        // Clearing comes first so that a reload does not append to old entries. It also happens
        // when the table is missing, which leaves the lists empty and sends the pickers to their
        // fallback id "1".
        for (auto* list : byQuality)
            if (list)
                list->clear();
        if (!rows)
            return false;
        for (const auto& row : *rows) {
            // Skips null rows, rows without an ID and qualities outside 0 to 4. Quality 0 passes
            // this test but has a null slot, so it is dropped below.
            if (!row || !row->ID || row->m_Quality < 0 || row->m_Quality >= int(byQuality.size()))
                continue;
            if (auto* list = byQuality[std::size_t(row->m_Quality)])
                list->push_back(*row->ID);
        }
        return true;
    };
    if (!fill(DataManager::GetCharacterDataList(), characterByQuality))
        qv::Log::Warning("AIManager: no character table; opponents wear the first character");
    if (!fill(DataManager::GetBikeDataList(), bikeByQuality))
        qv::Log::Warning("AIManager: no bike table; opponents ride the first bike");
    AllAiNames = DataManager::GetAINameDataList();
}

int AIManager::CurrentAILevel() const {
    return std::clamp(PlayerPrefsManager::GetCurrentAILevel(), 10, 90);
}

void AIManager::SetCurrentAILevel(int value) {
    PlayerPrefsManager::SetCurrentAILevel(value);
}

void AIManager::RaceFinished(int rank) {
    const int level = CurrentAILevel();
    int next;
    // A win at 88 would give 93 and is capped at 90, while a loss at 50 gives 45. A loss at 12
    // gives 7, which CurrentAILevel reads back as 10.
    if (rank == 1)
        next = level + 5 > AIMaxValue ? AIMaxValue : level + 5;
    else
        next = level - 5;
    SetCurrentAILevel(next);
}

// Filters before drawing, so one draw is uniform over the ids that remain, and nothing is drawn
// when none do.
std::string AIManager::Pick(const std::vector<std::string>& list, const std::vector<std::string>& exclude) {
    std::vector<std::string> candidates;
    for (const std::string& id : list)
        if (!Contains(exclude, id))
            candidates.push_back(id);
    if (candidates.empty())
        return {};
    return candidates[std::size_t(qv::Random::Range(0, int(candidates.size())))];
}

std::string AIManager::GetRandomCharacter(const std::vector<std::string>& OList) const {
    return Pick(OList, CharacterUseList);
}

std::string AIManager::GetRandomBike(const std::vector<std::string>& OList) const {
    return Pick(OList, BikeUseList);
}

std::string AIManager::GetCharacterId() {
    // The human's character is put on the use list on demand, so it is excluded before the first
    // opponent is picked, even right after ClearAI.
    const std::string human = PlayerPrefsManager::GetCurPlayerSkin();
    if (!Contains(CharacterUseList, human))
        CharacterUseList.push_back(human);

    const std::vector<std::string>* tier = &CharacterList1;
    int tierNumber = 1;
    // Before season 3 everyone comes from tier 1 and no tier number is drawn, so the engine random
    // advances one step less per pick.
    if (PlayerPrefsManager::GetCurSeason() >= 3) {
        // r runs from 0 to 99, giving 75, 10, 10 and 5 percent: 74 is tier 1, 75 tier 2, 85 tier 3
        // and 95 tier 4.
        const int r = qv::Random::Range(0, 100);
        if (r < 75) {
            tier = &CharacterList1;
            tierNumber = 1;
        } else if (r < 85) {
            tier = &CharacterList2;
            tierNumber = 2;
        } else if (r < 95) {
            tier = &CharacterList3;
            tierNumber = 3;
        } else {
            tier = &CharacterList4;
            tierNumber = 4;
        }
    }
    std::string pick = GetRandomCharacter(*tier);
    if (pick.empty()) {
        // The tables hold too few characters for this race: take the first free one of any tier
        // rather than a duplicate, and as a last resort the character everyone owns.
        qv::Log::Warning("AIManager: no free character in tier " + std::to_string(tierNumber) +
                         "; taking one from another tier");
        for (const auto* list : {&CharacterList1, &CharacterList2, &CharacterList3, &CharacterList4})
            if (pick = GetRandomCharacter(*list); !pick.empty())
                break;
        if (pick.empty())
            pick = "1";
    }
    // Recording the pick keeps later opponents in this race from drawing it again.
    CharacterUseList.push_back(pick);
    return pick;
}

std::string AIManager::GetBikeId() {
    const std::string human = PlayerPrefsManager::GetCurBikeSkin();
    if (!Contains(BikeUseList, human))
        BikeUseList.push_back(human);

    const std::vector<std::string>* list = &BikeList2;
    if (PlayerPrefsManager::GetCurSeason() >= 3) {
        const int r = qv::Random::Range(0, 100);
        // Tests run from left to right: 0 to 84 takes BikeList2, 85 to 94 BikeList3 and 95 to 99
        // BikeList4.
        list = r < 85 ? &BikeList2 : r < 95 ? &BikeList3 : &BikeList4;
    }
    std::string pick = GetRandomBike(*list);
    if (pick.empty()) {
        qv::Log::Warning("AIManager: no bike left for an opponent in its list; taking one from another list");
        for (const auto* other : {&BikeList2, &BikeList3, &BikeList4})
            if (pick = GetRandomBike(*other); !pick.empty())
                break;
        if (pick.empty())
            pick = "1";
    }
    // The pick is not added to BikeUseList, so two opponents may ride the same bike and a short
    // list is not used up.
    return pick;
}

std::string AIManager::GetRandomName() {
    // Tries the table again in case it was not available when Awake ran.
    if (!AllAiNames || AllAiNames->empty())
        AllAiNames = DataManager::GetAINameDataList();
    if (!AllAiNames || AllAiNames->empty()) {
        qv::Log::Warning("AIManager: the opponent name table is empty");
        return {};
    }
    // Draws from RandomName, so picking names does not shift the engine random that a seeded run
    // relies on.
    const auto& row = (*AllAiNames)[std::size_t(RandomName.Range(0, int(AllAiNames->size())))];
    return row && row->Name ? *row->Name : std::string();
}

void AIManager::ClearAI() {
    CharacterUseList.clear();
    BikeUseList.clear();
}

int AIManager::DrawOpponentHardness(int level) {
    // The upper bound is exclusive and the division is integral: level 50 gives 40 to 54, and
    // level 33 gives 27 to 37.
    return qv::Random::Range(level - level / 5, level + 5);
}

}  // namespace quorvex
