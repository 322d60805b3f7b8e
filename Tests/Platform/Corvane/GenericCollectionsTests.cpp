/*
 * Exercises the runtime's generic List, HashSet, Queue and Stack, the array helpers and the
 * default comparers from native code. Most checks flatten a collection to comma-separated text and
 * compare that, so order and content are tested together. Failure cases sit in tables of named
 * lambdas, and the name of the raised exception class is compared with the expected one. Callbacks
 * come in three forms: native lambdas, a comparer object, and script delegates bound by name to
 * the methods of a registered class. The two classes defined for this are registered at the end.
 */
#include "Platform/Corvane/System/ArrayMethods.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/GenericQueueStack.h"
#include "Tests/Platform/Corvane/ClassLibraryTestSupport.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <cmath>

namespace
{
using namespace corvane;
using namespace System::Collections::Generic;
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using kestrum::test::Utf8;

class GenericCollections : public CorvaneTest
{
};

// Joins the values with commas, and gives "" for an empty range. The parameter is a non-const
// reference, so callers dereference the collection pointer they hold.
template<class Range>
std::string Joined(Range& range)
{
    std::string text;
    for (auto value : range)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

List<int32_t>* ListOf(std::initializer_list<int32_t> values)
{
    auto* list = List<int32_t>::New();
    for (int32_t value : values)
        list->Add(value);
    return list;
}

// Compares instead of subtracting, so no pair of values can overflow. Compare(9, 7) gives -1,
// which puts 9 first.
class Descending final : public Comparer<int32_t>
{
    CORVANE_CLASS(Descending, Comparer<int32_t>)
    int32_t Compare(int32_t first, int32_t second) override { return second < first ? -1 : (first < second ? 1 : 0); }
};

TEST_F(GenericCollections, ListSortsAndSearchesByEveryOrdering)
{
    auto* list = ListOf({5, 3, 9, 1, 7, 3});
    list->Sort();
    EXPECT_EQ(Joined(*list), "1,3,3,5,7,9");
    EXPECT_EQ(list->BinarySearch(7), 4);
    // A miss returns the complement of the index where the value would go. In 1,3,3,5,7,9 the
    // value 4 belongs at index 3, giving ~3 = -4, and 10 belongs past the end at 6, giving ~6 =
    // -7.
    EXPECT_EQ(list->BinarySearch(4), ~3);
    EXPECT_EQ(list->BinarySearch(10), ~6);

    auto* descending = static_cast<Descending*>(NewObject(ClassOf<Descending>()));
    list->Sort(descending);
    EXPECT_EQ(Joined(*list), "9,7,5,3,3,1");
    // The search needs the ordering the list was sorted by, so the same comparer is passed again.
    EXPECT_EQ(list->BinarySearch(5, descending), 2);

    // Under this comparison 9 and 3 are equal, as are 7 and 1. The loop therefore checks only that
    // remainders never decrease and leaves the order among equal elements open.
    list->Sort([](int32_t first, int32_t second) { return (first % 3) - (second % 3); });
    for (int32_t i = 1; i < list->get_Count(); ++i)
        EXPECT_LE(list->get_Item(i - 1) % 3, list->get_Item(i) % 3);

    auto* words = List<String*>::New();
    for (const char* word : {"b", "B", "a", "ab"})
        words->Add(String::New(word));
    words->Sort();
    std::string sorted;
    for (String* word : *words)
        sorted += Utf8(word) + " ";
    EXPECT_EQ(sorted, "a ab b B "); // the culture's order, not the ordinal "B a ab b"
}

TEST_F(GenericCollections, ListSortSurvivesAComparisonThatContradictsItself)
{
    auto* list = List<int32_t>::New();
    for (int32_t i = 0; i < 200; ++i)
        list->Add(i);
    int32_t calls = 0;
    // The results cycle through 0, 1, -1 whatever the arguments are, so no consistent order
    // exists. The sort still has to finish and stay inside the list.
    list->Sort([&calls](int32_t, int32_t) { return (++calls % 3) - 1; });
    // A proper sort afterwards must give exactly 0 to 199, which shows that the contradictory one
    // neither lost nor duplicated an element.
    list->Sort();
    EXPECT_EQ(list->get_Count(), 200);
    for (int32_t i = 0; i < 200; ++i)
        EXPECT_EQ(list->get_Item(i), i);
}

TEST_F(GenericCollections, ListFindsInsertsRemovesAndCopies)
{
    auto* list = ListOf({4, 8, 15, 16, 23, 42});
    EXPECT_EQ(list->Find([](int32_t v) { return v > 10; }), 15);
    // No match gives the element type's default. For int32_t that is 0, which looks the same as
    // finding a 0; FindIndex does not have this ambiguity.
    EXPECT_EQ(list->Find([](int32_t v) { return v > 100; }), 0);
    EXPECT_EQ(list->FindIndex([](int32_t v) { return v % 2 == 1; }), 2);
    List<int32_t>* even = list->FindAll([](int32_t v) { return v % 2 == 0; });
    EXPECT_EQ(Joined(*even), "4,8,16,42");
    EXPECT_EQ(list->IndexOf(23), 4);
    EXPECT_EQ(list->IndexOf(5), -1);

    list->Insert(0, 1);
    // An index equal to the count is valid and appends. One more than that raises, as the table
    // below checks.
    list->Insert(list->get_Count(), 99);
    EXPECT_EQ(Joined(*list), "1,4,8,15,16,23,42,99");
    EXPECT_EQ(list->RemoveAll([](int32_t v) { return v % 2 == 0; }), 4);
    EXPECT_EQ(Joined(*list), "1,15,23,99");
    EXPECT_TRUE(list->Remove(15));
    EXPECT_FALSE(list->Remove(15));
    list->Reverse();
    EXPECT_EQ(Joined(*list), "99,23,1");
    Array<int32_t>* copy = list->ToArray();
    // Changing the list after ToArray must leave the array as it was, so the two cannot share
    // storage.
    list->set_Item(0, 0);
    EXPECT_EQ(Joined(*copy), "99,23,1");
    EXPECT_EQ(List<int32_t>::New()->ToArray()->GetLength(), 0u);

    // A capacity set by hand is exact and keeps the elements.
    list->set_Capacity(10);
    EXPECT_EQ(list->get_Capacity(), 10);
    list->set_Capacity(3);
    EXPECT_EQ(list->get_Capacity(), 3);
    EXPECT_EQ(Joined(*list), "0,23,1");

    struct Case
    {
        const char* name;
        std::function<void()> body;
        const char* raised;
    };
    // The list holds three elements here, so index 4 and capacity 2 each miss the valid range by
    // one. The walking case must stay last: its Add leaves a fourth element behind before the walk
    // raises, and Insert(4, 0) would then be a plain append.
    const Case cases[] = {
        {"insert past the end", [&] { list->Insert(4, 0); }, "ArgumentOutOfRangeException"},
        {"insert before the start", [&] { list->Insert(-1, 0); }, "ArgumentOutOfRangeException"},
        {"capacity below the count", [&] { list->set_Capacity(2); }, "ArgumentOutOfRangeException"},
        {"change while walking",
         [&] {
             for (int32_t value : *list)
                 list->Add(value);
         },
         "InvalidOperationException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RaisedClass(c.body), c.raised);
    }
}

TEST_F(GenericCollections, HashSetKeepsOneOfEachValueByItsComparer)
{
    auto* set = HashSet<int32_t>::New();
    EXPECT_TRUE(set->Add(3));
    EXPECT_FALSE(set->Add(3));
    set->Add(1);
    set->Add(2);
    EXPECT_EQ(set->get_Count(), 3);
    List<int32_t>* others = ListOf({2, 3, 4});
    EXPECT_TRUE(set->Overlaps(*others));
    set->IntersectWith(*others);
    // The survivors keep the order in which they were added: 3,1,2 loses 1 and leaves 3,2,
    // although the other list has 2 first.
    EXPECT_EQ(Joined(*set), "3,2");
    // Only 4 is new, so the count goes from 2 to 3. Every element is then in the other list, and
    // ExceptWith empties the set.
    set->UnionWith(*others);
    EXPECT_EQ(set->get_Count(), 3);
    set->ExceptWith(*others);
    EXPECT_EQ(set->get_Count(), 0);

    auto* names = HashSet<String*>::New();
    names->Add(String::New("tap"));
    // A separate String object with the same text must be found, so strings are matched by content
    // and not by address.
    EXPECT_TRUE(names->Contains(String::New("tap")));
    EXPECT_FALSE(names->Contains(String::New("Tap")));
    // "other" is not in the set yet, so the Add is a real change, and the next step of the walk
    // has to raise.
    EXPECT_EQ(RaisedClass([&] {
                  for (String* name : *names)
                      names->Add(name == nullptr ? nullptr : String::New("other"));
              }),
              "InvalidOperationException");
}

TEST_F(GenericCollections, QueueAndStackKeepTheirOrderAcrossGrowthAndWrapAround)
{
    auto* queue = Queue<int32_t>::New();
    auto* stack = Stack<int32_t>::New();
    for (int32_t i = 0; i < 3; ++i)
        queue->Enqueue(i);
    // Two removals move the front of the queue away from its first slot. Walking and ToArray must
    // then start at the front, not at the start of the storage.
    queue->Dequeue();
    queue->Dequeue();
    for (int32_t i = 3; i < 10; ++i) // wraps around the ring, then grows it
        queue->Enqueue(i);
    EXPECT_EQ(Joined(*queue), "2,3,4,5,6,7,8,9");
    EXPECT_EQ(Joined(*queue->ToArray()), "2,3,4,5,6,7,8,9");
    EXPECT_EQ(queue->Peek(), 2);
    EXPECT_TRUE(queue->Contains(9));

    for (int32_t i = 0; i < 6; ++i)
        stack->Push(i);
    EXPECT_EQ(stack->Pop(), 5);
    // A stack is walked from the top down, so the last value pushed comes first, and ToArray uses
    // the same order.
    EXPECT_EQ(Joined(*stack), "4,3,2,1,0");
    EXPECT_EQ(Joined(*stack->ToArray()), "4,3,2,1,0");
    EXPECT_FALSE(stack->Contains(5));

    queue->Clear();
    stack->Clear();
    struct Case
    {
        const char* name;
        std::function<void()> body;
    };
    // The first four cases need the collections empty. The two walking cases add elements that
    // stay behind, so they have to come after them.
    const Case cases[] = {
        {"dequeue of an empty queue", [&] { queue->Dequeue(); }},
        {"peek of an empty queue", [&] { queue->Peek(); }},
        {"pop of an empty stack", [&] { stack->Pop(); }},
        {"peek of an empty stack", [&] { stack->Peek(); }},
        {"queue changed while walking",
         [&] {
             queue->Enqueue(1);
             for (int32_t value : *queue)
                 queue->Enqueue(value);
         }},
        {"stack changed while walking",
         [&] {
             stack->Push(1);
             for (int32_t value : *stack)
                 stack->Push(value);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RaisedClass(c.body), "InvalidOperationException");
    }
}

// Script methods the delegates of the tests call.
class Rules final : public Object
{
    CORVANE_CLASS(Rules, Object)
    static bool IsEven(int32_t value) { return value % 2 == 0; }
    // A positive result puts the second value first: Descending(3, 8) is 5, so 8 goes ahead of 3.
    static int32_t Descending(int32_t first, int32_t second) { return second - first; }
    // The null test is needed because the array searched below has an unset slot. Reading m_Length
    // shows that the delegate passes its target object through.
    bool Matches(String* text) { return text != nullptr && text->GetLength() == m_Length; }
    int32_t m_Length = 0;
};

// A null target goes with a static method, and an instance method needs its object. The lookup
// result is dereferenced, so the name and parameter count must match a method registered for Rules
// at the end.
template<class Delegate>
Delegate* DelegateTo(Object* target, const char* method, int parameters)
{
    const Method* found = ClassOf<Rules>().FindMethod(method, parameters);
    return static_cast<Delegate*>(System::MulticastDelegate::New(ClassOf<Delegate>(), target, *found));
}

TEST_F(GenericCollections, ListsAndArraysTakeScriptDelegates)
{
    auto* isEven = DelegateTo<System::Predicate<int32_t>>(nullptr, "IsEven", 1);
    auto* descending = DelegateTo<System::Comparison<int32_t>>(nullptr, "Descending", 2);
    auto* list = ListOf({3, 8, 1, 6, 5});
    EXPECT_EQ(list->Find(isEven), 8);
    EXPECT_EQ(list->FindIndex(isEven), 1);
    EXPECT_TRUE(list->Exists(isEven));
    EXPECT_EQ(Joined(*list->FindAll(isEven)), "8,6");
    list->Sort(descending);
    EXPECT_EQ(Joined(*list), "8,6,5,3,1");
    EXPECT_EQ(list->RemoveAll(isEven), 2);
    EXPECT_EQ(Joined(*list), "5,3,1");

    Array<int32_t>* numbers = list->ToArray();
    // RemoveAll left only odd numbers, so nothing matches and the result is an empty array, not
    // null.
    EXPECT_EQ(Joined(*System::Arrays::FindAll(numbers, isEven)), "");
    System::Arrays::Sort(numbers);
    EXPECT_EQ(Joined(*numbers), "1,3,5");
    System::Arrays::Sort(numbers, descending);
    EXPECT_EQ(Joined(*numbers), "5,3,1");
    EXPECT_EQ(System::Arrays::IndexOf(numbers, 1), 2);

    auto* rules = static_cast<Rules*>(NewObject(ClassOf<Rules>()));
    rules->m_Length = 2;
    auto* hasTwoUnits = DelegateTo<System::Predicate<String*>>(rules, "Matches", 1);
    // Slot 1 is left unset on purpose. FindAll hands it to the predicate, and IndexOf has to get
    // past it to find "cd" at index 2.
    auto* words = Array<String*>::New(3);
    words->UncheckedAt(0) = String::New("ab");
    words->UncheckedAt(2) = String::New("cd");
    EXPECT_EQ(System::Arrays::FindAll(words, hasTwoUnits)->GetLength(), 2u);
    EXPECT_EQ(System::Arrays::IndexOf(words, String::New("cd")), 2);

    struct Case
    {
        const char* name;
        std::function<void()> body;
    };
    // The casts choose the overload that receives the null; Sort, for one, also accepts a comparer
    // pointer.
    const Case cases[] = {
        {"find with a null predicate", [&] { list->Find(static_cast<System::Predicate<int32_t>*>(nullptr)); }},
        {"sort with a null comparison", [&] { list->Sort(static_cast<System::Comparison<int32_t>*>(nullptr)); }},
        {"find-all over a null array", [&] { System::Arrays::FindAll(static_cast<Array<int32_t>*>(nullptr), isEven); }},
        {"index of in a null array", [] { System::Arrays::IndexOf(static_cast<Array<int32_t>*>(nullptr), 1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RaisedClass(c.body), "ArgumentNullException");
    }
}

TEST_F(GenericCollections, TheDefaultComparerIsOnePerTypeAndFollowsTheDefaultRules)
{
    EqualityComparer<String*>* strings = EqualityComparer<String*>::get_Default();
    EXPECT_EQ(strings, EqualityComparer<String*>::get_Default());
    EXPECT_TRUE(strings->Equals(String::New("a"), String::New("a")));
    EXPECT_EQ(strings->GetHashCode(String::New("a")), strings->GetHashCode(String::New("a")));
    EXPECT_FALSE(strings->Equals(String::New("a"), nullptr));
    EqualityComparer<double>* reals = EqualityComparer<double>::get_Default();
    // 0.0 and -0.0 compare equal but have different bits, so a hash taken from the raw bits would
    // break the rule that equal values hash alike.
    EXPECT_TRUE(reals->Equals(0.0, -0.0));
    EXPECT_EQ(reals->GetHashCode(0.0), reals->GetHashCode(-0.0));
    const double nan = std::nan("");
    // Unlike the == operator, the comparer treats NaN as equal to itself; otherwise a NaN stored
    // in a hashed collection could not be found again.
    EXPECT_TRUE(reals->Equals(nan, nan));
    // The default instance reports a class of its own, not the EqualityComparer`1 that ClassOf
    // gives for the base type.
    EXPECT_STREQ(strings->GetClass().GetGenericDefinition()->GetName(), "ObjectEqualityComparer`1");
}

TEST_F(GenericCollections, ReportTheirDefinitionsAndArguments)
{
    struct Case
    {
        const Class* klass;
        const char* definition;
    };
    // The number after the backtick is the count of type parameters, which is why each row also
    // expects one generic argument.
    const Case cases[] = {
        {&ClassOf<HashSet<String*>>(), "HashSet`1"},
        {&ClassOf<Queue<int32_t>>(), "Queue`1"},
        {&ClassOf<Stack<String*>>(), "Stack`1"},
        {&ClassOf<EqualityComparer<int32_t>>(), "EqualityComparer`1"},
        {&ClassOf<Comparer<int32_t>>(), "Comparer`1"},
        {&ClassOf<System::Predicate<String*>>(), "Predicate`1"},
        {&ClassOf<System::Comparison<int32_t>>(), "Comparison`1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.definition);
        ASSERT_TRUE(c.klass->IsGenericInstance());
        EXPECT_STREQ(c.klass->GetGenericDefinition()->GetName(), c.definition);
        EXPECT_EQ(c.klass->GetGenericArgumentCount(), 1);
    }
}
}

// FindMethod sees methods by the names listed in these definitions, so a new method for DelegateTo
// must be added here too.
CORVANE_ASSEMBLY(GenericCollectionsAssembly, "GenericCollectionsTests.dll")
CORVANE_DEFINE_CLASS(Descending, GenericCollectionsAssembly, "Tests", "Descending", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(Rules, GenericCollectionsAssembly, "Tests", "Rules", corvane::kClassPublic,
                     CORVANE_FIELD(m_Length, corvane::kFieldPublic), CORVANE_METHOD(IsEven), CORVANE_METHOD(Descending),
                     CORVANE_METHOD(Matches))
