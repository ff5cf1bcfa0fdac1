// Mesa's software GL keeps allocations from its JIT code (no symbol, no module) and from libdbus
// until the process ends. LeakSanitizer cannot suppress frames it cannot name, so the binary
// whose tests open GL contexts checks memory errors but not leaks. (An ASAN_OPTIONS variable in
// the environment still wins over this.)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
