// Mesa's software GL keeps allocations from its JIT code (no symbol, no module) and from libdbus
// until the process ends (SDL's window and offscreen drivers bring the latter in). LeakSanitizer
// cannot suppress frames it cannot name, so the binaries that open SDL video — the game itself and
// the app layer's tests — check memory errors but not leaks in a sanitizer build (added to them in
// CMakeLists.txt and cmake/Tests.cmake). An ASAN_OPTIONS variable in the environment still wins.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
