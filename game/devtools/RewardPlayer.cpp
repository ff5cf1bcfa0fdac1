/*
 * Plays the reward screens without showing them: each entry point asks the reward rules directly,
 * settles any offered video through Watches, and hands its results to Object, which wraps them as
 * one JSON object. Screens with no rules here are reported as not played.
 */
#include "game/devtools/RewardPlayer.h"

#include "engine/core/JsonText.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/rewards/DailyBonusRules.h"
#include "game/rewards/LevelRewardRules.h"
#include "game/ui/Tools.h"

namespace quorvex {

namespace {
// Pastes rest in unescaped, so it must be empty or start with a comma, and its texts must already
// be escaped.
std::string Object(const char* screen, const std::string& rest) {
    std::string out = "{\"screen\": ";
    qv::JsonText::AppendString(out, screen);
    return out + rest + "}";
}
}  // namespace

std::optional<RewardPlayer::Videos> RewardPlayer::ParseVideos(const std::string& text) {
    if (text == "always")
        return Videos::Always;
    if (text == "never")
        return Videos::Never;
    if (text == "ready")
        return Videos::Ready;
    return std::nullopt;
}

bool RewardPlayer::Watches(Videos videos) {
    // The bridge is asked only under Ready; the other two policies never depend on it.
    return videos == Videos::Always || (videos == Videos::Ready && Tools::VideoReady());
}

std::string RewardPlayer::PlayAfterRace(AfterRaceScreen screen, Videos videos) {
    switch (screen) {
        case AfterRaceScreen::LevelReward: {
            const auto opening = LevelRewardRules::Open(GameManager::StageNumber());
            if (!opening)
                return Object("LevelReward", ", \"played\": false");
            std::string rest =
                ", \"progress\": " + std::to_string(opening->TarProjressValue) + ", \"coins\": 0";
            // Full is tested first, so a bar that is not full never consults the video policy and
            // grants nothing.
            if (opening->Full() && Watches(videos)) {
                rest += ", \"item\": ";
                qv::JsonText::AppendString(
                    rest, "bike_" + LevelRewardRules::GrantBike(opening->CurTargetRewardIndex));
            }
            return Object("LevelReward", rest);
        }
        case AfterRaceScreen::GiftBox:
            return Object("GiftBox", ", \"played\": false");
        case AfterRaceScreen::ChestRoom:
            return Object("ChestRoom", ", \"played\": false");
        default:
            return Object("None", ", \"played\": false");
    }
}

std::optional<std::string> RewardPlayer::PlayMenu(Videos videos) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->CheckBonusShow())
        return std::nullopt;
    // Read before the claim, so the report names the step that was due. Steps count from 0 here
    // and from 1 in the report: step 0 prints as 1.
    const int step = DailyBonusRules::CurrentStep();
    const int coins = DailyBonusRules::Claim(Watches(videos), nullptr);
    return Object("DailyBonus",
                  ", \"step\": " + std::to_string(step + 1) + ", \"coins\": " + std::to_string(coins));
}

}  // namespace quorvex
