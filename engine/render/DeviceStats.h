#pragma once

namespace qv {

/// Work the device did since its counters were last reset (the null device counts too).
struct DeviceStats {
    int drawCalls = 0;
    long long triangles = 0;
    int fullScreenPasses = 0;
    int targetBinds = 0;
    int programBinds = 0;
    int clears = 0;
    int resolves = 0;
    int meshUploads = 0;
    int textureUploads = 0;
};

}  // namespace qv
