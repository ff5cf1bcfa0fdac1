#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshVertex.h"
#include "engine/ui/UIBounds.h"

namespace qv {

class Texture;

/// How a quad's texture is read.
enum UIDrawFlags : unsigned {
    kUIDrawNone = 0,
    kUIDrawStraightAlpha = 1u,  ///< the texture's colours are not premultiplied (render textures, pictures)
    kUIDrawGreyscale = 2u       ///< drawn in shades of grey (greyed buttons)
};

/// The quads of one UI frame, in draw order, grouped into batches that share a texture and a
/// clip rectangle. Widgets add quads in their own frame; the UI pass sets that frame, the
/// widget's alpha and its clip before asking each widget to fill (SetContext).
///
/// Colours are given straight (not premultiplied) and stored premultiplied by their alpha and
/// the widget's alpha; vertices are in root reference units. Textures must stay alive until the
/// frame is drawn (widgets and atlases hold them).
class UIDrawList {
  public:
    /// One draw call's worth of quads.
    struct Batch {
        Texture* texture = nullptr;
        UIBounds clip;
        bool clipped = false;
        int firstIndex = 0;
        int indexCount = 0;
    };

    /// Forgets every quad (keeps the memory).
    void Clear();
    /// The frame, opacity, colour multiplier, greyness and clip the following quads are drawn with.
    void SetContext(const glm::mat3& toRoot, float alpha, const glm::vec3& tint, bool grey,
                    const UIBounds& clip, bool clipped);
    /// Opacity of the current context (widgets skip work when it is 0).
    float Alpha() const { return alpha; }

    /// Adds an upright rectangle with texture coordinates `uv` (u0, v0 at its top-left corner, u1,
    /// v1 at its bottom-right) and a straight colour.
    void AddQuad(const UIBounds& rect, const glm::vec4& uv, const glm::vec4& color, Texture* texture,
                 unsigned flags = kUIDrawNone);
    /// Adds a quad by its four corners (top-left, top-right, bottom-right, bottom-left order) and
    /// their texture coordinates; repeat a corner for a triangle.
    void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color,
                 Texture* texture, unsigned flags = kUIDrawNone);

    const std::vector<MeshVertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    const std::vector<Batch>& Batches() const { return batches; }
    /// Number of quads added since Clear.
    int QuadCount() const { return static_cast<int>(vertices.size() / 4); }

  private:
    void BeginQuad(Texture* texture);

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
    glm::mat3 toRoot{1.0f};
    UIBounds clip;
    float alpha = 1.0f;
    glm::vec3 tint{1.0f};
    bool grey = false;
    bool clipped = false;
};

}  // namespace qv
