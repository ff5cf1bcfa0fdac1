#pragma once
#include <cstdint>

namespace qv {

/// A device resource id; 0 means "none" (and, for targets, the screen).
using GpuId = std::uint32_t;

}  // namespace qv
