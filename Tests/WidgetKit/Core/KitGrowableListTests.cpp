/*
 * Exercises KitGrowableList through its growth, removal, insertion, sorting and enumeration. Two
 * limits run through the cases: count bounds the elements, while the length of the store bounds
 * what GetAt can read. Slots beyond count therefore stay readable, which the tests use to see
 * whether a removal cleared its slot or Empty left the old value behind.
 */
#include "Platform/Corvane/String.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

namespace
{
using ::testing::ElementsAre;

class KitGrowableListTest : public kestrum::test::ScriptMathTest
{
protected:
    // The loop stops at count, not at Capacity(), so leftover values in the unused part of the
    // store never reach the comparisons.
    static std::vector<int32_t> Elements(KitGrowableList<int32_t>* list)
    {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < list->count; ++i)
            values.push_back(list->GetAt(i));
        return values;
    }
};

TEST_F(KitGrowableListTest, TheStoreGrowsFromThirtyTwoByDoubling)
{
    auto* list = KitGrowableList<int32_t>::New();
    EXPECT_EQ(list->items, nullptr) << "nothing allocated before the first element";
    list->Append(1);
    EXPECT_EQ(list->Capacity(), 32);
    // Values 2 to 32 fill the remaining 31 slots; the value 33 finds the store full and doubles it
    // from 32 to 64.
    for (int32_t i = 2; i <= 33; ++i)
        list->Add(i);
    EXPECT_EQ(list->Capacity(), 64);
    EXPECT_EQ(list->count, 33);
    EXPECT_EQ(list->GetAt(32), 33);
    // Clearing keeps the store and its slots; the indexer reaches every slot of the store.
    list->Empty();
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->Capacity(), 64);
    // Value n sits at index n - 1, so index 5 still gives 6 although count is 0.
    EXPECT_EQ(list->GetAt(5), 6);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { list->GetAt(64); }), "IndexOutOfRangeException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { list->GetAt(-1); }), "IndexOutOfRangeException");
    // Without a store there is no length to check against, so even index 0 raises the null error,
    // not the range error.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { KitGrowableList<int32_t>::New()->GetAt(0); }),
              "NullReferenceException");
}

TEST_F(KitGrowableListTest, RemovalsKeepTheOrderAndClearTheFreedSlot)
{
    auto* list = KitGrowableList<int32_t>::New();
    for (int32_t value : {5, 6, 7, 6})
        list->Add(value);
    // Only the 6 at index 1 goes. The 7 and the second 6 move down one place, which leaves slot 3
    // unused.
    EXPECT_TRUE(list->RemoveFirst(6));
    EXPECT_THAT(Elements(list), ElementsAre(5, 7, 6));
    EXPECT_EQ(list->GetAt(3), 0) << "the old last slot is cleared";
    EXPECT_FALSE(list->Remove(9));
    // Index 3 lies inside the store but equals count, so it names no element.
    list->RemoveAt(3);
    list->RemoveAt(-1);
    EXPECT_THAT(Elements(list), ElementsAre(5, 7, 6)) << "an index outside the elements does nothing";
    list->RemoveAt(0);
    EXPECT_THAT(Elements(list), ElementsAre(7, 6));
    list->Insert(0, 1);
    // With three elements present, index 9 is past the end and the value is appended; no gap is
    // left.
    list->Insert(9, 2);
    EXPECT_THAT(Elements(list), ElementsAre(1, 7, 6, 2));
    EXPECT_EQ(list->IndexOf(6), 2);
    // A list that has no store yet answers false here, unlike GetAt, which raises.
    EXPECT_FALSE(KitGrowableList<int32_t>::New()->Contains(0));
}

TEST_F(KitGrowableListTest, TakeLastAndTrimmedItems)
{
    auto* names = KitGrowableList<corvane::String*>::New();
    EXPECT_EQ(names->TakeLast(), nullptr) << "none on an empty list";
    EXPECT_EQ(names->TrimmedItems(), nullptr);
    names->Add(corvane::String::New("a"));
    names->Add(corvane::String::New("b"));
    EXPECT_EQ(names->TakeLast()->ToUtf8(), "b");
    // Taking the last element also nulls its slot, so the list keeps no reference to the string it
    // handed out.
    EXPECT_EQ(names->GetAt(1), nullptr);
    corvane::Array<corvane::String*>* trimmed = names->TrimmedItems();
    ASSERT_NE(trimmed, nullptr);
    // The array is exactly as long as the element count. Because it is also the list's own store,
    // a caller that writes to it changes the list.
    EXPECT_EQ(trimmed->GetLength(), 1u);
    EXPECT_EQ(trimmed, names->items) << "the store itself, not a copy";
    EXPECT_TRUE(names->Contains(corvane::String::New("a"))) << "strings compare by content";
    names->TakeLast();
    EXPECT_EQ(names->TrimmedItems(), nullptr);
}

TEST_F(KitGrowableListTest, SortIsStableAndComparesLowerIndexFirst)
{
    auto* list = KitGrowableList<int32_t>::New();
    // Tens are the key, units the original order.
    for (int32_t value : {31, 10, 22, 11, 30, 20, 12})
        list->Add(value);
    std::vector<std::pair<int32_t, int32_t>> calls;
    list->Sort([&](int32_t left, int32_t right) {
        calls.emplace_back(left, right);
        // Only the tens are compared, so 10, 11 and 12 tie and keep the order they were added in.
        // So do 22 before 20 and 31 before 30, which sorting by full value would reverse.
        return left / 10 - right / 10;
    });
    EXPECT_THAT(Elements(list), ElementsAre(10, 11, 12, 22, 20, 31, 30));
    EXPECT_EQ(calls.front(), std::make_pair(31, 10));

    auto* single = KitGrowableList<int32_t>::New();
    single->Add(1);
    int called = 0;
    single->Sort([&](int32_t, int32_t) { return ++called; });
    EXPECT_EQ(called, 0) << "fewer than two elements never compare";
}

TEST_F(KitGrowableListTest, AnEnumerationVisitsWhatItsBodyAddsAndCannotBeRewound)
{
    auto* list = KitGrowableList<int32_t>::New();
    EXPECT_FALSE(list->GetEnumerator()->MoveNext()) << "no store, nothing to visit";
    list->Add(1);
    list->Add(2);
    std::vector<int32_t> seen;
    KitGrowableListEnumerator<int32_t>* walk = list->GetEnumerator();
    while (walk->MoveNext())
    {
        seen.push_back(walk->get_Current());
        // The 3 is added while the walk stands on the last element. MoveNext must look at the
        // current count for the walk to reach it.
        if (walk->get_Current() == 2)
            list->Add(3);
    }
    EXPECT_THAT(seen, ElementsAre(1, 2, 3));
    EXPECT_FALSE(walk->MoveNext()) << "finished stays finished";
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { walk->Reset(); }), "NotSupportedException");

    KitGrowableListEnumerator<int32_t>* disposed = list->GetEnumerator();
    ASSERT_TRUE(disposed->MoveNext());
    // One more element would follow at this point, so the false below comes from Dispose and not
    // from reaching the end.
    disposed->Dispose();
    EXPECT_FALSE(disposed->MoveNext());
}
}
