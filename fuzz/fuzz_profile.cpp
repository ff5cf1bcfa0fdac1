// libFuzzer target: arbitrary bytes as the player's profile file, opened the way the game opens it
// (quick_check, marks, salvage of a damaged file, restore of a good copy, the daily copy) and the
// way the dump tool reads it, then read, written and closed. Every input starts in an empty folder
// beside a good copy, so that the restore path is reached too.
//   build: CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DQV_FUZZ=ON -DQV_SANITIZE=ON
//          -DQV_TESTS=OFF -DQV_BENCH=OFF && cmake --build build-fuzz --target fuzz_profile
//   run:   build-fuzz/fuzz_profile -max_len=20000 corpus-profile/ tests/data/profile_regressions
// Keep every crashing input under tests/data/profile_regressions/, with a test that replays it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {
namespace fs = std::filesystem;

fs::path Folder() {
    static const fs::path folder = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path f = base / ("qv-fuzz-profile-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// A good copy of an earlier day, made once and copied beside every input.
const std::string& GoodCopy() {
    static const std::string bytes = [] {
        fs::path seed = Folder() / "seed" / "profile.db";
        {
            qv::KeyValueStore store;
            store.Open(seed);
            store.SetInt("CoinCount", 120);
            store.SetString("yourName", "Ann");
            store.SetInt("CurSeason", 3);
        }
        std::ifstream in(seed, std::ios::binary);
        std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove_all(seed.parent_path());
        return out;
    }();
    return bytes;
}

void Write(const fs::path& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::Log::SetQuiet(true);
    (void)GoodCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fs::path folder = Folder() / "p";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    fs::path file = qv::KeyValueStore::ProfileFileIn(folder);
    Write(file, reinterpret_cast<const char*>(data), size);
    const std::string& copy = GoodCopy();
    Write(folder / "profile.db.good-20000101", copy.data(), copy.size());

    {
        qv::KeyValueStore reader;
        if (reader.OpenReadOnly(file))
            for (const auto& entry : reader.All())
                (void)reader.GetInt(entry.key, 0), (void)reader.GetString(entry.key, "");
    }
    qv::KeyValueStore store;
    store.Open(file);
    for (const auto& entry : store.All()) {
        (void)store.GetInt(entry.key, 0);
        (void)store.GetString(entry.key, "");
    }
    store.SetInt("CoinCount", store.GetInt("CoinCount", 0) / 2);
    store.SetString("yourName", "Bo");
    store.Save();
    store.Close();
    // What the game wrote must open clean again.
    if (store.Open(file) && store.GetString("yourName", "") != "Bo")
        __builtin_trap();
    store.Close();
    return 0;
}
