/*
 * Tests a slot-based list whose nodes know their place in it. Nodes leave by request, by
 * destruction, by joining another list or when the list itself ends, and leaving empties a slot
 * without shifting the rest. The tests read the live owners through Order and compare size with
 * SlotCount to see the gaps that Compact closes.
 */
#include "Runtime/ObjectModel/Managers/BehaviourList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The list only stores the owner pointers, so distinct addresses stand in for behaviours.
class BehaviourListTest : public ::testing::Test
{
protected:
    static constexpr int kNodeCount = 24;

    BehaviourListTest()
    {
        // Node i gets owner i, so the numbers returned by Order are also indexes into nodes.
        for (int index = 0; index < kNodeCount; ++index)
            nodes.push_back(std::make_unique<BehaviourListNode>(Owner(index)));
    }

    Behaviour* Owner(int index) { return reinterpret_cast<Behaviour*>(&owners[index]); }

    // The owners in slot order, empty slots left out.
    std::vector<int> Order(const BehaviourList& list)
    {
        std::vector<int> order;
        for (size_t slot = 0; slot < list.SlotCount(); ++slot)
        {
            // Owner(index) is the address of byte index in owners, so the subtraction gives the
            // index back: owners + 4 yields 4. The pointer must not be dereferenced as a
            // Behaviour.
            if (Behaviour* owner = list.OwnerAt(slot))
                order.push_back(static_cast<int>(reinterpret_cast<char*>(owner) - owners));
        }
        return order;
    }

    char owners[kNodeCount] = {};
    // Held by pointer so that a test can destroy a single node while it is still in a list.
    std::vector<std::unique_ptr<BehaviourListNode>> nodes;
};

TEST_F(BehaviourListTest, LeavingEmptiesTheSlotAndCompactingKeepsTheOrder)
{
    BehaviourList list;
    for (int index = 0; index < 5; ++index)
        list.push_back(*nodes[index]);
    // Two ways to leave: an explicit removal and the destruction of the node. Both must empty the
    // slot, leaving 5 slots and 3 live nodes.
    nodes[1]->RemoveFromList();
    nodes[3].reset();
    // The others keep their slots until the gaps are closed.
    EXPECT_EQ(list.SlotCount(), 5u);
    EXPECT_EQ(list.OwnerAt(2), Owner(2));
    EXPECT_EQ(list.OwnerAt(3), nullptr);
    EXPECT_EQ(list.size(), 3u);

    list.Compact();
    EXPECT_EQ(Order(list), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(list.SlotCount(), 3u);
    // The moved nodes know their new slots: leaving empties the right one.
    nodes[4]->RemoveFromList();
    EXPECT_EQ(Order(list), (std::vector<int>{0, 2}));
    list.push_back(*nodes[1]);
    EXPECT_EQ(Order(list), (std::vector<int>{0, 2, 1}));
}

TEST_F(BehaviourListTest, ANodeBelongsToOneListAtATime)
{
    BehaviourList first;
    BehaviourList second;
    first.push_back(*nodes[0]);
    first.push_back(*nodes[1]);
    // No removal comes first: joining the second list must itself take the node out of the first.
    second.push_back(*nodes[0]);
    EXPECT_EQ(Order(first), (std::vector<int>{1}));
    EXPECT_EQ(Order(second), (std::vector<int>{0}));
    // Appending again within the same list moves the node to the end.
    first.push_back(*nodes[2]);
    first.push_back(*nodes[1]);
    EXPECT_EQ(Order(first), (std::vector<int>{2, 1}));
}

TEST_F(BehaviourListTest, AppendMovesTheLiveNodesInOrderAndEmptiesTheSource)
{
    BehaviourList active;
    BehaviourList pending;
    active.push_back(*nodes[0]);
    for (int index = 1; index < 5; ++index)
        pending.push_back(*nodes[index]);
    // Leaves a gap in pending, which append must pass over while keeping the order of the rest.
    nodes[2]->RemoveFromList();
    active.append(pending);
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(pending.SlotCount(), 0u);
    EXPECT_EQ(Order(active), (std::vector<int>{0, 1, 3, 4}));
    // The moved nodes now belong to the target.
    nodes[3]->RemoveFromList();
    EXPECT_EQ(Order(active), (std::vector<int>{0, 1, 4}));
    EXPECT_TRUE(pending.empty());
}

TEST_F(BehaviourListTest, AListThatGoesLetsItsNodesGo)
{
    {
        BehaviourList list;
        list.push_back(*nodes[0]);
        list.push_back(*nodes[1]);
        EXPECT_TRUE(nodes[0]->IsInList());
    }
    EXPECT_FALSE(nodes[0]->IsInList());
    EXPECT_FALSE(nodes[1]->IsInList());
    // The list is already destroyed, so removing a detached node must do nothing; a node still
    // pointing at its old list would touch dead memory.
    nodes[0]->RemoveFromList();
}

TEST_F(BehaviourListTest, SparseOnlyWhenMostSlotsAreEmpty)
{
    BehaviourList list;
    for (int index = 0; index < kNodeCount; ++index)
        list.push_back(*nodes[index]);
    // Exactly half, 12 of 24 slots, is not yet sparse; the 13th removal tips it, leaving 11 live
    // nodes.
    for (int index = 0; index < kNodeCount / 2; ++index)
        nodes[index]->RemoveFromList();
    EXPECT_FALSE(list.IsSparse());
    nodes[kNodeCount / 2]->RemoveFromList();
    EXPECT_TRUE(list.IsSparse());
    list.Compact();
    EXPECT_FALSE(list.IsSparse());
    EXPECT_EQ(list.size(), static_cast<size_t>(kNodeCount / 2 - 1));
}
}
