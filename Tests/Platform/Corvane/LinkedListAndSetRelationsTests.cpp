/*
 * Checks the linked list, the set relations and the array binary search of the class library
 * against fixed contents and expected results. The helpers build a container from a vector or
 * flatten one into text, so a single string comparison covers order, count and links together.
 * Most checks run from tables of cases, with the case's name or values traced so that a failure
 * points to its row. Within a test the containers are shared between steps, so the expected text
 * of a later step depends on the changes before it.
 */
#include "Platform/Corvane/System/ArrayMethods.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "Platform/Corvane/System/GenericLinkedList.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Tests/Platform/Corvane/ClassLibraryTestSupport.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <functional>
#include <vector>

namespace
{
using namespace corvane;
using namespace System::Collections::Generic;
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using kestrum::test::S;

class LinkedListAndSets : public CorvaneTest
{
};

// The values first to last, then last to first through the nodes' links.
std::string Walked(LinkedList<int32_t>* list)
{
    // The two halves must mirror each other, so an insert or removal that mends only the forward
    // links or only the backward ones changes the text. An empty list gives just "|".
    std::string text;
    for (int32_t value : *list)
        text += std::to_string(value) + " ";
    text += "|";
    for (LinkedListNode<int32_t>* node = list->get_Last(); node != nullptr; node = node->get_Previous())
        text += " " + std::to_string(node->get_Value());
    return text;
}

TEST_F(LinkedListAndSets, LinkedListInsertsAndRemovesAroundItsNodes)
{
    auto* list = LinkedList<int32_t>::New();
    EXPECT_EQ(list->get_First(), nullptr);
    EXPECT_EQ(list->get_Last(), nullptr);
    // This node is the anchor for the inserts that follow. The list grows as 3, then 1 3, 1 2 3, 1
    // 2 3 5, 1 2 3 4 5 and last 1 2 3 4 5 6.
    LinkedListNode<int32_t>* three = list->AddLast(3);
    list->AddFirst(1);
    list->AddBefore(three, 2);
    LinkedListNode<int32_t>* five = list->AddAfter(three, 5);
    list->AddBefore(five, 4);
    list->AddAfter(five, 6);
    EXPECT_EQ(Walked(list), "1 2 3 4 5 6 | 6 5 4 3 2 1");
    EXPECT_EQ(list->get_Count(), 6);
    EXPECT_EQ(list->get_First()->get_Previous(), nullptr);
    EXPECT_EQ(list->get_Last()->get_Next(), nullptr);
    EXPECT_EQ(three->get_List(), list);

    // With a second 3 at the end, the searches from the front and from the back must give
    // different nodes.
    list->AddLast(3);
    EXPECT_EQ(list->Find(3), three);
    EXPECT_EQ(list->FindLast(3), list->get_Last());
    EXPECT_EQ(list->Find(9), nullptr);
    // Removal by value takes the first match only, which is the node three; the 3 at the end stays
    // until RemoveLast. The list goes from 1 2 4 5 6 3 through 1 2 4 6 3 to 2 4 6.
    EXPECT_TRUE(list->Remove(3));
    EXPECT_EQ(three->get_List(), nullptr);
    EXPECT_EQ(three->get_Next(), nullptr);
    EXPECT_FALSE(list->Remove(9));
    list->Remove(five);
    list->RemoveFirst();
    list->RemoveLast();
    EXPECT_EQ(Walked(list), "2 4 6 | 6 4 2");

    // A removed node can join another list, and its old neighbours stay linked to each other.
    auto* other = LinkedList<int32_t>::New();
    other->AddFirst(three);
    EXPECT_EQ(three->get_List(), other);
    EXPECT_EQ(Walked(other), "3 | 3");
    list->AddFirst(five);
    EXPECT_EQ(Walked(list), "5 2 4 6 | 6 4 2 5");

    // The pointer is held across Clear to show that clearing detaches the nodes one by one: the
    // old first node knows no list or neighbour afterwards, and so it can be added again.
    LinkedListNode<int32_t>* kept = list->get_First();
    list->Clear();
    EXPECT_EQ(list->get_Count(), 0);
    EXPECT_EQ(kept->get_List(), nullptr);
    EXPECT_EQ(kept->get_Next(), nullptr);
    EXPECT_EQ(Walked(list), "|");
    list->AddLast(kept);
    EXPECT_EQ(Walked(list), "5 | 5");
}

TEST_F(LinkedListAndSets, LinkedListRefusesForeignNodesAndEmptyRemovals)
{
    auto* list = LinkedList<int32_t>::New();
    auto* other = LinkedList<int32_t>::New();
    LinkedListNode<int32_t>* mine = list->AddLast(1);
    LinkedListNode<int32_t>* theirs = other->AddLast(2);
    auto* empty = LinkedList<int32_t>::New();
    // The bodies run only in the loop below, in table order and on the same three lists. A refused
    // call must therefore leave its lists as they were, or later rows and the final walks would
    // fail.
    struct Case
    {
        const char* name;
        std::function<void()> body;
        const char* raised;
    };
    const Case cases[] = {
        {"a node of another list removed", [&] { list->Remove(theirs); }, "InvalidOperationException"},
        {"added after a node of another list", [&] { list->AddAfter(theirs, 3); }, "InvalidOperationException"},
        {"a detached node as the anchor", [&] { list->AddBefore(LinkedListNode<int32_t>::New(4), 3); },
         "InvalidOperationException"},
        {"a node that is in a list added again", [&] { list->AddLast(theirs); }, "InvalidOperationException"},
        {"a node added twice to its own list", [&] { list->AddAfter(mine, mine); }, "InvalidOperationException"},
        {"the first of an empty list removed", [&] { empty->RemoveFirst(); }, "InvalidOperationException"},
        {"the last of an empty list removed", [&] { empty->RemoveLast(); }, "InvalidOperationException"},
        {"changed while walking",
         [&] {
             // The first pass puts another 2 in front, and moving on to the next element then
             // raises. The body adds one element only, so other ends as 2 2.
             for (int32_t value : *other)
                 other->AddFirst(value);
         },
         "InvalidOperationException"},
        {"a null node removed", [&] { list->Remove(static_cast<LinkedListNode<int32_t>*>(nullptr)); },
         "ArgumentNullException"},
        {"a null node added", [&] { list->AddFirst(static_cast<LinkedListNode<int32_t>*>(nullptr)); },
         "ArgumentNullException"},
        {"a null new node", [&] { list->AddBefore(mine, static_cast<LinkedListNode<int32_t>*>(nullptr)); },
         "ArgumentNullException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RaisedClass(c.body), c.raised);
    }
    // The value 1 is still alone here, so none of the refused inserts left a node behind.
    EXPECT_EQ(Walked(list), "1 | 1");
    EXPECT_EQ(Walked(other), "2 2 | 2 2") << "the change made before the walk went on stays";
}

HashSet<int32_t>* SetOf(const std::vector<int32_t>& values)
{
    auto* set = HashSet<int32_t>::New();
    for (int32_t value : values)
        set->Add(value);
    return set;
}

List<int32_t>* ListOf(const std::vector<int32_t>& values)
{
    auto* list = List<int32_t>::New();
    for (int32_t value : values)
        list->Add(value);
    return list;
}

std::string Sorted(HashSet<int32_t>* set)
{
    // The values go through a sorted list so that the text does not depend on the order in which
    // the set walks. A space follows each number: {3, 1} gives "1 3 " and an empty set gives an
    // empty text.
    auto* values = List<int32_t>::New();
    for (int32_t value : *set)
        values->Add(value);
    values->Sort();
    std::string text;
    for (int32_t value : *values)
        text += std::to_string(value) + " ";
    return text;
}

TEST_F(LinkedListAndSets, HashSetRelationsIgnoreOrderAndRepetition)
{
    struct Case
    {
        std::vector<int32_t> set;
        std::vector<int32_t> other;
        bool subset;
        bool superset;
        bool equal;
        // Written as Sorted gives it, with the space after the last number.
        const char* symmetricDifference;
    };
    // Repeated values in the other list must count once. For {1, 4} against 4 5 5, simply toggling
    // each value would add 5 and take it out again, leaving "1 " in place of "1 5 ".
    const Case cases[] = {
        {{1, 2, 3}, {3, 2, 1, 1}, true, true, true, ""},
        {{1, 2}, {1, 2, 3}, true, false, false, "3 "},
        {{1, 2, 3}, {2, 2}, false, true, false, "1 3 "},
        {{1, 4}, {4, 5, 5}, false, false, false, "1 5 "},
        {{}, {7}, true, false, false, "7 "},
        {{7}, {}, false, true, false, "7 "},
        {{}, {}, true, true, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Sorted(SetOf(c.set)) + "against a list of " + std::to_string(c.other.size()));
        List<int32_t>* other = ListOf(c.other);
        HashSet<int32_t>* set = SetOf(c.set);
        EXPECT_EQ(set->IsSubsetOf(*other), c.subset);
        EXPECT_EQ(set->IsSupersetOf(*other), c.superset);
        EXPECT_EQ(set->SetEquals(*other), c.equal);
        // This changes the set in place, so it has to follow the three questions above.
        set->SymmetricExceptWith(*other);
        EXPECT_EQ(Sorted(set), c.symmetricDifference);
    }

    // Here the set is its own argument, so the last call empties the very collection it is given
    // to read.
    HashSet<int32_t>* set = SetOf({1, 2});
    EXPECT_TRUE(set->IsSubsetOf(*set));
    EXPECT_TRUE(set->SetEquals(*set));
    set->SymmetricExceptWith(*set);
    EXPECT_EQ(set->get_Count(), 0);
}

TEST_F(LinkedListAndSets, ArrayBinarySearchGivesTheInsertionPointsComplement)
{
    auto* numbers = Array<int32_t>::New(5);
    const int32_t values[] = {1, 3, 5, 7, 9};
    for (size_t i = 0; i < 5; ++i)
        numbers->UncheckedAt(i) = values[i];
    struct Case
    {
        int32_t index;
        int32_t length;
        int32_t value;
        // The index of a match, or the complement of the index where the value would be inserted.
        // 4 belongs before the 5 at index 2, so the result is ~2, which is -3; a miss at the front
        // gives ~0, or -1, and stays distinct from a match at 0.
        int32_t expected;
    };
    // Results count from the start of the array, not of the range. Range 1, 3 covers 3 5 7, so 9
    // is missed although the array holds it, and its insertion point is 4. An empty range at 2
    // misses even the 5 that stands there.
    const Case cases[] = {
        {0, 5, 7, 3},  {0, 5, 0, ~0}, {0, 5, 4, ~2}, {0, 5, 10, ~5}, {1, 3, 9, ~4},
        {1, 3, 1, ~1}, {2, 0, 5, ~2}, {0, 5, 1, 0},  {0, 5, 9, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + " from " + std::to_string(c.index) + " in " + std::to_string(c.length));
        EXPECT_EQ(System::Arrays::BinarySearch(numbers, c.index, c.length, c.value), c.expected);
    }
    EXPECT_EQ(System::Arrays::BinarySearch(numbers, 5), 2);
    EXPECT_EQ(System::Arrays::BinarySearch(Array<int32_t>::New(0), 5), ~0);

    // a B c is sorted only under an order that looks at the letter before its case; by character
    // codes B would come first.
    auto* names = Array<String*>::New(3);
    names->UncheckedAt(0) = S("a");
    names->UncheckedAt(1) = S("B");
    names->UncheckedAt(2) = S("c");
    EXPECT_EQ(System::Arrays::BinarySearch(names, S("b")), ~1) << "the default order puts b before B";
    EXPECT_EQ(System::Arrays::BinarySearch(names, S("B")), 1);

    EXPECT_EQ(RaisedClass([] { System::Arrays::BinarySearch(static_cast<Array<int32_t>*>(nullptr), 1); }),
              "ArgumentNullException");
    EXPECT_EQ(RaisedClass([&] { System::Arrays::BinarySearch(numbers, -1, 2, 1); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([&] { System::Arrays::BinarySearch(numbers, 0, -1, 1); }), "ArgumentOutOfRangeException");
    // Each number is valid alone, but 3 + 3 runs past the 5 elements, which raises another class
    // than a negative number does.
    EXPECT_EQ(RaisedClass([&] { System::Arrays::BinarySearch(numbers, 3, 3, 1); }), "ArgumentException");
}
}
