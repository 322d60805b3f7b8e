// The stored form of the legacy animation component: its layout, the culling values of older
// data, and a version-2 component stored under the old field names.

#include "Runtime/Animation/Animation.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace animation_transfer_tests
{
using namespace kestrum::test;
using legacy_animation_fixture::LegacyAnimationTest;

// Copies the raw bytes in the machine's own order, since the offset need not be aligned for T. The
// caller keeps offset plus sizeof(T) within the buffer.
template<class T>
void Put(Bytes& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

template<class T>
T Get(const Bytes& bytes, size_t offset)
{
    // T cannot be deduced from the arguments, so callers name it, as in Get<int32_t>.
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

// A component as version 2 stored it: the physics flag and the visibility flag under their old names.
struct StoredVersionTwo
{
    int32_t wrapMode = AnimationState::kLoop;
    bool playFixedFrameRate = true;
    bool animateIfVisible = true;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the order of the stored bytes. The integer and the two flags
        // take 4 + 1 + 1 = 6 bytes, and the alignment pads them to 8.
        transfer.SetVersion(2);
        transfer.Transfer(wrapMode, "m_WrapMode");
        transfer.Transfer(playFixedFrameRate, "m_PlayFixedFrameRate");
        transfer.Transfer(animateIfVisible, "m_AnimateIfVisible");
        transfer.Align();
    }
};

class AnimationTransferTest : public LegacyAnimationTest
{
};

TEST_F(AnimationTransferTest, TheStreamEndsWithTheWrapModeTheTwoFlagsPaddingAndTheCullingType)
{
    Produced<Animation> written;
    written->SetWrapMode(AnimationState::kPingPong);
    written->SetAnimatePhysics(true);
    const Bytes bytes = WriteStreamed(*written);
    // The tail is 4 bytes of wrap mode, 2 flags, 2 bytes of padding and 4 bytes of culling type,
    // 12 in all. Offsets count back from the end because the clip list before it varies in size,
    // and this check keeps the subtractions from going below zero.
    ASSERT_GE(bytes.size(), 12u);
    const size_t end = bytes.size();
    EXPECT_EQ(Get<int32_t>(bytes, end - 12), AnimationState::kPingPong);
    EXPECT_EQ(bytes[end - 8], 1) << "plays automatically";
    EXPECT_EQ(bytes[end - 7], 1) << "animates physics";
    EXPECT_EQ(Get<int32_t>(bytes, end - 4), Animation::kAlwaysAnimate);

    const TypeTree tree = TreeOf(*written);
    EXPECT_EQ(tree.GetNode(0).version, 3);
    const std::vector<std::string> nodes = DescribeTree(tree);
    const auto has = [&](const std::string& text) {
        for (const std::string& node : nodes)
        {
            if (node.find(text) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(has("m_Animation PPtr<AnimationClip>"));
    EXPECT_TRUE(has("m_Animations vector"));
    EXPECT_TRUE(has("m_CullingType int"));
}

TEST_F(AnimationTransferTest, CullingTypesTwoAndThreeOfOlderDataAreReadAsOne)
{
    Produced<Animation> written;
    Bytes bytes = WriteStreamed(*written);
    for (int32_t stored : {2, 3})
    {
        // The culling type is the last field, so overwriting the final four bytes plants the old
        // value. The rest of the stream stays valid, and the buffer can be used again for the next
        // value.
        Put<int32_t>(bytes, bytes.size() - 4, stored);
        Produced<Animation> read;
        ReadStreamed<StreamedReader>(*read, bytes);
        EXPECT_EQ(read->GetCullingType(), Animation::kBasedOnRenderers) << stored;
    }
}

TEST_F(AnimationTransferTest, AVersionTwoComponentVisibleOnlyGetsCullingOnRenderersAndItsOldPhysicsFlag)
{
    StoredVersionTwo old;
    // The tree carries the old field names and version 2, which is what the converting read
    // matches the current fields against.
    const TypeTree stored = BuildTypeTree(old, "Animation");
    const Bytes bytes = WriteStreamed(old);
    Produced<Animation> read;
    ReadConvertingSlot(*read, stored, bytes);
    EXPECT_EQ(read->GetCullingType(), Animation::kBasedOnRenderers);
    EXPECT_TRUE(read->GetAnimatePhysics()) << "m_PlayFixedFrameRate is now m_AnimatePhysics";
    EXPECT_EQ(read->GetWrapMode(), AnimationState::kLoop);

    // Only a value changes, not the layout, so the tree built above still describes the new bytes.
    old.animateIfVisible = false;
    Produced<Animation> always;
    ReadConvertingSlot(*always, stored, WriteStreamed(old));
    EXPECT_EQ(always->GetCullingType(), Animation::kAlwaysAnimate);
}
}
