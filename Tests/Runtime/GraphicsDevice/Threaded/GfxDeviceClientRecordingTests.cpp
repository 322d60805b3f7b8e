/*
 * Checks that a threaded client can record shader bindings into a display list and later replay
 * them with other property values. EndRecording builds the list and plays it once; its patches say
 * at which byte of the recorded data a value sits, and Call sends fresh values for those places
 * through the ring. No worker runs, so the commands stay readable in the ring and the references
 * held for a worker must be released by the tests.
 */
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/GfxDisplayList.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/GraphicsDevice/Threaded/GfxDeviceClientTestSupport.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestrum::test;

namespace
{
class RecordedTestProgram : public GpuProgram
{
public:
    GpuProgram* GetImplementation() override { return this; }
};

class GfxDeviceClientRecordingTest : public ShaderRegistriesTest
{
protected:
    void SetUp() override
    {
        ShaderRegistriesTest::SetUp();
        m_Client = MakeClientWithoutWorker(true);
        m_Client->AttachRealDevice(&m_Real);
        SetGfxDevice(m_Client.get());
        m_Tint = FastPropertyName::Named("_ListTint");
        m_Fade = FastPropertyName::Named("_ListFade");
        // The tint is used by both stages and the fade by the fragment stage alone. Four
        // components give a vector patch and one gives a float patch, hence the two vector patches
        // and one float patch expected later.
        m_VertexParameters.AddVectorParam(0, 0, 4, "_ListTint", -1, nullptr);
        m_FragmentParameters.AddVectorParam(0, 0, 1, "_ListFade", -1, nullptr);
        m_FragmentParameters.AddVectorParam(1, 0, 4, "_ListTint", -1, nullptr);
    }
    void TearDown() override
    {
        // Cleared before the client is destroyed, so the global device pointer does not outlive
        // its object.
        SetGfxDevice(nullptr);
        m_Client.reset();
    }

    void Fill(ShaderPropertySheet& sheet, float tint, float fade)
    {
        // The four components differ, so a test can check the first and the last, 12 bytes further
        // on, and notice a shifted or partly copied vector.
        sheet.SetVector(m_Tint, Vector4f(tint, tint + 1, tint + 2, tint + 3), 0);
        sheet.SetFloat(m_Fade, fade);
    }

    // Both arrays start out null, so the stages not filled in here, such as geometry, stay
    // inactive.
    void BindBothStages(const ShaderPropertySheet& sheet)
    {
        GpuProgram* programs[kShaderStageCount] = {};
        const GpuProgramParameters* parameters[kShaderStageCount] = {};
        programs[kShaderStageVertex] = &m_VertexProgram;
        programs[kShaderStageFragment] = &m_FragmentProgram;
        parameters[kShaderStageVertex] = &m_VertexParameters;
        parameters[kShaderStageFragment] = &m_FragmentParameters;
        m_Client->SetShadersMainThread(programs, parameters, sheet);
    }

    RecordingGfxDevice m_Real;
    std::unique_ptr<GfxDeviceClient> m_Client;
    FastPropertyName m_Tint;
    FastPropertyName m_Fade;
    RecordedTestProgram m_VertexProgram;
    RecordedTestProgram m_FragmentProgram;
    GpuProgramParameters m_VertexParameters;
    GpuProgramParameters m_FragmentParameters;
};

float FloatAt(const uint8_t* bytes, uint64_t offset)
{
    float value;
    memcpy(&value, bytes + offset, sizeof(value));
    return value;
}
}

TEST_F(GfxDeviceClientRecordingTest, ProgramValuesOfEveryStageArePatchedWhereTheyWereRecorded)
{
    ShaderPropertySheet recordedWith(MemoryLabel::Shader);
    Fill(recordedWith, 10.0f, 0.25f);
    m_Client->BeginRecording();
    BindBothStages(recordedWith);
    EXPECT_TRUE(m_Client->IsShaderActive(kShaderStageFragment));
    EXPECT_FALSE(m_Client->IsShaderActive(kShaderStageGeometry));
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(m_Client->EndRecording(&list, recordedWith));
    auto* recorded = static_cast<ThreadedDisplayList*>(list);

    // Two tints (one per stage) and the fade, each at the bytes that hold its value.
    const auto& vectors = recorded->GetPatches(kDisplayListVectorPatch);
    const auto& floats = recorded->GetPatches(kDisplayListFloatPatch);
    ASSERT_EQ(vectors.size(), 2u);
    ASSERT_EQ(floats.size(), 1u);
    for (const GpuProgramValueSource& patch : vectors)
    {
        EXPECT_EQ(FloatAt(recorded->GetData(), patch.streamOffset), 10.0f);
        EXPECT_EQ(FloatAt(recorded->GetData(), patch.streamOffset + 12), 13.0f);
    }
    EXPECT_EQ(FloatAt(recorded->GetData(), floats[0].streamOffset), 0.25f);

    // A call with another sheet of the same layout sends that sheet's values for every place.
    CommandStreamBuffer& ring = m_Client->GetCommandStream();
    const uint32_t start = ring.GetWritePosition();
    ShaderPropertySheet callSheet(MemoryLabel::Shader);
    Fill(callSheet, 20.0f, 0.5f);
    list->Call(callSheet);
    // Skips the four-byte command id and the eight-byte value after it, which starts at the next
    // multiple of eight. With start at 16 the id ends at 20, the value takes 24 to 32, and the
    // property values begin at 32.
    const uint32_t groupsAt = ((start + 4 + 7) & ~7u) + 8;
    // Floats come before vectors: the fade is at 0, the first tint at 4 and the second at 20, so
    // the last component of the second tint is at 4 + 16 + 12 = 32 and holds 20 + 3.
    EXPECT_EQ(FloatAt(ring.GetBuffer(), groupsAt), 0.5f);
    EXPECT_EQ(FloatAt(ring.GetBuffer(), groupsAt + 4), 20.0f);
    EXPECT_EQ(FloatAt(ring.GetBuffer(), groupsAt + 4 + 16 + 12), 23.0f);
    // The recording's one play and this call each hold a reference until the worker's end command.
    EXPECT_EQ(list->GetRefCount(), 3);
    // The third reference is the test's own. With no worker to give back the other two, the test
    // drops them all.
    for (int i = 0; i < 3; ++i)
        list->Release(MemoryLabel::GfxDevice);
}

TEST_F(GfxDeviceClientRecordingTest, APlayedListLeavesItsShadersAndStencilReferenceBehind)
{
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    Fill(sheet, 1.0f, 1.0f);
    m_Client->BeginRecording();
    BindBothStages(sheet);
    m_Client->StoreStencilReference(5);
    GfxDisplayList* list = nullptr;
    ASSERT_TRUE(m_Client->EndRecording(&list, sheet));
    // Shaders and stencil reference were set only while recording, yet the client reports them
    // now, because EndRecording played the list once and took over the state it leaves.
    EXPECT_TRUE(m_Client->IsShaderActive(kShaderStageVertex));
    EXPECT_EQ(m_Client->GetStencilReference(), 5);
    // One release for the test's own reference and one for that single play; this list is not
    // called again.
    list->Release(MemoryLabel::GfxDevice);
    list->Release(MemoryLabel::GfxDevice);
}
