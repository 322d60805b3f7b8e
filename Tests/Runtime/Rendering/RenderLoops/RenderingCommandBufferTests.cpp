// Command buffers: the replay of every kind of record against the device, the render targets,
// matrices, stencil flag and shadow-map sampling put back after it, the temporary textures a
// buffer takes and returns, and streams that end inside a record or hold what no record is.

#include "Runtime/CoreServices/Logging/LogOnce.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Rendering/RenderLoops/RenderLoopFixtures.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Plug-in callbacks are plain functions that receive just an event number, so the log they write
// to has to be reachable globally. Null makes the callback silent.
std::vector<std::string>* s_CommandBufferEventLog = nullptr;

void LogCommandBufferCallback(int32_t eventID)
{
    if (s_CommandBufferEventLog != nullptr)
        s_CommandBufferEventLog->push_back("callback " + std::to_string(eventID));
}

// The render-texture device, also logging target bindings, clears and plug-in hooks.
class CommandBufferTargetDevice : public kestrum::test::RenderTargetRecordingDevice
{
public:
    // Notes how many colour targets are bound, then forwards, so that the base device still tracks
    // the active surfaces.
    void SetRenderTargets(const RenderTargetSetup& setup) override
    {
        log.push_back("targets " + std::to_string(setup.colorCount));
        RenderTargetRecordingDevice::SetRenderTargets(setup);
    }
    // Logs the flags, the green channel, the depth and the stencil value. std::to_string prints
    // floats with six decimals, so 0.5 appears as 0.500000.
    void Clear(uint32_t flags, const ColorRGBAf& color, float depth, uint32_t stencil) override
    {
        log.push_back("clear " + std::to_string(flags) + " " + std::to_string(color.g) + " " + std::to_string(depth) +
                      " " + std::to_string(stencil));
    }
    // The two hooks bracket a plug-in callback, which lets the log show that the callback ran
    // between them.
    void BeforePluginEvent() override { log.push_back("before"); }
    void AfterPluginEvent() override { log.push_back("after"); }

    // The callback writes here as well, so device calls and plug-in events share one order.
    std::vector<std::string> log;
};

// Holds one command buffer, the state it replays into and the device that logs the replay. A test
// appends records, calls Run and then compares the log and the state.
class RenderingCommandBufferTest : public kestrum::test::RenderTextureCameraTestBase
{
protected:
    RenderingCommandBufferTest() : RenderTextureCameraTestBase(128, 96) {}
    void SetUp() override
    {
        RenderTextureCameraTestBase::SetUp();
        // Replaces the device that the base set up, and takes over its back buffer surfaces so
        // that the camera's output still resolves.
        SetGfxDevice(&m_TargetDevice);
        m_TargetDevice.SetBackBufferColorDepthSurface(m_Device.GetBackBufferColorSurface(),
                                                      m_Device.GetBackBufferDepthSurface());
        // Messages that are logged once are remembered across tests. Forgetting them here lets the
        // same text be logged and counted again.
        ClearLogOnceMessages();
        s_CommandBufferEventLog = &m_TargetDevice.log;
        m_Buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("Test buffer");
        m_Tint = FastPropertyName::Named("_CommandTint");
        m_Temp = FastPropertyName::Named("_CommandTemp");
    }
    void TearDown() override
    {
        // The buffer hands its textures back while it still exists; after that the pool can drop
        // what it holds.
        m_Buffer->ReleaseTemporaryTextures();
        m_Buffer->Release(MemoryLabel::Renderer);
        GetTempRenderTexturePool().ReleaseAll();
        // The log belongs to a device that is destroyed with the fixture, so the global pointer
        // must not outlive it.
        s_CommandBufferEventLog = nullptr;
        ClearLogOnceMessages();
        RenderTextureCameraTestBase::TearDown();
    }
    void Run() { m_Buffer->Execute(m_Context); }
    void AppendInts(std::initializer_list<int32_t> values)
    {
        for (const int32_t value : values)
            m_Buffer->AppendRawBytes(&value, sizeof(value));
    }
    // A target reference names its texture in one of three ways: by temporary name, by instance ID
    // or by built-in kind. These three helpers fill one member and leave the others at their
    // neutral values of 0, kRenderTargetNone and -1.
    static RenderTargetRef Named(int32_t nameID) { return RenderTargetRef{0, kRenderTargetNone, nameID}; }
    static RenderTargetRef ByID(int32_t instanceID) { return RenderTargetRef{instanceID, kRenderTargetNone, -1}; }
    static RenderTargetRef Builtin(int32_t kind) { return RenderTargetRef{0, kind, -1}; }
    // Answers -1 when the name was not set, so a test has to store some other value to tell the
    // two apart.
    float GlobalFloat(FastPropertyName name) const
    {
        const int offset = m_Context.properties.FindFloatOffset(name);
        float value = -1.0f;
        if (offset >= 0)
            std::memcpy(&value, m_Context.properties.GetValueData(offset), sizeof(value));
        return value;
    }

    CommandBufferTargetDevice m_TargetDevice;
    GlobalShaderState m_Context;
    RenderingCommandBuffer* m_Buffer = nullptr;
    FastPropertyName m_Tint;
    FastPropertyName m_Temp;
};

TEST_F(RenderingCommandBufferTest, AnEmptyStreamTouchesNothing)
{
    // A context that a test leaves alone reads 1 here, as the broken-stream test expects. Starting
    // from 0 would show up a replay that forces the flag.
    m_Context.applyStencil = 0;
    Matrix4x4f moved;
    // The moved world matrix gives the replay something to disturb. Reading back the x translation
    // of 1 shows that it was left alone.
    moved.SetTranslate(Vector3f(1, 2, 3));
    m_TargetDevice.SetWorldMatrix(moved);
    Run();
    EXPECT_TRUE(m_TargetDevice.log.empty());
    EXPECT_EQ(m_Context.applyStencil, 0);
    EXPECT_EQ(m_TargetDevice.GetWorldMatrix().Get(0, 3), 1.0f);
}

TEST_F(RenderingCommandBufferTest, GlobalValuesStayWhileMatricesAndTheStencilFlagAreRestored)
{
    m_Context.applyStencil = 0;
    // The translation (4, 5, 6) differs in every component from the (7, 8, 9) that the draw uses,
    // so a matrix that is not put back shows.
    Matrix4x4f before;
    before.SetTranslate(Vector3f(4, 5, 6));
    m_TargetDevice.SetWorldMatrix(before);
    m_TargetDevice.SetViewMatrix(before);

    const float vector[4] = {1, 2, 3, 4};
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(7, 8, 9));
    const FastPropertyName vectorName(FastPropertyName::LookupOrRegister("_CommandVector"));
    const FastPropertyName matrixName(FastPropertyName::LookupOrRegister("_CommandMatrix"));
    // 0.25 has an exact binary form, so the stored value can be compared for equality later.
    m_Buffer->AppendSetGlobalFloat(m_Tint.index, 0.25f);
    m_Buffer->AppendSetGlobalVector(vectorName.index, vector);
    m_Buffer->AppendSetGlobalMatrix(matrixName.index, matrix.m_Data);
    m_Buffer->AppendClearTarget(3, ColorRGBAf(0.0f, 0.5f, 0.0f, 1.0f), 0.75f, 2);
    m_Buffer->AppendPluginCallback(&LogCommandBufferCallback, 42);
    // Drawing with a matrix moves the device's world matrix; the replay puts it back.
    m_Buffer->AppendDrawProcedural(matrix, 0, -1, 0, 3, 1, nullptr);
    Run();

    // No target binding appears in the log: none of these records changed the targets, so there
    // was nothing to bind back. The draw names no material and leaves no entry either.
    EXPECT_EQ(m_TargetDevice.log,
              (std::vector<std::string>{"clear 3 0.500000 0.750000 2", "before", "callback 42", "after"}));
    EXPECT_EQ(GlobalFloat(m_Tint), 0.25f);
    const int vectorOffset = m_Context.properties.FindVectorOffset(vectorName);
    ASSERT_GE(vectorOffset, 0);
    float stored[4];
    std::memcpy(stored, m_Context.properties.GetValueData(vectorOffset), sizeof(stored));
    // The fourth component shows that the whole vector was stored and not just its first part.
    EXPECT_EQ(stored[3], 4.0f);
    EXPECT_GE(m_Context.properties.FindMatrixOffset(matrixName), 0);
    EXPECT_EQ(m_Context.applyStencil, 0);
    // x is back at 4 and not at the draw's 7. The view matrix is checked through its z
    // translation, 6.
    EXPECT_EQ(m_TargetDevice.GetWorldMatrix().Get(0, 3), 4.0f);
    EXPECT_EQ(m_TargetDevice.GetViewMatrix().Get(2, 3), 6.0f);
}

TEST_F(RenderingCommandBufferTest, StreamsThatEndInsideARecordOrNameNoRecordStopWithTheUnknownCommand)
{
    // A complete record in raw words: the kind, the property name and a value whose bits are those
    // of 0.0f.
    const int32_t floatRecord[3] = {kRenderCommandSetGlobalFloat, m_Tint.index, 0};
    const struct
    {
        const char* name;
        // The raw content of the stream, appended word by word so that a row can stop anywhere,
        // even where the Append methods would not.
        std::vector<int32_t> words;
        // The global float the stream's first record sets, when it runs.
        bool firstRecordRuns;
        // Null marks the row that gets two loose bytes added below. The other messages name the
        // refused kind and the one before it. After the float record the previous kind is 10, and
        // where no record has run yet it reads 16.
        const char* message;
    } rows[] = {
        {"kind 99 first",
         {99, kRenderCommandSetGlobalFloat, m_Tint.index, 0},
         false,
         "Unknown RenderingCommandBuffer command: 99 (previous command: 16) in Test buffer"},
        {"negative kind",
         {-3},
         false,
         "Unknown RenderingCommandBuffer command: -3 (previous command: 16) in Test buffer"},
        {"matrix cut short",
         {floatRecord[0], floatRecord[1], 0, kRenderCommandSetGlobalMatrix, m_Tint.index, 0, 0},
         true,
         "Unknown RenderingCommandBuffer command: 12 (previous command: 10) in Test buffer"},
        // DrawMesh: 16 floats, mesh, material, sub-mesh and pass, then a block of 4096 bytes that
        // the stream does not hold.
        {"block past the end",
         {floatRecord[0],
          floatRecord[1],
          0,
          kRenderCommandDrawMesh,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          4096,
          1,
          2},
         true,
         "Unknown RenderingCommandBuffer command: 1 (previous command: 10) in Test buffer"},
        {"kind cut short", {floatRecord[0], floatRecord[1], 0}, true, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ClearLogOnceMessages();
        // Empties the properties, so that finding the tint afterwards means that this row's own
        // first record set it.
        m_Context.properties.Clear(false);
        // Records can only be added to a stream, so each row starts with a new buffer. It keeps
        // the same name because the messages quote it.
        m_Buffer->Release(MemoryLabel::Renderer);
        m_Buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("Test buffer");
        for (const int32_t word : row.words)
            m_Buffer->AppendRawBytes(&word, sizeof(word));
        if (row.message == nullptr)
        {
            // Two bytes of a kind after a complete record.
            const uint8_t half[2] = {kRenderCommandSetGlobalFloat, 0};
            // Two bytes are too few for a four-byte kind. The test leaves open which number gets
            // reported, so it compares just the fixed part of the message.
            m_Buffer->AppendRawBytes(half, sizeof(half));
        }
        kestrum::test::LogEntryRecorder log;
        Run();
        // One entry in total shows that the replay stops at the first bad record. In the first row
        // a complete float record follows kind 99 and must not run.
        ASSERT_EQ(log.Count(), 1);
        if (row.message != nullptr)
            EXPECT_EQ(log.Entries()[0].message, row.message);
        else
            EXPECT_NE(log.Entries()[0].message.find("Unknown RenderingCommandBuffer command"), std::string::npos);
        EXPECT_EQ(m_Context.properties.FindFloatOffset(m_Tint) >= 0, row.firstRecordRuns);
        // Nothing in this test changes the flag, so a replay that stops early has to leave it at 1
        // too.
        EXPECT_EQ(m_Context.applyStencil, 1);
    }
}

TEST_F(RenderingCommandBufferTest, MoreThanEightColourTargetsAreRefusedForThatRecordOnly)
{
    RenderTargetRef colors[9];
    // Nine is one more than the limit. The record as a whole is refused, so not even the first
    // eight targets are bound.
    m_Buffer->AppendSetMultipleRenderTargets(9, colors, Builtin(kRenderTargetCameraOutput), 0, -1);
    m_Buffer->AppendSetGlobalFloat(m_Tint.index, 2.0f);
    kestrum::test::LogEntryRecorder log;
    Run();
    ASSERT_EQ(log.Count(), 1);
    EXPECT_NE(log.Entries()[0].message.find("9 colour targets"), std::string::npos);
    EXPECT_TRUE(m_TargetDevice.log.empty());
    // The float set after the refused record shows that the replay skipped exactly that record and
    // went on at the next one.
    EXPECT_EQ(GlobalFloat(m_Tint), 2.0f);
}

TEST_F(RenderingCommandBufferTest, TemporariesAreTakenPublishedReturnedByNameAndReleasedAfterTheCamera)
{
    // Taking a second texture under the same name does not replace the first. Both are listed and
    // both count as in use.
    m_Buffer->AppendAcquireTemporaryTexture(m_Temp.index, 64, 32, kRTFormatARGB32, kRTDepthNone, 0, 0, 1);
    m_Buffer->AppendAcquireTemporaryTexture(m_Temp.index, 64, 32, kRTFormatARGB32, kRTDepthNone, 0, 0, 1);
    Run();
    TempRenderTexturePool& pool = GetTempRenderTexturePool();
    ASSERT_EQ(m_Buffer->GetTemporaryTextureCount(), 2u);
    EXPECT_EQ(pool.GetInUseCount(), 2u);
    RenderTexture* first = m_Buffer->FindTemporaryTexture(m_Temp.index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSettings().m_FilterMode, 0);
    // The global texture is the one taken last.
    const int slot = m_Context.properties.FindTextureOffset(m_Temp);
    ASSERT_GE(slot, 0);
    // Taking a texture also publishes it as a global texture property under its name, so a shader
    // can read it without a further record.
    EXPECT_NE(m_Context.properties.GetTextureSlotAtOffset(slot).textureID, 0);

    // One return gives the first entry's texture back; the second stays listed.
    RenderingCommandBuffer* giveBack = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("give back");
    // The return looks for the name in the list of the buffer that runs it, and this buffer has
    // taken nothing.
    giveBack->AppendReturnTemporaryTexture(m_Temp.index);
    giveBack->Execute(m_Context);
    giveBack->Release(MemoryLabel::Renderer);
    EXPECT_EQ(m_Buffer->GetTemporaryTextureCount(), 2u) << "another buffer's list is its own";
    m_Buffer->Release(MemoryLabel::Renderer);
    m_Buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("Test buffer");

    RenderingCommandBuffer& buffer = *m_Buffer;
    buffer.AppendAcquireTemporaryTexture(m_Temp.index, 16, 16, kRTFormatARGB32, kRTDepthNone, 1, 0, 1);
    buffer.AppendAcquireTemporaryTexture(m_Temp.index, 16, 16, kRTFormatARGB32, kRTDepthNone, 1, 0, 1);
    buffer.AppendReturnTemporaryTexture(m_Temp.index);
    // Appending takes nothing from the pool, only the replay does. Emptying it between the two
    // makes the counts below belong to this run alone.
    pool.ReleaseAll();
    Run();
    // Two taken and one returned leaves one listed and in use, with the other free in the pool.
    ASSERT_EQ(buffer.GetTemporaryTextureCount(), 1u);
    EXPECT_EQ(pool.GetInUseCount(), 1u);
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    RenderTexture* kept = buffer.FindTemporaryTexture(m_Temp.index);
    // The pool expects the depth before the format, while the append calls above pass the format
    // first. A request of the same size and format can reuse the free texture, but must not get
    // the one that is still listed.
    RenderTexture* returned = pool.GetTemporary(16, 16, kRTDepthNone, kRTFormatARGB32, 0, 0, 1);
    EXPECT_NE(returned, kept) << "the first one taken went back";
    // Gives the probe back, so that the count of textures in use can reach 0 at the end.
    pool.ReleaseTemporary(returned);

    // A copy lists the same textures; the camera's lists give them back after it renders.
    RenderingCommandBuffer copy(buffer);
    EXPECT_EQ(copy.FindTemporaryTexture(m_Temp.index), kept);
    CameraCommandBuffers lists(kCameraRenderEventCount);
    // The list refers to the buffer itself and not to a copy: releasing through the lists empties
    // the buffer's own list below.
    lists.Add(kCameraEventForwardOpaqueEnd, buffer);
    lists.ReleaseTemporaryTextures();
    EXPECT_EQ(buffer.GetTemporaryTextureCount(), 0u);
    EXPECT_EQ(pool.GetInUseCount(), 0u);
    // Takes the buffer out of the lists while the fixture still holds it; TearDown releases it
    // afterwards.
    lists.ClearAll();
}

TEST_F(RenderingCommandBufferTest, GlobalTexturesNameATemporaryATextureOrABuiltinTarget)
{
    Camera& camera = NewCamera();
    // Built-in targets are looked up through the current camera, so one has to be set before the
    // replay.
    GetCameraManager()->SetCurrentCamera(&camera);
    RenderTexture& named = MakeRenderTexture(32, 32);
    const FastPropertyName fromTemporary(FastPropertyName::LookupOrRegister("_CommandFromTemporary"));
    const FastPropertyName fromID(FastPropertyName::LookupOrRegister("_CommandFromID"));
    const FastPropertyName fromSlot(FastPropertyName::LookupOrRegister("_CommandFromSlot"));
    // The name is resolved during the replay, so this record has to come before the one that
    // refers to it.
    m_Buffer->AppendAcquireTemporaryTexture(m_Temp.index, 16, 16, kRTFormatARGB32, kRTDepthNone, 1, 0, 1);
    m_Buffer->AppendSetGlobalTexture(fromTemporary.index, Named(m_Temp.index));
    m_Buffer->AppendSetGlobalTexture(fromID.index, ByID(named.GetInstanceID()));
    // The depth-normals slot is empty: a warning and nothing set.
    m_Buffer->AppendSetGlobalTexture(fromSlot.index, Builtin(kRenderTargetDepthNormals));
    kestrum::test::LogEntryRecorder log;
    Run();
    // Gives -1 for a name that was not set, which keeps that case apart from a property whose
    // texture ID is 0.
    auto boundID = [&](FastPropertyName name) {
        const int offset = m_Context.properties.FindTextureOffset(name);
        return offset >= 0 ? m_Context.properties.GetTextureSlotAtOffset(offset).textureID : -1;
    };
    RenderTexture* temporary = m_Buffer->FindTemporaryTexture(m_Temp.index);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(boundID(fromTemporary), static_cast<int32_t>(temporary->GetTextureID().value));
    EXPECT_EQ(boundID(fromID), static_cast<int32_t>(named.GetTextureID().value));
    EXPECT_EQ(boundID(fromSlot), -1);
    // The single entry belongs to the built-in target. The other two references resolve without a
    // message.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "CommandBuffer: built-in render texture type 4 not found while executing "
                                        "Test buffer (SetGlobalTexture)");
}

TEST_F(RenderingCommandBufferTest, TargetsThatCannotBeResolvedBindNothingAndAreNotRestored)
{
    Camera& camera = NewCamera();
    GetCameraManager()->SetCurrentCamera(&camera);
    const struct
    {
        RenderTargetRef target;
        // Null stands for the message about a temporary name, which is put together in the loop.
        const char* message;
    } rows[] = {
        {Named(0), nullptr},
        {Builtin(7), "CommandBuffer: built-in render texture type 7 not found while executing Test buffer "
                     "(SetRenderTarget)"},
        {Builtin(kRenderTargetGBuffer3), "CommandBuffer: built-in render texture type 13 not found while executing "
                                         "Test buffer (SetRenderTarget)"},
    };
    for (const auto& row : rows)
    {
        ClearLogOnceMessages();
        // Earlier rows must not leave entries behind, since the check at the end expects an empty
        // log.
        m_TargetDevice.log.clear();
        m_Buffer->Release(MemoryLabel::Renderer);
        m_Buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("Test buffer");
        RenderTargetRef target = row.target;
        // A name ID of 0 marks the first row, and the fixture's temporary name is filled in here.
        // No record has taken a texture under it, so the lookup fails. The built-in rows carry -1
        // and pass through unchanged.
        if (target.nameID == 0)
            target.nameID = m_Temp.index;
        m_Buffer->AppendSetRenderTarget(target, 0, -1);
        kestrum::test::LogEntryRecorder log;
        Run();
        ASSERT_EQ(log.Count(), 1);
        const std::string expected =
            row.message != nullptr
                ? std::string(row.message)
                : "CommandBuffer: temporary render texture _CommandTemp not found while executing Test buffer "
                  "(SetRenderTarget)";
        EXPECT_EQ(log.Entries()[0].message, expected);
        // An unresolved target is a warning and not an error.
        EXPECT_EQ(log.Entries()[0].mode, kLogModeWarning);
        EXPECT_TRUE(m_TargetDevice.log.empty()) << "no binding and no re-binding";
    }
}

TEST_F(RenderingCommandBufferTest, ABoundTargetIsBoundBackAfterTheReplay)
{
    RenderTexture& outer = MakeRenderTexture(64, 64);
    RenderTexture& inner = MakeRenderTexture(32, 32);
    RenderTexture::SetActive(&outer);
    // Activating the outer texture has itself logged a binding, which must not count as part of
    // the replay.
    m_TargetDevice.log.clear();
    m_Buffer->AppendSetRenderTarget(ByID(inner.GetInstanceID()), 0, -1);
    m_Buffer->AppendPluginCallback(&LogCommandBufferCallback, 1);
    Run();
    // The first binding is the inner target and the last one the outer target being put back. The
    // callback between them runs with the inner target bound.
    EXPECT_EQ(m_TargetDevice.log,
              (std::vector<std::string>{"targets 1", "before", "callback 1", "after", "targets 1"}));
    EXPECT_EQ(RenderTexture::GetActive(), &outer);
    // The log shows only target counts, so the bound surface is compared to prove that the second
    // binding was the outer texture.
    EXPECT_EQ(m_TargetDevice.GetActiveRenderColorSurface(0), outer.GetColorSurface());

    // Several targets at once, the second on the camera's output (the back buffer here).
    Camera& camera = NewCamera();
    GetCameraManager()->SetCurrentCamera(&camera);
    m_TargetDevice.log.clear();
    m_Buffer->Release(MemoryLabel::Renderer);
    m_Buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("Test buffer");
    const RenderTargetRef colors[2] = {ByID(inner.GetInstanceID()), Builtin(kRenderTargetCameraOutput)};
    m_Buffer->AppendSetMultipleRenderTargets(2, colors, ByID(inner.GetInstanceID()), 0, -1);
    m_Buffer->AppendPluginCallback(&LogCommandBufferCallback, 2);
    // Silences the callback. The device hooks still log, so the expected list has before and after
    // with nothing between them.
    s_CommandBufferEventLog = nullptr;
    Run();
    // Two targets are bound for the replay, but just the single outer one is bound back.
    EXPECT_EQ(m_TargetDevice.log, (std::vector<std::string>{"targets 2", "before", "after", "targets 1"}));
    EXPECT_EQ(RenderTexture::GetActive(), &outer);
}

TEST_F(RenderingCommandBufferTest, RawDepthSamplingPointFiltersTheShadowMapUntilTheBufferEnds)
{
    RenderTexture& shadowMap = MakeRenderTexture(64, 64);
    // The format marks the texture as a shadow map, which is what makes the sampling record take
    // effect on it.
    shadowMap.SetColorFormat(kRTFormatShadowMap);
    shadowMap.SetShadowSamplingMode(0);
    // Mode 0 and filter 1 are both the opposite of what the replay should set, so the change and
    // its undoing are both visible.
    shadowMap.GetSettings().m_FilterMode = 1;
    RenderTexture& plain = MakeRenderTexture(64, 64);

    int32_t modeDuringReplay = -1, filterDuringReplay = -1;
    // A lambda converts to a plain function pointer only when it captures nothing. It can still
    // reach static variables, so these carry the addresses in.
    static RenderTexture* s_ObservedShadowMap = nullptr;
    static int32_t* s_ObservedMode = nullptr;
    static int32_t* s_ObservedFilter = nullptr;
    // Statics keep their value between runs while the locals do not, so the addresses are assigned
    // anew each time.
    s_ObservedShadowMap = &shadowMap;
    s_ObservedMode = &modeDuringReplay;
    s_ObservedFilter = &filterDuringReplay;
    RenderingPluginCallback* observe = [](int32_t) {
        *s_ObservedMode = s_ObservedShadowMap->GetShadowSamplingMode();
        *s_ObservedFilter = s_ObservedShadowMap->GetSettings().m_FilterMode;
    };
    // A texture of another format is left alone.
    m_Buffer->AppendSetShadowSamplingMode(ByID(plain.GetInstanceID()), 1);
    m_Buffer->AppendSetShadowSamplingMode(ByID(shadowMap.GetInstanceID()), 1);
    // Comes after both sampling records, so it reads the state in the middle of the replay, before
    // the buffer's end puts it back.
    m_Buffer->AppendPluginCallback(observe, 0);
    Run();
    EXPECT_EQ(modeDuringReplay, 1);
    // Raw depth sampling switches the filter to 0, point, because blending neighbouring depth
    // values would give depths that lie on no surface.
    EXPECT_EQ(filterDuringReplay, 0);
    EXPECT_EQ(shadowMap.GetShadowSamplingMode(), 0);
    EXPECT_EQ(shadowMap.GetSettings().m_FilterMode, 1);
    EXPECT_EQ(plain.GetSettings().m_FilterMode, 1);
    EXPECT_NE(plain.GetShadowSamplingMode(), 1);
}

// Draws on the shader tests' device: the passes a record draws and where its property block goes.
class CommandBufferDrawDevice : public kestrum::test::ShaderTestDevice
{
public:
    // Runs whenever a shader pass is set, so the number of pass entries is the number of passes
    // drawn.
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const* parameters,
                              const ShaderPropertySheet& sheet) override
    {
        log.push_back("pass");
        ShaderTestDevice::SetShadersMainThread(programs, parameters, sheet);
    }
    // The command buffer applies its property blocks, which are sheets.
    void ApplyShaderParameters(const GpuPropertySource& values) override
    {
        const auto& sheet = static_cast<const ShaderPropertySheet&>(values);
        // The property count identifies the sheet: the tests' block holds two floats and appears
        // as block 2.
        log.push_back("block " + std::to_string(sheet.GetPropertyCount()));
    }
    // Keeps the whole sequence of z translations, because the matrix is put back after a draw and
    // the final state alone would hide the one it used.
    void SetWorldMatrix(const Matrix4x4f& matrix) override
    {
        worldZ.push_back(matrix.Get(2, 3));
        ShaderTestDevice::SetWorldMatrix(matrix);
    }
    std::vector<std::string> log;
    // The z translation of every world matrix set.
    std::vector<float> worldZ;
};

class RenderingCommandBufferDrawTest : public kestrum::test::RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        // Takes the place of the device that the base fixture installed, once the base is fully
        // set up.
        SetGfxDevice(&m_DrawDevice);
        ClearLogOnceMessages();
    }
    void TearDown() override
    {
        ClearLogOnceMessages();
        RenderLoopTest::TearDown();
    }
    // Valid pass indices are 0 to 2, and three passes let a draw of all of them be told apart from
    // a draw of one.
    Material* ThreePassMaterial()
    {
        return MaterialWith(ShaderWith("ThreePasses", "SubShader { PASS(Always) PASS(Always) PASS(Always) }"));
    }
    // Vertices are set before the triangles that index them. The one triangle is sub-mesh 0, which
    // the draw records ask for.
    Mesh* MakeTriangleMesh()
    {
        Mesh* mesh = Make<Mesh>();
        const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
        mesh->SetVertices(positions, 3);
        const int32_t indices[3] = {0, 1, 2};
        mesh->SetTriangles(indices, 3, 0, kPrimitiveTriangles);
        return mesh;
    }

    CommandBufferDrawDevice m_DrawDevice;
    GlobalShaderState m_PassContext;
};

TEST_F(RenderingCommandBufferDrawTest, EveryPassDrawsWithTheBlockAppliedAfterItsSetPass)
{
    Material* material = ThreePassMaterial();
    Mesh* mesh = MakeTriangleMesh();
    ShaderPropertySheet block(MemoryLabel::TempAlloc);
    block.SetFloat(FastPropertyName::Named("_CommandBlockValue"), 3.0f);
    block.SetFloat(FastPropertyName::Named("_CommandBlockOther"), 4.0f);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(0, 0, 5));

    const struct
    {
        // -1 asks for all passes, 0 to 2 for a single one. 3 lies just past the end and -2 just
        // below the special value, so both are refused.
        int16_t pass;
        std::vector<std::string> draws;
        const char* message;
    } rows[] = {
        {-1, {"pass", "block 2", "pass", "block 2", "pass", "block 2"}, nullptr},
        {1, {"pass", "block 2"}, nullptr},
        {3, {}, "RenderingCommandBuffer: invalid pass index 3 in DrawMesh"},
        {-2, {}, "RenderingCommandBuffer: invalid pass index -2 in DrawMesh"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.pass);
        ClearLogOnceMessages();
        // The device and the context are shared by the rows, so the log has to be emptied for each
        // of them.
        m_DrawDevice.log.clear();
        RenderingCommandBuffer* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("draws");
        // The block is attached to the record but applied pass by pass. With -1 it follows each of
        // the three set passes, which gives three pairs in the log.
        buffer->AppendDrawMesh(matrix, mesh->GetInstanceID(), material->GetInstanceID(), 0, row.pass, &block);
        // What follows the record still runs after a refused pass.
        buffer->AppendSetGlobalFloat(FastPropertyName::LookupOrRegister("_CommandAfterDraw"), 1.0f);
        kestrum::test::LogEntryRecorder log;
        buffer->Execute(m_PassContext);
        buffer->Release(MemoryLabel::Renderer);
        EXPECT_EQ(m_DrawDevice.log, row.draws);
        // A refused pass gives one message, a valid one gives none.
        ASSERT_EQ(log.Count(), row.message != nullptr ? 1 : 0);
        if (row.message != nullptr)
        {
            EXPECT_EQ(log.Entries()[0].message, row.message);
        }
        EXPECT_GE(m_PassContext.properties.FindFloatOffset(FastPropertyName::Named("_CommandAfterDraw")), 0);
    }

    // Without a block nothing is applied; a missing mesh or material skips the record quietly.
    m_DrawDevice.log.clear();
    // Four records lead to one draw. The first draws without a block, the next two name no mesh or
    // no material, and the last has a material but asks for pass 7.
    RenderingCommandBuffer* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("plain");
    buffer->AppendDrawMesh(matrix, mesh->GetInstanceID(), material->GetInstanceID(), 0, 0, nullptr);
    buffer->AppendDrawMesh(matrix, 0, material->GetInstanceID(), 0, 0, &block);
    buffer->AppendDrawProcedural(matrix, 0, 0, 0, 3, 1, &block);
    buffer->AppendDrawProcedural(matrix, material->GetInstanceID(), 7, 0, 3, 1, &block);
    kestrum::test::LogEntryRecorder log;
    buffer->Execute(m_PassContext);
    buffer->Release(MemoryLabel::Renderer);
    EXPECT_EQ(m_DrawDevice.log, (std::vector<std::string>{"pass"}));
    // Just the bad pass index is reported; the two records with an instance ID of 0 add no
    // message.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "RenderingCommandBuffer: invalid pass index 7 in DrawProcedural");
}

TEST_F(RenderingCommandBufferDrawTest, ARendererDrawsItsSubsetWithEveryPassAtItsOwnMatrix)
{
    Material* material = ThreePassMaterial();
    Kestrum::GameObject* gameObject = NewGameObject("Drawn");
    // The z position of 4 becomes the z translation of the renderer's matrix, which the device
    // records.
    gameObject->GetTransform()->SetPosition(Vector3f(0, 0, 4));
    auto* renderer = AddNewComponent<MeshRenderer>(*gameObject);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(material->GetInstanceID(), 0);

    const struct
    {
        int16_t pass;
        // How many pass entries the row expects: three for -1, one for a valid index and none for
        // a refused one.
        size_t passes;
        const char* message;
    } rows[] = {
        {-1, 3, nullptr},
        {2, 1, nullptr},
        {5, 0, "RenderingCommandBuffer: invalid pass index 5 in DrawRenderer"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.pass);
        ClearLogOnceMessages();
        m_DrawDevice.log.clear();
        RenderingCommandBuffer* buffer = KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)("renderer");
        buffer->AppendDrawRenderer(renderer->GetInstanceID(), material->GetInstanceID(), 0, row.pass);
        // A renderer or material that does not exist is passed over quietly.
        buffer->AppendDrawRenderer(0, material->GetInstanceID(), 0, -1);
        buffer->AppendDrawRenderer(renderer->GetInstanceID(), 0, 0, -1);
        kestrum::test::LogEntryRecorder log;
        buffer->Execute(m_PassContext);
        buffer->Release(MemoryLabel::Renderer);
        // Builds a list with as many pass entries as the row expects, which is empty for the
        // refused index. No block entry may appear, as this kind of record has no property block.
        EXPECT_EQ(m_DrawDevice.log, std::vector<std::string>(row.passes, "pass"));
        ASSERT_EQ(log.Count(), row.message != nullptr ? 1 : 0);
        if (row.message != nullptr)
        {
            EXPECT_EQ(log.Entries()[0].message, row.message);
        }
        // The replay brings the renderer's transform data up to date before it uses the matrix, so
        // nothing is left marked as changed.
        EXPECT_FALSE(renderer->IsTransformInfoDirty());
        // This also holds for the refused index 5: the renderer's matrix reaches the device even
        // though no pass is drawn.
        ASSERT_FALSE(m_DrawDevice.worldZ.empty());
        EXPECT_EQ(m_DrawDevice.worldZ.front(), 4.0f) << "drawn at the renderer's own matrix";
        EXPECT_EQ(m_DrawDevice.GetWorldMatrix().Get(2, 3), 0.0f) << "and the matrix before is put back";
        // Empties the sequence, so that front() in the next row is the first matrix of that row's
        // replay.
        m_DrawDevice.worldZ.clear();
    }
    DestroyHierarchy(gameObject);
}
}
