#include "engine/ui/UITexture.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIDrawList.h"

namespace qv {

void UITexture::DescribeFields(FieldTableBuilder<UITexture>& b) {
    b.Name("UITexture")
        .Field("anchors", &UITexture::anchors)
        .Field("offsets", &UITexture::offsets)
        .Field("pivot", &UITexture::pivot)
        .Field("alpha", &UITexture::alpha)
        .Field("blocksPointer", &UITexture::blocksPointer)
        .Field("texturePath", &UITexture::texturePath)
        .Field("color", &UITexture::color)
        .Field("uvRect", &UITexture::uvRect);
}

void UITexture::SetTexture(std::shared_ptr<Texture> value) {
    texture = std::move(value);
    renderTexture.reset();
    loadedPath = texturePath;
}

void UITexture::SetRenderTexture(std::shared_ptr<RenderTexture> target) {
    renderTexture = std::move(target);
    texture.reset();
    loadedPath = texturePath;
}

void UITexture::Fill(UIDrawList& list) {
    if (!renderTexture && loadedPath != texturePath) {
        loadedPath = texturePath;
        texture = texturePath.empty() ? nullptr : Texture::Load(texturePath);
    }
    Texture* tex = renderTexture ? renderTexture->ColorTexture().get() : texture.get();
    if (!tex)
        return;
    // Texture coordinates run up from the bottom row (GL's way, for pictures and render
    // textures alike): the top-left corner of the rectangle shows the top of the picture.
    const glm::vec4 uv(uvRect.x, uvRect.y + uvRect.w, uvRect.x + uvRect.z, uvRect.y);
    list.AddQuad(LocalBounds(), uv, color, tex, kUIDrawStraightAlpha);
}

}  // namespace qv
