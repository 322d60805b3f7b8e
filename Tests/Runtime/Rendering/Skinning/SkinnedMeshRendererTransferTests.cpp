// The skinned mesh renderer's stored fields after the renderer's: their order and alignment in the
// stream, and a byte-exact read back.

#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
// The renderer's own fields as stored, in native byte order.
struct SkinnedFields
{
    // The defaults describe a newly created renderer: the test takes the length of their stream,
    // 68 bytes, as the size of its own fields.
    int32_t quality = 0;
    uint8_t updateWhenOffscreen = 0;
    int32_t mesh = 0;
    std::vector<int32_t> bones;
    std::vector<float> weights;
    int32_t rootBone = 0;
    float bounds[6] = {};
    uint8_t dirtyBounds = 1;

    Bytes Stream() const
    {
        Bytes bytes;
        auto add = [&](const auto& value) {
            const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
            bytes.insert(bytes.end(), raw, raw + sizeof(value));
        };
        // A reference takes 12 bytes: the 4-byte instance ID and eight zero bytes.
        auto reference = [&](int32_t instanceID) {
            add(instanceID);
            add(int64_t(0));
        };
        // Pads to a multiple of four counted from the start of these fields. That matches the full
        // stream only if the renderer's part before them also ends on such a multiple.
        auto align = [&]() {
            while (bytes.size() % 4 != 0)
                bytes.push_back(0);
        };
        add(quality);
        add(updateWhenOffscreen);
        align();
        reference(mesh);
        add(int32_t(bones.size()));
        for (int32_t bone : bones)
            reference(bone);
        // Adds nothing here, since the count and the references are already multiples of four; it
        // marks where the stream aligns.
        align();
        add(int32_t(weights.size()));
        for (float weight : weights)
            add(weight);
        reference(rootBone);
        for (float value : bounds)
            add(value);
        add(dirtyBounds);
        align();
        return bytes;
    }
};

class SkinnedMeshRendererTransferTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

TEST_F(SkinnedMeshRendererTransferTest, OwnFieldsFollowTheRendererInOrder)
{
    SkinnedMeshRenderer written(MemoryLabel::BaseObject, kCreateObjectDefault);
    // What remains after taking off the 68 bytes is the length of the part before these fields. It
    // is measured before any setter runs, while the arrays are still empty.
    const size_t rendererPart = WriteStreamed(static_cast<Object&>(written)).size() - SkinnedFields().Stream().size();
    written.SetQuality(2);
    written.SetUpdateWhenOffscreen(true);
    dynamic_array<PPtr<Transform>> bones(MemoryLabel::DynamicArray);
    bones.push_back(PPtr<Transform>(101));
    bones.push_back(PPtr<Transform>(102));
    written.SetBones(bones);
    const Bytes stream = WriteStreamed(static_cast<Object&>(written));
    SkinnedFields expected;
    expected.quality = 2;
    expected.updateWhenOffscreen = 1;
    expected.bones = {101, 102};
    ASSERT_EQ(expected.Stream(), Bytes(stream.begin() + rendererPart, stream.end()));

    // Every field read back and written again unchanged.
    SkinnedFields stored = expected;
    // The IDs need not belong to living objects, as they are only carried through.
    stored.mesh = 77;
    stored.weights = {12.5f, 0.0f, 3.0f};
    stored.rootBone = 103;
    const float bounds[6] = {1, 2, 3, 0.5f, 0.25f, 0.125f};
    std::copy(bounds, bounds + 6, stored.bounds);
    // Differs from the default of 1, so a field that was skipped on reading would show up in the
    // final comparison.
    stored.dirtyBounds = 0;
    Bytes input(stream.begin(), stream.begin() + rendererPart);
    const Bytes own = stored.Stream();
    input.insert(input.end(), own.begin(), own.end());
    SkinnedMeshRenderer read(MemoryLabel::BaseObject, kCreateObjectDefault);
    // The reader must use up the input exactly, with no byte left over.
    EXPECT_EQ(input.size(), ReadStreamed<StreamedReader>(static_cast<Object&>(read), input));
    EXPECT_EQ(2, read.GetQuality());
    EXPECT_TRUE(read.GetUpdateWhenOffscreen());
    ASSERT_EQ(2u, read.GetBones().size());
    EXPECT_EQ(102, read.GetBones()[1].GetInstanceID());
    // The last of the six floats lands in the extent's z, so the center is stored before the
    // extent.
    EXPECT_EQ(0.125f, read.GetSkinBounds().m_Extent.z);
    // Compares the whole stream, the renderer's part included, which also covers the fields not
    // checked one by one.
    EXPECT_EQ(input, WriteStreamed(static_cast<Object&>(read)));
}
}
