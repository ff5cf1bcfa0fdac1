// Sanitizer defaults built into every program of a sanitizer build (added in CMakeLists.txt and
// cmake/Tests.cmake). An ASAN_OPTIONS variable in the environment still wins.
//
// intercept_tls_get_addr=0: the __tls_get_addr interceptor of GCC 12's runtime takes a dynamic TLS
// block that happens to start 16 bytes past a page boundary for an old glibc header and reads the
// two words before it; Mesa's driver is dlopen'ed with such blocks, so now and then LeakSanitizer's
// tracer dies at exit ("Tracer caught signal 11") after a test has passed. Without the interceptor
// the leak check still scans every thread's stack and static TLS.
//
// detect_leaks=0 where QV_NO_LEAK_CHECK is set: Mesa's software GL keeps allocations from its JIT
// code (no symbol, no module) and from libdbus until the process ends (SDL's window and offscreen
// drivers bring the latter in). LeakSanitizer cannot suppress frames it cannot name, so the
// binaries that open SDL video — the game itself and the app layer's tests — check memory errors
// but not leaks.
#ifdef QV_NO_LEAK_CHECK
extern "C" const char* __asan_default_options() { return "detect_leaks=0:intercept_tls_get_addr=0"; }
#else
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
