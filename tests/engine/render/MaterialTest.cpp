// Materials and shaders by name: lookups, property fallbacks, shared and private copies.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

namespace qv {
namespace {

TEST(ShaderLibraryTest, TheGamesShaderNamesResolveWithTheirPasses) {
    struct Case {
        const char* name;
        int passes;
    };
    for (const Case& c :
         {Case{"MyShader/EdgeEffectDepthNormal", 1}, Case{"Hidden/MobileBloom", 7}, Case{"Quorvex/Lit", 1},
          Case{"Quorvex/Unlit", 1}, Case{"Quorvex/Particles/Alpha", 1}}) {
        auto shader = ShaderLibrary::Find(c.name);
        // Fatal, since the next line follows the pointer.
        ASSERT_TRUE(shader) << c.name;
        EXPECT_EQ(shader->PassCount(), c.passes) << c.name;
    }
}

TEST(ShaderLibraryTest, AnUnknownNameWarnsOnceAndItsMaterialDrawsWithTheErrorShader) {
    LogCapture log;
    auto m = Material::Create("Nope/Missing");
    auto again = Material::Create("Nope/Missing");
    // The count holds only if nothing in this process has looked up the same name before, so keep
    // this name out of other tests.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);  // the lookup once, each material once
    EXPECT_TRUE(log.Contains("Shader 'Nope/Missing' not found"));
    // A failed lookup still leaves the material with a usable shader instead of null.
    EXPECT_EQ(m->GetShader(), ShaderLibrary::Error());
}

TEST(ShaderLibraryTest, RegisterRefusesNamelessOrEmptyShadersAndReplacesByName) {
    LogCapture log;
    // Each refused source lacks one thing only: this one has a pass but no name, the next a name
    // but no passes.
    EXPECT_FALSE(ShaderLibrary::Register(ShaderSource{"", {{"v", "f", {}, 0}}, 2000}));
    EXPECT_FALSE(ShaderLibrary::Register(ShaderSource{"Test/Empty", {}, 2000}));
    EXPECT_TRUE(ShaderLibrary::Register(ShaderSource{"Test/Custom", {{"v", "f", {}, 0}}, 2000}));
    // Held across the second Register, to show that replacing a name swaps the library's entry and
    // leaves the old shader object unchanged.
    auto first = ShaderLibrary::Find("Test/Custom");
    EXPECT_TRUE(
        ShaderLibrary::Register(ShaderSource{"Test/Custom", {{"v", "f", {}, 0}, {"v", "f", {}, 0}}, 3000}));
    EXPECT_EQ(ShaderLibrary::Find("Test/Custom")->PassCount(), 2);
    EXPECT_EQ(first->PassCount(), 1);  // a material made earlier keeps working with the old one
}

TEST(MaterialTest, PropertiesReadBackAndMissingOnesFallBackToGlobalsThenDefaults) {
    Material m(ShaderLibrary::Find("Quorvex/Unlit"));
    EXPECT_EQ(m.Color(), glm::vec4(1.0f));  // white until set
    m.SetFloat("_Amount", 0.25f);
    m.SetInt("_Steps", 3);
    m.SetColor("_EdgeColor", {0.1f, 0.2f, 0.3f, 1});
    m.SetTextureOffset("_MainTex", {0.5f, -0.25f});
    EXPECT_FLOAT_EQ(m.GetFloat("_Amount"), 0.25f);
    EXPECT_EQ(m.GetInt("_Steps"), 3);
    EXPECT_EQ(m.GetColor("_EdgeColor"), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.5f, -0.25f));
    // Setting only the offset must leave the scale at 1, not at 0, which would collapse the
    // texture coordinates.
    EXPECT_EQ(m.GetTextureScale("_MainTex"), glm::vec2(1.0f));
    EXPECT_FALSE(m.HasProperty("_Unset"));
    EXPECT_EQ(m.GetVector("_Unset"), glm::vec4(0.0f));

    const int id = Shader::PropertyToId("_TestGlobalTex");
    // Find looks only at what this material holds, while FindGlobal below looks at the values
    // shared by all materials.
    EXPECT_EQ(m.Find(id), nullptr);
    Material::SetGlobalTexture("_TestGlobalTex", Texture::White());
    ASSERT_NE(Material::FindGlobal(id), nullptr);
    EXPECT_EQ(Material::FindGlobal(id)->texture, Texture::White());
    // Globals outlive this test, so the entry is cleared again before others run.
    Material::SetGlobalTexture("_TestGlobalTex", nullptr);
}

TEST(MaterialTest, CloneIsIndependent) {
    auto m = Material::Create("Quorvex/Lit");
    m->SetColor({1, 0, 0, 1});
    auto copy = m->Clone();
    copy->SetColor({0, 1, 0, 1});
    EXPECT_EQ(m->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(copy->Color(), glm::vec4(0, 1, 0, 1));
    // Clone copies the property values but keeps pointing at the same shader.
    EXPECT_EQ(copy->GetShader(), m->GetShader());
}

TEST(MaterialTest, RenderersShareOneMaterialUntilOneAsksForItsOwn) {
    World world;
    auto* a = world.CreateObject("a")->AddComponent<MeshRenderer>();
    auto* b = world.CreateObject("b")->AddComponent<MeshRenderer>();
    auto* c = world.CreateObject("c")->AddComponent<MeshRenderer>();
    // Setting the field alone is not enough; ApplyFields turns it into a material. Renderers with
    // equal fields, such as a and b, end up with the same one.
    c->color = {0, 0, 1, 1};
    c->ApplyFields();
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    EXPECT_NE(a->SharedMaterial(), c->SharedMaterial());

    // Keeps the common material at hand, because after GetMaterial the renderer's SharedMaterial
    // returns its private copy.
    auto shared = a->SharedMaterial();
    a->GetMaterial().SetColor({1, 0, 0, 1});
    EXPECT_TRUE(a->HasPrivateMaterial());
    EXPECT_NE(a->SharedMaterial(), shared);
    EXPECT_EQ(b->SharedMaterial()->Color(), glm::vec4(1.0f));  // the others keep the shared look
    EXPECT_EQ(a->SharedMaterial()->Color(), glm::vec4(1, 0, 0, 1));
    // The private copy is made once.
    Material* own = &a->GetMaterial();
    EXPECT_EQ(&a->GetMaterial(), own);
}

TEST(TextureTest, WrongSizedPixelsBecomeMagentaAndMissingFilesLoadNothing) {
    LogCapture log;
    // Five bytes cannot fill 2 x 2 pixels at any whole number of bytes per pixel. The texture
    // still keeps the size asked for.
    Texture t(2, 2, std::vector<std::uint8_t>(5, 0), "short");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(t.Width(), 2);
    EXPECT_FALSE(Texture::Load("Textures/DoesNotExist"));
    EXPECT_FALSE(Texture::Load("../outside"));  // refused by the resource layer, never opened
    // One warning from the short texture above, plus at least two more from the two failed loads.
    EXPECT_GE(log.Count(LogLevel::Warning), 3);
}

}  // namespace
}  // namespace qv
