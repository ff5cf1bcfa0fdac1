/*
 * Sets up and redraws the points of the season map and plays the animated advance along one
 * season. The init methods give a recycled point its role and then call the matching Update
 * method, which asks SeasonMapLayout for the state and applies colour, labels, lock and highlight.
 * A season point reaches its stage, bonus and next-season points through links that are added
 * after its own init. ShowProgress runs on a season point: it stores EndSub, and the callbacks of
 * its sequence redraw points through UpdatePoint, which takes EndSub as the reached position.
 */
#include "game/ui/LevelPoint.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/SeasonManager.h"
#include "game/ui/UIFXManager.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevelLine.h"

namespace quorvex {

using Kind = SeasonMapLayout::PointKind;
using State = SeasonMapLayout::PointState;

namespace {

void Show(const qv::Ref<qv::GameObject>& o, bool on) {
    if (qv::GameObject* g = o.Get())
        g->SetActive(on);
}

}  // namespace

void LevelPoint::DescribeFields(qv::FieldTableBuilder<LevelPoint>& b) {
    b.Name("LevelPoint")
        .Field("BGSp", &LevelPoint::BGSp)
        .Field("LockFlag", &LevelPoint::LockFlag)
        .Field("lockLabel", &LevelPoint::lockLabel)
        .Field("UnlockLabel", &LevelPoint::UnlockLabel)
        .Field("LightObj", &LevelPoint::LightObj)
        .Field("BonusStars", &LevelPoint::BonusStars);
}

void LevelPoint::SetColour(const glm::vec4& c) {
    if (qv::UISprite* sp = BGSp.Get())
        sp->color = c;
}

// Writes the text to both labels, then shows just one of them, so the locked and unlocked looks
// carry the same caption.
void LevelPoint::SetLabels(const std::string& text, bool locked) {
    if (qv::UILabel* l = UnlockLabel.Get()) {
        l->SetText(text);
        l->GetGameObject().SetActive(!locked);
    }
    if (qv::UILabel* l = lockLabel.Get()) {
        l->SetText(text);
        l->GetGameObject().SetActive(locked);
    }
}

// The endless bob has to be killed before the position is set, or the tween would go on moving the
// lock away from its rest place. Local y grows downward here, hence the minus sign on a height
// given with y up.
void LevelPoint::ResetLock() {
    if (qv::GameObject* lock = LockFlag.Get()) {
        qv::Tweens::Kill(lock);
        lock->GetTransform().SetLocalPosition(glm::vec3(0.0f, -LockRestHeight, 0.0f));
    }
}

void LevelPoint::StopHighlight() {
    if (qv::GameObject* light = LightObj.Get()) {
        qv::Tweens::Kill(light);
        light->SetActive(false);
    }
}

// The scale goes back to 1 before the endless pulse begins, so a restart in the middle of a pulse
// doesn't leave the light oversized at its low end.
void LevelPoint::StartHighlight() {
    qv::GameObject* light = LightObj.Get();
    if (!light)
        return;
    light->SetActive(true);
    qv::Tweens::Kill(light);
    light->GetTransform().SetLocalScale(glm::vec3(1.0f));
    qv::Tweens::Scale(*light, glm::vec3(1.18f), 0.6f)
        ->SetEase(qv::Ease::InOutSine)
        ->SetLoops(-1, qv::LoopType::Yoyo);
}

// Drops the links left from an earlier use, so the line, stage, bonus and next points must be
// added after this call. The stage count isn't passed in: UpdateBigLevelInfo reads it from
// SeasonManager.
void LevelPoint::InitBigLevel(int curlevel, int callevel, int calstage) {
    kind = Kind::Season;
    CurLevelNum = curlevel;
    line = nullptr;
    SubLevel.clear();
    BonusLevel = nullptr;
    NextLevelPoint = nullptr;
    Show(BonusStars, false);
    UpdateBigLevelInfo(callevel, calstage);
}

// The lock is reset as well as hidden, since the same object may have been a season point with a
// bobbing lock before.
void LevelPoint::initSubLevel(int curlevel, int sublevel, int callevel, int calstage) {
    kind = Kind::Stage;
    CurLevelNum = curlevel;
    SubLevelNum = sublevel;
    ResetLock();
    Show(LockFlag, false);
    SetLabels(SeasonMapLayout::StageLabel(curlevel, sublevel), false);
    Show(BonusStars, false);
    UpdateSublevelInfo(sublevel, callevel, calstage);
}

void LevelPoint::initBonusInfo(int curlevel, int sublevel, int callevel, int calstage) {
    kind = Kind::Bonus;
    CurLevelNum = curlevel;
    SubLevelNum = sublevel;
    ResetLock();
    Show(LockFlag, false);
    SetLabels(SeasonMapLayout::StageLabel(curlevel, sublevel), false);
    UpdateBonusInfo(sublevel, callevel, calstage);
}

// Putting the lock to rest first also ends a bob begun by ShowLockAnima, which makes this the step
// that stops it when a season unlocks.
void LevelPoint::UpdateBigLevelInfo(int CurRealLevel, int CurSubLevel) {
    ResetLock();
    SubLevelNum = SeasonManager::GetSubLevelCount(CurLevelNum);
    StopHighlight();
    const State s = SeasonMapLayout::SeasonState(CurLevelNum, CurRealLevel, CurSubLevel);
    const bool locked = s == State::Locked;
    SetColour(s == State::Finished ? FinishColor : s == State::Current ? CurColor : lockColor);
    Show(LockFlag, locked);
    SetLabels(SeasonMapLayout::SeasonLabel(CurLevelNum), locked);
    if (s == State::Current)
        StartHighlight();
}

void LevelPoint::UpdateSublevelInfo(int sublevel, int CurRealLevel, int CurSubLevel) {
    StopHighlight();
    const State s = SeasonMapLayout::StageState(CurLevelNum, sublevel, CurRealLevel, CurSubLevel);
    SetColour(s == State::Finished ? FinishColor : s == State::Current ? CurColor : lockColor);
    if (s == State::Current)
        StartHighlight();
}

// Unlike a stage point, a bonus point that isn't reached yet gets BonusColor instead of lockColor,
// and its stars stay visible until it is finished.
void LevelPoint::UpdateBonusInfo(int sublevel, int CurRealLevel, int CurSubLevel) {
    StopHighlight();
    const State s = SeasonMapLayout::BonusState(CurLevelNum, sublevel, CurRealLevel, CurSubLevel);
    SetColour(s == State::Finished ? FinishColor : s == State::Current ? CurColor : BonusColor);
    Show(BonusStars, s != State::Finished);
    if (s == State::Current)
        StartHighlight();
}

// With SubLevelNum 5 and a bonus point, 0 redraws this season point, 1 to 4 redraw SubLevel[0] to
// SubLevel[3], 5 redraws the bonus point and 6 unlocks the next season. Without a bonus point, 5
// already unlocks the next season. EndSub must be set beforehand, as it is the position the states
// are worked out from.
void LevelPoint::UpdatePoint(int needsub) {
    if (needsub <= 0) {
        UpdateBigLevelInfo(CurLevelNum, EndSub);
    } else if (needsub < SubLevelNum) {
        if (std::size_t(needsub) <= SubLevel.size())
            if (LevelPoint* p = SubLevel[std::size_t(needsub - 1)].Get())
                p->UpdateSublevelInfo(needsub, CurLevelNum, EndSub);
    } else if (needsub == SubLevelNum && BonusLevel) {
        BonusLevel->UpdateBonusInfo(needsub, CurLevelNum, EndSub);
    } else if (LevelPoint* next = NextLevelPoint.Get()) {
        next->UnlockBigLevel();
    }
}

// Passing its own season number with stage 0 places the player at the very start of this season.
void LevelPoint::UnlockBigLevel() {
    UpdateBigLevelInfo(CurLevelNum, 0);
}

void LevelPoint::ShowLockAnima() {
    qv::GameObject* lock = LockFlag.Get();
    if (!lock)
        return;
    ResetLock();
    qv::Tweens::Move(*lock, glm::vec3(0.0f, -LockBobHeight, 0.0f), 0.3f)
        ->SetEase(qv::Ease::InCubic)
        ->SetLoops(-1, qv::LoopType::Yoyo);
}

// Follows the same stage order as GetPoint, but a stage without a linked point falls through to
// the next season's position. With no next point either, x is mirrored and y goes up by HeightDis,
// so a point at x = 100 gives x = -100.
glm::vec2 LevelPoint::GetPointPos(int calstage) const {
    if (calstage <= 0)
        return mapPos;
    if (calstage < SubLevelNum && std::size_t(calstage) <= SubLevel.size() &&
        SubLevel[std::size_t(calstage - 1)])
        return SubLevel[std::size_t(calstage - 1)]->mapPos;
    if (calstage == SubLevelNum && BonusLevel)
        return BonusLevel->mapPos;
    if (NextLevelPoint)
        return NextLevelPoint->mapPos;
    // The top season of the window has no next point: its end lies one step further up.
    return {-mapPos.x, mapPos.y + SeasonMapLayout::HeightDis};
}

// Can return null when the last fallback, the next season's point, isn't linked; callers have to
// check.
LevelPoint* LevelPoint::GetPoint(int calstage) {
    if (calstage <= 0)
        return this;
    if (calstage < SubLevelNum && std::size_t(calstage) <= SubLevel.size())
        return SubLevel[std::size_t(calstage - 1)].Get();
    if (calstage == SubLevelNum && BonusLevel)
        return BonusLevel.Get();
    return NextLevelPoint.Get();
}

bool LevelPoint::IsShowingProgress() const {
    return progress && progress->IsActive();
}

void LevelPoint::ShowProgress(int startsub, int endsub, std::function<void()> callback) {
    if (progress)
        progress->Kill();
    StartSub = startsub;
    EndSub = endsub;
    progressCallBack = std::move(callback);
    // The next season opens once endsub passes the last point: at stage 5 of 5 without a bonus
    // point, or at 6 when stage 5 is the bonus point.
    const bool unlockNext = (endsub == SubLevelNum && !BonusLevel) || endsub > SubLevelNum;
    const bool showEffect = startsub < endsub;
    const int steps = std::abs(startsub - endsub);
    const int lineSteps = SubLevelNum + (BonusLevel ? 1 : 0);
    // Time is shared evenly over the line's steps. With 5 stages and a bonus point there are 6
    // steps, so going from 2 to 4 takes 1.5 / 6 * 2 = 0.5 seconds. The fallback to 1 avoids
    // dividing by zero.
    const float filltime = LineFilltime / float(lineSteps > 0 ? lineSteps : 1) * float(steps);
    const qv::Ref<LevelPoint> self(this);

    progress = qv::Tweens::Sequence();
    progress->SetTarget(&GetGameObject());
    // One frame late, so that the menu has laid the map out before anything moves.
    progress->AppendInterval(0.0f);
    if (unlockNext) {
        // The callbacks run later, so each one tests the reference to this point before using it.
        progress->AppendCallback([self] {
            if (self && self->owner)
                self->owner->HideMap();
        });
        progress->AppendInterval(0.5f);
        progress->AppendCallback([self] {
            if (self && self->NextLevelPoint)
                self->NextLevelPoint->ShowLockAnima();
        });
    }
    // The line and the rider get the same duration, which keeps them level with each other and
    // with the recolouring steps below.
    progress->AppendCallback([self, startsub, endsub, filltime] {
        if (!self)
            return;
        self->UpdatePoint(startsub);
        if (self->line)
            self->line->ShowSlider(endsub, filltime);
        if (self->owner)
            self->owner->MovePlayer(self->GetPointPos(endsub), filltime);
    });
    // The passed stages turn finished one by one as the rider goes by.
    for (int j = 0; j < steps; ++j) {
        // No division by zero can happen here, because with zero steps the loop body doesn't run.
        progress->AppendInterval(filltime / float(steps));
        progress->AppendCallback([self, startsub, endsub, j] {
            // The last stage is left for the effect below: going from 2 to 4 redraws 3 after the
            // first step and nothing after the second. When going backwards the test is never
            // true, so the stages in between aren't redrawn here.
            if (self && startsub + j + 1 < endsub)
                self->UpdatePoint(startsub + j + 1);
        });
    }
    if (showEffect) {
        progress->AppendCallback([self, endsub, unlockNext] {
            if (!self)
                return;
            LevelPoint* at = self->GetPoint(endsub);
            if (UIFXManager* fx = UIFXManager::Instance(); fx && at)
                fx->ShowLevelUnlockEffect(unlockNext, &at->GetGameObject());
        });
        progress->AppendInterval(0.5f);
        // Redrawn half a second after the effect starts, so the new colour appears while the
        // effect is under way. If the next season unlocks, this also stops its bobbing lock.
        progress->AppendCallback([self, endsub] {
            if (self)
                self->UpdatePoint(endsub);
        });
        progress->AppendInterval(0.5f);
    } else {
        progress->AppendCallback([self, endsub] {
            if (self)
                self->UpdatePoint(endsub);
        });
    }
    if (unlockNext) {
        progress->AppendInterval(0.3f);
        progress->AppendCallback([self] {
            if (self && self->owner && self->NextLevelPoint)
                self->owner->ShowMap(self->NextLevelPoint.Get());
        });
    }
    progress->AppendInterval(0.5f);
    progress->AppendCallback([self] {
        if (!self || !self->progressCallBack)
            return;
        // Moved out and cleared before the call, so the callback may start another ShowProgress on
        // this point without its new callback being wiped.
        auto done = std::move(self->progressCallBack);
        self->progressCallBack = nullptr;
        done();
    });
}

void LevelPoint::OnDisable() {
    // A point put back among the spares forgets its animation; the map re-syncs on its own.
    if (progress)
        progress->Kill();
    progress.reset();
}

void LevelPoint::addLine(UILevelLine* value) {
    line = value;
}
// Stages must be added in order from 1, because stage n is looked up at index n - 1.
void LevelPoint::AddSublevel(LevelPoint* value) {
    SubLevel.push_back(value);
}
void LevelPoint::AddBonusLevel(LevelPoint* value) {
    BonusLevel = value;
}
void LevelPoint::AddnextLevel(LevelPoint* value) {
    NextLevelPoint = value;
}

}  // namespace quorvex
