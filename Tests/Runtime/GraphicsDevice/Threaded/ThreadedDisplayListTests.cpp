/*
 * Checks display lists from the recording side, with a client that has no worker, so whatever a
 * call writes stays in the ring and can be read back byte by byte. A patch names a value, where to
 * find it and the byte offset in the recorded commands where it belongs. Making a list filters its
 * patches, Call looks their values up in the given sheet and writes them after the list pointer,
 * and ApplyPatches copies them into the list's data. Because nothing consumes the calls, each test
 * also releases the reference a call took.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/GraphicsDevice/Threaded/GfxDeviceClientTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestrum::test;

namespace
{
// Plain name indices, so the tests need no registered property names. 999, used below, is never
// set on a sheet.
constexpr int32_t kListFloatName = 201;
constexpr int32_t kListVectorName = 202;
constexpr int32_t kListMatrixName = 203;

// A source of -1 means lookup by name; otherwise it is an offset into the sheet. The two trailing
// zeros are the binding index and sampler data, which matter only for texture patches.
GpuProgramValueSource ListPatch(int32_t source, int32_t name, uint64_t at)
{
    return GpuProgramValueSource{source, name, at, 0, 0};
}

class ThreadedDisplayListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        m_Client = MakeClientWithoutWorker(true);
    }

    std::unique_ptr<GfxDeviceClient> m_Client;
    BuiltinShaderParamValues m_Builtins;
};
}

// A missing float or vector becomes zeros and a missing matrix the identity, whose first and last
// elements are both 1.
TEST_F(ThreadedDisplayListTest, MissingValuesTakeTheirKindsDefault)
{
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    sheet.SetFloat(FastPropertyName(kListFloatName), 2.5f);
    struct Case
    {
        int kind;
        GpuProgramValueSource patch;
        float expectedFirst;
        float expectedLast;
    };
    const Case cases[] = {
        {kDisplayListFloatPatch, ListPatch(-1, kListFloatName, 0), 2.5f, 2.5f},
        {kDisplayListFloatPatch, ListPatch(-1, 999, 0), 0.0f, 0.0f},
        {kDisplayListVectorPatch, ListPatch(-1, kListVectorName, 0), 0.0f, 0.0f},
        {kDisplayListMatrixPatch, ListPatch(-1, kListMatrixName, 0), 1.0f, 1.0f},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.kind);
        float value[16];
        // Fills the buffer with a pattern that matches no expected result, so a value left
        // unwritten fails the check.
        memset(value, 0xCD, sizeof(value));
        ThreadedDisplayList::GetPatchValue(item.kind, item.patch, sheet, m_Builtins, value);
        // The size is in bytes: a float gives 1 element, a vector 4 and a matrix 16, which is also
        // the length of the array.
        const uint32_t floats = GetDisplayListPatchValueSize(item.kind) / 4;
        EXPECT_EQ(value[0], item.expectedFirst);
        EXPECT_EQ(value[floats - 1], item.expectedLast);
    }
}

TEST_F(ThreadedDisplayListTest, TexturePatchesBindTheSheetsTextureOrNothing)
{
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // The returned offset is what the patch uses as its source, so the property must be added
    // before the patch is built.
    const int offset = sheet.AddTextureProperty(FastPropertyName(204), nullptr);
    sheet.SetTextureIDAndDimension(FastPropertyName(204), 77, 2);
    GpuProgramValueSource patch = {offset, 204, 0, 3, 5};
    GfxTextureBinding binding;
    ThreadedDisplayList::GetPatchValue(kDisplayListTexturePatch, patch, sheet, m_Builtins, &binding);
    EXPECT_EQ(binding.bindingIndex, 3);
    EXPECT_EQ(binding.samplerData, 5);
    EXPECT_EQ(binding.texture.value, 77u);

    // Textures are not looked up by name: a negative offset binds nothing at all.
    patch.sourceIndex = -1;
    // Reuses the filled binding on purpose: the zeros below show that it was cleared, including
    // the binding index, which the patch still gives as 3.
    ThreadedDisplayList::GetPatchValue(kDisplayListTexturePatch, patch, sheet, m_Builtins, &binding);
    EXPECT_EQ(binding.bindingIndex, 0);
    EXPECT_EQ(binding.texture.value, 0u);
}

TEST_F(ThreadedDisplayListTest, AnOffsetOutsideTheCallsSheetIsReportedAndGivesTheDefault)
{
    ShaderPropertySheet small(MemoryLabel::Shader);
    small.SetFloat(FastPropertyName(kListFloatName), 1.0f);
    const GpuProgramValueSource patch = ListPatch(64, kListVectorName, 0);
    // Starts at 9, so the zeros prove that the default was written and not just the lookup
    // skipped.
    float value[4] = {9, 9, 9, 9};
    ConsoleCapture console;
    ThreadedDisplayList::GetPatchValue(kDisplayListVectorPatch, patch, small, m_Builtins, value);
    EXPECT_EQ(console.Count("lies outside the sheet"), 1);
    EXPECT_EQ(value[0], 0.0f);
    EXPECT_EQ(value[3], 0.0f);
}

TEST_F(ThreadedDisplayListTest, BuiltInNamesReadTheBuiltInValues)
{
    m_Builtins.SetVectorParam(70, Vector4f(4.0f, 5.0f, 6.0f, 7.0f));
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // The marker bits turn index 70 into a built-in vector name, which is read from m_Builtins
    // instead of the empty sheet.
    const int32_t builtinTime = static_cast<int32_t>(FastPropertyName::kBuiltinVectorBits | 70u);
    float vector[4];
    ThreadedDisplayList::GetPatchValue(kDisplayListVectorPatch, ListPatch(-1, builtinTime, 0), sheet, m_Builtins,
                                       vector);
    EXPECT_EQ(vector[2], 6.0f);
    float scalar;
    ThreadedDisplayList::GetPatchValue(kDisplayListFloatPatch, ListPatch(-1, builtinTime, 0), sheet, m_Builtins,
                                       &scalar);
    // A float patch on a built-in vector takes its first component.
    EXPECT_EQ(scalar, 4.0f);
}

// A matrix takes 64 bytes. At offset 0 it ends at 64 and fits, at 40 it would end at 104, past the
// 96 recorded. The float's offset is 2^64 - 2, so adding its 4 bytes wraps to 2, which must not
// pass as inside.
TEST_F(ThreadedDisplayListTest, PatchesOutsideTheRecordedBytesAreDroppedWhenTheListIsMade)
{
    DisplayListContext context;
    context.GetPatches(kDisplayListMatrixPatch).push_back(ListPatch(-1, kListMatrixName, 0));
    context.GetPatches(kDisplayListMatrixPatch).push_back(ListPatch(-1, kListMatrixName, 40));
    context.GetPatches(kDisplayListFloatPatch).push_back(ListPatch(-1, kListFloatName, ~uint64_t(0) - 1));
    const uint8_t recorded[96] = {};
    ConsoleCapture console;
    auto* list =
        KS_NEW_ALIGNED(ThreadedDisplayList, MemoryLabel::GfxDevice, 16)(*m_Client, recorded, sizeof(recorded), context);
    EXPECT_EQ(console.Count("does not fit the 96 recorded bytes"), 2);
    EXPECT_EQ(list->GetPatches(kDisplayListMatrixPatch).size(), 1u);
    EXPECT_TRUE(list->GetPatches(kDisplayListFloatPatch).empty());
    list->Release(MemoryLabel::GfxDevice);
}

TEST_F(ThreadedDisplayListTest, ACallWithoutPatchesSendsTheListPointerOnly)
{
    DisplayListContext context;
    const uint8_t recorded[4] = {};
    auto* list =
        KS_NEW_ALIGNED(ThreadedDisplayList, MemoryLabel::GfxDevice, 16)(*m_Client, recorded, sizeof(recorded), context);
    CommandStreamBuffer& ring = m_Client->GetCommandStream();
    const uint32_t start = ring.GetWritePosition();
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    // From position 0, for example, the id takes bytes 0 to 3, the pointer starts at 8 and the
    // write position ends at 16.
    list->Call(sheet);
    // The id, padding to a multiple of 8 and the pointer.
    const uint32_t pointerAt = (start + 4 + 7) & ~7u;
    EXPECT_EQ(ring.GetWritePosition(), pointerAt + 8);
    ThreadedDisplayList* sent;
    memcpy(&sent, ring.GetBuffer() + pointerAt, sizeof(sent));
    EXPECT_EQ(sent, list);
    // The creator's reference and the one Call took for the pointer in the stream. No worker will
    // drop the second, so the test releases both.
    EXPECT_EQ(list->GetRefCount(), 2);
    list->Release(MemoryLabel::GfxDevice);
    list->Release(MemoryLabel::GfxDevice);
}

TEST_F(ThreadedDisplayListTest, ACallWritesOneGroupPerKindInPatchOrder)
{
    DisplayListContext context;
    context.GetPatches(kDisplayListFloatPatch).push_back(ListPatch(-1, kListFloatName, 0));
    context.GetPatches(kDisplayListFloatPatch).push_back(ListPatch(-1, 999, 4));
    context.GetPatches(kDisplayListMatrixPatch).push_back(ListPatch(-1, kListMatrixName, 16));
    const uint8_t recorded[128] = {};
    auto* list =
        KS_NEW_ALIGNED(ThreadedDisplayList, MemoryLabel::GfxDevice, 16)(*m_Client, recorded, sizeof(recorded), context);
    ShaderPropertySheet sheet(MemoryLabel::Shader);
    sheet.SetFloat(FastPropertyName(kListFloatName), 3.0f);
    CommandStreamBuffer& ring = m_Client->GetCommandStream();
    const uint32_t start = ring.GetWritePosition();
    list->Call(sheet);
    // The patch values start right after the 8-byte pointer.
    const uint32_t groupsAt = ((start + 4 + 7) & ~7u) + 8;
    // Two floats make a group of 8 bytes and the matrix one of 64, together the 18 floats read
    // below. Kinds without patches take no space.
    EXPECT_EQ(ring.GetWritePosition(), groupsAt + 8 + 64);
    float values[18];
    memcpy(values, ring.GetBuffer() + groupsAt, sizeof(values));
    EXPECT_EQ(values[0], 3.0f);
    // The second float patch asks for 999, which the sheet lacks, but it still fills its slot so
    // that the values stay in step with the patches.
    EXPECT_EQ(values[1], 0.0f);
    EXPECT_EQ(values[2], 1.0f);
    EXPECT_EQ(values[3], 0.0f);

    // Indexed by patch kind, with null for a kind that has no patches. The matrix group starts 8
    // bytes in, behind the two floats.
    const uint8_t* groups[kDisplayListPatchKindCount] = {ring.GetBuffer() + groupsAt, nullptr,
                                                         ring.GetBuffer() + groupsAt + 8, nullptr, nullptr};
    list->ApplyPatches(groups);
    float patched[2];
    memcpy(patched, list->GetData(), sizeof(patched));
    EXPECT_EQ(patched[0], 3.0f);
    list->Release(MemoryLabel::GfxDevice);
    list->Release(MemoryLabel::GfxDevice);
}
