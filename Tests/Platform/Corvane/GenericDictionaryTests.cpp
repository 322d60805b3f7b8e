/*
 * Exercises the runtime's generic Dictionary: insertion order and slot reuse, lookup and
 * replacement, the exceptions it raises, changes during a walk, custom comparers, string hashing
 * and type information. Order is checked by walking the dictionary, usually as text of the form
 * key=value. A comparer that ignores letter case is used both directly and through a derived
 * dictionary that installs it while being created. Both classes are registered with the runtime at
 * the end.
 */
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Tests/Platform/Corvane/ClassLibraryTestSupport.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <unordered_map>

CORVANE_ASSEMBLY(CollectionsTestAssembly, "CollectionsTests.dll")

namespace
{
using namespace corvane;
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using kestrum::test::S;
using kestrum::test::Utf8;
using System::Collections::Generic::Dictionary;
using System::Collections::Generic::EqualityComparer;

class GenericDictionary : public CorvaneTest
{
};

// Each entry is followed by a space, the last one included, so expected texts end in a space, as
// in "a=1 d=4 ".
std::string KeysInOrder(Dictionary<String*, int32_t>* dictionary)
{
    std::string keys;
    for (auto entry : *dictionary)
        keys += Utf8(entry.key) + "=" + std::to_string(entry.value) + " ";
    return keys;
}

TEST_F(GenericDictionary, KeepsInsertionOrderThroughGrowthAndReusesARemovedSlot)
{
    auto* dictionary = Dictionary<int32_t, int32_t>::New();
    // 7919 shares no factor with 1000, so the 100 keys are distinct but jump about: 0, 919, 838
    // and so on. Add raises on a repeated key, so a multiplier without this property could fail
    // the test.
    for (int32_t i = 0; i < 100; ++i)
        dictionary->Add(i * 7919 % 1000, i);
    // Each value is its insertion number, so reading 0, 1, 2 up to 99 proves that growth kept the
    // order.
    int32_t expected = 0;
    for (auto entry : *dictionary)
        EXPECT_EQ(entry.value, expected++);
    EXPECT_EQ(expected, 100);

    auto* words = Dictionary<String*, int32_t>::New();
    words->Add(S("a"), 1);
    words->Add(S("b"), 2);
    words->Add(S("c"), 3);
    EXPECT_TRUE(words->Remove(S("b")));
    EXPECT_FALSE(words->Remove(S("b")));
    words->Add(S("d"), 4);
    words->Add(S("e"), 5);
    // The freed slot takes the first add after the removal; later adds go to the end.
    EXPECT_EQ(KeysInOrder(words), "a=1 d=4 c=3 e=5 ");
    EXPECT_EQ(words->get_Count(), 4);
}

// With int32_t for both types, the compiler cannot notice a view that hands out the wrong half of
// an entry. Different numbers for keys and values make it visible.
TEST_F(GenericDictionary, ValuesViewGivesValuesWhenKeysAndValuesShareAType)
{
    auto* pairs = Dictionary<int32_t, int32_t>::New();
    pairs->Add(1, 10);
    pairs->Add(2, 20);
    std::string keys;
    std::string values;
    for (int32_t key : pairs->get_Keys())
        keys += std::to_string(key) + " ";
    for (int32_t value : pairs->get_Values())
        values += std::to_string(value) + " ";
    EXPECT_EQ(keys, "1 2 ");
    EXPECT_EQ(values, "10 20 ");
}

TEST_F(GenericDictionary, LooksUpReplacesAndRemovesByKey)
{
    auto* dictionary = Dictionary<String*, int32_t>::New();
    dictionary->Add(S("coins"), 10);
    dictionary->set_Item(S("gems"), 2);
    // set_Item adds a missing key and replaces the value of a present one. The replaced entry
    // keeps its place, so the texts below read "coinsgems" and "112", that is 11 and then 2.
    dictionary->set_Item(S("coins"), 11);
    EXPECT_EQ(dictionary->get_Item(S("coins")), 11);
    int32_t value = -1;
    EXPECT_TRUE(dictionary->TryGetValue(S("gems"), &value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(dictionary->TryGetValue(S("hearts"), &value));
    // A failed lookup still writes the output, resetting it to 0 instead of leaving the 2 from the
    // call before.
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(dictionary->ContainsKey(S("gems")));
    EXPECT_TRUE(dictionary->ContainsValue(11));
    EXPECT_FALSE(dictionary->ContainsValue(10));

    std::string keys, values;
    for (String* key : dictionary->get_Keys())
        keys += Utf8(key);
    for (int32_t each : dictionary->get_Values())
        values += std::to_string(each);
    EXPECT_EQ(keys, "coinsgems");
    EXPECT_EQ(values, "112");

    dictionary->Clear();
    EXPECT_EQ(dictionary->get_Count(), 0);
    EXPECT_FALSE(dictionary->ContainsKey(S("coins")));
    dictionary->Add(S("coins"), 1);
    EXPECT_EQ(KeysInOrder(dictionary), "coins=1 ");
}

TEST_F(GenericDictionary, RaisesTheClassLibrarysExceptions)
{
    auto* dictionary = Dictionary<String*, int32_t>::New();
    dictionary->Add(S("present"), 1);
    struct Case
    {
        const char* name;
        std::function<void()> body;
        const char* raised;
    };
    const Case cases[] = {
        {"add of a present key", [&] { dictionary->Add(S("present"), 2); }, "ArgumentException"},
        {"get of a missing key", [&] { dictionary->get_Item(S("missing")); }, "KeyNotFoundException"},
        {"null key", [&] { dictionary->ContainsKey(nullptr); }, "ArgumentNullException"},
        {"null key on add", [&] { dictionary->Add(nullptr, 1); }, "ArgumentNullException"},
        {"negative capacity", [] { Dictionary<int32_t, int32_t>::New(-1); }, "ArgumentOutOfRangeException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RaisedClass(c.body), c.raised);
    }
    // The rejected Add must not have stored its 2.
    EXPECT_EQ(dictionary->get_Item(S("present")), 1);
}

TEST_F(GenericDictionary, EnumerationRaisesAfterAChange)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, since the changes capture nothing and get the
        // dictionary as an argument.
        void (*change)(Dictionary<int32_t, int32_t>*);
    };
    // Replacing a value counts as a change even though the number of entries stays the same.
    const Case cases[] = {
        {"add", [](Dictionary<int32_t, int32_t>* d) { d->Add(99, 0); }},
        {"remove", [](Dictionary<int32_t, int32_t>* d) { d->Remove(2); }},
        {"replace", [](Dictionary<int32_t, int32_t>* d) { d->set_Item(1, 5); }},
        {"clear", [](Dictionary<int32_t, int32_t>* d) { d->Clear(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because the change made by the previous one stays in effect.
        auto* dictionary = Dictionary<int32_t, int32_t>::New();
        for (int32_t i = 0; i < 4; ++i)
            dictionary->Add(i, i);
        EXPECT_EQ(RaisedClass([&] {
                      for (auto entry : *dictionary)
                      {
                          // The change happens at the second of four entries, so the walk still
                          // has a step to take in which it can notice.
                          if (entry.key == 1)
                              c.change(dictionary);
                      }
                  }),
                  "InvalidOperationException");
    }
    // A failed lookup or a removal of a missing key changes nothing.
    auto* dictionary = Dictionary<int32_t, int32_t>::New();
    dictionary->Add(1, 1);
    dictionary->Add(2, 2);
    int32_t seen = 0;
    for (auto entry : *dictionary)
    {
        dictionary->Remove(7);
        dictionary->ContainsKey(entry.key);
        ++seen;
    }
    EXPECT_EQ(seen, 2);
}

// Keys that differ only in letter case are one key.
class IgnoreAsciiCase final : public EqualityComparer<String*>
{
    CORVANE_CLASS(IgnoreAsciiCase, EqualityComparer<String*>)

    bool Equals(String* first, String* second) override { return Folded(first) == Folded(second); }
    // Hashes the same folded text that Equals compares. "Level" and "LEVEL" both become "level"
    // and so hash alike; hashing the raw text would let equal keys miss each other.
    int32_t GetHashCode(String* value) override
    {
        return static_cast<int32_t>(std::hash<std::string>()(Folded(value)));
    }

private:
    static std::string Folded(String* text)
    {
        std::string folded = text->ToUtf8();
        // The cast is needed because tolower is undefined for negative values other than EOF, and
        // UTF-8 bytes above 127 are negative where char is signed.
        for (char& c : folded)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        return folded;
    }
};

TEST_F(GenericDictionary, UsesTheComparerItWasMadeWith)
{
    auto* comparer = static_cast<IgnoreAsciiCase*>(NewObject(ClassOf<IgnoreAsciiCase>()));
    auto* dictionary = Dictionary<String*, int32_t>::New(comparer);
    dictionary->Add(S("Level"), 1);
    EXPECT_TRUE(dictionary->ContainsKey(S("LEVEL")));
    // The key counts as present although it was added with different letters, so Add raises as it
    // would for an exact repeat.
    EXPECT_EQ(RaisedClass([&] { dictionary->Add(S("level"), 2); }), "ArgumentException");
    EXPECT_EQ(dictionary->get_Comparer(), comparer);
}

using Scores = Dictionary<String*, int32_t>;

// A game dictionary derived from the library's, made with its own comparer.
class CaseFoldedScores final : public Scores
{
    CORVANE_CLASS(CaseFoldedScores, Scores)

    static CaseFoldedScores* New()
    {
        auto* made = static_cast<CaseFoldedScores*>(NewObject(ClassOf<CaseFoldedScores>()));
        // Installed before the first entry goes in, since entries are stored and found by the
        // comparer's hash.
        made->UseComparer(static_cast<IgnoreAsciiCase*>(NewObject(ClassOf<IgnoreAsciiCase>())));
        return made;
    }
};

TEST_F(GenericDictionary, ADerivedDictionaryKeepsTheBaseBehaviour)
{
    CaseFoldedScores* scores = CaseFoldedScores::New();
    scores->set_Item(S("Boss"), 3);
    // The second spelling finds the entry made by the first and replaces its value, so the count
    // stays 1 and the value becomes 4.
    scores->set_Item(S("BOSS"), 4);
    EXPECT_EQ(scores->get_Count(), 1);
    EXPECT_EQ(scores->get_Item(S("boss")), 4);
    EXPECT_EQ(ClassOf<CaseFoldedScores>().GetParent(), &ClassOf<Scores>());
}

TEST_F(GenericDictionary, StringKeysThatCollideUnderTheUnkeyedHashStillSpread)
{
    // Find pairs of distinct keys with the same unkeyed hash (what an attacker would send); the
    // seeded hash tells them apart.
    std::unordered_map<int32_t, std::string> seen;
    int pairs = 0, stillColliding = 0;
    // Stops at four pairs. With an evenly spread 32-bit hash, 400000 keys would give about 18
    // colliding pairs, so the limit leaves room.
    for (int i = 0; pairs < 4 && i < 400000; ++i)
    {
        const std::string text = "k" + std::to_string(i);
        String* key = S(text.c_str());
        // No text repeats, because i differs each time, so a failed emplace means two distinct
        // keys share a hash. The iterator then points at the earlier one.
        auto [at, added] = seen.emplace(key->GetHashCode(), text);
        if (added)
            continue;
        ++pairs;
        String* other = S(at->second.c_str());
        using System::Collections::Generic::DefaultHashCode;
        stillColliding += DefaultHashCode(key) == DefaultHashCode(other) ? 1 : 0;
    }
    // Without this, finding no pairs would let the next check pass without testing anything.
    ASSERT_EQ(pairs, 4);
    EXPECT_EQ(stillColliding, 0);
}

TEST_F(GenericDictionary, ReportsItsDefinitionAndArguments)
{
    const Class& klass = ClassOf<Dictionary<String*, int32_t>>();
    ASSERT_TRUE(klass.IsGenericInstance());
    EXPECT_STREQ(klass.GetGenericDefinition()->GetName(), "Dictionary`2");
    // Addresses are compared because ClassOf must yield the same descriptor object for a type
    // wherever it is asked for.
    EXPECT_EQ(&klass.GetGenericArgument(0), &ClassOf<String>());
    EXPECT_EQ(&klass.GetGenericArgument(1), &ClassOf<int32_t>());

    using Pair = System::Collections::Generic::KeyValuePair<String*, int32_t>;
    const Class& pair = ClassOf<Pair>();
    ASSERT_TRUE(pair.IsGenericInstance());
    EXPECT_TRUE(pair.IsValueType());
    EXPECT_STREQ(pair.GetGenericDefinition()->GetName(), "KeyValuePair`2");
    ASSERT_EQ(pair.GetFields().size(), 2u);
    EXPECT_STREQ(pair.GetFields()[1].name, "value");
    const Pair entry{S("coins"), 5};
    // A boxed pair is an object holding a copy of the struct, and Unbox gives the address of that
    // copy. Reading the key back shows that the registered layout fits the native one.
    Object* boxed = Box(pair, &entry);
    EXPECT_EQ(Utf8(static_cast<Pair*>(Unbox(boxed))->get_Key()), "coins");
}
}

// ClassOf and NewObject above work on these definitions, and the parent check in the derived
// dictionary's test reads the class made here.
CORVANE_DEFINE_CLASS(IgnoreAsciiCase, CollectionsTestAssembly, "Tests", "IgnoreAsciiCase", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(CaseFoldedScores, CollectionsTestAssembly, "Tests", "CaseFoldedScores", corvane::kClassPublic)
