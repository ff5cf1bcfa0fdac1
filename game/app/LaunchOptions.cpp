/*
 * Turns the command line into a LaunchOptions value. Two lookup tables, one for options that take
 * a value and one for bare switches, have entries that write straight into the result while a
 * single pass walks the arguments. Rules about options that need each other are checked after that
 * pass, so the order of arguments doesn't matter to them. The first failure ends the parse with a
 * one-line message, which GameApp::Main prints above the usage text before it exits with 2.
 */
#include "game/app/LaunchOptions.h"

#include <cctype>
#include <functional>
#include <map>

#include "engine/assets/FieldTable.h"
#include "game/data/PlayerPrefsManager.h"

namespace quorvex {

// Written by hand and tied to nothing in Parse: an option added to the tables there has to be
// added here too.
const char* LaunchOptions::Usage() {
    return "usage: quorvex [--headless] [--frames N] [--seed S] [--profile DIR] [--log-json]\n"
           "               [--race LEVEL] [--autoplay] [--races N] [--skill H] [--screenshot FILE]\n"
           "               [--videos always|never|ready] [--day-every N]\n"
           "               [--dev] [--track NAME] [--window WxH] [--ads ready|none|fail]\n"
           "               [--script FILE] [--dump-ui] [--screen NAME] [--date YYYY-MM-DD]\n"
           "               [--quality worst|low|medium|high]\n"
           "               [--bridge KEY=VALUE]... [--assets DIR]\n"
           "       quorvex --dump-table NAME [--file PATH]\n"
           "       quorvex --profile DIR --show-profile\n"
           "       quorvex --headless --ride TEMPLATE [--frames N] [--fps F] [--jitter SEED]\n"
           "               [--taps T1,T2,...] [--trace] [--seed S] [--assets DIR]\n"
           "       quorvex --check-levels [--race LEVEL] [--seed S] [--fps F] [--assets DIR]\n";
}

// Sets `error` only when it returns nullopt. When an option is repeated the last value wins,
// except that --taps and --bridge accumulate. --help doesn't stop the walk, so a bad argument
// after it still fails.
std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    using Setter = std::function<bool(const std::string&)>;
    // Makes a setter that accepts lo to hi inclusive. `target` must be an optional, since the cast
    // goes to the type it holds. The inner lambda refers to the field of `o` itself, so it stays
    // valid after this call returns, as long as `o` lives.
    auto integer = [](auto& target, std::int64_t lo, std::int64_t hi) {
        return Setter([&target, lo, hi](const std::string& v) {
            auto n = qv::ParseInteger(v);
            // The range is tested before the cast, which could otherwise cut a large number down
            // to one that looks valid.
            if (!n || *n < lo || *n > hi)
                return false;
            target = static_cast<std::remove_reference_t<decltype(*target)>>(*n);
            return true;
        });
    };
    // Refuses an empty value, so a text option that is set always holds at least one character.
    auto text = [](std::optional<std::string>& target) {
        return Setter([&target](const std::string& v) {
            if (v.empty())
                return false;
            target = v;
            return true;
        });
    };
    const std::map<std::string, Setter> withValue = {
        {"--frames", integer(o.frames, 0, INT64_MAX / 2)},
        {"--seed", Setter([&o](const std::string& v) {
             auto n = qv::ParseInteger(v);
             // The sign is tested before the conversion, which would turn -1 into the largest
             // 64-bit seed.
             if (!n || *n < 0)
                 return false;
             o.seed = std::uint64_t(*n);
             return true;
         })},
        {"--profile", text(o.profileDir)},
        {"--dump-table", text(o.dumpTable)},
        {"--file", text(o.file)},
        {"--assets", text(o.assetsDir)},
        {"--race", text(o.race)},
        {"--races", integer(o.races, 1, 100000)},
        {"--day-every", integer(o.dayEvery, 1, 100000)},
        {"--videos", Setter([&o](const std::string& v) {
             // RunGame dereferences the result of ParseVideos without testing it, so each word
             // accepted here must be one that function knows.
             if (v != "always" && v != "never" && v != "ready")
                 return false;
             o.videos = v;
             return true;
         })},
        {"--skill", integer(o.skill, 0, 100)},
        {"--screenshot", text(o.screenshot)},
        {"--track", text(o.track)},
        {"--ride", text(o.ride)},
        {"--fps", Setter([&o](const std::string& v) {
             auto f = qv::ParseFloat(v);
             if (!f || *f <= 0.0 || *f > 10000.0)
                 return false;
             o.fps = *f;
             return true;
         })},
        {"--jitter", Setter([&o](const std::string& v) {
             auto n = qv::ParseInteger(v);
             if (!n || *n < 0)
                 return false;
             o.jitter = std::uint64_t(*n);
             return true;
         })},
        {"--taps", Setter([&o](const std::string& v) {
             // Seconds since the start signal, comma-separated; every entry a number >= 0.
             std::vector<double> times;
             std::size_t start = 0;
             // With `<=`, the empty piece after a trailing comma still goes to ParseFloat instead
             // of being dropped. For "1.5,2" the pieces start at 0 and 4; start then becomes 6,
             // past the size of 5, and the loop ends.
             while (start <= v.size()) {
                 std::size_t end = v.find(',', start);
                 if (end == std::string::npos)
                     end = v.size();
                 auto t = qv::ParseFloat(std::string_view(v).substr(start, end - start));
                 if (!t || *t < 0.0)
                     return false;
                 times.push_back(*t);
                 start = end + 1;
             }
             // Reached only when the whole list parsed, so a bad entry adds nothing. Times keep
             // the order given; they are not sorted here.
             o.taps.insert(o.taps.end(), times.begin(), times.end());
             return true;
         })},
        {"--quality", Setter([&o](const std::string& v) {
             static const std::map<std::string, Quality> grades = {{"worst", Quality::Worst},
                                                                   {"low", Quality::Low},
                                                                   {"medium", Quality::Medium},
                                                                   {"high", Quality::High}};
             std::string name = v;
             // Grades match in any letter case. The unsigned char cast is needed because
             // std::tolower is undefined for negative values other than EOF.
             for (char& c : name)
                 c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
             auto g = grades.find(name);
             if (g == grades.end())
                 return false;
             o.quality = g->second;
             return true;
         })},
        {"--window", Setter([&o](const std::string& v) {
             // "WxH" with two decimal integers; their range is checked at start-up.
             const std::size_t x = v.find_first_of("xX");
             if (x == std::string::npos)
                 return false;
             auto w = qv::ParseInteger(std::string_view(v).substr(0, x));
             auto h = qv::ParseInteger(std::string_view(v).substr(x + 1));
             if (!w || !h)
                 return false;
             o.window = std::make_pair(*w, *h);
             return true;
         })},
        {"--ads", Setter([&o](const std::string& v) {
             if (v != "ready" && v != "none" && v != "fail")
                 return false;
             o.ads = v;
             return true;
         })},
        {"--date", Setter([&o](const std::string& v) {
             const std::string day = PlayerPrefsManager::DayNumberOf(v);
             // "0" is taken as the mark of an unusable date. The day number is kept, not the text,
             // and RunGame passes it to FixToday.
             if (day == "0")
                 return false;
             o.dayNumber = day;
             return true;
         })},
        {"--script", text(o.script)},
        {"--screen", text(o.screen)},
        {"--bridge", Setter([&o](const std::string& v) {
             // The key may not be empty but the value may: "a=" passes, "=a" doesn't. Searching
             // for '=' first also rules out an empty string before front() is called.
             if (v.find('=') == std::string::npos || v.front() == '=')
                 return false;
             // The option name is stored again before each value, so bridgeArgs stays a list of
             // name and value pairs in command-line order.
             o.bridgeArgs.push_back("--bridge");
             o.bridgeArgs.push_back(v);
             return true;
         })},
    };
    const std::map<std::string, bool*> flags = {
        {"--headless", &o.headless}, {"--log-json", &o.logJson}, {"--show-profile", &o.showProfile},
        {"--autoplay", &o.autoplay}, {"--help", &o.help},        {"-h", &o.help},
        {"--trace", &o.trace},       {"--dev", &o.dev},          {"--check-levels", &o.checkLevels},
        {"--dump-ui", &o.dumpUi}};
    bool rideDetail = false;  // an option that only means something to a ride
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Must come before the switch lookup: --trace is a bare switch, and the `continue` below
        // would skip this test.
        if (a == "--fps" || a == "--jitter" || a == "--taps" || a == "--trace")
            rideDetail = true;
        if (auto f = flags.find(a); f != flags.end()) {
            *f->second = true;
            continue;
        }
        auto w = withValue.find(a);
        if (w == withValue.end()) {
            error = "unknown argument: " + a;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like: "--race --autoplay" sets the race to
        // "--autoplay" and leaves autoplay off.
        const std::string& v = args[++i];
        if (!w->second(v)) {
            error = "bad value for " + a + ": " + v;
            return std::nullopt;
        }
    }
    if (o.file && !o.dumpTable) {
        error = "--file goes with --dump-table";
        return std::nullopt;
    }
    if (o.screenshot && !o.frames) {
        error = "--screenshot goes with --frames N (the picture of frame N)";
        return std::nullopt;
    }
    // "--check-levels --fps 30" passes because the inner group is true; adding "--jitter 1" makes
    // it false and the run is refused. With --ride present all four are accepted.
    if (rideDetail && !o.ride && !(o.checkLevels && !o.jitter && o.taps.empty() && !o.trace)) {
        error = "--fps, --jitter, --taps and --trace go with --ride (--fps also with --check-levels)";
        return std::nullopt;
    }
    return o;
}

}  // namespace quorvex
