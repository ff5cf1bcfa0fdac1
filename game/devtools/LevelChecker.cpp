/*
 * Checks level templates without the game around them and reports each as one JSON line. Check
 * first loads a template in a world of its own and tests its references, backgrounds and log
 * output. Only a raced level that passes is then ridden by bots, once per configured hardness,
 * each time in a fresh world with a fixed time step and a seeded random sequence. Faults are
 * collected as text in the results, and a single fault or warning makes the level fail. During a
 * ride the checker is the current race host, so rides must not overlap.
 */
#include "game/devtools/LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <ostream>
#include <set>

#include "engine/app/Input.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/CoinPath.h"
#include "game/core/Level.h"
#include "game/data/DataManager.h"
#include "game/devtools/RideTool.h"
#include "game/opponents/AIPlayerNew.h"
#include "game/opponents/LevelNavGeometry.h"
#include "game/opponents/NavMeshManager.h"
#include "game/presentation/BackgroundArt.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RaceEvents.h"
#include "game/racer/StartMarker.h"
#include "game/racer/Teleport.h"

namespace quorvex {

namespace {

constexpr const char* kLevelFolder = "Prefabs/Levels/";
constexpr const char* kTutorial = "level_Tutorial";
// Objects on this layer are counted as hint volumes for the opponents.
constexpr int kHintLayer = 15;

std::string Num(double v) {
    // JSON has no notation for infinity or NaN, so they become null. Other values get three
    // decimals: 2 is written as 2.000.
    if (!std::isfinite(v))
        return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Control characters such as a line break would make the JSON string invalid and split
            // the output line, so each becomes a space.
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string StringList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + Quoted(items[i]);
    return out + "]";
}

// Lists an object before its children, so the root comes first.
void Walk(qv::GameObject& o, std::vector<qv::GameObject*>& out) {
    out.push_back(&o);
    for (qv::Transform* c : o.GetTransform().Children())
        Walk(c->GetGameObject(), out);
}

// The season table's row for a level template name, if any.
std::shared_ptr<const LevelData> RowOf(const std::string& name) {
    // The first matching row wins. A table that did not load gives the same null as an unknown
    // name, and the caller then skips the table checks.
    auto rows = DataManager::GetLevelDataList();
    if (rows)
        for (const auto& row : *rows)
            if (row->mLevelRes_Name.value_or("") == name)
                return row;
    return nullptr;
}

bool OffersKey(const LevelData& row) {
    // The flags are a list separated by '#', and one element equal to "1" is enough: "0#1#0"
    // offers a key, "10#0" does not. An empty text is read as one empty element and gives false.
    const std::string flags = row.KeyFlag.value_or("");
    std::size_t start = 0;
    while (start <= flags.size()) {
        std::size_t end = flags.find('#', start);
        if (end == std::string::npos)
            end = flags.size();
        if (flags.substr(start, end - start) == "1")
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// One missing finish voids the mean, so a field where only the fast bots arrived does not look
// quick: 40 and 44 give 42, while 40 and -1 give -1.
double LevelChecker::RideResult::MeanFinish() const {
    if (finishTimes.empty())
        return -1.0;
    double sum = 0.0;
    for (double t : finishTimes) {
        if (t < 0.0)
            return -1.0;
        sum += t;
    }
    return sum / double(finishTimes.size());
}

bool LevelChecker::LevelResult::Ok() const {
    // Warnings are tested on their own account; faults found during a ride fail the level just
    // like those of the load check.
    if (warnings > 0 || !faults.empty())
        return false;
    for (const RideResult& r : rides)
        if (!r.faults.empty())
            return false;
    return true;
}

LevelChecker::LevelChecker(Options o) : options(std::move(o)) {}

LevelChecker::~LevelChecker() {
    // Leaves the place alone when another host has taken it.
    if (IRaceHost::Current() == this)
        IRaceHost::SetCurrent(nullptr);
}

// The answer is the same for any level: the direction Ride last took from a start marker.
glm::vec3 LevelChecker::GetStartDirection(const Level*) const {
    return startDirection;
}

std::vector<std::string> LevelChecker::LevelNames() const {
    // Names given explicitly are used as they are, duplicates included, and the season table is
    // not read.
    if (!options.levels.empty())
        return options.levels;
    std::vector<std::string> out;
    std::set<std::string> seen;
    if (auto rows = DataManager::GetLevelDataList())
        for (const auto& row : *rows) {
            const std::string n = row->mLevelRes_Name.value_or("");
            // Several rows may share a template; it is checked once, at the place of its first
            // row.
            if (!n.empty() && seen.insert(n).second)
                out.push_back(n);
        }
    // The tutorial is added by hand, at the end, so the list has one entry even when the table is
    // missing. RunCommandLine relies on that.
    out.push_back(kTutorial);
    return out;
}

void LevelChecker::LoadCheck(const std::string& path, LevelResult& result, bool isRaced) {
    // Declared outside the block below so that it also catches messages logged while the world is
    // torn down.
    qv::LogCapture log;
    {
        qv::World world;
        qv::PhysicsWorld physics(world);
        qv::GameObject* root = qv::TemplateLoader::Instantiate(world, path);
        if (!root) {
            result.faults.push_back("the template does not load");
        } else {
            world.RunFrame(1.0 / 60.0);  // everything wakes (the ranking builds its mesh)
            const Level* level = root->GetComponent<Level>();
            if (!level) {
                result.faults.push_back("no Level component on the root");
            } else {
                result.parTime = level->parTime;
                if (!level->startPostion)
                    result.faults.push_back("startPostion does not resolve");
                if (!level->finishPostion)
                    result.faults.push_back("finishPostion does not resolve");
                // Written as a negation so that a NaN is caught along with zero and negative
                // values.
                if (!(level->parTime > 0.0f))
                    result.faults.push_back("parTime is not stated");
                // Cuts the folder off again to get the table's name for the level, so the path
                // must begin with kLevelFolder.
                const std::string name = path.substr(std::string(kLevelFolder).size());
                if (auto row = RowOf(name)) {
                    // These two tests compare the table with the template. A level without a row,
                    // or a row without a coin path, has nothing to compare.
                    if (OffersKey(*row) && !level->keyPoint)
                        result.faults.push_back(
                            "the season table offers a key but keyPoint does not resolve");
                    const std::string coins = row->mCoinPath.value_or("");
                    if (!coins.empty() && !qv::TemplateLoader::Exists("Prefabs/CoinPaths/" + coins))
                        result.faults.push_back("coin path " + coins + " does not exist");
                }
            }
            if (!StartMarker::Find(*root))
                result.faults.push_back("no StartMarker");
            // The backgrounds end: past them the camera would show bare sky. The far layer is
            // seen about 70 units either side of the camera, which looks a little ahead.
            const qv::NavLevelGeometry solids = LevelNavGeometry::Gather(*root, 0.0f, 0.0f);
            // Solids must keep this distance from both ends of the backgrounds: a level starting
            // 70 units after the first edge is reported, one starting 90 units after it is not.
            constexpr float kViewMargin = 80.0f;
            const float bgFirst = BackgroundArt::FirstX,
                        bgLast =
                            BackgroundArt::FirstX + BackgroundArt::ChunkWidth * BackgroundArt::ChunkCount;
            // Without solids there are no bounds to compare, so the test is skipped.
            if (!solids.solids.empty() &&
                (solids.boundsMin.x < bgFirst + kViewMargin || solids.boundsMax.x > bgLast - kViewMargin))
                result.faults.push_back("the level spans x " + Num(solids.boundsMin.x) + " to " +
                                        Num(solids.boundsMax.x) + "; the backgrounds cover " +
                                        Num(bgFirst + kViewMargin) + " to " + Num(bgLast - kViewMargin));
            std::vector<qv::GameObject*> all;
            Walk(*root, all);
            int hints = 0;
            for (qv::GameObject* o : all) {
                // (a hint volume without a TriggerInfo is a plain "jump now")
                if (o->Layer() == kHintLayer)
                    ++hints;
                if (const Teleport* t = o->GetComponent<Teleport>(); t && !t->teleportPosition)
                    result.faults.push_back("teleport without a destination: " + o->Path());
            }
            // Only raced levels have opponents that need hints; the tutorial passes without any.
            if (isRaced && hints == 0)
                result.faults.push_back("no opponent hint volumes");
        }
    }
    for (const qv::LogEntry& e : log.Entries())
        if (e.level == qv::LogLevel::Warning || e.level == qv::LogLevel::Error) {
            // Each warning or error is counted, but only the first three are quoted: five of them
            // give warnings = 5 and three fault texts.
            ++result.warnings;
            if (result.warnings <= 3)
                result.faults.push_back("log: " + e.text);
        }
}

LevelChecker::RideResult LevelChecker::Ride(const std::string& path, const Hardness& h, float parTime) {
    RideResult r;
    r.hardness = h.hardness;
    // The par time is per lap. A par of 30 s, a multiple of 2 and 3 laps would allow 180 s.
    r.limit = h.parMultiple * double(parTime) * LapCount();
    const int bots = std::max(1, options.bots);
    // -1 marks a bot that has not finished; the loop, MeanFinish and the JSON output all test for
    // a negative time.
    r.finishTimes.assign(std::size_t(bots), -1.0);

    // Each pair of seed and hardness gets its own repeatable sequence: seed 1 with hardness 50
    // starts from 1000053. It is set before the world exists, so loading draws from it too.
    qv::Random::InitState(options.seed * 1000003ull + std::uint64_t(h.hardness));
    // Input left over from an earlier ride must not reach these racers.
    qv::Input::Reset();
    auto world = std::make_unique<qv::World>();
    auto physics = std::make_unique<qv::PhysicsWorld>(*world);
    world->GetHooks().pollInput = [] { qv::Input::BeginFrame(); };
    qv::GameObject* root = qv::TemplateLoader::Instantiate(*world, path);
    if (!root) {
        r.faults.push_back("the template does not load");
        return r;
    }
    Level* level = root->GetComponent<Level>();
    glm::vec3 start(0.0f);
    if (const StartMarker* marker = StartMarker::Find(*root)) {
        start = marker->GetStartPosition();
        startDirection = marker->GetStartDirection();
    }
    // These bounds are the box a bot must stay inside; leaving it is a fault.
    const qv::NavLevelGeometry geometry = LevelNavGeometry::Gather(*root, options.boundsMargin, 40.0f);

    std::vector<qv::Ref<qv::GameObject>> racers;
    for (int i = 0; i < bots; ++i) {
        // Lasts for one pass of the loop, so position and brain are in place before the racer
        // becomes active.
        qv::World::DeferActivation defer(*world);
        qv::GameObject* racer = qv::TemplateLoader::Instantiate(*world, std::string(RideTool::RacerTemplate));
        if (!racer || !racer->GetComponent<PlayerController>()) {
            r.faults.push_back("the racer template does not load");
            return r;
        }
        // The bots line up behind the start: with a spacing of 1.5 the first three stand 0, 1.5
        // and 3 units back.
        racer->GetTransform().SetPosition(start - startDirection * (options.startSpacing * float(i)));
        racer->AddComponent<AIPlayerNew>();
        racers.emplace_back(racer);
    }
    std::vector<PlayerController*> controllers;
    for (std::size_t i = 0; i < racers.size(); ++i) {
        PlayerController* c = racers[i]->GetComponent<PlayerController>();
        c->playerName = "Bot " + std::to_string(i + 1);
        c->SetStartDirection(startDirection);
        c->SetActivePlayer();
        controllers.push_back(c);
    }

    IRaceHost::SetCurrent(this);
    // Simulated time advances by the same step each frame, whatever the speed of the machine, so
    // ride times can be compared between runs.
    const double dt = 1.0 / options.fps;
    world->RunFrame(dt);
    physics->Rebuild();
    // The level found no race manager to take its racers from; the checker hands them to the
    // live ranking itself, which the level then drives as in a race.
    NavMeshManager* ranking = level ? level->navMesh.Get() : nullptr;
    // Only an empty ranking is filled, so racers it already has are not replaced. Without a finish
    // object the level's own position stands in as the target.
    if (ranking && ranking->players.empty())
        ranking->InitNavMesh(controllers, level->finishPostion
                                              ? level->finishPostion->GetTransform().Position()
                                              : level->GetTransform().Position());
    struct Standing {
        int rank;
        int laps;
        float distance;
    };
    std::vector<Standing> lastStanding;
    int lastPass = ranking ? ranking->PublishedPasses() : 0;
    // The level is announced first, then the bots get the hardness under test, then the race
    // starts. The ride clock begins after that.
    RaceEvents::LevelCreatedEvent.Invoke(level);
    for (PlayerController* c : controllers)
        c->SetAIHardness(h.hardness);
    RaceEvents::GameStartedEvent.Invoke(level);
    const double t0 = qv::Time::GameTime();

    struct Sample {
        double time;
        glm::vec3 position;
    };
    std::vector<std::deque<Sample>> history(controllers.size());
    std::vector<bool> faulted(controllers.size(), false);
    // Records only the first fault of a bot. From then on it is left out of every check, so one
    // mishap does not produce a string of messages.
    auto fault = [&](std::size_t i, const std::string& what) {
        if (faulted[i])
            return;
        faulted[i] = true;
        r.faults.push_back(controllers[i]->playerName + ": " + what);
    };
    // The extra second separates slow from lost: with a limit of 180 s, a bot arriving at 180.4 s
    // is reported with its time, and one still riding after 181 s as not finished.
    const double maxTime = r.limit + 1.0;
    for (;;) {
        world->RunFrame(dt);
        if (options.onFrame)
            options.onFrame(controllers);
        const double t = qv::Time::GameTime() - t0;
        bool running = false;
        for (std::size_t i = 0; i < controllers.size(); ++i) {
            PlayerController* c = controllers[i];
            // Bots that are done or faulted no longer keep the loop going; it ends when none is
            // left riding.
            if (r.finishTimes[i] >= 0.0 || faulted[i])
                continue;
            if (c->GetLapCount() >= LapCount()) {
                r.finishTimes[i] = t;
                c->FinishGame(false);  // stops it where it is, as the race flow does
                continue;
            }
            running = true;
            const glm::vec3 p = c->GetTransform().Position();
            // Must come before the bounds test: comparisons with NaN are false, so a NaN position
            // would pass as inside.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                fault(i, "non-finite position at " + Num(t) + " s");
                continue;
            }
            if (p.x < geometry.boundsMin.x || p.x > geometry.boundsMax.x || p.y < geometry.boundsMin.y ||
                p.y > geometry.boundsMax.y) {
                fault(i,
                      "left the level's bounds at " + Num(t) + " s at (" + Num(p.x) + ", " + Num(p.y) + ")");
                continue;
            }
            auto& hist = history[i];
            // A sample every half second is enough to judge a stall and keeps the history short.
            if (hist.empty() || t - hist.back().time >= 0.5)
                hist.push_back({t, p});
            // Keeps just one sample that is old enough. With a stall time of 10 s at t = 20,
            // samples from 9.5, 10 and 10.5 lose the first, and 10 becomes the front.
            while (hist.size() > 1 && t - hist[1].time >= options.stallSeconds)
                hist.pop_front();
            if (t - hist.front().time >= options.stallSeconds) {
                // The greatest distance to any sample in the window decides, so a bot that rode
                // away and came back is not stalled. One that stayed within 1 unit throughout is.
                float far = 0.0f;
                for (const Sample& s : hist)
                    far = std::max(far, glm::length(glm::vec2(s.position - p)));
                if (far < 1.0f)
                    fault(i, "stalled at (" + Num(p.x) + ", " + Num(p.y) + ") from " +
                                 Num(hist.front().time) + " s, lap " + std::to_string(c->GetLapCount() + 1));
            }
        }
        // The ranking publishes less often than frames run, perhaps, so each published pass is
        // compared once with the one before it.
        if (ranking && ranking->PublishedPasses() != lastPass) {
            lastPass = ranking->PublishedPasses();
            ++r.rankPasses;
            // Rank 0 means that the bot is not in this pass; such an entry is not judged below.
            std::vector<Standing> standing(controllers.size(), Standing{0, 0, 0.0f});
            for (std::size_t k = 0; k < ranking->ranks.size(); ++k)
                for (std::size_t i = 0; i < controllers.size(); ++i)
                    if (ranking->ranks[k].playerMotor.Get() == controllers[i])
                        standing[i] = {int(k) + 1, ranking->ranks[k].lapCount, ranking->ranks[k].distance};
            // The first pass has nothing to compare with and only becomes the baseline.
            for (std::size_t i = 0; i < controllers.size() && !lastStanding.empty(); ++i) {
                const Standing& was = lastStanding[i];
                const Standing& now = standing[i];
                // finished (stopped) bots keep their last measurement; only riders are judged
                if (r.finishTimes[i] >= 0.0 || faulted[i] || was.rank == 0 || now.rank == 0)
                    continue;
                // Being overtaken is normal, so three signs must meet: two or more places lost,
                // the same lap, and a longer remaining path. Falling from 2nd to 4th while the
                // path grows from 30 to 80 counts when rankJumpDistance is 20.
                if (now.rank - was.rank >= 2 && now.laps == was.laps &&
                    now.distance - was.distance > options.rankJumpDistance) {
                    // Only the first jump is described; the total is added after the ride.
                    if (++r.rankJumps == 1)
                        r.faults.push_back(controllers[i]->playerName + ": live rank jumped from " +
                                           std::to_string(was.rank) + " to " + std::to_string(now.rank) +
                                           " at " + Num(t) + " s (remaining path " + Num(was.distance) +
                                           " -> " + Num(now.distance) + " on lap " +
                                           std::to_string(now.laps + 1) + ")");
                }
            }
            lastStanding = standing;
        }
        if (!running || t > maxTime)
            break;
    }
    if (r.rankJumps > 1)
        r.faults.push_back(std::to_string(r.rankJumps) + " live rank jumps in all");
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        // Its fault is already recorded, and a missing finish would only repeat it.
        if (faulted[i])
            continue;
        if (r.finishTimes[i] < 0.0)
            r.faults.push_back(controllers[i]->playerName + ": did not finish within " + Num(r.limit) +
                               " s (lap " + std::to_string(controllers[i]->GetLapCount() + 1) + " at (" +
                               Num(controllers[i]->GetTransform().Position().x) + ", " +
                               Num(controllers[i]->GetTransform().Position().y) + "))");
        else if (r.finishTimes[i] > r.limit)
            r.faults.push_back(controllers[i]->playerName + ": took " + Num(r.finishTimes[i]) + " s");
    }
    // Taken down in this order: the host place and the racer references go first, then the
    // physics, which was built on the world, and the world last.
    IRaceHost::SetCurrent(nullptr);
    racers.clear();
    physics.reset();
    world.reset();
    return r;
}

LevelChecker::LevelResult LevelChecker::Check(const std::string& name) {
    LevelResult result;
    result.name = name;
    const std::string path = kLevelFolder + name;
    const bool raced = name != kTutorial;
    LoadCheck(path, result, raced);
    // Rides need a sound template and a par time to set their limit. The tutorial ends here
    // because it is only load-checked.
    if (!raced || !result.faults.empty() || result.parTime <= 0.0f)
        return result;
    for (const Hardness& h : options.hardness) {
        qv::LogCapture quiet;  // the racer's own start-up lines are not the level's
        result.rides.push_back(Ride(path, h, result.parTime));
    }
    // A single ride has nothing to be compared with. The weakest and the strongest setting are
    // found by value, so the order in the options does not matter.
    if (result.rides.size() >= 2) {
        auto [weak, strong] = std::minmax_element(
            result.rides.begin(), result.rides.end(),
            [](const RideResult& a, const RideResult& b) { return a.hardness < b.hardness; });
        const double slow = weak->MeanFinish(), fast = strong->MeanFinish();
        // Both means must be valid, which also rules out a division by zero; the same hardness
        // twice would say nothing about its effect.
        if (weak->hardness != strong->hardness && slow > 0.0 && fast > 0.0) {
            // The extra time of the weaker bots as a share: 66 s against 60 s gives 0.1, reported
            // as 10 %. It turns negative when the weaker ones were faster.
            result.hardnessSpread = slow / fast - 1.0;
            if (result.hardnessSpread < options.minHardnessSpread)
                result.faults.push_back("hardness barely matters: hardness " +
                                        std::to_string(weak->hardness) + " takes " +
                                        Num(100.0 * result.hardnessSpread) + " % longer than " +
                                        std::to_string(strong->hardness) + " (at least " +
                                        Num(100.0 * options.minHardnessSpread) + " % wanted)");
        }
    }
    // Templates loaded for this level are dropped before the next one is checked.
    qv::TemplateLoader::ClearCache();
    return result;
}

// Values that are negative as a mark for "none" become null: finish times, means and the spread. A
// spread that really came out negative is therefore null as well.
std::string LevelChecker::ResultJson(const LevelResult& res) {
    std::string out =
        "{\"level\": " + Quoted(res.name) + ", \"ok\": " + (res.Ok() ? "true" : "false") +
        ", \"parTime\": " + Num(res.parTime) + ", \"warnings\": " + std::to_string(res.warnings) +
        ", \"spread\": " + (res.hardnessSpread < 0.0 ? std::string("null") : Num(res.hardnessSpread)) +
        ", \"faults\": " + StringList(res.faults) + ", \"rides\": [";
    for (std::size_t i = 0; i < res.rides.size(); ++i) {
        const RideResult& r = res.rides[i];
        out += i ? ", " : "";
        out += "{\"hardness\": " + std::to_string(r.hardness) + ", \"limit\": " + Num(r.limit) +
               ", \"finish\": [";
        for (std::size_t k = 0; k < r.finishTimes.size(); ++k)
            out += (k ? ", " : "") + (r.finishTimes[k] < 0.0 ? std::string("null") : Num(r.finishTimes[k]));
        const double mean = r.MeanFinish();
        out += "], \"mean\": " + (mean < 0.0 ? std::string("null") : Num(mean)) +
               ", \"rankPasses\": " + std::to_string(r.rankPasses) +
               ", \"rankJumps\": " + std::to_string(r.rankJumps) + ", \"faults\": " + StringList(r.faults) +
               "}";
    }
    return out + "]}";
}

int LevelChecker::RunCommandLine(const Options& options, std::ostream& out) {
    LevelChecker checker(options);
    bool ok = true;
    const std::vector<std::string> names = checker.LevelNames();
    // Without explicit names the tutorial alone means that the table gave nothing. That must fail,
    // or a run that checked no raced level would pass.
    if (names.empty() || (options.levels.empty() && names.size() < 2)) {  // only the tutorial
        out << "{\"level\": null, \"ok\": false, \"faults\": [\"the season table did not load\"]}\n";
        return 1;
    }
    for (const std::string& name : names) {
        const LevelResult res = checker.Check(name);
        // A failed level does not stop the run; the remaining ones are still checked and the
        // failure is kept for the exit code.
        ok = ok && res.Ok();
        out << ResultJson(res) << "\n";
        // Checks can take long, so each line is passed on as soon as its level is done.
        out.flush();
    }
    return ok ? 0 : 1;
}

}  // namespace quorvex
