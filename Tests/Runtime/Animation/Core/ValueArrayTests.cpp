// Value array records: descriptions, value arrays, masks and weights, and what runs out of memory.

#include "Runtime/Animation/Core/ValueArray.h"
#include "Tests/Support/Animation/ValueArrayFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>

using namespace halvorn;

namespace
{
// Serves requests from the heap until its budget of allocations is spent, and counts what is live.
class BudgetAllocator final : public memory::Allocator
{
public:
    // The budget counts requests, not bytes, so a budget of 0 refuses the very first one.
    explicit BudgetAllocator(int budget) : m_Budget(budget) {}
    void* Allocate(uint64_t size, uint64_t alignment) override
    {
        // The test reads the budget before lowering it: with a budget of 2 the first two requests
        // see 2 and 1 and pass, and the third sees 0 and gets null. The counter keeps falling
        // afterwards, so later requests are refused as well.
        if (m_Budget-- <= 0)
            return nullptr;
        // aligned_alloc wants a size that is a multiple of the alignment. Rounding up to 16 gives
        // that for alignments of 8 and 16: a request of 20 bytes becomes 35 with the low four bits
        // cleared, which is 32.
        void* block = std::aligned_alloc(alignment < 8 ? 8 : alignment, (size + 15) & ~uint64_t(15));
        m_Live.insert(block);
        return block;
    }
    void Deallocate(void* pointer) override
    {
        // Erasing gives 1 for a block that was handed out here and is still live. A null, a
        // foreign pointer or a second release of the same block therefore does not reach free.
        if (pointer != nullptr && m_Live.erase(pointer) == 1)
            std::free(pointer);
    }
    // Zero after a destroy call means that each block handed out has come back.
    size_t LiveCount() const { return m_Live.size(); }

private:
    int m_Budget;
    std::set<void*> m_Live;
};
}

// The type list mixes kinds out of order and adds types that hold no value, so the counts must
// come from sorting each entry by its type. Types 4 and 9 add up to three bools, 3 gives the int,
// 1 twice the floats, 6 the position, 7 the quaternion and 8 twice the scales.
TEST(ValueArrayRecords, EachKindIsCountedAndStartsAtItsKindsStartValue)
{
    // 4 bool, 9 trigger, 2 and 5 and 12 nothing.
    ValueArrayFixture fixture({9, 4, 9, 2, 5, 12, 3, 1, 1, 6, 7, 8, 8});
    const ValueArray& values = fixture.NewValues();
    EXPECT_EQ(values.m_BoolCount, 3u);
    EXPECT_EQ(values.m_IntCount, 1u);
    EXPECT_EQ(values.m_FloatCount, 2u);
    EXPECT_EQ(values.m_PositionCount, 1u);
    EXPECT_EQ(values.m_QuaternionCount, 1u);
    EXPECT_EQ(values.m_ScaleCount, 2u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(values.m_BoolValues[i]);
    EXPECT_EQ(values.m_IntValues[0], 0);
    EXPECT_EQ(values.m_FloatValues[1], 0.0f);
    // The three four-float kinds start differently: a position at zero, a rotation at the identity
    // and a scale at one. Reading the second scale shows that the fill goes past the first
    // element.
    const float4 position = values.m_PositionValues[0], rotation = values.m_QuaternionValues[0],
                 scale = values.m_ScaleValues[1];
    // Comparing whole arrays checks all four components at once, w included. The parentheses
    // around each array keep the commas in its braces from splitting the macro's arguments.
    EXPECT_EQ((std::array<float, 4>{position.x, position.y, position.z, position.w}),
              (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ((std::array<float, 4>{rotation.x, rotation.y, rotation.z, rotation.w}),
              (std::array<float, 4>{0, 0, 0, 1}));
    EXPECT_EQ((std::array<float, 4>{scale.x, scale.y, scale.z, scale.w}), (std::array<float, 4>{1, 1, 1, 1}));
    // The four-float values have to start on a 16-byte boundary, which the allocation must respect
    // whatever sizes the arrays before it have.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values.m_ScaleValues.Get()) % 16, 0u);

    // Masks and weights have no bool part.
    const ValueArrayMask& mask = fixture.NewMask(false);
    const ValueArrayWeight& weights = fixture.NewWeights();
    // The same description gave the value array three bools, so the zero here comes from the kind
    // of record and not from the input.
    EXPECT_EQ(mask.m_BoolCount, 0u);
    EXPECT_TRUE(mask.m_BoolValues.IsNull());
    EXPECT_EQ(weights.m_BoolCount, 0u);
    EXPECT_EQ(mask.m_ScaleCount, 2u);
    EXPECT_EQ(weights.m_FloatCount, 2u);
    EXPECT_EQ(weights.m_FloatValues[1], 0.0f);
}

TEST(ValueArrayRecords, AKindWithoutValuesHasNoArray)
{
    // One float and nothing else. A kind with a count of zero has a null array, so code must go by
    // the count before it indexes.
    ValueArrayFixture fixture({1});
    const ValueArray& values = fixture.NewValues();
    EXPECT_TRUE(values.m_BoolValues.IsNull());
    EXPECT_TRUE(values.m_QuaternionValues.IsNull());
    EXPECT_FALSE(values.m_FloatValues.IsNull());
}

TEST(ValueArrayRecords, AnAllocatorThatRunsOutGivesNullAndKeepsNothing)
{
    // One value of each kind, so that each of the six arrays needs its own allocation: bool, int,
    // float, position, quaternion and scale.
    ValueArrayFixture fixture({4, 3, 1, 6, 7, 8});
    // Header plus six arrays: every budget short of seven fails cleanly.
    for (int budget = 0; budget <= 7; ++budget)
    {
        SCOPED_TRACE(budget);
        BudgetAllocator allocator(budget);
        ValueArray* values = CreateValueArray(fixture.Description(), allocator);
        EXPECT_EQ(values != nullptr, budget == 7);
        // For budgets 0 to 6 the pointer is null and this call has nothing to release. The live
        // count can then reach zero only if CreateValueArray gave back the header and arrays it
        // had already obtained. With budget 7 the call itself must release all seven blocks.
        DestroyValueArray(values, allocator);
        EXPECT_EQ(allocator.LiveCount(), 0u);
    }
}

TEST(ValueArrayConstants, AreMadeCopiedAndSearched)
{
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    // The arguments are the type and the count. Each entry gets that type and its own position as
    // index, while both ids stay 0.
    ValueArrayConstant* made = CreateValueArrayConstant(7, 3, allocator);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->m_Count, 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const ValueConstant& entry = made->m_ValueArray[i];
        EXPECT_EQ(entry.m_ID, 0u);
        EXPECT_EQ(entry.m_TypeID, 0u);
        EXPECT_EQ(entry.m_Type, 7u);
        EXPECT_EQ(entry.m_Index, i);
    }
    // Two entries share an id, so the search further down has to settle which of them it reports.
    made->m_ValueArray[1].m_ID = 55;
    made->m_ValueArray[2].m_ID = 55;

    // A count below the source's three copies the leading entries; entry 1 brings its id along.
    ValueArrayConstant* copy = CopyValueArrayConstant(*made, 2, allocator);
    ASSERT_EQ(copy->m_Count, 2u);
    EXPECT_EQ(copy->m_ValueArray[1].m_ID, 55u);
    // A copy longer than its source keeps the rest zero rather than reading past it.
    ValueArrayConstant* longer = CopyValueArrayConstant(*made, 5, allocator);
    // All three source entries have type 7, so a 0 at position 4 can come only from the zeroed
    // remainder.
    EXPECT_EQ(longer->m_ValueArray[4].m_Type, 0u);

    // A count of zero still gives a record, but one whose array is null. The search below must
    // cope with that as well as with no record at all.
    ValueArrayConstant* empty = CreateValueArrayConstant(1, 0, allocator);
    EXPECT_TRUE(empty->m_ValueArray.IsNull());

    EXPECT_EQ(FindValueIndex(made, 55), 1) << "the first of two equal ids";
    // Entry 0 still has the id 0 it was made with, and the search finds it like any other id. Zero
    // is not treated as "no id".
    EXPECT_EQ(FindValueIndex(made, 0), 0);
    EXPECT_EQ(FindValueIndex(made, 9), -1);
    EXPECT_EQ(FindValueIndex(empty, 0), -1);
    EXPECT_EQ(FindValueIndex(nullptr, 0), -1);

    for (ValueArrayConstant* constant : {made, copy, longer, empty})
        DestroyValueArrayConstant(constant, allocator);
    // The destroy functions accept null, so cleanup after a failed creation needs no check of its
    // own.
    DestroyValueArrayConstant(nullptr, allocator);
    DestroyValueArray(nullptr, allocator);
    DestroyValueArrayMask(nullptr, allocator);
    DestroyValueArrayWeight(nullptr, allocator);
}

// Bools and triggers share the bool values, so one index may not name both.
TEST(ValueArrayConstants, BoolsAndTriggersAreNumberedInOneSequence)
{
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    // Creation numbers the entries 0, 1 and 2. Changing the type of the middle one to trigger
    // leaves that shared sequence unbroken.
    ValueArrayConstant* constant = CreateValueArrayConstant(kBoolValueType, 3, allocator);
    ASSERT_NE(constant, nullptr);
    constant->m_ValueArray[1].m_Type = kTriggerValueType;
    EXPECT_TRUE(ValidateValueArrayConstant(*constant)) << "bool 0, trigger 1, bool 2";
    // The indices become bool 0, trigger 0, bool 1. Each type counts up from 0 on its own, yet
    // slot 0 is named twice, and validation has to refuse that.
    constant->m_ValueArray[1].m_Index = 0;
    constant->m_ValueArray[2].m_Index = 1;
    EXPECT_FALSE(ValidateValueArrayConstant(*constant)) << "a trigger on the bool slot 0";
    DestroyValueArrayConstant(constant, allocator);
}

TEST(ValueArrayMasks, FillCopyAndInvertEveryPart)
{
    ValueArrayFixture fixture({3, 1, 1, 6, 7, 8});
    // The argument is the flag that each part starts with: one mask begins all false, the other
    // all true.
    ValueArrayMask& a = fixture.NewMask(false);
    ValueArrayMask& b = fixture.NewMask(true);
    b.m_FloatValues[0] = false;
    b.m_QuaternionValues[0] = false;

    // The destination comes first. Since it was all false, the true flags read below can only have
    // come from the source.
    CopyValueArrayMask(a, b);
    EXPECT_TRUE(a.m_IntValues[0]);
    EXPECT_FALSE(a.m_FloatValues[0]);
    EXPECT_TRUE(a.m_FloatValues[1]);
    EXPECT_FALSE(a.m_QuaternionValues[0]);

    // Before this call the flags are int T, floats F T, position T, quaternion F and scale T. Each
    // one flips in place.
    InvertValueArrayMask(a);
    EXPECT_FALSE(a.m_IntValues[0]);
    EXPECT_TRUE(a.m_FloatValues[0]);
    EXPECT_TRUE(a.m_QuaternionValues[0]);
    EXPECT_FALSE(a.m_ScaleValues[0]);

    // a = (int F, float T F, pos F, quat T, scale F); b = (T, F T, T, F, T).
    AndValueArrayMask(a, b);
    for (bool flag : {a.m_IntValues[0], a.m_FloatValues[0], a.m_FloatValues[1], a.m_PositionValues[0],
                      a.m_QuaternionValues[0], a.m_ScaleValues[0]})
        EXPECT_FALSE(flag);

    // Fresh weights start at 0, so finding 0.5 in both the first kind and the last shows that the
    // fill covers more than one array.
    ValueArrayWeight& weights = fixture.NewWeights();
    FillValueArrayWeight(weights, 0.5f);
    EXPECT_EQ(weights.m_IntValues[0], 0.5f);
    EXPECT_EQ(weights.m_ScaleValues[0], 0.5f);
}
