// The clip set record of a controller and its sampling memory.

#include "Runtime/Animation/Core/Clip.h"
#include "Runtime/Animation/Core/ClipSet.h"

#include <gtest/gtest.h>

using namespace halvorn;

TEST(ClipSetConstant, StartsWithEmptySlotsUnboundValuesAndNoMasks)
{
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    // Two clips, three layers and four controller values. The checks below mostly look at the last
    // slot of an array, to show that it was initialised to its end.
    ClipSetConstant* clipSet = CreateClipSetConstant(2, 3, 4, allocator);
    ASSERT_NE(clipSet, nullptr);
    EXPECT_EQ(clipSet->m_ClipCount, 2u);
    EXPECT_EQ(clipSet->m_LayerCount, 3u);
    EXPECT_EQ(clipSet->m_Clips[1].m_Clip, nullptr);
    EXPECT_EQ(clipSet->m_Clips[1].m_Tables.m_PositionIndices, nullptr);
    // Unbound is -1 because 0 would be a valid index.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(clipSet->m_ControllerValueIndices[i], -1);
    EXPECT_EQ(clipSet->m_LayerMasks[2], nullptr);
    EXPECT_EQ(clipSet->m_Values, nullptr);
    EXPECT_EQ(clipSet->m_GravityWeightIndex, -1);
    EXPECT_EQ(clipSet->m_BindingStage, -1);
    EXPECT_FALSE(clipSet->m_HasRootMotion);

    // What the bindings hang on it is freed with it.
    clipSet->m_Values = CreateValueArrayConstant(kFloatValueType, 2, allocator);
    // The mask is built from the value array, so m_Values has to be set first.
    clipSet->m_LayerMasks[0] = CreateValueArrayMask(*clipSet->m_Values, allocator);
    // Taken from the same allocator that is later passed to DestroyClipSetConstant, which frees it
    // along with the set.
    auto* positions = static_cast<int16_t*>(allocator.Allocate(4 * sizeof(int16_t), 2));
    clipSet->m_Clips[0].m_Tables.m_PositionIndices = positions;

    // Clips without a muscle clip get no memory; the output is then empty.
    ClipSetMemory* memory = CreateClipSetMemory(*clipSet, true, allocator);
    ASSERT_NE(memory, nullptr);
    // Both clips keep their slot in the memory, even though the slots stay null.
    EXPECT_EQ(memory->m_ClipCount, 2u);
    EXPECT_EQ(memory->m_ClipMemories[0], nullptr);
    ASSERT_NE(memory->m_Output, nullptr);
    EXPECT_TRUE(memory->m_Output->m_Values.IsNull());
    DestroyClipSetMemory(memory, allocator);
    DestroyClipSetConstant(clipSet, allocator);

    // Counts of zero still give a set, but its arrays are null.
    ClipSetConstant* empty = CreateClipSetConstant(0, 0, 0, allocator);
    EXPECT_EQ(empty->m_Clips, nullptr);
    EXPECT_EQ(empty->m_ControllerValueIndices, nullptr);
    DestroyClipSetConstant(empty, allocator);
    // Both destroy routines accept null, so callers can clean up without checking.
    DestroyClipSetConstant(nullptr, allocator);
    DestroyClipSetMemory(nullptr, allocator);
}
