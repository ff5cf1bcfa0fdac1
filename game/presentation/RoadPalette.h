#pragma once
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

namespace qv {
class Material;
class Texture;
}  // namespace qv

namespace quorvex {

/// The road colours of the stages and the two shared road materials every road of every level
/// draws with. A road colour index counts from 1 (the level table's numbers); index 4 is the
/// bonus road. The pictures are generated here, so no texture file is needed: one road picture
/// and one marking picture per colour index.
///
/// Road picture layout (u runs along the track, one picture per 4 units): the upper half (v 0.5–1)
/// is the riding surface seen from above, the lower half (v 0–0.5) the face toward the camera with
/// a kerb band along its top. Marking pictures are the colour of the dashes and edge lines.
class RoadPalette {
  public:
    /// Number of road colours (indices 1 .. Count()).
    static int Count();
    /// Main colour of road colour `index` (1-based); index out of range gives colour 1.
    static glm::vec4 RoadColor(int index);
    /// Colour of the markings of road colour `index` (1-based); out of range gives colour 1's.
    static glm::vec4 TipColor(int index);
    /// A fresh list of the road pictures, entry k − 1 for colour index k.
    static std::vector<std::shared_ptr<qv::Texture>> MakeRoadTextures();
    /// A fresh list of the marking pictures, entry k − 1 for colour index k.
    static std::vector<std::shared_ptr<qv::Texture>> MakeTipTextures();
    /// The shared material of the road surfaces ("Quorvex/Lit", white, road picture 1 at first).
    /// The same object for the whole run: swapping its main texture recolours every road at once.
    static const std::shared_ptr<qv::Material>& RoadMaterial();
    /// The shared material of the road markings (as RoadMaterial, marking picture 1 at first).
    static const std::shared_ptr<qv::Material>& TipsMaterial();
};

}  // namespace quorvex
