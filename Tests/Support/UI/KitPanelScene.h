#pragma once

#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "Tests/Support/UI/KitShaderTable.h"
#include "Tests/Support/UI/KitTestQuad.h"
#include "WidgetKit/Kernel/KitPanel.h"

#include <memory>
#include <vector>

namespace KestrumEngine
{
class Material;
class Shader;
}

namespace kestrum::test
{
// Panels and quads over a running engine with a shader table of the kit's names; every draw call
// the test made is destroyed after it and the panel registry starts empty.
class KitPanelScene : public KitSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    KitPanel* NewPanel(const char* name, KestrumEngine::GameObject* parent = nullptr);
    KitTestQuad* NewQuad(const char* name, KitPanel* panel, int32_t depth, KestrumEngine::Material* material);
    // A material of the plain test shader; materials made later have other instance IDs.
    KestrumEngine::Material* NewMaterial(const char* name, const char* shaderName = "Tests/Plain");
    static KestrumEngine::Shader* FindShader(const char* name);
    // Names the shader table holds; a test may replace the table before it makes draw calls.
    static std::vector<const char*> KitShaderNames();
    void UseShaders(const std::vector<const char*>& names);
    KitShaderTable& Shaders() { return *m_Shaders; }

    // 1024 x 768 unless a test sets another.
    void UseScreen(int32_t width, int32_t height);

private:
    std::unique_ptr<FixedScreen> m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    std::unique_ptr<KitShaderTable> m_Shaders;
    std::vector<KestrumEngine::Material*> m_Materials;
};
}
