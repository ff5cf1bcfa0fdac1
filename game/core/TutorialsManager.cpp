/*
 * Runs a guided race as a small state machine. Entering a stop records it in CurPoint and,
 * depending on its type, arms CanTapFlag at once, starts the climbing timer or ends the tutorial.
 * Update hands the next free press to OnTapFun, which acts on the type of the stop in CurPoint.
 * StopGame freezes the global time scale, and the tap branches for jumping and climbing set it
 * back to 1, so a stop that freezes the game depends on that tap arriving while CurPoint still
 * refers to it.
 */
#include "game/core/TutorialsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIEventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/IUITutorial.h"
#include "game/core/TutorialPoint.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/platform/FlurryManager.h"
#include "game/presentation/AudioManager.h"
#include "game/racer/PlayerController.h"
#include "game/shared/GameSettingManager.h"

namespace quorvex {

using PlayerState = GameDefine::PlayerState;

void TutorialsManager::DescribeFields(qv::FieldTableBuilder<TutorialsManager>& b) {
    b.Name("TutorialsManager")
        .Field("DelClimbTime", &TutorialsManager::DelClimbTime)
        .Field("StartPoint", &TutorialsManager::StartPoint);
}

void TutorialsManager::Awake() {
    ComponentSingleton::Awake();
    ITutorialPoints::SetCurrent(this);
}

void TutorialsManager::OnDestroy() {
    // Clears the slot only while it still holds this object, so a manager installed later is not
    // removed by the destruction of an older one.
    if (ITutorialPoints::Current() == this)
        ITutorialPoints::SetCurrent(nullptr);
    ComponentSingleton::OnDestroy();
}

bool TutorialsManager::CheckShowTutorial() {
    const GameSettingManager* settings = GameSettingManager::Instance();
    // Without a settings object the tutorial counts as switched off.
    if (settings && settings->showTutorial && PlayerPrefsManager::GetTutorialFlag() == 0) {
        StartTutorial();
        return true;
    }
    IsShowTutorialFlag = false;
    GetGameObject().SetActive(false);
    return false;
}

void TutorialsManager::StartTutorial() {
    // Taps stay without effect until a stop arms the flag; the start stop does so through
    // ShowTapStart.
    CanTapFlag = false;
    GameManager* manager = GameManager::Instance();
    player = manager ? manager->GetPlayer() : nullptr;
    IsShowTutorialFlag = true;
    if (manager)
        manager->StartTutorial();
    else
        qv::Log::Warning("TutorialsManager: no GameManager; the tutorial race cannot start");
    FlurryManager::TutorialStart();
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayGameMusic();
}

void TutorialsManager::ShowTapStart() {
    if (TutorialPoint* start = StartPoint.Get())
        EnterTutorialPoint(*start);
    else
        qv::Log::Warning("TutorialsManager: no StartPoint; the tutorial race cannot start");
}

void TutorialsManager::Update() {
    // The race tap: a press no widget took, or Space.
    const bool tapped = qv::UIEventSystem::FreePressThisFrame(GetGameObject().GetWorld());
    // Outside the tutorial a press goes straight to the racer, with no stop involved;
    // FinishLevelTutorial leaves CanTapFlag set for this branch.
    if (!IsShowTutorialFlag) {
        if (tapped && CanTapFlag)
            if (PlayerController* racer = player.Get())
                racer->Jump();
        return;
    }
    // Handled before the timer below, so a climbing tap refills ClimbingTime first and this
    // frame's time is then taken from the fresh amount.
    if (tapped && CanTapFlag)
        OnTapFun();
    PlayerController* racer = player.Get();
    // Time runs down only while the racer is really climbing, not on the approach to the wall.
    // With DelClimbTime 0.1 and frames of 0.02 s, the game stops after about five climbing frames.
    if (isClimbingUp && racer &&
        (racer->GetState() == PlayerState::ClimbingUp || racer->GetState() == PlayerState::ClimbingDown)) {
        ClimbingTime -= qv::Time::DeltaTime();
        // Once stopped the timer stands (no game time passes), so the stop is made once per tap.
        if (ClimbingTime <= 0.0f && !CanTapFlag)
            if (TutorialPoint* point = CurPoint.Get())
                StopGame(*point);
    }
}

void TutorialsManager::StopGame(TutorialPoint& point) {
    qv::Time::SetTimeScale(0.0f);
    CanTapFlag = true;
    IUITutorial::Get().ShowInfo(point.CurTutorialType);
}

void TutorialsManager::EnterTutorialPoint(TutorialPoint& curpoint) {
    // Any newly entered stop ends a running climb timer; only the climbing case below turns it on
    // again.
    isClimbingUp = false;
    CurPoint = &curpoint;
    switch (curpoint.CurTutorialType) {
        case TutorialType::start:
            // The start stop waits for its tap without touching the time scale.
            CanTapFlag = true;
            IUITutorial::Get().ShowInfo(TutorialType::start);
            break;
        case TutorialType::jump:
        case TutorialType::doublejump:
            StopGame(curpoint);
            break;
        case TutorialType::climbingup:
            // No freeze on entry: the racer first climbs for DelClimbTime, then Update calls
            // StopGame.
            isClimbingUp = true;
            ClimbingTime = DelClimbTime;
            break;
        case TutorialType::Finish:
            IUITutorial::Get().ShowInfo(TutorialType::Finish);
            FinishLevelTutorial();
            break;
    }
}

void TutorialsManager::OnTapFun() {
    TutorialPoint* point = CurPoint.Get();
    if (!point)
        return;
    PlayerController* racer = player.Get();
    switch (point->CurTutorialType) {
        case TutorialType::start:
            // Disarming the flag and clearing CurPoint make the stop one-shot: a further tap finds
            // neither.
            CanTapFlag = false;
            point->GetGameObject().SetActive(false);
            CurPoint.Reset();
            if (GameManager* manager = GameManager::Instance())
                manager->TutorialTapStart();
            IUITutorial::Get().HideInfo();
            FlurryManager::TutorialTapStart();
            break;
        case TutorialType::jump:
        case TutorialType::doublejump:
            // Time resumes before the jump is requested, so the jump does not begin in a frozen
            // game.
            qv::Time::SetTimeScale(1.0f);
            CanTapFlag = false;
            if (racer)
                racer->Jump();
            point->GetGameObject().SetActive(false);
            CurPoint.Reset();
            IUITutorial::Get().HideInfo();
            break;
        // Unlike the jump stops, this one keeps its object active and stays in CurPoint, because
        // Update needs it to stop the game again after the next slice of climbing.
        // ExitTutorialPoint retires it.
        case TutorialType::climbingup:
            qv::Time::SetTimeScale(1.0f);
            CanTapFlag = false;
            ClimbingTime = DelClimbTime;
            if (racer)
                racer->Jump();
            IUITutorial::Get().HideInfo();
            break;
        case TutorialType::Finish:
            break;
    }
}

void TutorialsManager::ExitTutorialPoint(TutorialPoint& curpoint) {
    curpoint.GetGameObject().SetActive(false);
    // Only a climbing stop is still current by design when the racer leaves it; a tapped jump stop
    // has already cleared CurPoint in OnTapFun.
    if (curpoint.CurTutorialType == TutorialType::climbingup) {
        CurPoint.Reset();
        isClimbingUp = false;
    }
}

void TutorialsManager::FinishLevelTutorial() {
    PlayerPrefsManager::SetToturialFinish();
    // These two flags together move Update to its plain branch, where each tap is a jump.
    CanTapFlag = true;
    IsShowTutorialFlag = false;
    FlurryManager::TutorialFinish();
}

void TutorialsManager::HideTutorial() {
    GetGameObject().SetActive(false);
}

void TutorialsManager::EnterTutorialPoint(qv::Component& point) {
    // The cast result has the exact type of the other overload, so the call below reaches the
    // typed handler and does not recurse.
    if (auto* p = dynamic_cast<TutorialPoint*>(&point))
        EnterTutorialPoint(*p);
}

void TutorialsManager::ExitTutorialPoint(qv::Component& point) {
    if (auto* p = dynamic_cast<TutorialPoint*>(&point))
        ExitTutorialPoint(*p);
}

}  // namespace quorvex
