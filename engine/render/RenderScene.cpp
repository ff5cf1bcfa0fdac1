#include "engine/render/RenderScene.h"

#include <memory>
#include <unordered_map>

namespace qv {

RenderScene& RenderScene::Of(const World& world) {
    // Keyed by address: a World that dies leaves empty lists behind (every component left in its
    // OnDisable), which a later World at the same address simply reuses.
    static std::unordered_map<const World*, std::unique_ptr<RenderScene>> scenes;
    auto& slot = scenes[&world];
    if (!slot) {
        slot = std::make_unique<RenderScene>();
    }
    return *slot;
}

}  // namespace qv
