#pragma once
#include <cstdint>

namespace qv {

/// The next creation number for a collider, body or joint. Callbacks and rebuilds run in this order,
/// so two runs that create the same things in the same order behave the same, whatever the memory
/// addresses. Internal to the physics layer; main thread only.
inline std::uint64_t NextPhysicsSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace qv
