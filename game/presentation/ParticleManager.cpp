/*
 * Places, plays and hides the race's particle emitters on request. An emitter is picked from its
 * list by a counter or taken from a single field, moved into place, then started through Play;
 * Hide is the counterpart. Effects that must end or unfold over time run as routines whose ids are
 * kept, so that a new request can stop the previous one. Awake makes this object the racers'
 * current effects and OnDestroy withdraws it, while Start fills the coin pool.
 */
#include "game/presentation/ParticleManager.h"

#include <array>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/presentation/QualityManager.h"
#include "game/racer/PlayerController.h"

namespace quorvex {

namespace {
// Serves twice in Start: as the number of copies to make and as the list size above which the pool
// counts as already filled.
constexpr int kCoinCopies = 4;
constexpr float kDieFxSeconds = 2.0f;
constexpr float kKeyEatSeconds = 1.0f;
constexpr float kSuccessStep = 0.1f;
const glm::vec3 kDieFxLift{0.0f, 1.0f, 0.0f};
const glm::vec3 kKeyStarLocal{-0.05f, 0.66f, 0.0f};
const glm::vec3 kKeyEatLift{-0.02f, 0.62f, 0.0f};
// Negative, as it is multiplied by the box's up axis: the burst starts below the box's origin.
constexpr float kOpenBoxDrop = -1.92f;
}  // namespace

// The counters are not designer fields, so each pool begins at its first emitter.
void ParticleManager::DescribeFields(qv::FieldTableBuilder<ParticleManager>& b) {
    b.Name("ParticleManager")
        .Field("BikeSmokeList", &ParticleManager::BikeSmokeList)
        .Field("RampSmokeList", &ParticleManager::RampSmokeList)
        .Field("DieFx", &ParticleManager::DieFx)
        .Field("CoinFxList", &ParticleManager::CoinFxList)
        .Field("SuccessFxList", &ParticleManager::SuccessFxList)
        .Field("HanFxList", &ParticleManager::HanFxList)
        .Field("JumpFxList", &ParticleManager::JumpFxList)
        .Field("OpenBoxFx", &ParticleManager::OpenBoxFx)
        .Field("ZipLineFx", &ParticleManager::ZipLineFx)
        .Field("FallSmokeBig", &ParticleManager::FallSmokeBig)
        .Field("FallSmokeSmall", &ParticleManager::FallSmokeSmall)
        .Field("KeyStarEffect", &ParticleManager::KeyStarEffect)
        .Field("KeyEatEffect", &ParticleManager::KeyEatEffect);
}

void ParticleManager::Awake() {
    ComponentSingleton::Awake();
    IRacerEffects::SetCurrent(this);
}

void ParticleManager::OnDestroy() {
    // Withdraws only itself: if another object has been installed since, that one stays current.
    if (IRacerEffects::Current() == this)
        IRacerEffects::SetCurrent(nullptr);
    ComponentSingleton::OnDestroy();
}

// An empty list ends with 5 emitters (the scene's own and 4 copies), a list of 2 ends with 7, and
// a list of 5 or more is left as it is.
void ParticleManager::Start() {
    if (CoinFxList.size() > static_cast<std::size_t>(kCoinCopies))
        return;
    if (qv::GameObject* coin = GetGameObject().Find("Coin/zuanshixiaoshi")) {
        if (auto* emitter = coin->GetComponent<qv::ParticleSystem>()) {
            CoinFxList.emplace_back(emitter);
            Hide(emitter);
        }
    } else {
        qv::Log::Warning("ParticleManager: no coin emitter at \"Coin/zuanshixiaoshi\"");
    }
    // Points at the emitter itself and not at its slot in the list, so it stays valid when
    // appending makes the vector reallocate.
    qv::ParticleSystem* first = CoinFxList.empty() ? nullptr : CoinFxList.front().Get();
    if (!first)
        return;
    for (int i = 0; i < kCoinCopies; ++i) {
        if (qv::ParticleSystem* copy = CopyEmitter(*first)) {
            Hide(copy);
            CoinFxList.emplace_back(copy);
        }
    }
}

// The copy is returned with its object inactive; Play is what activates it.
qv::ParticleSystem* ParticleManager::CopyEmitter(const qv::ParticleSystem& source) {
    // The engine has no object cloning; an emitter is wholly described by its designer fields and
    // its local pose, so a copy is a new object beside it with the same values.
    const qv::GameObject& from = source.GetGameObject();
    qv::GameObject* parent = from.Parent();
    qv::GameObject* object = GetGameObject().GetWorld().CreateObject(from.Name() + " (copy)", parent);
    object->SetLayer(from.Layer());
    qv::Transform& t = object->GetTransform();
    t.SetLocalPosition(from.GetTransform().LocalPosition());
    t.SetLocalRotation(from.GetTransform().LocalRotation());
    t.SetLocalScale(from.GetTransform().LocalScale());
    object->SetActive(false);  // hidden from the start: playOnAwake must not fire
    auto* copy = object->AddComponent<qv::ParticleSystem>();
    // Copies through the field table, so a designer field added to the emitter later is carried
    // over without a change here. Object references are skipped and keep the value a new component
    // gives them.
    for (const qv::FieldInfo& field : qv::FieldTable::Of<qv::ParticleSystem>().Fields()) {
        if (field.kind == qv::FieldKind::ObjectRef || field.kind == qv::FieldKind::ObjectRefList)
            continue;
        field.set(copy, field.get(&source));
    }
    return copy;
}

void ParticleManager::Play(qv::ParticleSystem* emitter) {
    if (!emitter)
        return;
    emitter->GetGameObject().SetActive(true);
    // Clearing drops what is left of an earlier burst, so a reused emitter starts from nothing.
    emitter->Clear();
    emitter->Play();
}

void ParticleManager::Hide(qv::ParticleSystem* emitter) {
    if (!emitter)
        return;
    emitter->Clear();
    emitter->GetGameObject().SetActive(false);
}

// The counter only goes up: a list of 2 gives its first and second emitter, then null for good
// with the counter resting at 2. An empty reference in the list also gives null but still uses up
// its place.
qv::ParticleSystem* ParticleManager::HandOut(EmitterList& list, int& counter) {
    if (counter < 0 || counter >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(counter++)].Get();
}

// The counter may rest at the list's length and is brought back on the next call: a list of 3
// gives 0, 1, 2, and then 3 becomes 0 again. The range check also copes with a list that has
// become shorter.
qv::ParticleSystem* ParticleManager::NextRoundRobin(EmitterList& list, int& counter) {
    if (list.empty())
        return nullptr;
    if (counter < 0 || counter >= static_cast<int>(list.size()))
        counter = 0;
    return list[static_cast<std::size_t>(counter++)].Get();
}

bool ParticleManager::WillShowFx() const {
    return QualityManager::WillShowFx();
}

// This pool, the ramp smoke and the hand effect are handed out whatever the device grade.
qv::ParticleSystem* ParticleManager::GetBikeSmoke() {
    return HandOut(BikeSmokeList, CurBikeCounter);
}

qv::ParticleSystem* ParticleManager::GetRampSmoke() {
    return HandOut(RampSmokeList, CurRampSmokeCounter);
}

qv::ParticleSystem* ParticleManager::GetHand() {
    return HandOut(HanFxList, CurHanCounter);
}

qv::ParticleSystem* ParticleManager::GetZipLineFx() {
    // Checked before the hand-out, so a refused request does not use up an emitter.
    if (!QualityManager::WillShowFx())
        return nullptr;
    return HandOut(ZipLineFx, CurZiplineCounter);
}

void ParticleManager::ShowJumpFx(const glm::vec3& pos) {
    if (!QualityManager::WillShowFx())
        return;
    if (qv::ParticleSystem* e = NextRoundRobin(JumpFxList, CurJumpCounter)) {
        e->GetTransform().SetPosition(pos);
        Play(e);
    }
}

void ParticleManager::PlayCoinFx(const glm::vec3& pos) {
    if (qv::ParticleSystem* e = NextRoundRobin(CoinFxList, CurCoinCounter)) {
        e->GetTransform().SetPosition(pos);
        Play(e);
    }
}

void ParticleManager::ShowFallSmoke(const glm::vec3& pos, bool isbig) {
    EmitterList& list = isbig ? FallSmokeBig : FallSmokeSmall;
    // A reference, so the advance at the end reaches the member; big and small dust keep separate
    // turns.
    int& counter = isbig ? smokeBigCounter : smokeSmallCounter;
    if (list.empty())
        return;
    if (counter < 0 || counter >= static_cast<int>(list.size()))
        counter = 0;
    if (qv::ParticleSystem* e = list[static_cast<std::size_t>(counter)].Get()) {
        e->GetTransform().SetPosition(pos);
        Play(e);
    }
    // Advances even when the slot held no emitter, so an empty reference costs one turn and cannot
    // block the list. In a list of 3, index 2 is followed by 0.
    counter = (counter + 1) % static_cast<int>(list.size());
}

void ParticleManager::PlayDieFx(const glm::vec3& pos) {
    if (!DieFx)
        return;
    DieFx->GetTransform().SetPosition(pos + kDieFxLift);
    Play(DieFx.Get());
    // Restarts the countdown: with calls at 0 s and 1.5 s the burst is hidden at 3.5 s, and the
    // first timer does not cut it off at 2 s.
    if (dieFxRoutine)
        StopRoutine(dieFxRoutine);
    dieFxRoutine = StartRoutine(HideDieFxLater());
}

qv::Routine ParticleManager::HideDieFxLater() {
    co_await qv::Seconds{kDieFxSeconds};
    Hide(DieFx.Get());
    // Marks the timer as finished, so the next PlayDieFx does not try to stop it.
    dieFxRoutine = 0;
}

void ParticleManager::ShowSuccessFx(Level* curlevel, PlayerController* player) {
    if (!curlevel || !player)
        return;
    // Only the sign of x counts, and a racer with no movement along x is treated as heading
    // towards −x.
    const glm::vec3 s = player->GetMoveDirection().x > 0.0f ? glm::vec3(1, 0, 0) : glm::vec3(-1, 0, 0);
    const glm::vec3 p = player->GetTransform().Position();
    const glm::vec3 depth(0.0f, 0.0f, 2.5f);
    // Ordered in pairs, as SuccessShow plays them. For a racer at x = 10 heading +x, the pairs
    // stand at x = 11.1, 14.1 and 17.1, each at z ± 2.5 from the racer.
    const std::array<glm::vec3, 6> at = {p + s * 1.1f + depth, p + s * 1.1f - depth, p + s * 4.1f + depth,
                                         p + s * 4.1f - depth, p + s * 7.1f + depth, p + s * 7.1f - depth};
    // Bounded by both lengths: a shorter list shows fewer bursts, and emitters past the sixth are
    // not touched.
    for (std::size_t i = 0; i < SuccessFxList.size() && i < at.size(); ++i) {
        if (qv::ParticleSystem* e = SuccessFxList[i].Get()) {
            e->GetTransform().SetPosition(at[i]);
            Hide(e);
        }
    }
    // A show still running would go on playing its remaining pairs alongside the new one.
    if (successRoutine)
        StopRoutine(successRoutine);
    successRoutine = StartRoutine(SuccessShow());
}

// The pairs start at about 0, 0.1 and 0.2 s. playPair checks the list's length, so with 5 emitters
// the last pair plays just one.
qv::Routine ParticleManager::SuccessShow() {
    auto playPair = [this](std::size_t first) {
        for (std::size_t i = first; i < first + 2 && i < SuccessFxList.size(); ++i)
            Play(SuccessFxList[i].Get());
    };
    playPair(0);
    co_await qv::Seconds{kSuccessStep};
    playPair(2);
    co_await qv::Seconds{kSuccessStep};
    playPair(4);
    successRoutine = 0;
}

void ParticleManager::HideSuccessFx() {
    // Stopped before hiding, otherwise a pair still waiting its turn would appear afterwards.
    if (successRoutine)
        StopRoutine(successRoutine);
    successRoutine = 0;
    for (const Emitter& e : SuccessFxList)
        Hide(e.Get());
}

void ParticleManager::ShowKeyStar(qv::Transform* tra) {
    if (!KeyStarEffect || !tra)
        return;
    qv::Transform& t = KeyStarEffect->GetTransform();
    // The parent is set first because the local position is measured from it. The sparkle then
    // moves with `tra` until HideKeyEffect takes it back.
    t.SetParent(tra, false);
    t.SetLocalPosition(kKeyStarLocal);
    Play(KeyStarEffect.Get());
}

void ParticleManager::ShowKeyEatEffect(const glm::vec3& pos) {
    if (!KeyEatEffect)
        return;
    KeyEatEffect->GetTransform().SetPosition(pos + kKeyEatLift);
    Play(KeyEatEffect.Get());
    // A second pick-up within the second restarts the wait, so its burst gets its full time.
    if (keyRoutine)
        StopRoutine(keyRoutine);
    keyRoutine = StartRoutine(HideKeyLater());
}

qv::Routine ParticleManager::HideKeyLater() {
    co_await qv::Seconds{kKeyEatSeconds};
    keyRoutine = 0;
    // Ends the sparkle as well as the burst, so a pick-up needs no separate call to remove the
    // star.
    HideKeyEffect();
}

void ParticleManager::HideKeyEffect() {
    if (KeyStarEffect) {
        // Back under the manager, the sparkle no longer depends on the object it was attached to.
        KeyStarEffect->GetTransform().SetParent(&GetTransform(), true);
        Hide(KeyStarEffect.Get());
    }
    Hide(KeyEatEffect.Get());
}

void ParticleManager::ShowOpenBoxFx(qv::Transform* boxtra) {
    if (!OpenBoxFx || !boxtra)
        return;
    qv::Transform& t = OpenBoxFx->GetTransform();
    // The drop follows the box's own up axis: for an upright box at y = 2 the burst sits at y =
    // 0.08, and for a tilted one it shifts sideways too.
    t.SetPosition(boxtra->Position() + boxtra->Up() * kOpenBoxDrop);
    // Turning +z onto +y (−90° about x) after the box's own rotation: forward = the box's up.
    t.SetRotation(boxtra->Rotation() * glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    Play(OpenBoxFx.Get());
}

void ParticleManager::HideOpenBoxFx() {
    Hide(OpenBoxFx.Get());
}

}  // namespace quorvex
