/*
 * Extends the panel scene with what text tests need: named shaders, textures that are tracked
 * until teardown, and labels built from the synthetic font. SetUp lists the shaders first, because
 * the material helpers name them. A label pulls in the rest of the chain: a panel shared by the
 * test's labels, then a font, its material and its texture.
 */
#include "Tests/Support/UI/KitTextScene.h"

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/WidgetKitShaders.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Text/ZindleText.h"

namespace kestrum::test
{
void KitTextScene::SetUp()
{
    KitPanelScene::SetUp();
    std::vector<const char*> names = KitShaderNames();
    names.push_back(kPremultipliedShader);
    names.push_back(kPackedShader);
    UseShaders(names);
    // The kit's own shader, whose materials keep the texture they are given.
    m_KitShader = GetWidgetKitShader("Kit/Tinted");
    // The table lists this shader without owning it, so m_KitShader is kept for TearDown to
    // delete.
    Shaders().Add(kTexturedShader, m_KitShader);
    ZindleText::ResetState();
}

void KitTextScene::TearDown()
{
    ZindleText::ResetState();
    // The base scene goes first, while the textures and the kit shader its objects may refer to
    // still exist.
    KitPanelScene::TearDown();
    for (KestrumEngine::Texture2D* texture : m_Textures)
        KestrumEngine::Object::DestroyImmediate(texture);
    m_Textures.clear();
    // Engine shaders are kept with the programs of the device they were made on: the next test
    // makes its own.
    DeleteObjectImmediately(m_KitShader);
    m_KitShader = nullptr;
    ForgetEngineShaders();
    m_Panel = nullptr;
}

KestrumEngine::Texture2D* KitTextScene::NewTexture(int32_t width, int32_t height)
{
    KestrumEngine::Texture2D* texture = KestrumEngine::Texture2D::New(width, height);
    // TearDown destroys what is recorded here, so a test need not do it.
    m_Textures.push_back(texture);
    return texture;
}

KestrumEngine::Material* KitTextScene::NewTexturedMaterial(const char* name, int32_t width, int32_t height,
                                                           const char* shaderName)
{
    KestrumEngine::Material* material = NewMaterial(name, shaderName);
    material->set_baseTexture(NewTexture(width, height));
    return material;
}

UIFont* KitTextScene::NewSyntheticFont(const char* name)
{
    return SyntheticFont::AddTo(NewHost(name), NewTexturedMaterial("Font", SyntheticFont::kTextureWidth,
                                                                   SyntheticFont::kTextureHeight, kTexturedShader));
}

// The first call makes the panel and later ones reuse it. Every label gets a font of its own, with
// a separate material and 256 x 128 texture, so two labels made here do not share a font.
UILabel* KitTextScene::NewLabel(const char* name, const char* text, int32_t width, int32_t height)
{
    if (m_Panel == nullptr)
        m_Panel = NewPanel("Labels");
    KestrumEngine::GameObject* host = NewHost(name);
    host->get_transform()->set_parent(m_Panel->get_transform());
    UILabel* label = host->AddComponent<UILabel>();
    label->pivot = 0;
    label->ApplySize(width, height);
    label->set_bitmapFont(NewSyntheticFont("Font"));
    // The text comes last, when the label already has its size and font.
    label->set_text(corvane::String::New(text));
    return label;
}
}
