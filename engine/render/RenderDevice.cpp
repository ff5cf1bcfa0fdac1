/*
 * Tracks live devices in construction order, so Current falls back to the one before when the
 * newest is destroyed.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>

namespace qv {
namespace {
std::vector<RenderDevice*>& Live() {
    static std::vector<RenderDevice*> live;
    return live;
}
// Starts at 1, which leaves 0 free to mean no device.
std::uint64_t g_nextGeneration = 1;
}  // namespace

RenderDevice::RenderDevice() : generation(g_nextGeneration++) {
    Live().push_back(this);
}

RenderDevice::~RenderDevice() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

RenderDevice* RenderDevice::Current() {
    return Live().empty() ? nullptr : Live().back();
}

}  // namespace qv
