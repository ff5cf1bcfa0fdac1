#include "game/core/GameInit.h"

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/core/LoadingProgress.h"
#include "game/data/DataManager.h"
#include "game/platform/Platform.h"
#include "game/presentation/QualityManager.h"
#include "game/presentation/SoundBank.h"

namespace quorvex {

namespace {
constexpr int kGameSceneId = 1;
}

void GameInit::DescribeFields(qv::FieldTableBuilder<GameInit>& b) {
    b.Name("GameInit")
        .Field("gameScene", &GameInit::gameScene)
        .Field("objectsPerFrame", &GameInit::objectsPerFrame);
}

void GameInit::ApplyRenderingPreset(Quality quality, bool noShadow) {
    using RS = qv::RenderSettings;
    if (quality == Quality::Worst) {
        RS::SetAntiAliasing(0);
        RS::SetShadows(RS::ShadowQuality::None);
        RS::SetMasterTextureLimit(1);
        RS::SetAnisotropicFiltering(false);
    } else if (quality == Quality::Low) {
        RS::SetAntiAliasing(0);
        RS::SetShadows(RS::ShadowQuality::None);
    } else if (noShadow) {
        RS::SetShadows(RS::ShadowQuality::None);
    } else if (quality == Quality::Medium) {
        RS::SetShadows(RS::ShadowQuality::Low);
    } else if (quality == Quality::High) {
        RS::SetShadows(RS::ShadowQuality::Medium);
    }
    qv::Log::Plain("Rendering preset " + QualityName(quality) + ": " + RS::Describe());
}

void GameInit::Awake() {
    ApplyRenderingPreset(QualityManager::CurrentQuality(), QualityManager::IsNoShadow);
    DataManager::InitData();
}

void GameInit::Start() {
    if (Platform* platform = Platform::Instance())
        platform->ClearNotification();
    progress = 0;
    RandomMid = qv::Random::Range(50, 60);
    RandomTop = qv::Random::Range(80, 90);
    StartRoutine(LoadingRoutine());
}

void GameInit::Update() {
    // The generated sounds are made here, a clip a frame, so that no frame of the bar stalls. The
    // first frame makes none: the window shows its first picture as early as it can.
    // Without an audio device the clips keep their lengths but not their samples (3.7 MB).
    if (qv::Time::FrameCount() > 1)
        SoundBank::LoadMissingIntoLibrary(1, !qv::AudioDevice::Backend().IsSilent());
    if (!Platform::IsHaveshowFakeLoadingover)
        return;
    if (RandomMid <= progress && progress < RandomTop)
        progress += 20 * qv::Time::DeltaTime();
    slider = progress / 100;
    LoadingProgress::curprogress = progress;
}

qv::Routine GameInit::LoadingRoutine() {
    while (progress < RandomMid) {
        progress += 60 * qv::Time::DeltaTime();
        co_await qv::NextFrame{};
    }
    async =
        qv::SceneLoader::LoadSceneAsync(GetGameObject().GetWorld(), gameScene, kGameSceneId, objectsPerFrame);
    // The game scene may build under the native cover but only takes over once the cover is gone.
    auto load = async;
    while (load && !load->IsDone()) {
        load->SetAllowSceneActivation(Platform::IsHaveshowFakeLoadingover);
        co_await qv::NextFrame{};
    }
    if (load && load->Failed())
        qv::Log::Error("GameInit: the game scene \"" + gameScene + "\" did not load");
}

}  // namespace quorvex
