/*
 * Drives the deferred shading render loop against a recording test device and compares what was
 * drawn, in which order and with which stencil values, with fixed expectations. The layer-map and
 * probe-order tests call plain functions; the others share a fixture that sets up device
 * capabilities, graphics settings and the loop itself, and takes them down again. Renderers,
 * lights and plugin events go into the cull results and command buffers, a render call runs the
 * loop, and draws and event callbacks land interleaved in one log, m_Draws. Tests that render
 * several times release the loop's textures and reset the cull results between runs, because both
 * outlive a render.
 */
#include "Runtime/Rendering/RenderLoops/DeferredShadingRenderLoop.h"

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"
#include "Runtime/Rendering/Lighting/ShadowMapCache.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/RenderLoops/DeferredReflections.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScopedLightManager.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kestrum::test;

namespace
{
// Points at the running fixture's m_Draws, so that callbacks and renderer draws share one list and
// their relative order can be compared. SetUp sets it and TearDown nulls it; LogDeferredEvent
// needs it set whenever it runs.
std::vector<std::string>* s_DeferredEventLog = nullptr;

// Plugin callback that is given just the event number, so it has to reach the log through the
// file-level pointer. Event 5 becomes the entry "event 5".
void LogDeferredEvent(int32_t eventID)
{
    s_DeferredEventLog->push_back("event " + std::to_string(eventID));
}

struct LayerMapCase
{
    // Bit n stands for layer n, so (1u << 2) | (1u << 9) excludes layers 2 and 9.
    uint32_t excluded;
    // Layer -> expected bit, for the layers named; every other layer carries none.
    std::vector<std::pair<int, int>> bits;
};

// Stencil bits are handed out in ascending layer order, starting at bit 3. With layers 1, 3, 4, 20
// and 31 excluded, layer 1 gets bit 3, layer 3 bit 2, layer 4 bit 1 and layer 20 bit 0, which
// leaves nothing for layer 31.
TEST(DeferredLightLayersTest, TheFirstFourExcludedLayersGetBitsThreeDownToZero)
{
    const LayerMapCase cases[] = {
        {0u, {}},
        {1u << 8, {{8, 3}}},
        {(1u << 2) | (1u << 9), {{2, 3}, {9, 2}}},
        // Five excluded layers: the fifth gets no bit.
        {(1u << 1) | (1u << 3) | (1u << 4) | (1u << 20) | (1u << 31), {{1, 3}, {3, 2}, {4, 1}, {20, 0}}},
    };
    for (const LayerMapCase& c : cases)
    {
        LayerStencilMap map;
        BuildLayerStencilMap(c.excluded, map);
        // Walks the whole map, so a stray bit on a layer that the case does not name fails too.
        for (int layer = 0; layer < LayerStencilMap::kLayerCount; ++layer)
        {
            // The map holds -1 for a layer without a stencil bit.
            int expected = -1;
            for (const auto& [l, bit] : c.bits)
                if (l == layer)
                    expected = bit;
            EXPECT_EQ(map.bits[layer], expected) << std::hex << c.excluded << " layer " << std::dec << layer;
        }
    }
}

// The result is the OR of 1 << bit over the mapped layers missing from the culling mask. Layer 1
// holds bit 3 and layer 3 holds bit 2, so a mask without these two gives 0x8 | 0x4 = 0xC, while a
// full mask gives 0.
TEST(DeferredLightLayersTest, ALightsStencilBitsAreThoseOfTheLayersItLeavesOut)
{
    LayerStencilMap map;
    BuildLayerStencilMap((1u << 1) | (1u << 3) | (1u << 4) | (1u << 20) | (1u << 31), map);
    const struct
    {
        uint32_t cullingMask;
        uint32_t bits;
    } cases[] = {
        {~0u, 0u},
        // Leaves out layers 1 and 3 only.
        {~((1u << 1) | (1u << 3)), 0x8u | 0x4u},
        // Layer 31 has no bit: a light leaving out only it marks nothing.
        {~(1u << 31), 0u},
        // Leaves out everything but layer 0: all four bits.
        {1u, 0xFu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLightStencilBits(c.cullingMask, map), c.bits) << std::hex << c.cullingMask;
}

// Render-loop fixture with a device that can run deferred shading and a deferred shading shader
// in the graphics settings.
class DeferredShadingRenderLoopTest : public RenderLoopTest
{
protected:
    // The base fixture goes first, since the shader helpers used below come from it. The settings
    // object is in its manager slot before the loop is installed. Tests may still change the
    // shader, the modes and the capabilities afterwards, because a render picks up the values of
    // that moment.
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        m_VolumeMark =
            std::make_unique<ScopedDefaultMaterialShader>(ShaderWith("VolumeMark", "SubShader { PASS(Always) }"));
        GraphicsCapabilities& caps = GetGraphicsCaps();
        caps.hasDeferredShading = true;
        caps.hasRenderToTexture = true;
        caps.maxRenderTextureSize = 4096;
        caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
        m_Settings = std::make_unique<Produced<GraphicsSettings>>();
        SetManagerInSlot(kGraphicsSettingsSlot, m_Settings->object);
        Shader* shading = ShaderWith("DeferredShading", "SubShader { PASS(Always) PASS(Always) }");
        (*m_Settings)->m_Deferred.m_Shader = PPtr<Shader>(shading->GetInstanceID());
        InstallDeferredShadingRenderLoop();
        s_DeferredEventLog = &m_Draws;
    }
    // The command buffers go first, while the log they write to is still set. The loop's textures
    // are given back before the pool is emptied, so that the pool's release covers them as well.
    void TearDown() override
    {
        GetRenderLoopCommandBuffers(*m_Context).ClearAll();
        RemoveDeferredShadingRenderLoop();
        ReleaseRenderLoopTextures(*m_Context);
        GetTempRenderTexturePool().ReleaseAll();
        RenderSurfaceTextureMap::Cleanup();
        // The slot is emptied before the settings object is destroyed, so it never points at a
        // dead object.
        SetManagerInSlot(kGraphicsSettingsSlot, nullptr);
        m_Settings.reset();
        s_DeferredEventLog = nullptr;
        m_VolumeMark.reset();
        RenderLoopTest::TearDown();
    }
    // Made on first use and then kept, so repeated renders within one test share a single
    // material. Its Deferred pass is what sends a renderer into the G-buffer.
    Material* DeferredMaterial()
    {
        if (m_DeferredMaterial == nullptr)
            m_DeferredMaterial = MaterialWith(ShaderWith("GBuffer", "SubShader { PASS(Deferred) }"));
        return m_DeferredMaterial;
    }
    // The stencil references the G-buffer pass set, one per run of draws.
    std::vector<int32_t> GBufferStencilReferences() const
    {
        // A stencil state's token is its index in stencilStates plus one: the state at index 4 has
        // token 5. If several states carry the G-buffer write mask, the last one is used.
        size_t token = 0;
        for (size_t i = 0; i < m_Device.stencilStates.size(); ++i)
            if (m_Device.stencilStates[i].writeMask == kGBufferStencilWriteMask)
                token = i + 1;
        std::vector<int32_t> references;
        // setStencil and stencilReferences run in parallel: entry i of the second is the reference
        // set together with the token in entry i of the first.
        for (size_t i = 0; i < m_Device.setStencil.size(); ++i)
            if (m_Device.setStencil[i] == token)
                references.push_back(m_Device.stencilReferences[i]);
        return references;
    }
    // Records one callback for the given camera event, with the event's own number as its
    // argument. The buffer stays attached until TearDown clears it, so a test attaches once even
    // if it renders several times.
    void AttachEventLogger(CameraRenderEvent event)
    {
        auto* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("events");
        buffer->AppendPluginCallback(&LogDeferredEvent, event);
        GetRenderLoopCommandBuffers(*m_Context).Add(event, *buffer);
        // Gives up the reference held since creation; from here on the buffer lives through its
        // registration with the camera's command buffers.
        buffer->Release(MemoryLabel::Renderer);
    }

    std::unique_ptr<Produced<GraphicsSettings>> m_Settings;
    std::unique_ptr<ScopedDefaultMaterialShader> m_VolumeMark;
    Material* m_DeferredMaterial = nullptr;
};

struct StencilClassCase
{
    // Names the failing case and is also the renderer's name, so it shows up in m_Draws.
    const char* what;
    bool lightmapped;
    int lightProbeUsage;
    // Position along z, to be read against the shadow distance of 20 set in the test: 5 lies
    // within it, 60 beyond.
    float depth;
    int32_t layer;
    int32_t reference;
};

// The expected reference is a sum of bits. 0x80 is in each case, 0x40 is added for objects without
// a lightmap, 0x20 for those beyond the shadow distance and 0x08 for layer 9. A lightmapped object
// at depth 60 thus gets 0x80 | 0x20 = 0xA0, and a dynamic one on layer 9 gets 0x80 | 0x40 | 0x08 =
// 0xC8.
TEST_F(DeferredShadingRenderLoopTest, EachObjectWritesTheStencilClassOfItsLightingAndShadowState)
{
    ScopedLightManager lights;
    Kestrum::GameObject* lightObject = NewGameObject("Light");
    Light* light = AddNewComponent<Light>(*lightObject);
    // One light leaves out layer 9, which gets the first layer bit.
    light->GetLightData().m_CullingMask.m_Bits = ~(1u << 9);
    const StencilClassCase cases[] = {
        {"dynamic", false, 0, 5.0f, 0, 0xC0},
        {"lightmapped", true, 0, 5.0f, 0, 0x80},
        {"beyond shadows", false, 0, 60.0f, 0, 0xE0},
        {"lightmapped beyond shadows", true, 0, 60.0f, 0, 0xA0},
        {"on an excluded layer", false, 0, 5.0f, 9, 0xC8},
        {"lightmapped on an excluded layer", true, 0, 5.0f, 9, 0x88},
    };
    for (const StencilClassCase& c : cases)
    {
        // Dropping the previous results leaves this case's renderer alone in the frame, which is
        // why exactly one reference and one draw are expected.
        m_Results.reset();
        Results().shadowCullData.shadowDistance = 20.0f;
        LoggingRenderer& renderer = AddRenderer(c.what, {DeferredMaterial()}, Vector3f(0, 0, c.depth));
        renderer.layer = c.layer;
        // Index 0 makes the renderer lightmapped, while 0xFFFF means that it has no lightmap.
        renderer.SetLightmapIndex(c.lightmapped ? 0 : 0xFFFF);
        // The two parallel lists are cleared together so that their indexes keep matching.
        // stencilStates is left alone, because tokens already handed out index into it.
        m_Device.setStencil.clear();
        m_Device.stencilReferences.clear();
        m_Draws.clear();
        Render(kRenderLoopPathDeferred);
        EXPECT_EQ(GBufferStencilReferences(), std::vector<int32_t>{c.reference}) << c.what;
        EXPECT_EQ(m_Draws, std::vector<std::string>{std::string(c.what) + "/0"}) << c.what;
        ReleaseRenderLoopTextures(*m_Context);
    }
    // The light is destroyed while the scoped light manager still exists; the manager itself goes
    // at the end of the scope.
    DestroyHierarchy(lightObject);
}

// The forward object stands nearer, at z 3 against 6, and is added first, yet it is drawn last.
// The order therefore comes from the split into passes and not from depth or insertion.
TEST_F(DeferredShadingRenderLoopTest, ObjectsWithoutADeferredSubshaderAreDrawnForwardAfterTheGBuffer)
{
    AddRenderer("forward", {MaterialWith(ShaderWith("ForwardOnly", "SubShader { PASS(ForwardBase) }"))},
                Vector3f(0, 0, 3));
    AddRenderer("deferred", {DeferredMaterial()}, Vector3f(0, 0, 6));
    for (CameraRenderEvent event :
         {kCameraEventGeometryBufferStart, kCameraEventGeometryBufferEnd, kCameraEventFinalPassStart,
          kCameraEventFinalPassEnd, kCameraEventForwardOpaqueStart})
        AttachEventLogger(event);
    Render(kRenderLoopPathDeferred);
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"event 4", "deferred/0", "event 5", "event 8", "event 9", "event 10",
                                                 "forward/0"}));
    // The G-buffer stays in its slots, named, until the camera gives its textures back.
    for (int slot = kGBufferFirstSlot; slot < kGBufferFirstSlot + kGBufferTargetCount; ++slot)
    {
        RenderTexture* texture = GetRenderLoopTexture(*m_Context, slot);
        ASSERT_NE(texture, nullptr) << slot;
        EXPECT_EQ(texture->GetName(), std::string("Deferred GBuffer"));
    }
}

// An empty shader reference stops the whole path: even the object that has just a ForwardBase pass
// stays undrawn.
TEST_F(DeferredShadingRenderLoopTest, WithoutTheDeferredShadingShaderNothingIsDrawn)
{
    (*m_Settings)->m_Deferred.m_Shader = PPtr<Shader>();
    AddRenderer("deferred", {DeferredMaterial()}, Vector3f(0, 0, 6));
    AddRenderer("forward", {MaterialWith(ShaderWith("ForwardOnly", "SubShader { PASS(ForwardBase) }"))},
                Vector3f(0, 0, 3));
    Render(kRenderLoopPathDeferred);
    EXPECT_TRUE(m_Draws.empty());
}

TEST_F(DeferredShadingRenderLoopTest, TheDepthTextureIsResolvedOnlyOnDevicesThatCanReadTheirDepthBack)
{
    // Both the textures and the renderer are dropped at the end of each turn, so the slot is empty
    // again and a texture found in it was made by that turn's render.
    for (bool canResolve : {false, true})
    {
        GetGraphicsCaps().hasDeferredDepthTexture = canResolve;
        AddRenderer("deferred", {DeferredMaterial()}, Vector3f(0, 0, 6));
        Render(kRenderLoopPathDeferred);
        RenderTexture* depth = GetRenderLoopTexture(*m_Context, kDeferredDepthSlot);
        if (canResolve)
        {
            ASSERT_NE(depth, nullptr);
            EXPECT_EQ(depth->GetName(), std::string("Deferred Depth"));
            EXPECT_EQ(depth->GetColorFormat(), kRTFormatDepth);
        }
        else
        {
            EXPECT_EQ(depth, nullptr);
        }
        ReleaseRenderLoopTextures(*m_Context);
        m_Results.reset();
    }
}
// A maximum size of 0 makes the creation of render textures fail. That must not abort the frame:
// the deferred and the forward draw are both still issued, in their usual order.
TEST_F(DeferredShadingRenderLoopTest, GBufferTargetsTheDeviceCannotMakeStillLetTheFrameDraw)
{
    GetGraphicsCaps().maxRenderTextureSize = 0;
    AddRenderer("deferred", {DeferredMaterial()}, Vector3f(0, 0, 6));
    AddRenderer("forward", {MaterialWith(ShaderWith("ForwardOnly", "SubShader { PASS(ForwardBase) }"))},
                Vector3f(0, 0, 3));
    Render(kRenderLoopPathDeferred);
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"deferred/0", "forward/0"}));
}
// Light draws leave no entry in m_Draws, so the test identifies them by the stencil states they
// set. The sun is first in the light list, yet its state comes last because it is the main light.
// The lamp sets two states. The first can change no bit but 0x10, whatever else its reference 0xC0
// holds; the second has the reference 0x90, which is 0x80 plus that mark.
TEST_F(DeferredShadingRenderLoopTest, LightsDrawIntoTheLightBufferUnderTheirStencilClassesMainLightLast)
{
    auto* sun = KS_NEW(SharedLightData, MemoryLabel::Default)();
    sun->m_Type = 1;
    auto* lamp = KS_NEW(SharedLightData, MemoryLabel::Default)();
    lamp->m_Type = 2;
    lamp->m_Range = 2.0f;
    lamp->m_WorldPosition = Vector3f(0, 0, 10);
    ActiveLights& lights = Results().activeLights;
    lights.hasMainDirectionalLight = true;
    lights.lights.push_back(ActiveLight());
    lights.lights.back().lightData = sun;
    lights.lights.back().lightType = 1;
    lights.lights.push_back(ActiveLight());
    lights.lights.back().lightData = lamp;
    lights.lights.back().lightType = 2;
    // The active light carries bounds of its own, which are filled in here to agree with the
    // position and range in the light data.
    lights.lights.back().sphereCenter = lamp->m_WorldPosition;
    lights.lights.back().sphereRadius = lamp->m_Range;
    AddRenderer("deferred", {DeferredMaterial()}, Vector3f(0, 0, 10));
    for (CameraRenderEvent event : {kCameraEventLightingStart, kCameraEventLightingEnd})
        AttachEventLogger(event);
    Render(kRenderLoopPathDeferred);

    // (write mask, reference) of every stencil state set after the G-buffer pass.
    std::vector<std::pair<int, int32_t>> states;
    bool afterGBuffer = false;
    for (size_t i = 0; i < m_Device.setStencil.size(); ++i)
    {
        // Tokens are one-based, hence the subtraction.
        const GfxStencilState& state = m_Device.stencilStates[m_Device.setStencil[i] - 1];
        // The first G-buffer state opens the window. Whatever was set earlier is ignored, and the
        // G-buffer states themselves are not collected.
        if (state.writeMask == kGBufferStencilWriteMask)
        {
            afterGBuffer = true;
            continue;
        }
        // Disabled states are left out, so that switching the stencil test off between passes does
        // not appear in the list.
        if (afterGBuffer && state.enabled != 0)
            states.push_back({state.writeMask, m_Device.stencilReferences[i]});
    }
    // The point light marks its volume (0x10) and lights the marked pixels; the sun lights every
    // dynamic G-buffer pixel.
    EXPECT_EQ(states, (std::vector<std::pair<int, int32_t>>{{0x10, 0xC0}, {0x10, 0x90}, {0xFF, 0x80}}));
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"deferred/0", "event 6", "event 7"}));
    // The list entries point at the light data, so they are removed before the test gives up its
    // references.
    lights.lights.clear();
    sun->Release(MemoryLabel::Default);
    lamp->Release(MemoryLabel::Default);
}

// The comparison answers whether a draws before b, so two equal probes must give false, as a
// strict ordering for sorting requires. Lower importance wins first, and the larger box decides
// ties. A null probe against one of importance 2 draws first because 1 is less than 2.
TEST(DeferredReflectionsTest, ProbesDrawLowerImportanceFirstThenTheLargerBoxFirst)
{
    ReflectionProbeInfo small;
    small.boxSize = Vector3f(2, 2, 2);
    ReflectionProbeInfo large;
    // Multiplying the sides would give -512 and rank this box below the small one's 8. The length
    // of the vector ignores the sign: about 13.9 against 3.5.
    large.boxSize = Vector3f(-8, 8, 8);
    ReflectionProbeInfo important;
    important.boxSize = Vector3f(1, 1, 1);
    important.importance = 2;
    ReflectionProbeInfo unimportant;
    unimportant.boxSize = Vector3f(1, 1, 1);
    unimportant.importance = 0;
    const struct
    {
        const ReflectionProbeInfo* a;
        const ReflectionProbeInfo* b;
        bool aFirst;
    } cases[] = {
        // Same importance: the larger box (a negative size counts by its length) first.
        {&large, &small, true},
        {&small, &large, false},
        {&small, &small, false},
        // Importance decides before size.
        {&important, &large, false},
        {&unimportant, &large, true},
        // A missing probe counts as importance 1 with no size.
        {nullptr, &small, false},
        {&small, nullptr, true},
        {nullptr, &important, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(CompareReflectionProbes(cases[i].a, cases[i].b), cases[i].aFirst) << i;
}

// The reflection events have the numbers 21 and 22 but run between the end of the G-buffer (5) and
// the start of lighting (6), so event numbers do not give the running order.
TEST_F(DeferredShadingRenderLoopTest, ReflectionsDrawIntoTheirTextureBeforeTheLights)
{
    (*m_Settings)->m_DeferredReflections.m_Shader =
        PPtr<Shader>(ShaderWith("DeferredReflections", "SubShader { PASS(Always) PASS(Always) }")->GetInstanceID());
    AddRenderer("deferred", {DeferredMaterial()}, Vector3f(0, 0, 6));
    for (CameraRenderEvent event : {kCameraEventGeometryBufferEnd, kCameraEventReflectionsStart,
                                    kCameraEventReflectionsEnd, kCameraEventLightingStart})
        AttachEventLogger(event);
    Render(kRenderLoopPathDeferred);
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"deferred/0", "event 5", "event 21", "event 22", "event 6"}));
    RenderTexture* reflections = GetRenderLoopTexture(*m_Context, kDeferredReflectionsSlot);
    ASSERT_NE(reflections, nullptr);
    EXPECT_EQ(reflections->GetName(), std::string("Deferred Reflections"));
}

// Neither case may reach the reflection pass. Mode 0 skips it silently; mode 1 with a maximum size
// of 0 tries, fails and logs once. In both, the attached event stays out of the log while the
// G-buffer draw still happens.
TEST_F(DeferredShadingRenderLoopTest, ReflectionsAreOffWhenTheirModeIsOffAndWarnWhenTheirTextureFails)
{
    (*m_Settings)->m_DeferredReflections.m_Shader =
        PPtr<Shader>(ShaderWith("DeferredReflections", "SubShader { PASS(Always) PASS(Always) }")->GetInstanceID());
    AttachEventLogger(kCameraEventReflectionsStart);
    const struct
    {
        int32_t mode;
        int32_t maxTextureSize;
        int warnings;
    } cases[] = {{0, 4096, 0}, {1, 0, 1}};
    for (const auto& c : cases)
    {
        (*m_Settings)->m_DeferredReflections.m_Mode = c.mode;
        GetGraphicsCaps().maxRenderTextureSize = c.maxTextureSize;
        AddRenderer("deferred", {DeferredMaterial()}, Vector3f(0, 0, 6));
        m_Draws.clear();
        // Created anew for each case, so the count covers this render alone.
        LogRecorder log;
        Render(kRenderLoopPathDeferred);
        EXPECT_EQ(log.Count("Failed to create RenderTexture with format 0"), c.warnings) << c.mode;
        EXPECT_EQ(m_Draws, std::vector<std::string>{"deferred/0"}) << c.mode;
        EXPECT_EQ(GetRenderLoopTexture(*m_Context, kDeferredReflectionsSlot), nullptr) << c.mode;
        // Nothing pooled may stand in for a texture the device cannot make.
        ReleaseRenderLoopTextures(*m_Context);
        GetTempRenderTexturePool().ReleaseAll();
        m_Results.reset();
    }
}
}

namespace
{
// Reads what the device holds now, which after a render is the value left by the last write to
// that parameter.
Vector4f DeferredBuiltinVector(const char* name)
{
    return GetGfxDevice()->GetBuiltinParamValues().GetVectorParam(GetShadowBuiltinVectorIndex(name));
}
}

// With a shadow distance of 20 the fade starts at 16 and lasts 4 units, so the scale z is 1 / 4 =
// 0.25 and the offset w is -16 / 4 = -4. Distance 16 then gives 16 * 0.25 - 4 = 0 and distance 20
// gives 1. The light of type 2 leaves both at 0.
TEST_F(DeferredShadingRenderLoopTest, OnlyTheSecondPassOfATwoPassLightFadesByShadowDistance)
{
    const struct
    {
        int32_t type;
        bool fades;
    } cases[] = {{2, false}, {3, true}};
    for (const auto& c : cases)
    {
        auto* lamp = KS_NEW(SharedLightData, MemoryLabel::Default)();
        lamp->m_Type = c.type;
        lamp->m_Range = 2.0f;
        lamp->m_WorldPosition = Vector3f(0, 0, 10);
        // The shader parameter holds one minus the strength, so 0.75 becomes the 0.25 expected in
        // shadow.x.
        lamp->m_Shadows.m_Strength = 0.75f;
        Results().shadowCullData.shadowDistance = 20.0f;
        ActiveLights& lights = Results().activeLights;
        lights.lights.push_back(ActiveLight());
        lights.lights.back().lightData = lamp;
        lights.lights.back().lightType = c.type;
        lights.lights.back().sphereCenter = lamp->m_WorldPosition;
        lights.lights.back().sphereRadius = lamp->m_Range;
        AddRenderer("deferred", {DeferredMaterial()}, Vector3f(0, 0, 10));
        Render(kRenderLoopPathDeferred);

        // Shadows fade over the last fifth of the shadow distance: 1 / 4 per unit, from 16 on.
        const float far = m_Camera->GetFar() / 20.0f;
        const Vector4f fade = DeferredBuiltinVector("kestrum_LightmapFade");
        const Vector4f shadow = DeferredBuiltinVector("_LightShadowData");
        EXPECT_FLOAT_EQ(fade.x, 0.0f) << c.type;
        EXPECT_FLOAT_EQ(fade.y, far) << c.type;
        EXPECT_FLOAT_EQ(fade.z, c.fades ? 0.25f : 0.0f) << c.type;
        EXPECT_FLOAT_EQ(fade.w, c.fades ? -4.0f : 0.0f) << c.type;
        EXPECT_FLOAT_EQ(shadow.x, 0.25f) << c.type;
        EXPECT_FLOAT_EQ(shadow.z, fade.z) << c.type;
        EXPECT_FLOAT_EQ(shadow.w, fade.w) << c.type;
        // The list is emptied before the lamp is released, since its entry points at the lamp, and
        // before the results are reset, since this reference leads into them.
        lights.lights.clear();
        lamp->Release(MemoryLabel::Default);
        ReleaseRenderLoopTextures(*m_Context);
        m_Results.reset();
    }
}

// In mode 2 the forward object is logged twice, once for its normals and once for its colour.
// Combining the G-buffer's normals is not a renderer draw and leaves no entry in the log.
TEST_F(DeferredShadingRenderLoopTest, AskedForDepthNormalsTheGBufferMakesThemAndHandedBackObjectsAddTheirs)
{
    Shader* combine = ShaderWith("CombineDepthNormals", "SubShader { PASS(Always) }");
    // The RenderType value equals that of the forward shader below, so this subshader can stand in
    // for it when the normals are drawn.
    Shader* depthNormals = ShaderWith("DepthNormals", "SubShader { Tags { \"RenderType\"=\"Opaque\" } PASS(Always) }");
    auto* mapper = static_cast<ScriptMapper*>(
        ClassRegistry::Produce(ScriptMapper::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(combine->GetInstanceID())] =
        CoreString("Hidden/Internal-CombineDepthNormals");
    mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(depthNormals->GetInstanceID())] =
        CoreString("Hidden/Camera-DepthNormalTexture");
    // The lookup from name to shader is derived from m_ObjectToName, so it is rebuilt once both
    // entries are in and before a render asks for them.
    mapper->m_Shaders.RebuildNameToObject();
    SetManagerInSlot(kScriptMapperSlot, mapper);
    Material* forward =
        MaterialWith(ShaderWith("OpaqueForward", "SubShader { Tags { \"RenderType\"=\"Opaque\" } PASS(ForwardBase) }"));
    // Without depth-normals asked for, the forward object draws once; with them it also draws its
    // normals into the texture the G-buffer's were combined into.
    const struct
    {
        int32_t mode;
        std::vector<std::string> draws;
        bool texture;
    } cases[] = {{0, {"deferred/0", "forward/0"}, false}, {2, {"deferred/0", "forward/0", "forward/0"}, true}};
    for (const auto& c : cases)
    {
        m_Camera->SetDepthTextureMode(c.mode);
        AddRenderer("deferred", {DeferredMaterial()}, Vector3f(0, 0, 6));
        AddRenderer("forward", {forward}, Vector3f(0, 0, 4));
        m_Draws.clear();
        Render(kRenderLoopPathDeferred);
        EXPECT_EQ(m_Draws, c.draws) << c.mode;
        RenderTexture* texture = GetRenderLoopTexture(*m_Context, kDeferredDepthNormalsSlot);
        EXPECT_EQ(texture != nullptr, c.texture) << c.mode;
        if (texture != nullptr)
            EXPECT_EQ(texture->GetName(), std::string("Camera DepthNormals"));
        ReleaseRenderLoopTextures(*m_Context);
        m_Results.reset();
    }
    m_Camera->SetDepthTextureMode(0);
    // The slot is emptied before the mapper is deleted, so it is not left pointing at a deleted
    // object.
    SetManagerInSlot(kScriptMapperSlot, nullptr);
    DeleteObjectImmediately(mapper);
}

// Renders the same light twice with a map waiting in the cache, first with quality shadows at 0
// and then at 2. The map must reach the lighting material in the second run alone, and the cache
// must still hold it after both.
TEST_F(DeferredShadingRenderLoopTest, ALightSamplesTheShadowMapTheCameraCacheHoldsForIt)
{
    Produced<QualitySettings> quality;
    quality->Reset();
    // All levels get the same value, so the result does not depend on which one is current.
    for (QualitySetting& level : quality->m_QualitySettings)
        level.shadows = 2;
    SetManagerInSlot(kQualitySettingsSlot, quality.object);
    RenderTexture* map = GetTempRenderTexturePool().GetTemporary(64, 64, kRTDepth16, kRTFormatARGB32, 0, 0, 1);
    ASSERT_NE(map, nullptr);
    auto* lamp = KS_NEW(SharedLightData, MemoryLabel::Default)();
    lamp->m_Type = 0;
    lamp->m_Range = 4.0f;
    lamp->m_SpotAngle = 40.0f;
    lamp->m_WorldPosition = Vector3f(0, 0, 8);
    // The cache files the map under this number, and the lookups after the render use the same
    // one.
    lamp->m_Owner = 4242;
    lamp->m_Shadows.m_Type = 1;
    // A lighting shader that declares the shadow map, so the material keeps what the light sets.
    Shader* shading = ShaderWith("ShadowedShading", "Properties { _ShadowMapTexture (\"Shadows\", 2D) = \"white\" {} } "
                                                    "SubShader { PASS(Always) PASS(Always) }");
    (*m_Settings)->m_Deferred.m_Shader = PPtr<Shader>(shading->GetInstanceID());
    ShadowMapCache* cache = CreateShadowMapCache();
    ShadowMapRecord record;
    record.shadowMap = map;
    record.lightType = 0;
    // A recognisable translation: its 1 and 3 must turn up again in rows 0 and 2 of the last
    // column of the matrix sent to the device.
    record.worldToShadow[0].SetTranslate(Vector3f(1, 2, 3));
    // With quality shadows off the light draws unshadowed even with a map at hand.
    for (int32_t shadows : {0, 2})
    {
        for (QualitySetting& level : quality->m_QualitySettings)
            level.shadows = shadows;
        // Each run starts from exactly one record for the light, whatever the previous run left.
        ClearShadowMapCache(*cache);
        AddCachedShadowMap(*cache, record, lamp->m_Owner);
        Material* material = GetDeferredShadingMaterial();
        ASSERT_NE(material, nullptr);
        // Both runs share this material. Clearing the texture first means that one found after the
        // frame was set by that frame.
        material->SetTexture(FastPropertyName::Named("_ShadowMapTexture"), nullptr);
        ActiveLights& lights = Results().activeLights;
        lights.lights.push_back(ActiveLight());
        lights.lights.back().lightData = lamp;
        lights.lights.back().lightType = 0;
        lights.lights.back().sphereCenter = lamp->m_WorldPosition;
        lights.lights.back().sphereRadius = lamp->m_Range;
        AddRenderer("deferred", {DeferredMaterial()}, Vector3f(0, 0, 10));
        Results().parameters.renderingPath = kRenderLoopPathDeferred;
        // Calls the loop directly, because the cache has to be passed in; that is also why the
        // rendering path is written into the parameters by hand.
        DoRenderLoop(*m_Context, kRenderLoopPathDeferred, Results(), cache, false);

        const Texture* sampled = material->GetTexture(FastPropertyName::Named("_ShadowMapTexture"));
        EXPECT_EQ(sampled, shadows != 0 ? map : nullptr) << shadows;
        if (shadows != 0)
        {
            const Matrix4x4f& matrix = GetGfxDevice()->GetBuiltinParamValues().GetMatrixParam(
                GetShadowBuiltinMatrixIndex("kestrum_World2Shadow0"));
            EXPECT_FLOAT_EQ(matrix.Get(0, 3), 1.0f);
            EXPECT_FLOAT_EQ(matrix.Get(2, 3), 3.0f);
        }
        // The cache keeps its map: nothing the light did not render goes back to the pool.
        ASSERT_NE(FindCachedShadowMap(*cache, lamp->m_Owner), nullptr);
        EXPECT_EQ(FindCachedShadowMap(*cache, lamp->m_Owner)->shadowMap, map);
        lights.lights.clear();
        ReleaseRenderLoopTextures(*m_Context);
        m_Results.reset();
    }
    ClearShadowMapCache(*cache);
    DestroyShadowMapCache(cache);
    lamp->Release(MemoryLabel::Default);
    // The slot is emptied while the local settings object is still alive, as its destructor runs
    // at the end of the scope.
    SetManagerInSlot(kQualitySettingsSlot, nullptr);
}
