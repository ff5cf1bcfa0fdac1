/*
 * Shows a single emitter out of a designer-filled list, using ParticleManager's static helpers to
 * hide and restart.
 */
#include "game/presentation/ParticleList.h"

#include "game/presentation/ParticleManager.h"

namespace quorvex {

void ParticleList::DescribeFields(qv::FieldTableBuilder<ParticleList>& b) {
    b.Name("ParticleList").Field("Particles_Array", &ParticleList::Particles_Array);
}

void ParticleList::PlayParticle(int index, qv::Transform* pos) {
    (void)pos;
    if (index < 0 || index >= static_cast<int>(Particles_Array.size()))
        return;
    // Hiding comes before playing, so an emitter listed twice still ends up visible.
    for (int i = 0; i < static_cast<int>(Particles_Array.size()); ++i)
        if (i != index)
            ParticleManager::Hide(Particles_Array[static_cast<std::size_t>(i)].Get());
    ParticleManager::Play(Particles_Array[static_cast<std::size_t>(index)].Get());
}

}  // namespace quorvex
