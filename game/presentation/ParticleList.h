#pragma once
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace qv {
class Transform;
}

namespace quorvex {

/// Plays one emitter of a list and hides the others (for animation and interface events; no
/// game code calls it).
class ParticleList : public qv::Component {
    QV_COMPONENT(ParticleList)
  public:
    std::vector<qv::Ref<qv::ParticleSystem>> Particles_Array;

    /// Designer field: Particles_Array.
    static void DescribeFields(qv::FieldTableBuilder<ParticleList>& b);

    /// For 0 <= `index` < count: hides every other emitter of the list and plays that one (see
    /// ParticleManager::Play). Other indices are ignored. `pos` is not used.
    void PlayParticle(int index, qv::Transform* pos);
};

}  // namespace quorvex
