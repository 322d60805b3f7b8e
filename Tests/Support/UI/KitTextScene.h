#pragma once

#include "Tests/Support/UI/KitPanelScene.h"
#include "Tests/Support/UI/KitTestFont.h"

#include <vector>

namespace KestrumEngine
{
class Texture2D;
}
class Shader;
class UILabel;

namespace kestrum::test
{
// Text, font, atlas and sprite tests: the panel scene with shaders whose names mark premultiplied
// and packed materials, the text engine's shared state reset before and after each test, and
// textures and materials made through it destroyed after it.
class KitTextScene : public KitPanelScene
{
protected:
    void SetUp() override;
    void TearDown() override;

    KestrumEngine::Texture2D* NewTexture(int32_t width, int32_t height);
    // A material showing a new texture of that size.
    KestrumEngine::Material* NewTexturedMaterial(const char* name, int32_t width, int32_t height,
                                                 const char* shaderName = kTexturedShader);
    UIFont* NewSyntheticFont(const char* name);
    // A label of the synthetic font in a panel, pivot top-left, of the given size.
    UILabel* NewLabel(const char* name, const char* text, int32_t width = 200, int32_t height = 100);

    // The kit's tinted shader, listed under a name of the tests.
    static constexpr const char* kTexturedShader = "Tests/Textured";
    static constexpr const char* kPremultipliedShader = "Tests/Premultiplied";
    static constexpr const char* kPackedShader = "Tests/Packed";

private:
    std::vector<KestrumEngine::Texture2D*> m_Textures;
    ::Shader* m_KitShader = nullptr;
    KitPanel* m_Panel = nullptr;
};
}
