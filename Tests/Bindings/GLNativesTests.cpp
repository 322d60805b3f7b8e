/*
 * Drives the script API's GL natives and reads the effects back from the graphics device and the
 * world, view and projection matrix stacks. The device, the stacks and the capabilities are
 * engine-wide, so the fixture installs its own device, resets the rest and puts the former device
 * back afterwards. Natives are looked up by name, with GLCall serving those that take no
 * arguments. The tests are skipped where no OpenGL ES 3 context can be had.
 */
#include "Classes/Kestrum/GlesHelper.h"
#include "Runtime/CoreServices/Geometry/MatrixStack.h"
#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::LogRecorder;
using kestrum::test::RegisteredNative;
typedef void (*NoArguments)();
typedef void (*ModeCall)(int32_t);
typedef void (*Vertex3Call)(float, float, float);
typedef void (*MatrixCall)(const Matrix4x4f*);

NoArguments GLCall(const char* name)
{
    // The joined name is a temporary that lives until the lookup has returned, so the result must
    // not depend on it later.
    return RegisteredNative<NoArguments>((std::string("KestrumEngine.GL::") + name).c_str());
}

Matrix4x4f Translation(float x)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Row 0, column 3 holds the x translation, so one number is enough to tell the test matrices
    // apart.
    matrix.Get(0, 3) = x;
    return matrix;
}

// GL calls from script code on a real OpenGL ES device (Mesa, off screen), installed as the
// engine's device; the saved-matrix stacks start empty.
class GLNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        // These values outlive a single device, so they are cleared before Init to keep an earlier
        // device's results out of the new one.
        GetGraphicsCaps() = GraphicsCapabilities();
        ForgetProcessWideTranslationValues();
        CreateTextureIDMap();
        m_Device = std::make_unique<GfxDeviceGLES>(GetMainPlatformContextGLES());
        // Skipping returns from SetUp at once, but TearDown still runs. m_Installed is then still
        // false, so the engine's device is left alone.
        if (!m_Device->Init(kGfxLevelES3))
            GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
        m_Previous = GetGfxDevice();
        SetGfxDevice(m_Device.get());
        m_Installed = true;
        m_Device->BeginFrame();
        for (MatrixStack* stack : {&GetWorldMatrixStack(), &GetViewMatrixStack(), &GetProjectionMatrixStack()})
            stack->Reset();
    }
    void TearDown() override
    {
        if (m_Installed)
        {
            // The frame ends while this device is still installed, and the former device is put
            // back before reset() destroys this one. The engine is never left pointing at a
            // destroyed device.
            m_Device->EndFrame();
            SetGfxDevice(m_Previous);
        }
        m_Device.reset();
        DestroyTextureIDMap();
        GetGraphicsCaps() = GraphicsCapabilities();
        ObjectNativesTest::TearDown();
    }
    GfxDevice& Device() { return *m_Device; }

    std::unique_ptr<GfxDeviceGLES> m_Device;
    GfxDevice* m_Previous = nullptr;
    bool m_Installed = false;
};

TEST_F(GLNativesTest, BeginAcceptsLinesTrianglesStripsAndQuadsOnly)
{
    const auto begin = RegisteredNative<ModeCall>("KestrumEngine.GL::Begin");
    const auto vertex = RegisteredNative<Vertex3Call>("KestrumEngine.GL::Vertex3");
    const struct
    {
        int32_t mode;
        bool accepted;
    } cases[] = {{0, false}, {1, true},  {2, false}, {3, false}, {4, true},
                 {5, true},  {6, false}, {7, true},  {8, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        LogRecorder log;
        const kestrum::test::RaisedException raised = CatchScriptException([&] {
            begin(c.mode);
            // The four vertices are (0,0), (1,0), (0,1) and (1,1). For a refused mode the
            // exception comes from begin, so neither they nor End are reached.
            for (int i = 0; i < 4; ++i)
                vertex(float(i & 1), float(i >> 1), 0.0f);
            GLCall("End")();
        });
        if (c.accepted)
        {
            EXPECT_EQ(raised.className, "none");
        }
        else
        {
            EXPECT_EQ(raised.className, "KestrumEngine.KestrumException");
            EXPECT_EQ(raised.message, "Invalid mode for GL.Begin");
        }
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST_F(GLNativesTest, TheSixteenthPushAndAnUnmatchedPopAreLoggedOncePerStackAndChangeNothing)
{
    LogRecorder log;
    // A reset stack has depth 1, so fifteen pushes bring it to 16, which is kMaxDepth, without a
    // message. The sixteenth finds no room.
    for (int i = 0; i < 15; ++i)
        GLCall("PushMatrix")();
    EXPECT_EQ(log.Count("Matrix stack full depth reached"), 0);
    GLCall("PushMatrix")();
    // One push saves to three stacks, and each logs its own message.
    EXPECT_EQ(log.Count("Matrix stack full depth reached"), 3);
    EXPECT_EQ(GetViewMatrixStack().GetDepth(), MatrixStack::kMaxDepth);

    for (MatrixStack* stack : {&GetWorldMatrixStack(), &GetViewMatrixStack(), &GetProjectionMatrixStack()})
        stack->Reset();
    // Without clearing the log and resetting the stacks, the pop below would find saved matrices
    // and not be unmatched.
    log.Clear();
    Device().SetWorldMatrix(Translation(5));
    GLCall("PopMatrix")();
    EXPECT_EQ(log.Count("Matrix stack empty"), 3);
    EXPECT_EQ(Device().GetWorldMatrix().Get(0, 3), 5.0f) << "an unmatched pop keeps the matrices";
}

TEST_F(GLNativesTest, PushAndPopRestoreEveryMatrixAndLoadIdentityTouchesOnlyTheView)
{
    const auto loadProjection = RegisteredNative<MatrixCall>("KestrumEngine.GL::INTERNAL_CALL_LoadProjectionMatrix");
    // A new view resets the device's world matrix, so the view comes first.
    Device().SetViewMatrix(Translation(2));
    Device().SetWorldMatrix(Translation(1));
    const Matrix4x4f projection = Translation(3);
    loadProjection(&projection);
    EXPECT_EQ(Device().GetProjectionMatrix().Get(0, 3), 3.0f);

    GLCall("PushMatrix")();
    // Runs after the push, so the view it overwrites, x = 2, is still saved for the pop to bring
    // back.
    GLCall("LoadIdentity")();
    EXPECT_EQ(Device().GetViewMatrix().Get(0, 3), 0.0f);
    EXPECT_EQ(Device().GetWorldMatrix().Get(0, 3), 1.0f);
    EXPECT_EQ(Device().GetProjectionMatrix().Get(0, 3), 3.0f);

    GLCall("LoadOrtho")();
    // The projection takes 0..1 to -1..1 by 2x - 1: 0 becomes -1 and 1 becomes 1, hence the scale
    // 2 and the shift -1.
    EXPECT_FLOAT_EQ(Device().GetProjectionMatrix().Get(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(Device().GetProjectionMatrix().Get(0, 3), -1.0f);
    // The world matrix is changed too, so that all three differ from their saved values and the
    // pop has to restore each: 7 to 1, 0 to 2 and -1 to 3.
    Device().SetWorldMatrix(Translation(7));

    GLCall("PopMatrix")();
    EXPECT_EQ(Device().GetWorldMatrix().Get(0, 3), 1.0f);
    EXPECT_EQ(Device().GetViewMatrix().Get(0, 3), 2.0f);
    EXPECT_EQ(Device().GetProjectionMatrix().Get(0, 3), 3.0f);
    EXPECT_EQ(GetWorldMatrixStack().GetDepth(), 1);
}
}
