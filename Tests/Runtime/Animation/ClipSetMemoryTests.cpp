// The sampling memory of a clip set over clips read from their stored form.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Core/Clip.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Tests/Support/Animation/StoredClipStream.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

namespace clip_set_memory_tests
{
using namespace halvorn;

class ClipSetMemoryTest : public kestrum::test::SerializedFileTestBase
{
};

TEST_F(ClipSetMemoryTest, EachClipWithAMuscleClipGetsMemoryAndTheOutputFitsTheLargest)
{
    // All three start empty. The test reads stored data into only the first two, so plain keeps a
    // null muscle clip and stands for a clip that cannot be sampled.
    kestrum::test::Produced<AnimationClip> three, two, plain;
    kestrum::test::ReadStreamed<StreamedReader>(
        *three, stored_clip_stream::ClipWithConstantValues({{1, 0, 1, 0}, {2, 0, 1, 1}, {3, 0, 1, 2}}));
    kestrum::test::ReadStreamed<StreamedReader>(
        *two, stored_clip_stream::ClipWithConstantValues({{1, 0, 1, 0}, {2, 0, 1, 1}}));
    ASSERT_NE(three->GetMuscleClip(), nullptr);
    ASSERT_EQ(plain->GetMuscleClip(), nullptr);

    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    // Four clip slots are made but only three are filled, so slot 3 checks that a slot without a
    // clip gets no memory.
    ClipSetConstant* clipSet = CreateClipSetConstant(4, 1, 0, allocator);
    clipSet->m_Clips[0].m_Clip = &*three;
    // One bound curve is fewer than the three constants this clip holds, so the two cases give
    // different sizes: 1 when the bound count is used, 3 when the clip's own count is. The second
    // clip binds both of its constants and gives 2 either way.
    clipSet->m_Clips[0].m_BoundCurveCount = 1;
    clipSet->m_Clips[1].m_Clip = &*two;
    clipSet->m_Clips[1].m_BoundCurveCount = 2;
    clipSet->m_Clips[2].m_Clip = &*plain;
    const struct
    {
        bool useBoundCount;
        uint32_t firstConstants, secondConstants;
    } cases[] = {{true, 1, 2}, {false, 3, 2}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.useBoundCount);
        ClipSetMemory* memory = CreateClipSetMemory(*clipSet, test.useBoundCount, allocator);
        ASSERT_NE(memory, nullptr);
        ASSERT_NE(memory->m_ClipMemories[0], nullptr);
        EXPECT_EQ(memory->m_ClipMemories[0]->m_ConstantCount, test.firstConstants);
        EXPECT_EQ(memory->m_ClipMemories[1]->m_ConstantCount, test.secondConstants);
        EXPECT_EQ(memory->m_ClipMemories[2], nullptr) << "a clip without muscle clip";
        EXPECT_EQ(memory->m_ClipMemories[3], nullptr) << "an empty slot";
        // The largest count fits: sampling the widest clip writes inside the output.
        EvaluateClip(*three->GetMuscleClip()->m_Clip, 0.0f, *memory->m_ClipMemories[0], *memory->m_Output);
        EXPECT_EQ(memory->m_Output->m_Values[0], 0.5f);
        // The memory is built from the set, so each case destroys its own memory while the set
        // itself lives until both cases are done.
        DestroyClipSetMemory(memory, allocator);
    }
    DestroyClipSetConstant(clipSet, allocator);
}
}
