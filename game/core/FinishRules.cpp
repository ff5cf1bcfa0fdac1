/*
 * Decides after a counted lap whether a racer is out or has won, then stages the ending.
 * OnPlayerFinished picks the rule by race mode; the rules set ranks, fill gm.finishedPlayers and
 * start one of two routines. FinishGameRoutine waits for the landing and raises GameFinishedEvent,
 * while AIFinishGameRoutine only celebrates. Both run on the manager across frames, so they hold
 * racers as Refs and resolve them again after a wait. Their ids collect in finishRoutines until
 * StopCelebrations stops them.
 */
#include "game/core/FinishRules.h"

#include <algorithm>

#include "game/core/GameManager.h"
#include "game/core/IUIResult.h"
#include "game/core/TutorialsManager.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/ParticleManager.h"
#include "game/racer/PlayerController.h"

namespace quorvex {

namespace {

bool IsHuman(const PlayerController* player) {
    return player && player->IsHumanRacer();
}

}  // namespace

void FinishRules::OnPlayerFinished(PlayerController* player) {
    // Only the racers of this race count (a racer outside `players` would confuse the rules).
    if (!player || std::none_of(gm.players.begin(), gm.players.end(),
                                [player](const qv::Ref<PlayerController>& p) { return p.Get() == player; }))
        return;
    switch (gm.curGameMode) {
        case GameDefine::GameMode::battleRoyale:
            BattleRoyaleFinish(player);
            break;
        case GameDefine::GameMode::fixedLap:
            FixedLapFinish(player);
            break;
        case GameDefine::GameMode::tutorial:
            TutorialFinish(player);
            break;
    }
}

// A repeated call leaves the racer at its first position, so the list keeps the order in which
// racers were decided.
void FinishRules::UpdateFinishedPlayers(PlayerController* finishedPlayer) {
    if (!finishedPlayer)
        return;
    for (const qv::Ref<PlayerController>& ref : gm.finishedPlayers)
        if (ref.Get() == finishedPlayer)
            return;
    gm.finishedPlayers.emplace_back(finishedPlayer);
}

void FinishRules::BattleRoyaleFinish(PlayerController* P) {
    const int lap = P->GetLapCount();
    std::vector<PlayerController*> behind;
    // Rivals level with P or ahead of it are left out, as are those already eliminated.
    for (const qv::Ref<PlayerController>& ref : gm.players) {
        PlayerController* p = ref.Get();
        if (p && p != P && p->IsPlayerAlive() && p->GetLapCount() < lap)
            behind.push_back(p);
    }

    // The human completed the last lap alive: everyone behind is out, in list order.
    if (IsHuman(P) && P->IsPlayerAlive() && lap >= gm.activePlayerCount - 1) {
        // One racer drops out per lap, so 3 active racers make lap 2 the last. Ranks 2, 3 and so
        // on follow the order of `players`, not the distance covered, and P is added after the
        // others so that the winner ends the list.
        int rank = 2;
        for (PlayerController* p : behind) {
            p->Die();
            p->SetPlayerRank(rank++);
            UpdateFinishedPlayers(p);
        }
        P->SetPlayerRank(1);
        UpdateFinishedPlayers(P);
        FinishGame(P, true, 1);
        return;
    }

    // With 3 racers the first to complete the lap leaves two behind and nothing happens; the
    // second leaves one, and that one is out.
    if (behind.size() > 1)
        return;
    // With no live rival on a lower lap, P itself is the one eliminated.
    PlayerController* loser = behind.empty() ? P : behind.front();
    loser->Die();
    UpdateFinishedPlayers(loser);
    // Counted after Die, so the loser's rank is alive + 1: if 2 of 3 remain, it is third.
    const int alive = gm.GetLivePlayerCount();
    if (gm.levelCompleted)
        IUIResult::Get().UpdateRankList();

    // The human's elimination ends the player's race at once, even while two opponents are still
    // riding.
    if (IsHuman(loser)) {
        if (alive == 1) {
            P->SetPlayerRank(1);
            UpdateFinishedPlayers(P);
            AIFinishGame(P);
        }
        loser->SetPlayerRank(alive + 1);
        FinishGame(loser, false, alive + 1);
        gm.levelCompleted = true;
        return;
    }

    loser->SetPlayerRank(alive + 1);
    if (alive != 1)
        return;
    // The last racer left wins.
    P->SetPlayerRank(1);
    UpdateFinishedPlayers(P);
    if (IsHuman(P)) {
        FinishGame(P, true, 1);
    } else {
        AIFinishGame(P);
        // The list is refreshed again because both final ranks were set after the refresh above.
        IUIResult::Get().UpdateRankList();
    }
}

// The test is equality, so with lapCount 2 only the crossing that brings the count to 2 lists the
// racer; that is why it is appended without a duplicate check.
bool FinishRules::FinishOnLastLap(PlayerController* P) {
    const bool lastLap = P->GetLapCount() == gm.lapCount;
    if (lastLap)
        gm.finishedPlayers.emplace_back(P);
    // An opponent on its last lap is listed, but the race stays open until the human gets there.
    if (!IsHuman(P) || !lastLap)
        return false;
    gm.levelCompleted = true;
    FinishGame(P, true, 1);
    return true;
}

void FinishRules::FixedLapFinish(PlayerController* P) {
    FinishOnLastLap(P);
}

void FinishRules::TutorialFinish(PlayerController* P) {
    if (FinishOnLastLap(P))
        if (TutorialsManager* tutorial = TutorialsManager::Instance())
            tutorial->FinishLevelTutorial();
}

// A null player starts no routine, and then no GameFinishedEvent follows either.
void FinishRules::FinishGame(PlayerController* player, bool winState, int rank) {
    if (player)
        finishRoutines.push_back(
            gm.StartRoutine(FinishGameRoutine(qv::Ref<PlayerController>(player), winState, rank)));
}

void FinishRules::AIFinishGame(PlayerController* curplayer) {
    if (curplayer)
        finishRoutines.push_back(gm.StartRoutine(AIFinishGameRoutine(qv::Ref<PlayerController>(curplayer))));
}

void FinishRules::StopCelebrations() {
    for (qv::RoutineId id : finishRoutines)
        gm.StopRoutine(id);
    // Ids of routines that have already ended stay in the list too, since it is emptied only here.
    finishRoutines.clear();
}

float FinishRules::StartHeight() const {
    return gm.GetStartPosition().y;
}

void FinishRules::ShowSuccessEffect(PlayerController& player) {
    if (ParticleManager* particles = ParticleManager::Instance())
        particles->ShowSuccessFx(gm.GetCurrentLevel(), &player);
}

// The Ref is taken by value so that it lives in the coroutine's frame; a reference could dangle
// after the first suspension.
qv::Routine FinishRules::FinishGameRoutine(qv::Ref<PlayerController> player, bool winState, int rank) {
    if (PlayerController* p = player.Get()) {
        p->HideHeadInfo();
        p->SetInteractionState(false);
    }
    if (AudioManager* audio = AudioManager::Instance())
        audio->StopBGM(0.5f, 0.2f);
    // Read once before the wait, so the landing test keeps the same height throughout.
    const float startHeight = StartHeight();
    auto landed = qv::Until{[player, winState, startHeight] {
        PlayerController* p = player.Get();
        // A racer that is gone ends the wait; otherwise the routine would hang on it.
        if (!p)
            return true;
        if (p->GetState() != GameDefine::PlayerState::OnGround)
            return false;
        // A loser only has to be on the ground. A winner must also be near start level: with the
        // start at height 2.0, standing on something at 2.5 keeps waiting, and 2.04 is low enough.
        return !winState || p->GetTransform().Position().y < startHeight + 0.05f;
    }};
    co_await landed;
    PlayerController* p = player.Get();
    if (!p)
        co_return;

    if (winState) {
        ShowSuccessEffect(*p);
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlaySuccessSound();
        p->FinishRace(true);
        // The record may be null, in which case the camera offset and the show time both fall back
        // to 0.
        Record<TricksData> trick = DataManager::GetTricksDataById(PlayerPrefsManager::GetCurTrick());
        const bool isright = p->GetMoveDirection().x > 0.0f;
        if (CameraController* camera = CameraController::Instance())
            camera->WinCam(p, trick ? trick->GetXoffset(isright) : 0.0f);
        // A show time of 1.5 s gives a wait of 1.7 s; without a trick record it is 0.2 s.
        co_await qv::Seconds{(trick ? trick->GetShowTime() : 0.0f) + 0.2f};
        if (PlayerController* still = player.Get())
            still->ResetTrigger();
        // Raised even if the racer vanished during the trick, so the after-race step still gets
        // its rank.
        GameManager::GameFinishedEvent.Invoke(gm.curGameMode, rank);
    } else {
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlayFailureSound();
        GameManager::GameFinishedEvent.Invoke(gm.curGameMode, rank);
        // Looked up again because a listener of the event may have removed the racer.
        if (PlayerController* still = player.Get())
            still->FinishRace(false);
    }
}

// Follows the winning path of FinishGameRoutine up to the landing, but leaves the music, the
// camera and GameFinishedEvent alone, since the human's result is reported separately.
qv::Routine FinishRules::AIFinishGameRoutine(qv::Ref<PlayerController> curplayer) {
    if (PlayerController* p = curplayer.Get()) {
        p->HideHeadInfo();
        p->SetInteractionState(false);
    }
    const float startHeight = StartHeight();
    auto landed = qv::Until{[curplayer, startHeight] {
        PlayerController* p = curplayer.Get();
        return !p || (p->GetState() == GameDefine::PlayerState::OnGround &&
                      p->GetTransform().Position().y < startHeight + 0.05f);
    }};
    co_await landed;
    if (PlayerController* p = curplayer.Get()) {
        ShowSuccessEffect(*p);
        p->FinishGame(true);
    }
}

}  // namespace quorvex
