#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/UIRect.h"

namespace qv {

class RenderTexture;
class Texture;

/// A picture over the rectangle: a texture (a loaded picture, by `texturePath` below the asset
/// root, or set in code) or a render texture a camera draws into (the 3-D previews of the
/// screens). Its colours are taken as straight alpha. A render texture not drawn yet, or a
/// picture that does not load (one warning from the loader), shows nothing.
class UITexture : public UIRect {
    QV_COMPONENT(UITexture)
  public:
    /// Resource path of a picture ("Textures/Maps/map_1"); loaded when first drawn.
    std::string texturePath;
    glm::vec4 color{1.0f};
    /// The part of the picture shown: x, y (from its bottom-left), width, height in 0..1.
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    /// Designer fields: UIRect's, texturePath, color, uvRect.
    static void DescribeFields(FieldTableBuilder<UITexture>& b);

    /// Shows `texture` (drops a render texture).
    void SetTexture(std::shared_ptr<Texture> texture);
    /// Shows what a camera draws into `target` (drops a texture).
    void SetRenderTexture(std::shared_ptr<RenderTexture> target);
    const std::shared_ptr<RenderTexture>& GetRenderTexture() const { return renderTexture; }

    void Fill(UIDrawList& list) override;

  private:
    std::shared_ptr<Texture> texture;
    std::shared_ptr<RenderTexture> renderTexture;
    std::string loadedPath;
};

}  // namespace qv
