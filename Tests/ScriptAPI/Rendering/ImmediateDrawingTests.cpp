/*
 * Drives the script GL, Graphics and RenderTexture classes and observes what arrives below them.
 * The GL tests put a recording device in place of the current one, issue script calls and then
 * read the recorded draws, the device matrices and the log. The blit and temporary-texture tests
 * replace named natives with lambdas that store their arguments, so they check what is passed on
 * rather than what is drawn. Device, capabilities and matrix stacks are global state, which the
 * fixture resets or puts back around each test.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Geometry/MatrixStack.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "ScriptAPI/Rendering/GL.h"
#include "ScriptAPI/Rendering/Graphics.h"
#include "ScriptAPI/Textures/RenderTexture.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kestrum::test;
using KestrumEngine::GL;
using KestrumEngine::Graphics;
using KestrumEngine::Matrix4x4;
using ScriptRenderTexture = KestrumEngine::RenderTexture;
using KestrumEngine::RenderTextureFormat;
using KestrumEngine::RenderTextureReadWrite;

namespace
{
// Matches by substring, so text around the message does not matter; an entry counts once however
// often it contains the text.
int CountOf(const LogEntryRecorder& log, const std::string& message)
{
    int count = 0;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        count += entry.message.find(message) != std::string::npos ? 1 : 0;
    return count;
}

// The message of the script exception the call raised, "" when it raised none.
std::string RaisedMessage(const std::function<void()>& call)
{
    // Only ScriptThrow is caught; any other C++ exception passes through to the test framework.
    try
    {
        call();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // A null message becomes a placeholder, since "" is the result for a call that raised
        // nothing.
        const corvane::String* message = thrown.GetException()->get_Message();
        return message != nullptr ? message->ToUtf8() : std::string("(no message)");
    }
    return "";
}

Matrix4x4 Translation(float x)
{
    Matrix4x4 matrix = Matrix4x4::get_identity();
    // m03 is row 0, column 3, the x translation. ProjectionX reads the same element back with
    // Get(0, 3), so one number is enough to recognise a matrix.
    matrix.m03 = x;
    return matrix;
}

// Script GL calls reaching the engine's natives, drawn by a device that records its draws; the
// saved-matrix stacks start at their base.
class ImmediateDrawingTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        // Saved before the swap so that TearDown can put it back. m_Device is a member and dies
        // with the fixture, so the global must not go on pointing to it.
        m_Previous = GetGfxDevice();
        SetGfxDevice(&m_Device);
        // The stacks are global: without the reset, levels left by an earlier test would shift the
        // push and pop counts below.
        for (MatrixStack* stack : {&GetWorldMatrixStack(), &GetViewMatrixStack(), &GetProjectionMatrixStack()})
            stack->Reset();
    }
    void TearDown() override
    {
        SetGfxDevice(m_Previous);
        // Capabilities are global too; default-constructed values keep a change made during one
        // test from reaching the next.
        GetGraphicsCaps() = GraphicsCapabilities();
        ScriptMathTest::TearDown();
    }
    std::vector<RecordingGfxDevice::Call> Draws() const
    {
        return m_Device.GetCallsOfKind(RecordingGfxDevice::CallKind::kDrawBuffers);
    }
    float ProjectionX() const { return m_Device.GetProjectionMatrix().Get(0, 3); }

    RecordingGfxDevice m_Device;
    GfxDevice* m_Previous = nullptr;
};

TEST_F(ImmediateDrawingTest, BeginDrawsTheFourModesAndRefusesEveryOther)
{
    const struct
    {
        int32_t mode;
        // Message expected from Begin; "" means the mode is accepted and has to draw.
        const char* raised;
        int32_t topology;
        // 0 is expected where the vertices are drawn without indices; two triangles for one
        // quadrilateral take 6.
        uint32_t indexCount;
    } cases[] = {
        {1, "", kPrimitiveLines, 0},
        {2, "Invalid mode for GL.Begin", 0, 0},
        {4, "", kPrimitiveTriangles, 0},
        {5, "", kPrimitiveTriangleStrip, 0},
        // Quadrilaterals become two indexed triangles on a device without native quads.
        {7, "", kPrimitiveTriangles, 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Drops the draws of the previous mode, so the check for exactly one draw counts this mode
        // alone.
        m_Device.ClearCalls();
        // For the refused mode the exception leaves the lambda at Begin, so neither the vertices
        // nor End are reached and no draw may be recorded.
        EXPECT_EQ(RaisedMessage([&] {
                      GL::Begin(c.mode);
                      // The two bits of i give the corners of the unit square: 0 is (0,0), 1 is
                      // (1,0), 2 is (0,1) and 3 is (1,1).
                      for (int i = 0; i < 4; ++i)
                          GL::Vertex3(float(i & 1), float(i >> 1), 0.0f);
                      GL::End();
                  }),
                  c.raised);
        const std::vector<RecordingGfxDevice::Call> draws = Draws();
        if (*c.raised != '\0')
        {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].ranges[0].topology, c.topology);
        EXPECT_EQ(draws[0].ranges[0].indexCount, c.indexCount);
    }
}

TEST_F(ImmediateDrawingTest, PopWithoutPushIsLoggedAndKeepsTheMatrices)
{
    LogEntryRecorder log;
    // Loading replaces the current matrix without adding a level, so the pop that follows still
    // finds nothing to restore and x stays 5.
    GL::LoadProjectionMatrix(Translation(5.0f));
    GL::PopMatrix();
    EXPECT_EQ(CountOf(log, "Matrix stack empty"), 3) << "once per stack";
    EXPECT_EQ(ProjectionX(), 5.0f);
}

TEST_F(ImmediateDrawingTest, TheStacksAreBoundedAndPopsRestoreInReverseOrder)
{
    LogEntryRecorder log;
    // A stack at its base already has depth 1, so kMaxDepth - 1 pushes fill it exactly.
    const int pushes = MatrixStack::kMaxDepth - 1;
    for (int i = 0; i < pushes; ++i)
    {
        // Every level gets its own x before the push saves it, so the pops can be told apart: push
        // i saves x = i.
        GL::LoadProjectionMatrix(Translation(float(i)));
        GL::PushMatrix();
    }
    EXPECT_EQ(CountOf(log, "Matrix stack full depth reached"), 0);
    // The value 100 is only the current matrix. The refused push does not save it, so the first
    // pop below gives pushes - 1 and not 100.
    GL::LoadProjectionMatrix(Translation(100.0f));
    GL::PushMatrix();
    EXPECT_EQ(CountOf(log, "Matrix stack full depth reached"), 3) << "a full stack takes nothing";
    EXPECT_EQ(GetProjectionMatrixStack().GetDepth(), MatrixStack::kMaxDepth);

    for (int i = pushes - 1; i >= 0; --i)
    {
        GL::PopMatrix();
        EXPECT_EQ(ProjectionX(), float(i));
    }
    EXPECT_EQ(CountOf(log, "Matrix stack empty"), 0);
    // The stacks are back at their base, so one more pop logs once per stack and the projection
    // keeps the last restored value, x = 0.
    GL::PopMatrix();
    EXPECT_EQ(CountOf(log, "Matrix stack empty"), 3);
    EXPECT_EQ(ProjectionX(), 0.0f);
}

TEST_F(ImmediateDrawingTest, LoadOrthoMapsTheUnitSquareAndLoadIdentityKeepsTheProjection)
{
    GL::LoadOrtho();
    // Scale 2 with offset -1 maps x = 0 to -1 and x = 1 to 1, the full width of clip space.
    EXPECT_FLOAT_EQ(m_Device.GetProjectionMatrix().Get(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(m_Device.GetProjectionMatrix().Get(0, 3), -1.0f);
    EXPECT_FLOAT_EQ(m_Device.GetViewMatrix().Get(0, 3), 0.0f);
    GL::LoadIdentity();
    EXPECT_FLOAT_EQ(m_Device.GetProjectionMatrix().Get(0, 3), -1.0f);
}

// Arguments of one Internal_BlitMaterial call, kept so that they can be compared after Blit has
// returned.
struct BlitCall
{
    KestrumEngine::Texture* source;
    ScriptRenderTexture* destination;
    KestrumEngine::Material* material;
    int32_t pass;
    bool setRenderTarget;
};

TEST_F(ImmediateDrawingTest, MaterialBlitsDrawEveryPassUnlessOneIsNamedAndAlwaysSetTheTarget)
{
    // Declared before the fakes, whose lambda refers to it, so it is destroyed after them.
    std::vector<BlitCall> blits;
    FakeNatives fakes;
    fakes.Add<void(KestrumEngine::Texture*, ScriptRenderTexture*, KestrumEngine::Material*, int32_t, bool)>(
        "KestrumEngine.Graphics::Internal_BlitMaterial",
        [&](KestrumEngine::Texture* source, ScriptRenderTexture* destination, KestrumEngine::Material* material,
            int32_t pass, bool setRenderTarget) {
            blits.push_back({source, destination, material, pass, setRenderTarget});
        });
    KestrumEngine::Texture* source =
        static_cast<ScriptRenderTexture*>(corvane::NewObject(corvane::ClassOf<ScriptRenderTexture>()));
    auto* destination = static_cast<ScriptRenderTexture*>(corvane::NewObject(corvane::ClassOf<ScriptRenderTexture>()));
    // The native only passes the material on: any distinct address stands for one.
    static int s_MaterialStandIn = 0;
    auto* material = reinterpret_cast<KestrumEngine::Material*>(&s_MaterialStandIn);
    // Without a pass argument the native receives -1. The second call names pass 2 and a null
    // destination, which arrives as null with setRenderTarget still true.
    Graphics::Blit(source, destination, material);
    Graphics::Blit(source, nullptr, material, 2);
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].source, source);
    EXPECT_EQ(blits[0].destination, destination);
    EXPECT_EQ(blits[0].material, material);
    EXPECT_EQ(blits[0].pass, -1);
    EXPECT_TRUE(blits[0].setRenderTarget);
    EXPECT_EQ(blits[1].destination, nullptr);
    EXPECT_EQ(blits[1].pass, 2);
    EXPECT_TRUE(blits[1].setRenderTarget);
}

TEST_F(ImmediateDrawingTest, AMaterialBlitWithoutAMaterialRaisesTheArgumentException)
{
    // Both call forms, without and with a pass, get a null material; one check reads the
    // exception's name, the other its message.
    EXPECT_EQ(RaisedExceptionName([] { Graphics::Blit(nullptr, nullptr, nullptr); }), "ArgumentException");
    EXPECT_EQ(RaisedMessage([] { Graphics::Blit(nullptr, nullptr, nullptr, 0); }), "material is null");
}

// Arguments of one GetTemporary call, with the enums turned into int32_t so that a request can be
// compared with a row of plain numbers.
struct TemporaryRequest
{
    int32_t width, height, depth, format, readWrite, antiAliasing;
};

TEST_F(ImmediateDrawingTest, TheShortTemporaryRequestUsesTheDefaultReadWriteModeAndNoAntiAliasing)
{
    std::vector<TemporaryRequest> requests;
    std::vector<void*> sizeQueries;
    FakeNatives fakes;
    fakes.Add<ScriptRenderTexture*(int32_t, int32_t, int32_t, RenderTextureFormat, RenderTextureReadWrite, int32_t)>(
        "KestrumEngine.RenderTexture::GetTemporary",
        [&](int32_t width, int32_t height, int32_t depth, RenderTextureFormat format, RenderTextureReadWrite readWrite,
            int32_t antiAliasing) -> ScriptRenderTexture* {
            requests.push_back(
                {width, height, depth, static_cast<int32_t>(format), static_cast<int32_t>(readWrite), antiAliasing});
            // Null is enough, since the tests below discard what GetTemporary returns.
            return nullptr;
        });
    // Both size natives get the same lambda, whose answer depends on the order of the calls: 32
    // for the first query and 64 for the second. Width therefore has to be read before height.
    for (const char* name :
         {"KestrumEngine.RenderTexture::Internal_GetWidth", "KestrumEngine.RenderTexture::Internal_GetHeight"})
        fakes.Add<int32_t(ScriptRenderTexture*)>(name, [&](ScriptRenderTexture* texture) {
            sizeQueries.push_back(texture);
            return static_cast<int32_t>(sizeQueries.size()) * 32;
        });
    const auto format = static_cast<RenderTextureFormat>(7);
    ScriptRenderTexture::GetTemporary(256, 128, 24, format);
    ScriptRenderTexture::GetTemporary(16, 8, 16, format, RenderTextureReadWrite::sRGB, 4);
    // The four-argument call arrives completed with read-write mode 0 and antiAliasing 1; the
    // six-argument call arrives with sRGB, which is 2, and 4 as given.
    const TemporaryRequest expected[] = {{256, 128, 24, 7, 0, 1}, {16, 8, 16, 7, 2, 4}};
    // Stops on a wrong count, because the loop below indexes both entries.
    ASSERT_EQ(requests.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].width, expected[i].width);
        EXPECT_EQ(requests[i].height, expected[i].height);
        EXPECT_EQ(requests[i].depth, expected[i].depth);
        EXPECT_EQ(requests[i].format, expected[i].format);
        EXPECT_EQ(requests[i].readWrite, expected[i].readWrite);
        EXPECT_EQ(requests[i].antiAliasing, expected[i].antiAliasing);
    }

    auto* texture = static_cast<ScriptRenderTexture*>(corvane::NewObject(corvane::ClassOf<ScriptRenderTexture>()));
    EXPECT_EQ(texture->get_width(), 32);
    EXPECT_EQ(texture->get_height(), 64);
    EXPECT_EQ(sizeQueries, (std::vector<void*>{texture, texture})) << "the size natives get the texture itself";
}
TEST_F(ImmediateDrawingTest, RenderTextureMembersReachTheEngine)
{
    // A twin whose engine texture is gone: the size and format natives refuse it.
    auto* gone = static_cast<ScriptRenderTexture*>(corvane::NewObject(corvane::ClassOf<ScriptRenderTexture>()));
    EXPECT_EQ(RaisedExceptionName([&] { gone->get_width(); }), "NullReferenceException");
    EXPECT_EQ(RaisedExceptionName([&] { gone->get_height(); }), "NullReferenceException");
    EXPECT_EQ(RaisedExceptionName([&] { gone->get_format(); }), "NullReferenceException");
    // Releasing nothing and leaving no texture active are no errors.
    LogEntryRecorder log;
    // An empty name means that nothing was raised. The recorder is created after the refusals
    // above, so it covers these two calls alone.
    EXPECT_EQ(RaisedExceptionName([] { ScriptRenderTexture::ReleaseTemporary(nullptr); }), "");
    EXPECT_EQ(RaisedExceptionName([] { ScriptRenderTexture::set_active(nullptr); }), "");
    EXPECT_EQ(log.Count(), 0);
}
}
