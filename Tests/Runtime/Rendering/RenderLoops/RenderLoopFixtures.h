/*
 * Builds small scenes for render loop tests and records what the loop draws as text. A test makes
 * shaders and materials, adds renderers, which puts a visible node for each into the culling
 * results, and then calls Render, which runs the loop on those results without culling. The
 * renderers append to one shared log, so its order is the draw order a test compares. Nodes point
 * at renderers owned by the fixture, so both must stay alive until the loop has run.
 */
#pragma once

// Renderers, shaders, cameras and culling results for the render loops' tests, drawn on the
// shader tests' device.

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/ForwardLightsTestDouble.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrum::test
{
// A renderer that records its draws as "<name>/<subset>" into a shared log.
class LoggingRenderer : public BaseRenderer
{
public:
    // The log is held by reference and must outlive the renderer's last draw.
    LoggingRenderer(std::vector<std::string>& log, std::string name)
        : BaseRenderer(kRendererMesh),
          m_Log(log),
          m_Name(std::move(name))
    {
    }

    void Render(int subsetIndex) override { m_Log.push_back(m_Name + "/" + std::to_string(subsetIndex)); }
    int32_t GetLayer() const override { return layer; }
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(materials.size()); }
    // The index is not range-checked; callers stay below GetMaterialCount.
    int32_t GetMaterial(int32_t index) const override { return materials[static_cast<size_t>(index)]; }
    void UpdateTransformInfo() override {}
    bool CanBatch() const override { return batchable; }
    // With drawsRuns a run of queued draws is logged as one entry, "run <name>/<subset> ...".
    bool RenderMultiple(const BatchRendererInstance* instances, size_t count, const ShaderChannelAssignments&) override
    {
        // A declined run leaves no entry in the log.
        if (!drawsRuns)
            return false;
        std::string entry = "run";
        // The cast holds only if every renderer in the run is a LoggingRenderer. Subset 0 of "a"
        // and subset 1 of "b" give "run a/0 b/1".
        for (size_t i = 0; i < count; ++i)
            entry += " " + static_cast<LoggingRenderer*>(instances[i].renderer)->m_Name + "/" +
                     std::to_string(instances[i].subsetIndex);
        m_Log.push_back(entry);
        return true;
    }
    // The sheet stays the caller's.
    void SetOwnProperties(ShaderPropertySheet* sheet) { m_CustomProperties = sheet; }
    int32_t GetStaticBatchKey() const override { return staticBatchKey; }
    uint16_t GetSecondarySortOrder() const override { return secondarySortOrder; }
    float GetSortingDistanceBias() const override { return sortingBias; }
    void SetSortingKey(uint32_t key) { m_SortingKey = key; }

    // Instance IDs by material index, with 0 for a slot without a material.
    std::vector<int32_t> materials;
    int32_t layer = 0;
    bool batchable = false;
    bool drawsRuns = false;
    int32_t staticBatchKey = 0;
    uint16_t secondarySortOrder = 0;
    float sortingBias = 0.0f;

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

// While it lives the default material, which the deferred lights mark their volumes with, takes
// the shader: a test has no built-in error shader to give it a pass.
class ScopedDefaultMaterialShader
{
public:
    explicit ScopedDefaultMaterialShader(Shader* shader)
    {
        // Without a default material nothing is changed.
        if (Material* material = GetDefaultMaterial())
        {
            m_Previous = material->GetShader();
            material->SetShader(shader);
        }
    }
    ~ScopedDefaultMaterialShader()
    {
        if (Material* material = GetDefaultMaterial())
            material->SetShader(m_Previous);
    }
    // A copy would put the previous shader back a second time, at the end of its own life.
    ScopedDefaultMaterialShader(const ScopedDefaultMaterialShader&) = delete;
    ScopedDefaultMaterialShader& operator=(const ScopedDefaultMaterialShader&) = delete;

private:
    Shader* m_Previous = nullptr;
};

// Shader registries, the test device, a camera at the origin looking down +z, the forward-light
// double and a culling result to fill.
class RenderLoopTest : public ShaderObjectsTest
{
protected:
    static const std::string& ProgramText()
    {
        static const std::string text =
            "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }";
        return text;
    }

    void SetUp() override
    {
        ShaderObjectsTest::SetUp();
        EnsureSceneGraphStarted();
        m_PreviousScreen = GetScreenManager();
        // The fixed screen is in place before the camera is made, and stays until the camera is
        // destroyed.
        SetScreenManager(&m_Screen);
        m_CameraObject = NewGameObject("Camera");
        m_Camera = AddNewComponent<Camera>(*m_CameraObject);
        m_Context = CreateRenderLoop(*m_Camera);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the context goes before the camera it was created for, and the
        // results go before the renderers their nodes point at. The base class comes last, as it
        // was set up first.
        DeleteRenderLoop(m_Context);
        m_Results.reset();
        DestroyHierarchy(m_CameraObject);
        SetScreenManager(m_PreviousScreen);
        m_Renderers.clear();
        ShaderObjectsTest::TearDown();
    }

    // "Shader "Test/<name>" { <subShaders> }" where each "PASS(<light mode>)" stands for a pass
    // with that light mode and usable programs.
    Shader* ShaderWith(const std::string& name, const std::string& subShaders)
    {
        std::string text = subShaders;
        // For "PASS(Foo)" at position 0, close is 8: the mode is the 3 characters from position 5,
        // and all 9 characters are replaced. Each "PASS(" needs its closing parenthesis.
        for (size_t at = text.find("PASS("); at != std::string::npos; at = text.find("PASS(", at))
        {
            const size_t close = text.find(')', at);
            const std::string mode = text.substr(at + 5, close - at - 5);
            const std::string pass = "Pass { Tags { \"LightMode\"=\"" + mode + "\" } " + ProgramText() + " }";
            text.replace(at, close - at + 1, pass);
            // Continues behind the inserted text, so that it is not searched again.
            at += pass.size();
        }
        return MakeShader("Shader \"Test/" + name + "\" { " + text + " }");
    }
    Material* MaterialWith(Shader* shader, int32_t customQueue = -1)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        // Kept in m_Objects, the list the golden frame tests walk backwards to delete what they
        // made.
        m_Objects.push_back(material);
        material->SetCustomRenderQueue(customQueue);
        return material;
    }
    // A renderer with the materials whose bounds centre is at the point.
    LoggingRenderer& AddRenderer(const std::string& name, std::initializer_list<Material*> materials,
                                 const Vector3f& center)
    {
        // Held by pointer, so the node's pointer and the returned reference stay valid when the
        // vector grows.
        m_Renderers.push_back(std::make_unique<LoggingRenderer>(m_Draws, name));
        LoggingRenderer& renderer = *m_Renderers.back();
        // A null material becomes ID 0, which lets a test leave a slot empty.
        for (Material* material : materials)
            renderer.materials.push_back(material != nullptr ? material->GetInstanceID() : 0);
        VisibleNode node;
        // Only the bounds carry the position. A centre of (0, 0, 5) gives a box from 4.5 to 5.5 in
        // z, while the matrix stays identity, so local and world bounds are the same.
        node.worldMatrix.SetIdentity();
        node.worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
        node.localAABB = node.worldAABB;
        node.renderer = &renderer;
        Results().visibleNodes.push_back(node);
        return renderer;
    }
    // Made on first use. After m_Results.reset() the next call starts an empty scene, which is how
    // one test draws several scenes in a row.
    CullingResults& Results()
    {
        if (m_Results == nullptr)
            m_Results = std::make_unique<CullingResults>();
        return *m_Results;
    }
    // The path is written into the culling parameters as well as passed to the loop, so that the
    // two agree. Nodes and log entries stay afterwards: a second call draws the same scene again
    // and appends to m_Draws.
    void Render(int32_t path = kRenderLoopPathForward)
    {
        Results().parameters.renderingPath = path;
        DoRenderLoop(*m_Context, path, Results(), nullptr, false);
    }

    FixedScreen m_Screen{128, 128};
    // The manager found by SetUp, put back by TearDown.
    ScreenManager* m_PreviousScreen = nullptr;
    Kestrum::GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
    RenderLoopContext* m_Context = nullptr;
    std::unique_ptr<CullingResults> m_Results;
    // Owns the renderers, including derived ones such as the golden frame tests' quads.
    std::vector<std::unique_ptr<LoggingRenderer>> m_Renderers;
    std::vector<std::string> m_Draws;
    ForwardLightsTestDouble m_Lights;
};
}
