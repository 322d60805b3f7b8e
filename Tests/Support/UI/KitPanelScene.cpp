/*
 * Gives a test a fixed screen, a shader table and helpers for making panels and quads, then clears
 * away what the kit keeps in static state. Hosts belong to the base fixture, while materials,
 * shaders and the screen are held here. Teardown goes from users to what they use: hosts, draw
 * calls, materials, shaders and last the screen.
 */
#include "Tests/Support/UI/KitPanelScene.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "WidgetKit/Kernel/UIDrawCall.h"

namespace kestrum::test
{
namespace
{
void DestroyDrawCalls(UIDrawCall::DrawCallList* list)
{
    // An entry may already have been destroyed, hence the KitAlive check; emptying the list
    // afterwards drops any dead pointers.
    for (int32_t i = 0; i < list->count; ++i)
        if (UIDrawCall* drawCall = list->GetAt(i); KitAlive(drawCall))
            KestrumEngine::Object::DestroyImmediate(drawCall->get_gameObject());
    list->Empty();
}
}

std::vector<const char*> KitPanelScene::KitShaderNames()
{
    return {"Kit/Tinted", "Tests/Plain", "Hidden/Kit/Tinted 1", "Kit/Tinted 2", "Kit/Tinted (Mask)"};
}

void KitPanelScene::SetUp()
{
    KitSceneTest::SetUp();
    m_PreviousScreen = GetScreenManager();
    UseScreen(1024, 768);
    UseShaders(KitShaderNames());
    // The value is static and outlives a test, so a frame number left by an earlier one is cleared
    // here.
    KitPanel::lastUpdateFrame = -1;
}

void KitPanelScene::UseShaders(const std::vector<const char*>& names)
{
    // The old table must go before the new one is made. Its destructor empties the script mapper
    // slot, so with a plain assignment it would run second and wipe out the new table's mapper.
    m_Shaders.reset();
    m_Shaders = std::make_unique<KitShaderTable>(names);
}

void KitPanelScene::TearDown()
{
    // The base goes first because it destroys the hosts, and with them the panels and quads that
    // use the draw calls and materials below.
    KitSceneTest::TearDown();
    DestroyDrawCalls(UIDrawCall::get_activeList());
    DestroyDrawCalls(UIDrawCall::get_pooledList());
    KitPanel::get_allPanels()->Empty();
    KitPanel::lastUpdateFrame = -1;
    for (KestrumEngine::Material* material : m_Materials)
        KestrumEngine::Object::DestroyImmediate(material);
    m_Materials.clear();
    m_Shaders.reset();
    // The earlier manager is put back before the fixed screen is freed, so the global pointer does
    // not dangle.
    SetScreenManager(m_PreviousScreen);
    m_Screen.reset();
}

void KitPanelScene::UseScreen(int32_t width, int32_t height)
{
    auto screen = std::make_unique<FixedScreen>(width, height);
    // The new screen is installed before the move below frees the previous one.
    SetScreenManager(screen.get());
    m_Screen = std::move(screen);
}

KitPanel* KitPanelScene::NewPanel(const char* name, KestrumEngine::GameObject* parent)
{
    KestrumEngine::GameObject* host = NewHost(name);
    if (parent != nullptr)
        host->get_transform()->set_parent(parent->get_transform());
    return host->AddComponent<KitPanel>();
}

KitTestQuad* KitPanelScene::NewQuad(const char* name, KitPanel* panel, int32_t depth, KestrumEngine::Material* material)
{
    KestrumEngine::GameObject* host = NewHost(name);
    host->get_transform()->set_parent(panel->get_transform());
    auto* quad = host->AddComponent<KitTestQuad>();
    quad->drawMaterial = material;
    quad->depth = depth;
    quad->ApplySize(20, 10);
    return quad;
}

KestrumEngine::Material* KitPanelScene::NewMaterial(const char* name, const char* shaderName)
{
    auto* material = KestrumEngine::Material::New(FindShader(shaderName));
    material->set_name(corvane::String::New(name));
    // Recorded so that TearDown can destroy it while the shader table still exists.
    m_Materials.push_back(material);
    return material;
}

KestrumEngine::Shader* KitPanelScene::FindShader(const char* name)
{
    return KestrumEngine::Shader::Find(corvane::String::New(name));
}
}
