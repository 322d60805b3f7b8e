#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kestrum::test;

namespace
{
// The plugin callback is a plain function that receives nothing but an ID, so it reaches the log
// through this pointer. It is valid from SetUp to TearDown.
std::vector<std::string>* s_EventLog = nullptr;

void LogEvent(int32_t eventID)
{
    s_EventLog->push_back("event " + std::to_string(eventID));
}

class ForwardRenderLoopTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        // Each test runs on a new fixture object with its own m_Draws, so the pointer is set again
        // every time.
        s_EventLog = &m_Draws;
    }
    void TearDown() override
    {
        // The attached buffers go before s_EventLog is nulled, because LogEvent writes through
        // that pointer unchecked.
        GetRenderLoopCommandBuffers(*m_Context).ClearAll();
        // Deferred loops are registered per path and not per context, so a registration would
        // carry over into later tests.
        SetDeferredRenderLoop(kRenderLoopPathLightPrePass, nullptr);
        SetDeferredRenderLoop(kRenderLoopPathDeferred, nullptr);
        s_EventLog = nullptr;
        RenderLoopTest::TearDown();
    }
    Shader* Unlit(const char* name, const char* queue)
    {
        return ShaderWith(name, std::string("SubShader { Tags { \"Queue\"=\"") + queue + "\" } PASS(Always) }");
    }
    void AttachEventLogger(CameraRenderEvent event)
    {
        auto* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("events");
        // The event doubles as the callback's ID, so the log shows the enum's numeric value, such
        // as "event 10".
        buffer->AppendPluginCallback(&LogEvent, event);
        GetRenderLoopCommandBuffers(*m_Context).Add(event, *buffer);
        // Drops the creating reference. The buffer still has to run during Render, so from here on
        // it is kept alive by the list it was added to.
        buffer->Release(MemoryLabel::Renderer);
    }
};

TEST_F(ForwardRenderLoopTest, OpaqueDrawsBeforeTransparentAndTransparentBackToFront)
{
    Material* opaque = MaterialWith(Unlit("Opaque", "Geometry"));
    Material* blended = MaterialWith(Unlit("Blended", "Transparent"));
    // The order of adding differs from the expected order, so the test passes only if sorting
    // happens: opaque z 2 then 8, blended z 9 then 3.
    AddRenderer("far-glass", {blended}, Vector3f(0, 0, 9));
    AddRenderer("near-wall", {opaque}, Vector3f(0, 0, 2));
    AddRenderer("near-glass", {blended}, Vector3f(0, 0, 3));
    AddRenderer("far-wall", {opaque}, Vector3f(0, 0, 8));
    Render();
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"near-wall/0", "far-wall/0", "far-glass/0", "near-glass/0"}));
}

TEST_F(ForwardRenderLoopTest, EqualOpaqueObjectsDrawInListOrder)
{
    Material* material = MaterialWith(Unlit("Equal", "Geometry"));
    // Same material and position leave nothing to sort by. The names are out of alphabetical
    // order, so ordering by name would show up as well.
    for (const char* name : {"c", "a", "d", "b"})
        AddRenderer(name, {material}, Vector3f(0, 0, 4));
    Render();
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"c/0", "a/0", "d/0", "b/0"}));
}

TEST_F(ForwardRenderLoopTest, SortingKeysAndQueuesComeBeforeDistance)
{
    Material* geometry = MaterialWith(Unlit("Layered", "Geometry"));
    Material* later = MaterialWith(Unlit("Later", "Geometry"), 2400);
    // At z 1 this is nearer than "base" at z 20, yet it draws after it, so the queue outranks
    // distance. "top-layer" shares the material of "base" and still comes last, so the sorting key
    // outranks the queue too.
    AddRenderer("later-queue", {later}, Vector3f(0, 0, 1));
    AddRenderer("top-layer", {geometry}, Vector3f(0, 0, 1)).SetSortingKey(0x80010000u);
    AddRenderer("base", {geometry}, Vector3f(0, 0, 20));
    Render();
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"base/0", "later-queue/0", "top-layer/0"}));
}

TEST_F(ForwardRenderLoopTest, ABasePassAndAnAddPassWithoutAddLightsDrawOnce)
{
    Material* lit = MaterialWith(ShaderWith("Lit", "SubShader { PASS(ForwardBase) PASS(ForwardAdd) }"));
    AddRenderer("lit", {lit}, Vector3f(0, 0, 5));
    Render();
    EXPECT_EQ(m_Draws, std::vector<std::string>{"lit/0"});
    // Stops the test here on a wrong count, since the next checks index entry 0.
    ASSERT_EQ(m_Lights.GetCalls().size(), 1u);
    // The shader does have an add pass, so the flag must stay clear even though no light uses that
    // pass in this scene.
    EXPECT_EQ(m_Lights.GetCalls()[0].flags & ForwardLightFlags::kNoAddPass, 0);
    EXPECT_EQ(m_Lights.GetCalls()[0].flags & ForwardLightFlags::kVertexLit, 0);
}

TEST_F(ForwardRenderLoopTest, TwoDrawablePassesDrawTwice)
{
    Material* twoPass = MaterialWith(ShaderWith("TwoPass", "SubShader { PASS(ForwardBase) PASS(Always) }"));
    // Being batchable must not merge or drop passes. Both entries end in "/0", so the suffix does
    // not number the pass.
    AddRenderer("twice", {twoPass}, Vector3f(0, 0, 5)).batchable = true;
    Render();
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"twice/0", "twice/0"}));
}

TEST_F(ForwardRenderLoopTest, TheVertexLitPathUsesVertexSubshadersAndSkipsShadersWithout)
{
    // The vertex subshader comes second, so the vertex-lit path must record index 1 and the
    // forward path index 0.
    Shader* both = ShaderWith("Both", "SubShader { PASS(ForwardBase) } SubShader { PASS(Vertex) }");
    Shader* forwardOnly = ShaderWith("ForwardOnly", "SubShader { PASS(ForwardBase) }");
    AddRenderer("vertex", {MaterialWith(both)}, Vector3f(0, 0, 5));
    AddRenderer("none", {MaterialWith(forwardOnly)}, Vector3f(0, 0, 6));
    Render(kRenderLoopPathVertexLit);
    EXPECT_EQ(m_Draws, std::vector<std::string>{"vertex/0"});
    // The object without a vertex subshader is still listed and still gets a light call; it only
    // produces no draw.
    ASSERT_EQ(m_Context->opaque.size(), 2u);
    EXPECT_EQ(m_Context->opaque[0].subShaderIndex, 1);
    ASSERT_EQ(m_Lights.GetCalls().size(), 2u);
    EXPECT_NE(m_Lights.GetCalls()[0].flags & ForwardLightFlags::kVertexLit, 0);
    EXPECT_EQ(m_Lights.GetCalls()[0].pixelLightCount, 0);

    // The forward path picks the forward subshader of the same shader.
    m_Draws.clear();
    // The list outlives Render, so it is emptied to make sure that entry 0 checked below comes
    // from the forward render.
    m_Context->opaque.Clear();
    Render(kRenderLoopPathForward);
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"vertex/0", "none/0"}));
    EXPECT_EQ(m_Context->opaque[0].subShaderIndex, 0);
}

TEST_F(ForwardRenderLoopTest, CommandBufferEventsRunAroundOpaqueAndTransparentDraws)
{
    AddRenderer("wall", {MaterialWith(Unlit("Wall", "Geometry"))}, Vector3f(0, 0, 5));
    AddRenderer("glass", {MaterialWith(Unlit("Glass", "Transparent"))}, Vector3f(0, 0, 4));
    for (CameraRenderEvent event :
         {kCameraEventForwardOpaqueStart, kCameraEventForwardOpaqueEnd, kCameraEventOpaqueFiltersStart,
          kCameraEventOpaqueFiltersEnd, kCameraEventForwardTransparentStart, kCameraEventForwardTransparentEnd})
        AttachEventLogger(event);
    Render();
    // The opaque draw falls between 10 and 11, the filter events 12 and 13 follow with nothing
    // between them, and the transparent draw falls between 16 and 17. The glass is nearer than the
    // wall and still comes later.
    EXPECT_EQ(m_Draws, (std::vector<std::string>{"event 10", "wall/0", "event 11", "event 12", "event 13", "event 16",
                                                 "glass/0", "event 17"}));
}

// Must be set before HandBackEveryOther runs, which writes through it unchecked.
std::vector<std::string>* s_DeferredLog = nullptr;

// Draws nothing itself and hands back every other opaque object.
void HandBackEveryOther(RenderLoopContext&, RenderObjectList& opaque, RenderObjectList& leftovers,
                        DeferredShadingOutput&)
{
    s_DeferredLog->push_back("deferred");
    // Takes indices 0, 2, 4 and so on. Of two objects only the first comes back, so "second" is
    // missing from the deferred logs.
    for (size_t i = 0; i < opaque.size(); i += 2)
        leftovers.Push() = opaque[i];
}

TEST_F(ForwardRenderLoopTest, OnlyTheDeferredPathsDrawHandedBackObjectsForwardOnly)
{
    s_DeferredLog = &m_Draws;
    SetDeferredRenderLoop(kRenderLoopPathLightPrePass, &HandBackEveryOther);
    SetDeferredRenderLoop(kRenderLoopPathDeferred, &HandBackEveryOther);
    Material* material = MaterialWith(Unlit("Handed", "Geometry"));
    AddRenderer("first", {material}, Vector3f(0, 0, 5));
    AddRenderer("second", {material}, Vector3f(0, 0, 6));
    const struct
    {
        int32_t path;
        std::vector<std::string> draws;
    } cases[] = {{kRenderLoopPathVertexLit, {"first/0", "second/0"}},
                 {kRenderLoopPathForward, {"first/0", "second/0"}},
                 {kRenderLoopPathLightPrePass, {"deferred", "first/0"}},
                 {kRenderLoopPathDeferred, {"deferred", "first/0"}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        m_Draws.clear();
        Render(c.path);
        EXPECT_EQ(m_Draws, c.draws);
    }
}

void HandBackThenFail(RenderLoopContext& context, RenderObjectList& opaque, RenderObjectList& leftovers,
                      DeferredShadingOutput&)
{
    // Fills the leftovers before throwing, so that they own storage when the exception passes
    // through the loop.
    for (size_t i = 0; i < opaque.size(); ++i)
        leftovers.Push() = opaque[i];
    // Changes the state the test set to true, so only a restore during unwinding can bring it
    // back.
    GetGfxDevice()->SetWireframe(false);
    (void)context;
    throw std::runtime_error("deferred path failed");
}

TEST_F(ForwardRenderLoopTest, AFailingPathRestoresWireframeAndFreesTheLeftovers)
{
    SetDeferredRenderLoop(kRenderLoopPathDeferred, &HandBackThenFail);
    AddRenderer("object", {MaterialWith(Unlit("Failing", "Geometry"))}, Vector3f(0, 0, 5));
    m_Device.SetWireframe(true);
    EXPECT_THROW(Render(kRenderLoopPathDeferred), std::runtime_error);
    EXPECT_TRUE(m_Device.GetWireframe());
    EXPECT_EQ(m_Context->cullingResults, nullptr);
    // The leftovers' storage is checked by the leak checker of the sanitizer builds.
    EXPECT_TRUE(m_Draws.empty());
}

// The shader tests' device, with LOD-fade changes written into the draw log.
class FadeLoggingDevice : public ShaderTestDevice
{
public:
    explicit FadeLoggingDevice(std::vector<std::string>& log) : m_Log(log) {}
    void SetLODFade(float value) override
    {
        ShaderTestDevice::SetLODFade(value);
        // Scales to tenths and cuts to an integer for short, stable text: 0.2 logs "fade 2" and
        // 0.7 logs "fade 7".
        m_Log.push_back("fade " + std::to_string(static_cast<int>(value * 10.0f)));
    }

private:
    std::vector<std::string>& m_Log;
};

TEST_F(ForwardRenderLoopTest, BatchableObjectsWaitTogetherUntilTheirStateChanges)
{
    FadeLoggingDevice device(m_Draws);
    SetGfxDevice(&device);
    Material* material = MaterialWith(Unlit("Batched", "Geometry"));
    const struct
    {
        const char* name;
        float secondFade;
        std::vector<std::string> log;
    } cases[] = {
        // One state: both draws wait for the flush at the end.
        {"same fade", 0.2f, {"fade 2", "a/0", "b/0"}},
        // A new fade is a new state: the pending draw goes out before it is set.
        {"other fade", 0.7f, {"fade 2", "a/0", "fade 7", "b/0"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the previous case's nodes, so indices 0 and 1 below are "a" and "b" of this case.
        m_Results.reset();
        m_Draws.clear();
        AddRenderer("a", {material}, Vector3f(0, 0, 4)).batchable = true;
        AddRenderer("b", {material}, Vector3f(0, 0, 4)).batchable = true;
        Results().visibleNodes[0].lodFade = 0.2f;
        Results().visibleNodes[1].lodFade = c.secondFade;
        Render();
        EXPECT_EQ(m_Draws, c.log);
    }
    // The local device is about to be destroyed, so the fixture's device goes back first. The
    // checks above are EXPECT, which lets a mismatch still reach this line.
    SetGfxDevice(&m_Device);
}

TEST_F(ForwardRenderLoopTest, BatchableObjectsWhoseOwnValuesAreEqualDrawAsOneRun)
{
    Material* material = MaterialWith(Unlit("Runs", "Geometry"));
    FastPropertyName tint;
    tint.Init("_Tint");
    // The two red sheets are separate objects with equal contents, so comparing sheets by address
    // would split a run that has to stay whole.
    ShaderPropertySheet red(MemoryLabel::Shader), alsoRed(MemoryLabel::Shader), blue(MemoryLabel::Shader);
    red.SetVector(tint, Vector4f(1, 0, 0, 1), 0);
    alsoRed.SetVector(tint, Vector4f(1, 0, 0, 1), 0);
    blue.SetVector(tint, Vector4f(0, 0, 1, 1), 0);
    // Hashes are computed after the last SetVector, so that they cover the values.
    for (ShaderPropertySheet* sheet : {&red, &alsoRed, &blue})
        sheet->ComputeHash();
    const struct
    {
        const char* name;
        ShaderPropertySheet* first;
        ShaderPropertySheet* second;
        std::vector<std::string> log;
    } cases[] = {
        {"no own values", nullptr, nullptr, {"run a/0 b/0"}},
        {"one sheet", &red, &red, {"run a/0 b/0"}},
        // Sprites of one texture each hold a sheet of their own with the same values.
        {"equal sheets", &red, &alsoRed, {"run a/0 b/0"}},
        {"other values", &red, &blue, {"a/0", "b/0"}},
        {"values and none", &red, nullptr, {"a/0", "b/0"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Results.reset();
        m_Draws.clear();
        for (auto [name, sheet] : {std::pair{"a", c.first}, {"b", c.second}})
        {
            LoggingRenderer& renderer = AddRenderer(name, {material}, Vector3f(0, 0, 4));
            renderer.batchable = true;
            // Lets a merged run appear as one "run" entry. The previous test leaves this unset,
            // and its equal objects are logged one by one.
            renderer.drawsRuns = true;
            renderer.SetOwnProperties(sheet);
        }
        Render();
        EXPECT_EQ(m_Draws, c.log);
    }
}

TEST_F(ForwardRenderLoopTest, ForwardPassesAreChosenByLightModeAndLightmapState)
{
    // Most modes appear in a usable and an unusable row that differ in little: mode 5 needs
    // addLights, mode 1 needs vertexLit without a lightmap, and mode 2 turns unusable once rgbm is
    // set. Mode 0 is usable with and without vertexLit.
    const struct
    {
        int32_t lightMode;
        bool lightmapped;
        bool rgbm;
        bool vertexLit;
        bool addLights;
        bool usable;
    } cases[] = {
        {0, false, false, false, false, true},  {4, false, false, false, false, true},
        {5, false, false, false, false, false}, {5, false, false, false, true, true},
        {1, false, false, false, false, false}, {1, false, false, true, false, true},
        {1, true, false, true, false, false},   {2, true, false, true, false, true},
        {2, true, true, true, false, false},    {3, true, true, true, false, true},
        {4, false, false, true, false, false},  {0, true, false, true, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lightMode << " lightmapped " << c.lightmapped << " vertex "
                                        << c.vertexLit);
        EXPECT_EQ(IsForwardPassUsable(false, c.lightMode, 0, c.lightmapped, c.rgbm, c.vertexLit, c.addLights),
                  c.usable);
    }
    // The third argument is 0 throughout the table. With 1 the same mode 0 pass is refused, unless
    // the first argument is true.
    EXPECT_FALSE(IsForwardPassUsable(false, 0, 1, false, false, false, false));
    EXPECT_TRUE(IsForwardPassUsable(true, 0, 1, false, false, false, false));
}
}
