// Crash trials for the progress store: autoplay sessions of the real game, each killed with
// SIGKILL at a random moment, then checked from the outside. Not part of the test suite (a
// thousand trials take a while); run it when the store or its callers change:
//
//   build/kill_trials --trials 1000 [--disk-full] [--jobs 2] [--seed 1] [--root DIR]
//
// The killed game reports every write it makes through the store's write observer, over a pipe,
// before and after the commit. After each kill the profile must pass SQLite's quick_check and hold,
// for every key, the last value reported as committed — or the value whose write had begun when the
// kill came (committed but not yet reported). Anything else is a lost value. With --disk-full the
// game's files stop growing (RLIMIT_FSIZE) at a random write, as a full disk does; the space is
// back for the next start. analytics.jsonl must never end in a cut-off line. Prints one JSON line
// per job and a summary; exit status 1 when any trial lost a value or found damage.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "game/app/GameApp.h"
#include "game/platform/AnalyticsFile.h"

namespace fs = std::filesystem;
using Store = qv::KeyValueStore;

namespace {

struct Options {
    int trials = 1000;
    int jobs = 1;
    bool diskFull = false;
    unsigned seed = 1;
    fs::path root = fs::temp_directory_path() / "quorvex-kill-trials";
    double longest = 6.0;  // seconds of a session before the kill, at most
};

// Texts go over the pipe hex-encoded, so that any key or text stays one line.
std::string Hex(std::string_view bytes) {
    static const char* const kDigits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::string Encode(const Store::Entry& e) {
    return e.kind == Store::Kind::Int ? "i" + std::to_string(e.intValue) : "t" + Hex(e.textValue);
}

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// The child: one autoplay session that reports each write; never returns.
[[noreturn]] void RunSession(const fs::path& profile, int reportFd, unsigned seed, long fillAtWrite) {
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    signal(SIGXFSZ, SIG_IGN);
    auto writes = std::make_shared<long>(0);
    Store::Main().SetWriteObserver([=](Store::WritePhase phase, const Store::Entry& e) {
        if (phase == Store::WritePhase::Begin && fillAtWrite >= 0 && (*writes)++ == fillAtWrite) {
            rlimit full{0, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &full);
            WriteAll(reportFd, "F\n");
        }
        const char* tag = phase == Store::WritePhase::Begin       ? "B"
                          : phase == Store::WritePhase::Committed ? "C"
                                                                  : "R";
        WriteAll(reportFd, std::string(tag) + " " + Hex(e.key) + " " + Encode(e) + "\n");
    });
    std::string profileArg = profile.string(), seedArg = std::to_string(seed);
    std::vector<std::string> args = {"quorvex",   "--headless", "--autoplay", "--races", "100",
                                     "--profile", profileArg,   "--seed",     seedArg};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int code = quorvex::GameApp::Main(int(args.size()), argv.data());
    WriteAll(reportFd, "X " + std::to_string(code) + "\n");
    _exit(code);
}

std::string QuickCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        } else {
            answer = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return answer;
}

struct Expected {
    std::string committed;              // last value reported committed (encoded); empty: none yet
    std::vector<std::string> inFlight;  // values whose write began and was not answered yet
};

struct JobResult {
    int trials = 0;
    int lostValues = 0;
    int damaged = 0;
    int cutOffAnalytics = 0;
    int diskFilled = 0;
    int endedByThemselves = 0;
    long committedWrites = 0;
    long refusedWrites = 0;
    std::vector<std::string> problems;
};

void RunJob(const Options& o, int job, int trials, JobResult& result) {
    fs::path profile = o.root / ("job-" + std::to_string(job));
    std::error_code ec;
    fs::remove_all(profile, ec);
    fs::create_directories(profile, ec);
    std::mt19937 rng(o.seed * 7919u + unsigned(job));
    std::map<std::string, Expected> model;  // by hex key
    for (int t = 0; t < trials; ++t) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        double killAfter = std::uniform_real_distribution<double>(0.05, o.longest)(rng);
        long fillAt = o.diskFull ? std::uniform_int_distribution<long>(0, 20)(rng) : -1;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            RunSession(profile, fds[1], rng(), fillAt);
        }
        close(fds[1]);
        // Drain the reports until the kill moment, then kill and drain the rest.
        std::string buffer;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(killAfter);
        bool killed = false, open = true;
        while (open) {
            auto now = std::chrono::steady_clock::now();
            if (!killed && now >= deadline) {
                kill(pid, SIGKILL);
                killed = true;
            }
            int wait =
                killed
                    ? 1000
                    : int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1;
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, wait) > 0) {
                char chunk[65536];
                ssize_t n = read(fds[0], chunk, sizeof chunk);
                if (n <= 0)
                    open = false;
                else
                    buffer.append(chunk, static_cast<std::size_t>(n));
            }
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ++result.trials;
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            ++result.endedByThemselves;

        std::istringstream lines(buffer);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string tag, key, value;
            fields >> tag >> key >> value;
            if (tag == "F") {
                ++result.diskFilled;
                continue;
            }
            if (tag == "X" || key.empty())
                continue;
            Expected& e = model[key];
            if (tag == "B") {
                e.inFlight.push_back(value);
            } else if (tag == "C") {
                e.committed = value;
                e.inFlight.clear();
                ++result.committedWrites;
            } else if (tag == "R") {
                e.inFlight.clear();
                ++result.refusedWrites;
            }
        }

        fs::path file = Store::ProfileFileIn(profile);
        std::string check = fs::exists(file) ? QuickCheck(file) : "ok";
        if (check != "ok") {
            ++result.damaged;
            result.problems.push_back("trial " + std::to_string(t) + ": quick_check: " + check);
        }
        int cut = 0;
        quorvex::AnalyticsFile::ReadLines(profile / "analytics.jsonl", &cut);
        if (cut > 0) {
            ++result.cutOffAnalytics;
            result.problems.push_back("trial " + std::to_string(t) +
                                      ": analytics.jsonl ends in a cut-off line");
        }
        Store store;
        store.OpenReadOnly(file);
        for (auto& [key, e] : model) {
            std::string stored;
            std::string keyText;
            for (std::size_t i = 0; i + 1 < key.size(); i += 2)
                keyText += char(std::stoi(key.substr(i, 2), nullptr, 16));
            bool has = store.HasKey(keyText);
            for (const Store::Entry& entry : store.All()) {
                if (entry.key == keyText) {
                    stored = Encode(entry);
                    break;
                }
            }
            bool fine = (!has && e.committed.empty()) || stored == e.committed ||
                        std::find(e.inFlight.begin(), e.inFlight.end(), stored) != e.inFlight.end();
            if (!fine) {
                ++result.lostValues;
                result.problems.push_back("trial " + std::to_string(t) + ": key " + keyText + " holds " +
                                          (has ? stored : "nothing") + ", committed " + e.committed);
            }
            // What the file holds now is the base of the next trial.
            e.committed = has ? stored : "";
            e.inFlight.clear();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--trials")
            o.trials = std::atoi(next().c_str());
        else if (a == "--jobs")
            o.jobs = std::max(1, std::atoi(next().c_str()));
        else if (a == "--disk-full")
            o.diskFull = true;
        else if (a == "--seed")
            o.seed = unsigned(std::strtoul(next().c_str(), nullptr, 10));
        else if (a == "--root")
            o.root = next();
        else if (a == "--longest")
            o.longest = std::atof(next().c_str());
        else {
            std::cerr << "usage: kill_trials [--trials N] [--jobs J] [--disk-full] [--seed S] [--root DIR] "
                         "[--longest SECONDS]\n";
            return 2;
        }
    }
    // Jobs are processes, not threads: each forks its game sessions, and forking a process with
    // other threads running is asking for a lock held by nobody.
    std::vector<std::pair<pid_t, int>> jobs;
    for (int j = 0; j < o.jobs; ++j) {
        int share = o.trials / o.jobs + (j < o.trials % o.jobs ? 1 : 0);
        int fds[2];
        if (pipe(fds) != 0)
            return 1;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            JobResult r;
            RunJob(o, j, share, r);
            nlohmann::json out = {{"trials", r.trials},
                                  {"lost", r.lostValues},
                                  {"damaged", r.damaged},
                                  {"cut", r.cutOffAnalytics},
                                  {"filled", r.diskFilled},
                                  {"ended", r.endedByThemselves},
                                  {"committed", r.committedWrites},
                                  {"refused", r.refusedWrites},
                                  {"problems", r.problems}};
            WriteAll(fds[1], out.dump() + "\n");
            _exit(0);
        }
        close(fds[1]);
        jobs.emplace_back(pid, fds[0]);
    }
    std::vector<JobResult> results;
    for (auto [pid, fd] : jobs) {
        std::string text;
        char chunk[4096];
        ssize_t n;
        while ((n = read(fd, chunk, sizeof chunk)) > 0)
            text.append(chunk, static_cast<std::size_t>(n));
        close(fd);
        waitpid(pid, nullptr, 0);
        nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
        JobResult r;
        if (in.is_discarded()) {
            r.problems.push_back("a job died without a report");
            ++r.damaged;
        } else {
            r.trials = in["trials"];
            r.lostValues = in["lost"];
            r.damaged = in["damaged"];
            r.cutOffAnalytics = in["cut"];
            r.diskFilled = in["filled"];
            r.endedByThemselves = in["ended"];
            r.committedWrites = in["committed"];
            r.refusedWrites = in["refused"];
            r.problems = in["problems"].get<std::vector<std::string>>();
        }
        results.push_back(r);
    }
    JobResult total;
    for (const JobResult& r : results) {
        total.trials += r.trials;
        total.lostValues += r.lostValues;
        total.damaged += r.damaged;
        total.cutOffAnalytics += r.cutOffAnalytics;
        total.diskFilled += r.diskFilled;
        total.endedByThemselves += r.endedByThemselves;
        total.committedWrites += r.committedWrites;
        total.refusedWrites += r.refusedWrites;
        for (const std::string& p : r.problems)
            std::cout << "problem: " << p << "\n";
    }
    nlohmann::ordered_json summary;
    summary["trials"] = total.trials;
    summary["diskFull"] = o.diskFull;
    summary["diskFilledInTrials"] = total.diskFilled;
    summary["committedWrites"] = total.committedWrites;
    summary["refusedWrites"] = total.refusedWrites;
    summary["lostValues"] = total.lostValues;
    summary["quickCheckFailures"] = total.damaged;
    summary["cutOffAnalyticsLines"] = total.cutOffAnalytics;
    summary["sessionsThatEndedBeforeTheKill"] = total.endedByThemselves;
    std::cout << summary.dump() << "\n";
    return total.lostValues == 0 && total.damaged == 0 && total.cutOffAnalytics == 0 ? 0 : 1;
}
