/*
 * Handles the racer's laps, the end of its race, its rank display and its skins. The results are
 * stored in the owning PlayerController and passed on to the race host, HUD, effects and visual
 * interfaces. A finish-line crossing goes out to LapJudge and comes back as CompleteLap; the count
 * raised there is what UpdateKey and EatKey compare with the host's lap count to recognise the
 * last lap.
 */
#include "game/racer/RacerLifecycle.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/racer/IAIDirector.h"
#include "game/racer/IRaceHost.h"
#include "game/racer/IRaceHud.h"
#include "game/racer/IRacerEffects.h"
#include "game/racer/IRacerVisual.h"
#include "game/racer/LapJudge.h"
#include "game/racer/PlayerController.h"
#include "game/racer/PlayerHeadInfo.h"
#include "game/racer/ToolsManager.h"
#include "game/shared/GameSettingManager.h"

namespace quorvex {

namespace {

using GameMode = GameDefine::GameMode;
using PlayerState = GameDefine::PlayerState;

}  // namespace

// A loser is only reset. A winner is reset first and animated afterwards, with the dance of the
// currently chosen trick, or type 0 when that trick has no record.
void RacerLifecycle::FinishRace(bool winState) {
    if (!winState) {
        racer.ResetPlayer();
        return;
    }
    IRaceHud::Get().HideEliminate();
    // The racer's own copy of the mode: ResetPlayer leaves it alone.
    racer.ResetPlayer();
    racer.ResetAnimOffset();
    if (racer.curGameMode == GameMode::fixedLap)
        racer.FinishSetTrigger();
    const std::string trick = PlayerPrefsManager::GetCurTrick();
    Record<TricksData> record = DataManager::GetTricksDataById(trick);
    int danceType = 0;
    if (record)
        danceType = record->DanceType;
    else
        qv::Log::Warning("Racer '" + racer.GetGameObject().Path() + "': no trick record \"" + trick +
                         "\" for the victory dance; dancing type 0");
    Dance(danceType);
}

void RacerLifecycle::Dance(int danceType) {
    // The sign carries the riding direction: type 3 is sent as 3 when riding right and as -3
    // otherwise, an x of exactly 0 included.
    racer.SetAnimFloat("DanceType", racer.GetMoveDirection().x > 0.0f ? float(danceType) : -float(danceType));
    racer.SetAnimTrigger("Dance");
}

// Unlike FinishRace, the dance comes from a randomly picked trick record, not from the player's
// chosen trick.
void RacerLifecycle::FinishGame(bool isWin) {
    racer.ResetPlayer();
    if (!isWin)
        return;
    racer.ResetAnimOffset();
    int danceType = 0;
    auto list = DataManager::GetTricksDataList();
    if (list && !list->empty()) {
        // The index relies on Range leaving out its upper bound: with 5 records it must lie
        // between 0 and 4.
        const Record<TricksData>& record = (*list)[std::size_t(qv::Random::Range(0, int(list->size())))];
        if (record)
            danceType = record->DanceType;
    } else {
        qv::Log::Warning("Racer '" + racer.GetGameObject().Path() +
                         "': no trick records for the victory dance");
    }
    Dance(danceType);
}

void RacerLifecycle::Die() {
    racer.ResetPlayer();
    if (IRacerVisual* v = racer.Visual())
        v->SetDisableCharacter();
    IRacerEffects::Get().PlayDieFx(racer.VisualRoot() ? racer.VisualRoot()->Position()
                                                      : racer.GetTransform().Position());
    // Also clears isUpdateRank, so later rank updates leave the head display alone.
    HideHeadInfo();
    IRaceHud::Get().SetDie(racer, racer.playerRank);
}

void RacerLifecycle::OnLapFinished(LevelFinish* levelFinish) {
    LapJudge::Report(racer, levelFinish);
}

void RacerLifecycle::CompleteLap() {
    // With either AI test setting on, laps are not counted and no lap event is raised.
    if (GameSettingManager* s = GameSettingManager::Instance(); s && (s->TestAI || s->TestAllAI))
        return;
    // Raised before the checks and the event below, so subscribers read the new count. With 3
    // laps, the third call makes it 3 and switches the bike collider off; UpdateCharacter switches
    // it on again.
    racer.currentLapCount += 1;
    const int lapCount = IRaceHost::Get().LapCount();
    if (racer.currentLapCount >= lapCount)
        if (IRacerVisual* v = racer.Visual())
            v->SetBikeColliderState(false);
    if (racer.curGameMode == GameMode::battleRoyale)
        UpdateKey();
    PlayerController::LapFinishedEvent.Invoke(&racer);
    if (racer.IsHumanRacer() && racer.curGameMode == GameMode::fixedLap)
        IRaceHud::Get().SetLapCount(racer.currentLapCount, lapCount);
}

void RacerLifecycle::UpdateKey() {
    // True while exactly one lap is left: in a 3-lap race, when the count has become 2. EatKey
    // uses the same test but is open to opponents too.
    if (IRaceHost::Get().LapCount() == racer.currentLapCount + 1 && racer.IsHumanRacer())
        IRaceHost::Get().ShowKey();
}

void RacerLifecycle::EatKey(qv::Component* curkey) {
    if (IRaceHost::Get().LapCount() == racer.currentLapCount + 1)
        IRaceHost::Get().EatKey(racer, curkey);
}

void RacerLifecycle::UpdateRank(int rank) {
    // Once the racer has stopped playing, the incoming rank is dropped and the HUD is given the
    // stored one again, so the rank it ended with stays.
    if (!racer.isGamePlaying) {
        IRaceHud::Get().UpdateRank(racer, racer.playerRank);
        return;
    }
    racer.playerRank = rank;
    if (racer.curGameMode != GameMode::battleRoyale)
        return;
    if (racer.isUpdateRank) {
        const int live = IRaceHost::Get().GetLivePlayerCount();
        if (PlayerHeadInfo* head = racer.headInfo.Get()) {
            // A display hidden by HeadInfoStop, as after a back flip, comes back only when the
            // racer is no longer in the air.
            if (racer.GetState() != PlayerState::OnAir)
                HeadInfoReset();
            // The crown is tested first, so a sole survivor, who is both first and last, gets the
            // crown.
            if (rank == 1)
                head->SetCrown();
            else if (rank == live)
                head->SetSkull();
            else
                head->DisableRankMarks();
        }
        GameSettingManager* settings = GameSettingManager::Instance();
        if (rank == live && settings && settings->showEliminatePlayer)
            IRaceHud::Get().SetEliminatePlayer(racer.playerName);
    }
    IRaceHud::Get().UpdateRank(racer, rank);
}

void RacerLifecycle::ShowHeadName() {
    if (PlayerHeadInfo* head = racer.headInfo.Get())
        head->ShowName(racer.playerName, racer.isAIPlayer);
}

void RacerLifecycle::HideHeadName() {
    if (PlayerHeadInfo* head = racer.headInfo.Get())
        head->HideName();
}

void RacerLifecycle::HideHeadInfo() {
    racer.isUpdateRank = false;
    if (PlayerHeadInfo* head = racer.headInfo.Get())
        head->Hide();
}

void RacerLifecycle::HeadInfoStop() {
    racer.isStopHeadInfo = true;
    if (PlayerHeadInfo* head = racer.headInfo.Get())
        head->Hide();
}

void RacerLifecycle::HeadInfoReset() {
    // Acts only after HeadInfoStop, so the repeated calls from UpdateRank do not reset a display
    // that is already showing.
    if (!racer.isStopHeadInfo)
        return;
    racer.isStopHeadInfo = false;
    if (PlayerHeadInfo* head = racer.headInfo.Get())
        head->Reset();
}

std::string RacerLifecycle::GetCharacterId(const std::string& testId) const {
    // "-1" means no test skin is set; other text is taken as the character id for human and AI
    // racers alike.
    if (testId != "-1")
        return testId;
    if (!racer.IsHumanRacer())
        return IAIDirector::Get().GetCharacterId();
    return PlayerPrefsManager::GetCurPlayerSkin();
}

std::string RacerLifecycle::GetBikeId() const {
    if (!racer.IsHumanRacer())
        return IAIDirector::Get().GetBikeId();
    return PlayerPrefsManager::GetCurBikeSkin();
}

void RacerLifecycle::UpdateCharacter() {
    racer.activeCharacterId = GetCharacterId(racer.testCharacterId);
    racer.activeBikeId = GetBikeId();
    if (IRacerVisual* v = racer.Visual()) {
        v->ShowPlayerCharacter(racer.activeCharacterId);
        v->ShowBikeSkin(racer.activeBikeId);
        // Asked for after the skins are shown; when the visual has no animator, the previous
        // currentAnim stays.
        if (qv::Animator* a = v->GetAnim())
            racer.currentAnim = a;
        v->SetEnableCharacter();
    }
    // The head display is fetched and bound once, then kept; later skin changes only reset it. If
    // none could be had, the next call tries again.
    if (!racer.headInfo) {
        if (ToolsManager* tools = ToolsManager::Instance())
            racer.headInfo = tools->GetHeadInfo();
        if (PlayerHeadInfo* head = racer.headInfo.Get()) {
            qv::Transform* point = nullptr;
            if (IRacerVisual* v = racer.Visual())
                point = v->HeadPoint();
            // Follows the model's head point if there is one, else the visual root, else the racer
            // itself.
            head->BindTo(point ? point : (racer.VisualRoot() ? racer.VisualRoot() : &racer.GetTransform()),
                         1.0f);
            head->Reset();
        }
    } else {
        racer.headInfo->Reset();
    }
    if (IRacerVisual* v = racer.Visual())
        v->SetBikeColliderState(true);
}

}  // namespace quorvex
