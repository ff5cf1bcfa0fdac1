#pragma once
#include <memory>
#include <string_view>

namespace qv {
class Texture;
}

namespace quorvex {

/// Pictures the scenery generates instead of loading: "Lava" (glowing flow), "Water" (waves),
/// "Candy" (pink and white stripes). Made once per run and shared.
class ArtTextures {
  public:
    /// The picture named `name`, or null for an unknown name.
    static std::shared_ptr<qv::Texture> Get(std::string_view name);
};

}  // namespace quorvex
