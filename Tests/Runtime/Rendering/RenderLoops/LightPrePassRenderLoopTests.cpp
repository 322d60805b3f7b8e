/*
 * Renders small scenes through the light pre-pass path on a recording device and checks the order
 * of draws, the textures made, the stencil, depth and raster states of the lights, and the shader
 * values set for the frame. The fixture enables the needed capabilities, puts graphics settings
 * with a two-pass lighting shader into the manager slot and installs the loop; each test then adds
 * renderers and lights and calls Render. Draws and camera events go into one list, so their order
 * can be compared directly. Textures and cull results outlive a Render call, so tests that render
 * several times release or reset them in between.
 */
#include "Runtime/Rendering/RenderLoops/LightPrePassRenderLoop.h"

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace kestrum::test;

namespace
{
// The plugin callback is a plain function that receives only an event number, so it reaches the
// running test's list through this pointer. It is valid only between SetUp and TearDown.
std::vector<std::string>* s_PrePassEventLog = nullptr;

void LogPrePassEvent(int32_t eventID)
{
    s_PrePassEventLog->push_back("event " + std::to_string(eventID));
}

// Render-loop fixture with a device that can run the light pre-pass and a lighting shader in the
// graphics settings.
class LightPrePassRenderLoopTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        // Replaces the shader of a default material for the length of the test. The object
        // restores things by its lifetime, which is why TearDown resets it by hand at a fixed
        // point.
        m_VolumeMark =
            std::make_unique<ScopedDefaultMaterialShader>(ShaderWith("VolumeMark", "SubShader { PASS(Always) }"));
        GraphicsCapabilities& caps = GetGraphicsCaps();
        // The loop depends on what the device claims to support, so the capabilities are set
        // before the loop is installed and before anything renders.
        caps.hasPrePassRenderLoop = true;
        caps.hasRenderToTexture = true;
        caps.maxRenderTextureSize = 4096;
        caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
        m_Settings = std::make_unique<Produced<GraphicsSettings>>();
        SetManagerInSlot(kGraphicsSettingsSlot, m_Settings->object);
        // Two passes are the least the loop accepts for its lighting shader; the one-pass test
        // shows the refusal.
        Shader* lighting = ShaderWith("PrePassLighting", "SubShader { PASS(Always) PASS(Always) }");
        (*m_Settings)->m_LegacyDeferred.m_Shader = PPtr<Shader>(lighting->GetInstanceID());
        InstallLightPrePassRenderLoop();
        // Events join the same list as the draws, which lets one comparison check how they
        // interleave.
        s_PrePassEventLog = &m_Draws;
    }
    void TearDown() override
    {
        // Command buffers hold the logging callback, so they are emptied while the list behind it
        // still exists.
        GetRenderLoopCommandBuffers(*m_Context).ClearAll();
        RemoveLightPrePassRenderLoop();
        // The loop's textures go back before the temporary pool is emptied, so that the pool can
        // free them as well.
        ReleaseRenderLoopTextures(*m_Context);
        GetTempRenderTexturePool().ReleaseAll();
        RenderSurfaceTextureMap::Cleanup();
        // The slot is cleared before the settings object is destroyed; the other way round it
        // would point at a deleted object.
        SetManagerInSlot(kGraphicsSettingsSlot, nullptr);
        m_Settings.reset();
        for (SharedLightData* light : m_Lights)
            light->Release(MemoryLabel::Default);
        s_PrePassEventLog = nullptr;
        // Undone before the base class tears down, the reverse of SetUp, where the base class came
        // first.
        m_VolumeMark.reset();
        RenderLoopTest::TearDown();
    }
    // Makes the material on first use and returns the same one afterwards. It has a base and a
    // final pass, so each renderer using it appears twice as "prepass/0" in a normal frame.
    Material* PrePassMaterial()
    {
        if (m_PrePassMaterial == nullptr)
            m_PrePassMaterial =
                MaterialWith(ShaderWith("PrePass", "SubShader { PASS(PrePassBase) PASS(PrePassFinal) }"));
        return m_PrePassMaterial;
    }
    void AttachEventLogger(CameraRenderEvent event)
    {
        auto* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("events");
        // The event's own number is passed to the callback, so the logged text tells which event
        // fired.
        buffer->AppendPluginCallback(&LogPrePassEvent, event);
        GetRenderLoopCommandBuffers(*m_Context).Add(event, *buffer);
        // Gives up this function's reference. The buffer has to live on through the one taken by
        // Add, until ClearAll in TearDown.
        buffer->Release(MemoryLabel::Renderer);
    }
    // Adds a light straight to the active lights, without a scene object or culling. The returned
    // data can still be changed before Render, as the lightmapping cases do.
    SharedLightData& AddLight(int32_t type, const Vector3f& position, float range)
    {
        auto* data = KS_NEW(SharedLightData, MemoryLabel::Default)();
        data->m_Type = type;
        data->m_Range = range;
        data->m_WorldPosition = position;
        // The fixture keeps the reference and releases it in TearDown; the active light below only
        // points at the same data.
        m_Lights.push_back(data);
        ActiveLights& lights = Results().activeLights;
        lights.lights.push_back(ActiveLight());
        lights.lights.back().lightData = data;
        // Type, position and range are written a second time because the active light has its own
        // copies, and the two sets must agree.
        lights.lights.back().lightType = type;
        lights.lights.back().sphereCenter = position;
        lights.lights.back().sphereRadius = range;
        return *data;
    }
    // (read mask, write mask, reference) of every enabled stencil state set after the base pass.
    std::vector<std::tuple<int, int, int32_t>> LightStencilStates() const
    {
        std::vector<std::tuple<int, int, int32_t>> states;
        // States set before the base pass are not about lights, so nothing is collected until one
        // with the base pass's write mask has been seen.
        bool afterBase = false;
        for (size_t i = 0; i < m_Device.setStencil.size(); ++i)
        {
            // Recorded state numbers start at 1, hence the subtraction. The references run
            // parallel to the set calls, not to the states, so they are indexed by i.
            const GfxStencilState& state = m_Device.stencilStates[m_Device.setStencil[i] - 1];
            if (state.writeMask == kGBufferStencilWriteMask)
            {
                afterBase = true;
                // The base pass's own state is left out of the result, including when it is set
                // more than once.
                continue;
            }
            if (afterBase && state.enabled != 0)
                states.push_back({state.readMask, state.writeMask, m_Device.stencilReferences[i]});
        }
        return states;
    }

    std::unique_ptr<Produced<GraphicsSettings>> m_Settings;
    std::unique_ptr<ScopedDefaultMaterialShader> m_VolumeMark;
    Material* m_PrePassMaterial = nullptr;
    std::vector<SharedLightData*> m_Lights;
};

TEST_F(LightPrePassRenderLoopTest, WithoutLightsAFakeLightBufferFeedsTheFinalPassAndLeftoversDrawForward)
{
    // This object stands nearer than the pre-pass one, yet has to be drawn last. Distance alone
    // would put it first, so the expected order proves that the two kinds are drawn in separate
    // stages.
    AddRenderer("forward", {MaterialWith(ShaderWith("ForwardOnly", "SubShader { PASS(ForwardBase) }"))},
                Vector3f(0, 0, 3));
    AddRenderer("prepass", {PrePassMaterial()}, Vector3f(0, 0, 6));
    // One logger per stage boundary, so the list shows between which events each draw falls. Both
    // lighting events are expected even though no light exists.
    for (CameraRenderEvent event : {kCameraEventGeometryBufferStart, kCameraEventGeometryBufferEnd,
                                    kCameraEventLightingStart, kCameraEventLightingEnd, kCameraEventFinalPassStart,
                                    kCameraEventFinalPassEnd, kCameraEventForwardOpaqueStart})
        AttachEventLogger(event);
    Render(kRenderLoopPathLightPrePass);
    // Base pass, lights (none), final pass (each draws subset 0), then the object without pre-pass passes goes forward.
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"event 4", "prepass/0", "event 5", "event 6", "event 7", "event 8",
                                                 "prepass/0", "event 9", "event 10", "forward/0"}));
    RenderTexture* normals = GetRenderLoopTexture(*m_Context, kPrePassNormalsSpecSlot);
    ASSERT_NE(normals, nullptr);
    EXPECT_EQ(normals->GetName(), std::string("Deferred NormalsSpec"));
    RenderTexture* lightBuffer = GetRenderLoopTexture(*m_Context, kPrePassLightBufferSlot);
    ASSERT_NE(lightBuffer, nullptr);
    EXPECT_EQ(lightBuffer->GetName(), std::string("Fake Light Buffer"));
    // A fixed size instead of the camera's: without lights the buffer only gives the final pass
    // something to read.
    EXPECT_EQ(lightBuffer->GetDataWidth(), kFakeLightBufferSize);
    EXPECT_EQ(lightBuffer->GetDataHeight(), kFakeLightBufferSize);
}

TEST_F(LightPrePassRenderLoopTest, ALightDrawsIntoACameraSizedLightBuffer)
{
    AddLight(1, Vector3f(0, 0, 0), 10.0f);
    AddRenderer("prepass", {PrePassMaterial()}, Vector3f(0, 0, 6));
    Render(kRenderLoopPathLightPrePass);
    RenderTexture* lightBuffer = GetRenderLoopTexture(*m_Context, kPrePassLightBufferSlot);
    ASSERT_NE(lightBuffer, nullptr);
    EXPECT_EQ(lightBuffer->GetName(), std::string("Light Buffer"));
    EXPECT_EQ(lightBuffer->GetDataWidth(), static_cast<int>(m_Context->pixelRect.width));
    // One state that reads bit 0x80 and expects it set, so the light covers all pixels the base
    // pass has drawn and needs no marking pass first.
    EXPECT_EQ(LightStencilStates(), (std::vector<std::tuple<int, int, int32_t>>{{0x80, 0xFF, 0x80}}));
}

TEST_F(LightPrePassRenderLoopTest, WithoutTheLightingShaderNoLightBufferIsMadeButObjectsStillDraw)
{
    (*m_Settings)->m_LegacyDeferred.m_Shader = PPtr<Shader>();
    // The light would need a light buffer, so its absence below is due to the missing shader and
    // not to an empty light list.
    AddLight(2, Vector3f(0, 0, 10), 2.0f);
    AddRenderer("prepass", {PrePassMaterial()}, Vector3f(0, 0, 6));
    AddRenderer("forward", {MaterialWith(ShaderWith("ForwardOnly", "SubShader { PASS(ForwardBase) }"))},
                Vector3f(0, 0, 3));
    Render(kRenderLoopPathLightPrePass);
    // Base and final pass both still run, followed by the forward object; only the lighting in
    // between drops out.
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"prepass/0", "prepass/0", "forward/0"}));
    EXPECT_EQ(GetRenderLoopTexture(*m_Context, kPrePassLightBufferSlot), nullptr);
    EXPECT_TRUE(LightStencilStates().empty());
    // The final pass read the built-in white texture instead; later tests make their own.
    DeleteObjectImmediately(GetWhiteTexture());
}

struct PrePassLightCase
{
    const char* what;
    int32_t type;
    int actuallyLightmapped;
    int lightmapping;
    float z;
    // The expected (read mask, write mask, reference) triples in drawing order, one for each pass
    // of the light.
    std::vector<std::tuple<int, int, int32_t>> stencil;
    // The depth comparison and cull mode are the device's raw values, as recorded in its states.
    uint8_t depthCompare;
    int32_t cullMode;
};

TEST_F(LightPrePassRenderLoopTest, EachLightReachesThePixelsOfItsClassWithTheDepthTestOfItsPlace)
{
    // In the first row the volume pass marks with bit 0x10. A marked pixel then holds 0xC0 + 0x10
    // = 0xD0, and 0xD0 & 0x90 is 0x90, the reference of the second pass; an unmarked 0xC0 gives
    // only 0x80 and does not match.
    const PrePassLightCase cases[] = {
        // Wholly between the clip planes: the volume is marked, then its marked pixels lit.
        {"realtime point light", 2, 0, 0, 10.0f, {{0xFF, 0x10, 0xC0}, {0x90, 0x10, 0x90}}, 4, 2},
        // Baked for lightmapped objects: only pixels neither lightmapped nor probe-lit (0xC0).
        {"lightmapped point light", 2, 1, 1, 10.0f, {{0xC0, 0xFF, 0xC0}}, 4, 2},
        // Lightmapped another way: two passes over every drawn pixel.
        {"otherwise lightmapped point light", 2, 1, 2, 10.0f, {{0x80, 0xFF, 0xC0}, {0x80, 0xFF, 0x80}}, 4, 2},
        // The camera inside the sphere: back faces with depth greater, nothing marked.
        {"point light at the near plane", 2, 0, 0, 0.5f, {{0x80, 0xFF, 0x80}}, 5, 1},
    };
    for (const PrePassLightCase& c : cases)
    {
        // Drops the lights and renderers of the case before, so that each case renders one light
        // and one object. The old light data stays in m_Lights until TearDown.
        m_Results.reset();
        // With a range of 2, a light at z = 10 reaches from 8 to 12, while one at 0.5 reaches from
        // -1.5 to 2.5 and so crosses the near plane.
        SharedLightData& light = AddLight(c.type, Vector3f(0, 0, c.z), 2.0f);
        light.m_ActuallyLightmapped = c.actuallyLightmapped;
        light.m_Lightmapping = c.lightmapping;
        AddRenderer(c.what, {PrePassMaterial()}, Vector3f(0, 0, 10));
        // Only the lists of set calls are cleared. The tables of created states stay, because the
        // device may set a state again by its old number. The stencil calls and their references
        // must be cleared together to keep their indices in step.
        m_Device.setStencil.clear();
        m_Device.stencilReferences.clear();
        m_Device.setDepth.clear();
        m_Device.setRaster.clear();
        Render(kRenderLoopPathLightPrePass);
        EXPECT_EQ(LightStencilStates(), c.stencil) << c.what;
        ASSERT_FALSE(m_Device.setDepth.empty()) << c.what;
        ASSERT_FALSE(m_Device.setRaster.empty()) << c.what;
        // The last light pass's states (the final pass's materials set theirs through their passes).
        bool found = false;
        // Counts down from the end; the decrement inside the condition makes the body see size - 1
        // down to 0 without the unsigned index going below zero.
        for (size_t i = m_Device.setDepth.size(); i-- > 0 && !found;)
        {
            const GfxDepthState& depth = m_Device.depthStates[m_Device.setDepth[i] - 1];
            // Depth writes must be off as well, which sets a light's state apart from that of a
            // pass drawing geometry with the same comparison.
            if (depth.depthFunction == c.depthCompare && depth.depthWrite == 0)
                found = true;
        }
        EXPECT_TRUE(found) << c.what;
        found = false;
        // The cull mode is looked for on its own, since raster and depth states are set by
        // separate calls and recorded in separate lists.
        for (size_t i = m_Device.setRaster.size(); i-- > 0 && !found;)
            if (m_Device.rasterStates[m_Device.setRaster[i] - 1].cullMode == c.cullMode)
                found = true;
        EXPECT_TRUE(found) << c.what;
        // Both steps are needed for a clean start: the loop gives up its textures first, then the
        // pool drops them instead of reusing them.
        ReleaseRenderLoopTextures(*m_Context);
        GetTempRenderTexturePool().ReleaseAll();
    }
}

// Small values lie on the straight part of the curve, so 0.04 becomes 0.04 / 12.92, about 0.0031.
// Above 1 the result is the value to the power 2.2, so 2.0 gives about 4.595.
TEST(DeferredAmbientColorTest, LinearSpaceConvertsEachColourChannelFromGammaButNeverAlpha)
{
    const struct
    {
        float value;
        float linear;
    } cases[] = {
        {0.0f, 0.0f},
        {0.04f, 0.04f / 12.92f},
        {0.5f, 0.21404114f},
        {1.0f, 1.0f},
        // HDR values take the plain power curve.
        {2.0f, 4.5947934f},
    };
    for (const auto& c : cases)
    {
        const ColorRGBAf gamma = DeferredAmbientColor(ColorRGBAf(c.value, c.value, c.value, 0.5f), false);
        EXPECT_FLOAT_EQ(gamma.r, c.value);
        // Alpha is 0.5 in each case. If it were converted too it would become about 0.214, so the
        // check below tells the two apart.
        const ColorRGBAf linear = DeferredAmbientColor(ColorRGBAf(c.value, 0.0f, c.value, 0.5f), true);
        EXPECT_NEAR(linear.r, c.linear, 1e-5f) << c.value;
        EXPECT_NEAR(linear.b, c.linear, 1e-5f) << c.value;
        EXPECT_FLOAT_EQ(linear.a, 0.5f);
    }
}

TEST_F(LightPrePassRenderLoopTest, TheFrameSetsWhereShadowsFadeAndTheAmbientColour)
{
    Results().shadowCullData.shadowCullCenter = Vector3f(1, 2, 3);
    // This flag ends up in w of the shadow fade vector, next to the culling centre in x, y and z,
    // which is why (1, 2, 3, 1) is expected.
    Results().shadowCullData.useSphereCulling = 1;
    AddRenderer("prepass", {PrePassMaterial()}, Vector3f(0, 0, 6));
    Render(kRenderLoopPathLightPrePass);
    int fade = -1;
    int ambient = -1;
    // Asserted, not just expected, because a failed lookup would leave -1 as the index used to
    // read the values.
    ASSERT_TRUE(FindBuiltinVectorParam("kestrum_ShadowFadeCenterAndType", &fade));
    ASSERT_TRUE(FindBuiltinVectorParam("kestrum_Ambient", &ambient));
    const BuiltinShaderParamValues& values = m_Device.GetBuiltinParamValues();
    const Vector4f center = values.GetVectorParam(fade);
    EXPECT_EQ(std::vector<float>({center.x, center.y, center.z, center.w}), std::vector<float>({1, 2, 3, 1}));
    // No render settings: no ambient light.
    const Vector4f color = values.GetVectorParam(ambient);
    EXPECT_EQ(std::vector<float>({color.x, color.y, color.z, color.w}), std::vector<float>({0, 0, 0, 0}));
}
}

TEST_F(LightPrePassRenderLoopTest, ALightingShaderWithOnePassIsRefusedWithAnErrorOnEveryFrame)
{
    (*m_Settings)->m_LegacyDeferred.m_Shader =
        PPtr<Shader>(ShaderWith("OnePassLighting", "SubShader { PASS(Always) }")->GetInstanceID());
    AddLight(2, Vector3f(0, 0, 10), 2.0f);
    AddRenderer("prepass", {PrePassMaterial()}, Vector3f(0, 0, 6));
    LogRecorder log;
    // Two frames give two messages, so the loop tries the shader again each frame and does not
    // remember the refusal. A shader corrected in the settings would therefore be picked up
    // without further steps.
    for (int frame = 0; frame < 2; ++frame)
    {
        Render(kRenderLoopPathLightPrePass);
        ReleaseRenderLoopTextures(*m_Context);
    }
    EXPECT_EQ(log.Count("This custom render path shader needs to have at least 2 passes."), 2);
    // A missing light buffer makes the final pass use the built-in white texture, which this test
    // has to delete itself because TearDown does not.
    DeleteObjectImmediately(GetWhiteTexture());
}

TEST_F(LightPrePassRenderLoopTest, OpenGLES2DrawsTheBasePassesAgainIntoADepthTextureOfTheirOwn)
{
    GetGraphicsCaps().hasDeferredDepthTexture = true;
    // A null name means that the slot must stay empty. The two renderers fill different slots: one
    // draws the base passes a second time into a depth texture, the other keeps the depth of its
    // first base pass and so needs one draw less.
    const struct
    {
        int32_t renderer;
        std::vector<std::string> draws;
        const char* depthSlotName;
        const char* basePassSlotName;
    } cases[] = {
        // The base pass, its depth drawn again, the final pass.
        {kGfxRendererOpenGLES20, {"prepass/0", "prepass/0", "prepass/0"}, nullptr, "Deferred BasePassDepth"},
        {kGfxRendererOpenGLES3x, {"prepass/0", "prepass/0"}, "Deferred Depth", nullptr},
    };
    for (const auto& c : cases)
    {
        m_Device.UseRenderer(c.renderer);
        // Added in each round because the results are reset at the end of the loop, and the
        // renderer goes with them.
        AddRenderer("prepass", {PrePassMaterial()}, Vector3f(0, 0, 6));
        // Draws pile up over the whole test, so without this the second case would also see the
        // three draws of the first.
        m_Draws.clear();
        Render(kRenderLoopPathLightPrePass);
        EXPECT_EQ(m_Draws, c.draws) << c.renderer;
        for (const auto& [slot, name] :
             {std::pair{kDeferredDepthSlot, c.depthSlotName}, std::pair{kPrePassBasePassDepthSlot, c.basePassSlotName}})
        {
            RenderTexture* texture = GetRenderLoopTexture(*m_Context, slot);
            // Compares presence with presence: both null or both set. Only then is the texture's
            // name read.
            ASSERT_EQ(texture != nullptr, name != nullptr) << c.renderer << " slot " << slot;
            if (texture != nullptr)
            {
                EXPECT_EQ(texture->GetName(), std::string(name));
                EXPECT_EQ(texture->GetColorFormat(), kRTFormatDepth);
            }
        }
        ReleaseRenderLoopTextures(*m_Context);
        m_Results.reset();
    }
    // Puts the device back on the other renderer after the loop, before the texture is deleted and
    // the fixture is torn down.
    m_Device.UseRenderer(kGfxRendererOpenGLES3x);
    DeleteObjectImmediately(GetWhiteTexture());
}
