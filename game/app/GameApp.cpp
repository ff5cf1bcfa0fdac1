#include "game/app/GameApp.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/rewards/RewardsComponents.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include <fstream>
#include <sstream>
#include "engine/anim/AnimComponents.h"
#include "engine/app/AppBackend.h"
#include "engine/app/AppFrameBridge.h"
#include "engine/app/QuitSignal.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenComponents.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIDump.h"
#include "game/core/FlowComponents.h"
#include "game/core/GameInit.h"
#include "game/core/LevelComponents.h"
#include "game/devtools/AutoPlay.h"
#include "game/devtools/DevtoolsComponents.h"
#include "game/devtools/LevelChecker.h"
#include "game/devtools/PreviewRace.h"
#include "game/devtools/ProfileDumper.h"
#include "game/devtools/RideTool.h"
#include "game/devtools/ScriptDriver.h"
#include "game/devtools/TableDumper.h"
#include "game/opponents/OpponentComponents.h"
#include "game/platform/DesktopBridge.h"
#include "game/platform/Platform.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/GameView.h"
#include "game/presentation/PresentationComponents.h"
#include "game/presentation/QualityManager.h"
#include "game/presentation/RacerLooks.h"
#include "game/presentation/WorldComponents.h"
#include "game/racer/RacerComponents.h"
#include "game/racer/RiderComponents.h"
#include "game/racer/TrackComponents.h"
#include "game/shared/BasicCoroutineHandler.h"
#include "game/shared/GameSettingManager.h"
#include "game/shared/QuitRequest.h"
#include "game/ui/UIComponents.h"
#include "game/ui/UIManager.h"

namespace quorvex {

namespace {
std::filesystem::path ProfileFolder(const LaunchOptions& o) {
    return o.profileDir ? std::filesystem::path(*o.profileDir) : qv::KeyValueStore::DefaultProfileFolder();
}

// The ride tool (--ride): one racer over a track template, JSON lines on stdout (RideTool). A tool
// run: no window, no progress store, no scene; always headless (--headless is implied).
int RunRide(const LaunchOptions& options) {
    GameApp::RegisterComponents();
    RideTool::Options ride;
    ride.track = *options.ride;
    if (options.frames)
        ride.frames = *options.frames;
    if (options.fps)
        ride.fps = *options.fps;
    ride.jitterSeed = options.jitter;
    ride.taps = options.taps;
    if (options.seed)
        ride.seed = *options.seed;
    return RideTool::RunCommandLine(ride, options.trace, std::cout);
}

// The level checker (--check-levels): every level, or the one --race names, ridden by bots; one
// JSON line per level, exit code 1 on any failure (LevelChecker).
int RunCheckLevels(const LaunchOptions& options) {
    GameApp::RegisterComponents();
    LevelChecker::Options check;
    if (options.race)
        check.levels.push_back(*options.race);
    if (options.seed)
        check.seed = *options.seed;
    if (options.fps)
        check.fps = *options.fps;
    return LevelChecker::RunCommandLine(check, std::cout);
}

// Where level templates live: the season's levels and the test tracks. Anything else (a scene, a
// racer, a piece) would be built as if it were a level and raced on for nothing.
constexpr const char* kRaceFolders[] = {"Prefabs/Levels/", "Prefabs/Tracks/"};

// The level template --race names: a level, else a test track, or a resource path inside one of
// their folders.
std::optional<std::string> RaceLevelPath(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        for (const char* folder : kRaceFolders)
            if (name.rfind(folder, 0) == 0 && name.size() > std::strlen(folder) &&
                qv::TemplateLoader::Exists(name))
                return name;
        return std::nullopt;
    }
    for (const char* folder : kRaceFolders)
        if (qv::TemplateLoader::Exists(std::string(folder) + name))
            return std::string(folder) + name;
    return std::nullopt;
}

// A run driven by the command line rather than a player: it has no one to show a notice to.
bool IsToolRun(const LaunchOptions& o) {
    return o.headless || o.autoplay || o.race.has_value() || o.frames.has_value() || o.screenshot.has_value();
}

}  // namespace

int GameApp::Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = LaunchOptions::Parse(args, error);
    if (!options) {
        std::cerr << "quorvex: " << error << "\n" << LaunchOptions::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << LaunchOptions::Usage();
        return 0;
    }
    if (options->logJson)
        qv::Log::SetJsonOutput(true);
    if (options->assetsDir)
        qv::Resources::SetRoot(*options->assetsDir);

    if (options->dumpTable) {
        std::optional<std::filesystem::path> file;
        if (options->file)
            file = *options->file;
        return TableDumper::Run(*options->dumpTable, file, std::cout);
    }
    if (options->showProfile)
        return ProfileDumper::ShowProfile(ProfileFolder(*options), std::cout);
    if (options->ride)
        return RunRide(*options);
    if (options->checkLevels)
        return RunCheckLevels(*options);
    return RunGame(*options);
}

int GameApp::RunGame(const LaunchOptions& options) {
    if (options.window) {
        const auto [w, h] = *options.window;
        if (w < LaunchOptions::MinWindowSide || h < LaunchOptions::MinWindowSide ||
            w > LaunchOptions::MaxWindowSide || h > LaunchOptions::MaxWindowSide) {
            std::cerr << "quorvex: --window " << w << "x" << h << " is refused: each side must be "
                      << LaunchOptions::MinWindowSide << " to " << LaunchOptions::MaxWindowSide
                      << " pixels\n";
            return 1;
        }
    }
    RegisterComponents();
    AutoPlay::Reset();
    if (options.autoplay || options.race) {
        AutoPlay::Options play;
        play.autoplay = options.autoplay;
        play.races = options.races;
        play.skill = options.skill;
        if (options.videos)
            play.videos = *RewardPlayer::ParseVideos(*options.videos);
        play.dayEvery = options.dayEvery.value_or(0);
        play.out = &std::cout;
        if (options.race) {
            std::optional<std::string> path = RaceLevelPath(*options.race);
            if (!path) {
                std::cerr << "quorvex: no level or track '" << qv::Log::Printable(*options.race)
                          << "' (a level name, a test track name, or a template in Prefabs/Levels/ or "
                             "Prefabs/Tracks/)\n";
                return 2;
            }
            play.levelPath = *path;
        }
        AutoPlay::Configure(play);
    }
    if (options.track)
        PreviewRace::Request(*options.track);
    if (options.screen && !UIManager::RequestScreen(*options.screen)) {
        std::cerr << "quorvex: --screen " << qv::Log::Printable(*options.screen)
                  << " is no screen (MainUI, SettingUI, RateUI, ExitUI, SearchUI, GameUI, ResultUI, "
                     "BonusResultUI)\n";
        return 1;
    }
    ScriptDriver::Reset();
    if (options.script) {
        std::ifstream in(*options.script, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        std::optional<std::vector<ScriptDriver::Step>> steps;
        if (in)
            steps = ScriptDriver::Parse(text.str(), error);
        else
            error = "cannot be read";
        if (!steps) {
            std::cerr << "quorvex: --script " << qv::Log::Printable(*options.script) << ": " << error << "\n";
            return 1;
        }
        ScriptDriver::Configure(std::move(*steps), &std::cout);
    }
    QualityManager::OverrideQuality(options.quality);
    qv::Random::InitState(options.seed
                              ? *options.seed
                              : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));

    if (options.dayNumber)
        PlayerPrefsManager::FixToday(*options.dayNumber);
    // Progress first: everything after this may read or write it.
    std::filesystem::path profile = ProfileFolder(options);
    qv::KeyValueStore& store = qv::KeyValueStore::Main();
    store.Open(qv::KeyValueStore::ProfileFileIn(profile));
    if (!store.HeldBy().empty() && IsToolRun(options)) {
        // A scripted run on a profile another copy is playing would measure a state nobody saves.
        std::cerr << "quorvex: the profile " << store.File().string() << " is in use by " << store.HeldBy()
                  << "; give this run a profile of its own with --profile DIR\n";
        store.Close();
        return 3;
    }

    DesktopBridge::Settings bridgeSettings = DesktopBridge::LoadSettings(profile);
    DesktopBridge::ApplyCommandLine(bridgeSettings, options.bridgeArgs);
    if (options.ads)
        DesktopBridge::ApplyAdsMode(bridgeSettings, *options.ads);
    Platform::SetCurrentBridge(std::make_shared<DesktopBridge>(profile, bridgeSettings));

    qv::AppConfig config;
    config.headless = options.headless;
    if (options.window) {
        config.width = int(options.window->first);
        config.height = int(options.window->second);
    }
    GameView::PrepareDisplay(config, options.screenshot.has_value() || options.script.has_value());
    std::unique_ptr<qv::AppBackend> backend = qv::AppBackend::Create(config);
    const bool headless = backend->IsHeadless();
    // Headless runs mix nothing: a seeded run must not depend on a sound card. The device opens
    // after the first picture (below): looking for a sound card that is not there can take 100 ms,
    // and the loading bar need not wait for it. Nothing in the loading scene plays a sound; the
    // clips are made from the second frame on (GameInit), when it is known whether anything can
    // play them.
    qv::AudioDeviceConfig audioConfig;
    audioConfig.silent = headless;

    int exitCode = 0;
    {
        qv::World world;
        qv::PhysicsWorld physics(world);  // lives inside the world's lifetime: made after it, gone before it
        qv::AppFrameBridge frameBridge(world, *backend);
        GameView view(world, *backend, frameBridge,
                      {options.dev, options.screenshot, options.frames ? *options.frames : 1});
        if (!qv::SceneLoader::LoadScene(world, "Scenes/Loading", 0))
            exitCode = 1;

        // Headless frames have a fixed length so that a seed replays the same run; windowed frames
        // take the wall clock. Without --frames, frames are paced to real time at 60 per second.
        // A screenshot run has fixed frames too: frame N is then the same moment of the game.
        const bool fixedFrames = headless || options.screenshot.has_value();
        const double fixedFrame = 1.0 / 60.0;
        // A headless autoplay run plays as fast as it can.
        const bool paced = !options.frames && !(headless && (options.autoplay || options.script));
        auto last = std::chrono::steady_clock::now();
        std::int64_t frame = 0;
        QuitRequest::Clear();
        while (exitCode == 0 && !frameBridge.QuitRequested() && !QuitRequest::Raised()) {
            if (options.frames && frame >= *options.frames)
                break;
            auto now = std::chrono::steady_clock::now();
            double wall = std::chrono::duration<double>(now - last).count();
            last = now;
            world.RunFrame(fixedFrames ? fixedFrame : wall);
            ++frame;
            if (frame == 1)
                qv::AudioDevice::Open(audioConfig);
            if (paced) {
                auto next = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(fixedFrame));
                std::this_thread::sleep_until(next);
            }
        }
        if (options.dumpUi)
            std::cout << qv::UIDump::ToJsonLines(qv::UIDump::List(world));
        world.BroadcastQuit();
        world.RunFrame(0);  // lets quit handling (deferred destruction) finish
        if (exitCode == 0)
            exitCode = QuitRequest::ExitCode();
        if (options.screenshot && !view.ScreenshotWritten()) {
            qv::Log::Error("The screenshot was not written to '" + qv::Log::Printable(*options.screenshot) +
                           "'");
            if (exitCode == 0)
                exitCode = 1;
        }
    }
    qv::AudioDevice::Close();
    backend->Shutdown();
    // The final save: progress that cannot be saved is an error line and a failed run, never a
    // quiet exit.
    if (!store.Close() && exitCode == 0)
        exitCode = 1;
    // An interrupted run saved and quit like any other, but a script must still see that it was
    // interrupted: the shell's status for a death by that signal.
    if (const int sig = qv::QuitSignal::ReceivedSignal())
        exitCode = 128 + sig;
    return exitCode;
}

void GameApp::RegisterComponents() {
    // Every type a template may name: the engine's, then each game folder's. Add new folders here.
    qv::PhysicsComponents::Register();
    qv::AnimComponents::Register();
    qv::AudioComponents::Register();
    qv::RenderComponents::Register();
    qv::UIComponents::Register();
    qv::TweenComponents::Register();
    // core
    qv::ComponentRegistry::RegisterAll<GameInit, GameSettingManager, BasicCoroutineHandler>();
    LevelComponents::Register();
    FlowComponents::Register();
    // platform
    qv::ComponentRegistry::Register<Platform>();
    // presentation
    qv::ComponentRegistry::Register<AudioManager>();
    PresentationComponents::Register();
    WorldComponents::Register();
    // racer
    RacerComponents::Register();
    TrackComponents::Register();
    RiderComponents::Register();
    RacerLooks::Register();
    // opponents
    OpponentComponents::Register();
    // ui
    UIComponents::Register();
    // rewards
    RewardsComponents::Register();
    // developer tools
    DevtoolsComponents::Register();
}

}  // namespace quorvex
