// The renderer fields every renderer's data begins with: the tree, the stream in both byte orders
// and the converting read, the reference walk, and the light-probe usage kept to 0 or 1.

#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

using namespace kestrum::test;

namespace
{
// Builds a stream value by value in either byte order.
class StreamBuilder
{
public:
    // The flag means reversed against the machine's own byte order, not a fixed endianness, so
    // false gives what a plain memcpy of each value would give.
    explicit StreamBuilder(bool swapped) : m_Swapped(swapped) {}

    // The number of bytes written comes from the deduced type of the argument, so callers spell
    // the type out: Add(uint8_t(2)) appends one byte, while Add(int32_t(2)) appends four.
    template<class T>
    StreamBuilder& Add(T value)
    {
        uint8_t raw[sizeof(T)];
        memcpy(raw, &value, sizeof(T));
        // Only the bytes inside one value are reversed; the order of the values stays the same. On
        // a little-endian machine int32_t 1234 (0x04D2) goes out as D2 04 00 00, and as 00 00 04
        // D2 when swapped.
        for (size_t i = 0; i < sizeof(T); ++i)
            m_Bytes.push_back(raw[m_Swapped ? sizeof(T) - 1 - i : i]);
        return *this;
    }
    // An object reference as a bare instance ID and an empty path ID.
    StreamBuilder& Reference(int32_t instanceID) { return Add(instanceID).Add(int64_t(0)); }
    // Pads with zeros up to a multiple of four counted from the start of the stream, not from the
    // last value. A stream that is already aligned gets nothing.
    StreamBuilder& Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
        return *this;
    }
    const Bytes& Get() const { return m_Bytes; }

private:
    bool m_Swapped;
    Bytes m_Bytes;
};

// The stream of the renderer that FillRenderer sets up.
Bytes ExpectedStream(bool swapped)
{
    // Offsets help when a comparison fails: the object reference takes 0 to 11, the enabled flag
    // sits at 12, the shadow bytes at 16 and 17, the lightmap indices at 20, the two vectors at 24
    // and 40, and the materials start at 56.
    StreamBuilder s(swapped);
    s.Reference(0);
    s.Add(uint8_t(0)).Align();
    // The two shadow bytes share one aligned group: they are adjacent, and the two bytes of
    // padding come after the second.
    s.Add(uint8_t(2)).Add(uint8_t(0)).Align();
    s.Add(uint16_t(3)).Add(uint16_t(0xFFFE));
    s.Add(0.5f).Add(2.0f).Add(0.25f).Add(-1.0f);
    // FillRenderer leaves the second lightmap vector alone, so these are the values a new renderer
    // starts with.
    s.Add(1.0f).Add(1.0f).Add(0.0f).Add(0.0f);
    // A count comes first, then that many 12-byte references. The second one is the empty slot
    // that SetMaterialCount(2) adds behind material 1234.
    s.Add(int32_t(2)).Reference(1234).Reference(0);
    s.Add(int32_t(2)).Add(uint32_t(4)).Add(uint32_t(7));
    s.Reference(5678);
    // Light-probe usage is also left at its default of 1. It is stored as a single byte plus
    // padding, unlike the reflection-probe usage after it, which takes a full int.
    s.Add(uint8_t(1)).Align();
    s.Add(int32_t(3));
    // Align adds nothing here, since the reference ends at byte 128. The call mirrors the
    // alignment that the field itself asks for.
    s.Reference(91011).Align();
    // The sorting layer stays at its default of 0. The order takes two bytes, 132 and 133, so two
    // zeros follow, and the last reference brings the stream to 148 bytes.
    s.Add(int32_t(0)).Add(int16_t(-12)).Align();
    // The mesh renderer's own field: no additional-streams mesh.
    s.Reference(0);
    return s.Get();
}

// The values here, in ExpectedStream and in ExpectFilled have to change together. The second
// lightmap vector, the light-probe usage and the sorting layer are not set, so the expectations
// rely on their defaults.
void FillRenderer(MeshRenderer& renderer)
{
    renderer.SetEnabled(false);
    renderer.SetCastShadows(2);
    renderer.SetReceiveShadows(0);
    renderer.SetLightmapIndex(3);
    renderer.SetRealtimeLightmapIndex(0xFFFE);
    renderer.SetLightmapScaleOffset(Vector4f(0.5f, 2.0f, 0.25f, -1.0f));
    // The material comes first and the slot second, while SetSubsetIndex below takes the slot
    // first.
    renderer.SetMaterial(1234, 0);
    // Raising the count after slot 0 is filled must keep 1234 there and add a null material in
    // slot 1.
    renderer.SetMaterialCount(2);
    renderer.SetSubsetIndex(0, 4);
    renderer.SetSubsetIndex(1, 7);
    renderer.SetStaticBatchRoot(PPtr<Transform>(5678));
    renderer.SetReflectionProbeUsage(3);
    renderer.SetProbeAnchor(PPtr<Transform>(91011));
    renderer.SetSortingOrder(-12);
}

void ExpectFilled(const MeshRenderer& renderer)
{
    EXPECT_FALSE(renderer.GetEnabled());
    EXPECT_EQ(renderer.GetCastShadows(), 2);
    EXPECT_EQ(renderer.GetReceiveShadows(), 0);
    EXPECT_EQ(renderer.GetLightmapIndex(), 3);
    EXPECT_EQ(renderer.GetRealtimeLightmapIndex(), 0xFFFE);
    EXPECT_EQ(renderer.GetLightmapScaleOffset().y, 2.0f);
    EXPECT_EQ(renderer.GetLightmapScaleOffset().w, -1.0f);
    // A wrong count leaves this helper at once, so the slots below are not indexed. The calling
    // test itself carries on, because a fatal assertion returns only from the function it is in.
    ASSERT_EQ(renderer.GetMaterialCount(), 2);
    EXPECT_EQ(renderer.GetMaterial(0), 1234);
    EXPECT_EQ(renderer.GetSubsetIndex(1), 7);
    EXPECT_EQ(renderer.GetStaticBatchRoot().GetInstanceID(), 5678);
    // FillRenderer never sets this one: the 1 is the default, carried through the stream as a
    // byte.
    EXPECT_EQ(renderer.GetLightProbeUsage(), 1);
    EXPECT_EQ(renderer.GetReflectionProbeUsage(), 3);
    EXPECT_EQ(renderer.GetProbeAnchor().GetInstanceID(), 91011);
    EXPECT_EQ(renderer.GetSortingOrder(), -12);
}

class RendererTransferTest : public ::testing::Test
{
protected:
    // Runs before each test body, so the object model is up before the first MeshRenderer is
    // constructed.
    void SetUp() override { EnsureObjectModelStarted(); }
};

TEST_F(RendererTransferTest, TreeOfTheLeadingFields)
{
    MeshRenderer renderer(MemoryLabel::BaseObject, kCreateObjectDefault);
    // After type and name, a row gives the depth, the running index, the flags and the byte size,
    // with -1 where the size depends on the contents. A reference is 12 bytes: 4 for m_FileID and
    // 8 for m_PathID. The five rows with 0x4000 in their flags are the five fields after which
    // ExpectedStream calls Align, so a change to one needs the same change in the other.
    ExpectTypeTree(TreeOf(renderer), {
                                         {"Base", "MeshRenderer", 0, 0, 0x8000, -1},
                                         {"m_GameObject", "PPtr<GameObject>", 1, 1, 0x10041, 12},
                                         {"m_FileID", "int", 2, 2, 0x10041, 4},
                                         {"m_PathID", "SInt64", 2, 3, 0x10041, 8},
                                         {"m_Enabled", "bool", 1, 4, 0x4001, 1},
                                         {"m_CastShadows", "UInt8", 1, 5, 0, 1},
                                         {"m_ReceiveShadows", "bool", 1, 6, 0x4000, 1},
                                         {"m_LightmapIndex", "UInt16", 1, 7, 0x800001, 2},
                                         {"m_LightmapIndexDynamic", "UInt16", 1, 8, 0x800001, 2},
                                         {"m_LightmapTilingOffset", "Vector4f", 1, 9, 0xa00001, 16},
                                         {"x", "float", 2, 10, 0xa00001, 4},
                                         {"y", "float", 2, 11, 0xa00001, 4},
                                         {"z", "float", 2, 12, 0xa00001, 4},
                                         {"w", "float", 2, 13, 0xa00001, 4},
                                         {"m_LightmapTilingOffsetDynamic", "Vector4f", 1, 14, 0xa00001, 16},
                                         {"x", "float", 2, 15, 0xa00001, 4},
                                         {"y", "float", 2, 16, 0xa00001, 4},
                                         {"z", "float", 2, 17, 0xa00001, 4},
                                         {"w", "float", 2, 18, 0xa00001, 4},
                                         {"m_Materials", "vector", 1, 19, 0, -1},
                                         {"Array", "Array", 2, 20, 0, -1},
                                         {"size", "int", 3, 21, 0, 4},
                                         {"data", "PPtr<Material>", 3, 22, 0, 12},
                                         {"m_FileID", "int", 4, 23, 1, 4},
                                         {"m_PathID", "SInt64", 4, 24, 1, 8},
                                         {"m_SubsetIndices", "vector", 1, 25, 1, -1},
                                         {"Array", "Array", 2, 26, 1, -1},
                                         {"size", "int", 3, 27, 1, 4},
                                         {"data", "unsigned int", 3, 28, 1, 4},
                                         {"m_StaticBatchRoot", "PPtr<Transform>", 1, 29, 1, 12},
                                         {"m_FileID", "int", 2, 30, 1, 4},
                                         {"m_PathID", "SInt64", 2, 31, 1, 8},
                                         {"m_UseLightProbes", "bool", 1, 32, 0x4000, 1},
                                         {"m_ReflectionProbeUsage", "int", 1, 33, 0, 4},
                                         {"m_ProbeAnchor", "PPtr<Transform>", 1, 34, 0x4000, 12},
                                         {"m_FileID", "int", 2, 35, 1, 4},
                                         {"m_PathID", "SInt64", 2, 36, 1, 8},
                                         {"m_SortingLayerID", "int", 1, 37, 1, 4},
                                         {"m_SortingOrder", "SInt16", 1, 38, 0x4001, 2},
                                         {"m_AdditionalVertexStreams", "PPtr<Mesh>", 1, 39, 1, 12},
                                         {"m_FileID", "int", 2, 40, 1, 4},
                                         {"m_PathID", "SInt64", 2, 41, 1, 8},
                                     });
}

TEST_F(RendererTransferTest, StreamsAreByteExactInBothByteOrders)
{
    MeshRenderer renderer(MemoryLabel::BaseObject, kCreateObjectDefault);
    FillRenderer(renderer);
    const Bytes bytes = WriteStreamed(static_cast<Object&>(renderer));
    // Fatal, because the reads below are fed these same bytes and would say little if the writer
    // had already gone wrong.
    ASSERT_EQ(bytes, ExpectedStream(false));
    ASSERT_EQ(bytes.size() % 4, 0u);

    MeshRenderer read(MemoryLabel::BaseObject, kCreateObjectDefault);
    // The reader returns how far it got. Comparing that with the full size catches a field that is
    // skipped or read too wide at the end, which the values alone might not show.
    EXPECT_EQ(ReadStreamed<StreamedReader>(static_cast<Object&>(read), bytes), bytes.size());
    ExpectFilled(read);

    MeshRenderer swapped(MemoryLabel::BaseObject, kCreateObjectDefault);
    // The swapped input comes from the hand-built stream, since the writer is only exercised in
    // the machine's own order.
    const Bytes swappedBytes = ExpectedStream(true);
    EXPECT_EQ(ReadStreamed<SwappedStreamedReader>(static_cast<Object&>(swapped), swappedBytes), swappedBytes.size());
    ExpectFilled(swapped);

    MeshRenderer converted(MemoryLabel::BaseObject, kCreateObjectDefault);
    // The source tree is the renderer's own, so the converting read meets a layout equal to its
    // target and every field has to arrive unchanged.
    ReadConvertingSlot(converted, TreeOf(renderer), bytes);
    ExpectFilled(converted);
}

TEST_F(RendererTransferTest, LightProbeUsageOtherThanOneBecomesZero)
{
    MeshRenderer renderer(MemoryLabel::BaseObject, kCreateObjectDefault);
    EXPECT_EQ(renderer.GetLightProbeUsage(), 1);
    // 2 is neither of the values that the one-byte field keeps, so it has to collapse to 0 rather
    // than be stored or become 1.
    renderer.SetLightProbeUsage(2);
    const Bytes bytes = WriteStreamed(static_cast<Object&>(renderer));
    EXPECT_EQ(renderer.GetLightProbeUsage(), 0) << "writing turns it into 0 too";
    // The sum follows the stream up to the flag: object reference, enabled, shadow bytes, lightmap
    // indices, two vectors, the empty material and subset counts, and the batch root. That makes
    // 76. It holds only for a renderer without materials; the filled one has 32 more bytes in its
    // two arrays.
    const size_t useLightProbesOffset = 12 + 4 + 4 + 4 + 32 + 4 + 4 + 12;
    ASSERT_GT(bytes.size(), useLightProbesOffset);
    EXPECT_EQ(bytes[useLightProbesOffset], 0);

    MeshRenderer read(MemoryLabel::BaseObject, kCreateObjectDefault);
    ReadStreamed<StreamedReader>(static_cast<Object&>(read), bytes);
    EXPECT_EQ(read.GetLightProbeUsage(), 0);
}

class RecordingIDs : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        // Each visit is logged in order, null references included. Handing back the same ID means
        // that write-back leaves the renderer's references as they were.
        calls.emplace_back(instanceID, metaFlags);
        return instanceID;
    }
    std::vector<std::pair<int32_t, uint32_t>> calls;
};

TEST_F(RendererTransferTest, RemapperVisitsEveryReference)
{
    MeshRenderer renderer(MemoryLabel::BaseObject, kCreateObjectDefault);
    FillRenderer(renderer);
    RecordingIDs ids;
    PPtrRemapper remapper(&ids, ReferenceWriteBack::kWriteBack);
    static_cast<Object&>(renderer).Transfer(remapper);
    // Six visits in stream order, three of them null. The second number matches the flags in the
    // type tree except for the probe anchor, which arrives as 0 although its tree row has 0x4000.
    const std::vector<std::pair<int32_t, uint32_t>> expected = {{0, 0x10041}, {1234, 0},  {0, 0},
                                                                {5678, 1},    {91011, 0}, {0, 1}};
    EXPECT_EQ(ids.calls, expected);
}
}
