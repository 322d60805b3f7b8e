/*
 * Builds script values by hand, writes them with ScriptJson::ToJsonText and compares the exact
 * text, then checks the dictionary behaviour of ScriptJsonMap. Values the writer has no form of
 * are handed to a strategy object, for which the fixtures supply one unknown class and one
 * strategy that turns it into a string. A strategy comes either as an argument or from the current
 * strategy held by ScriptJson, which outlives a single call and so has to be unset again. A write
 * that fails anywhere gives null for the whole text, which the Write helper shows as "<null>".
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Collections.h"
#include "Platform/Corvane/System/Decimal.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "Platform/Corvane/System/GenericLinkedList.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/GenericQueueStack.h"
#include "ScriptAPI/Json/IScriptJsonStrategy.h"
#include "ScriptAPI/Json/ScriptJson.h"
#include "ScriptAPI/Json/ScriptJsonList.h"
#include "ScriptAPI/Json/ScriptJsonMap.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace ScriptJsonWriterFixtures
{
CORVANE_ASSEMBLY(ScriptJsonWriterTestsAssembly, "ScriptAPIJsonWriterTests.dll")

// A value the writer has no form of.
class Opaque : public corvane::Object
{
    CORVANE_CLASS(Opaque, corvane::Object)
    int32_t m_Id = 0;
};

// Writes an Opaque as the text "opaque <id>" and declines everything else.
class OpaqueNamingStrategy : public corvane::Object
{
    CORVANE_CLASS(OpaqueNamingStrategy, corvane::Object)
    bool TryConvertForWriting(corvane::Object* value, corvane::Object*& converted)
    {
        // Null is ruled out before GetClass is called on it. The class must match exactly, so an
        // object of a derived class would be declined too.
        if (value == nullptr || &value->GetClass() != &corvane::ClassOf<Opaque>())
            return false;
        const std::string text = "opaque " + std::to_string(static_cast<Opaque*>(value)->m_Id);
        // The replacement is a script string, which the writer then writes like any other string,
        // with quotes: id 3 ends up as "opaque 3" in quotes.
        converted = corvane::String::New(text.c_str());
        return true;
    }
};
}

// m_Id is registered as a public field, which is what the default strategy writes as {"m_Id":3}.
// The second class is registered as implementing IScriptJsonStrategy, the role in which the tests
// hand it to ScriptJson.
CORVANE_DEFINE_CLASS(ScriptJsonWriterFixtures::Opaque, ScriptJsonWriterFixtures::ScriptJsonWriterTestsAssembly, "Tests",
                     "Opaque", corvane::kClassPublic, CORVANE_FIELD(m_Id, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ScriptJsonWriterFixtures::OpaqueNamingStrategy,
                     ScriptJsonWriterFixtures::ScriptJsonWriterTestsAssembly, "Tests", "OpaqueNamingStrategy",
                     corvane::kClassPublic, corvane::Implements<KestrumEngine::IScriptJsonStrategy>(),
                     CORVANE_METHOD(TryConvertForWriting))

namespace
{
using KestrumEngine::ScriptJson;
using KestrumEngine::ScriptJsonList;
using KestrumEngine::ScriptJsonMap;
using ScriptJsonWriterFixtures::Opaque;
using ScriptJsonWriterFixtures::OpaqueNamingStrategy;

class ScriptJsonWriterTest : public kestrum::test::CorvaneTest
{
protected:
    // T is deduced from the argument, so the braces at the calls choose the boxed type:
    // int32_t{-7} and int64_t{-7} would test different number forms.
    template<class T>
    static corvane::Object* Boxed(T value)
    {
        return corvane::Box(corvane::ClassOf<T>(), &value);
    }
    static corvane::String* Text(const char* text) { return corvane::String::New(text); }
    // Leaving out the strategy passes an explicit null, meaning no strategy at all. That differs
    // from calling ToJsonText with the value alone, which uses the current strategy.
    static std::string Write(corvane::Object* value, corvane::Object* strategy = nullptr)
    {
        corvane::String* text = ScriptJson::ToJsonText(value, strategy);
        return text != nullptr ? text->ToUtf8() : "<null>";
    }
};

TEST_F(ScriptJsonWriterTest, WritesCompactTextWithoutBlanks)
{
    ScriptJsonList* list = ScriptJsonList::New();
    list->Add(Boxed(int32_t{1}));
    list->Add(Boxed(true));
    list->Add(nullptr);
    ScriptJsonMap* map = ScriptJsonMap::New();
    map->set_Item(Text("a"), list);
    map->set_Item(Text("b"), ScriptJsonMap::New());
    EXPECT_EQ(Write(map), "{\"a\":[1,true,null],\"b\":{}}");
    // Both containers give the same text from ToString as the writer does.
    EXPECT_EQ(map->ToString()->ToUtf8(), "{\"a\":[1,true,null],\"b\":{}}");
    EXPECT_EQ(list->ToString()->ToUtf8(), "[1,true,null]");
}

TEST_F(ScriptJsonWriterTest, EscapesOnlyTheJsonShortFormsAndKeepsSlashes)
{
    corvane::String* text = corvane::String::New("a/b\"c\\d\b\f\n\r\t\x01\xC3\xA9");
    EXPECT_EQ(Write(text), "\"a/b\\\"c\\\\d\\b\\f\\n\\r\\t\x01\xC3\xA9\"");
}

TEST_F(ScriptJsonWriterTest, WritesEachNumberTypeInItsForm)
{
    struct Case
    {
        corvane::Object* value;
        const char* text;
    };
    // The 64-bit limits must keep each digit: a detour through double would turn
    // 18446744073709551615 into 18446744073709551616. A large double takes the form 1E+21, with a
    // capital E and a sign. A Decimal keeps its scale, so 1.50 does not shrink to 1.5, and the
    // last row is the lowest value a Decimal can hold.
    const Case cases[] = {
        {Boxed(int64_t{std::numeric_limits<int64_t>::min()}), "-9223372036854775808"},
        {Boxed(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {Boxed(int32_t{-7}), "-7"},
        {Boxed(uint32_t{4000000000u}), "4000000000"},
        {Boxed(1.5f), "1.5"},
        {Boxed(uint8_t{200}), "200"},
        {Boxed(int8_t{-3}), "-3"},
        {Boxed(int16_t{-300}), "-300"},
        {Boxed(0.1), "0.1"},
        {Boxed(1e21), "1E+21"},
        {Boxed(false), "false"},
        {Boxed(System::Decimal::Parse(Text("1.50"))), "1.50"},
        {Boxed(System::Decimal::Parse(Text("-79228162514264337593543950335"))), "-79228162514264337593543950335"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(Write(test.value), test.text);
    }
}

TEST_F(ScriptJsonWriterTest, WritesArraysListsAndStringDictionaries)
{
    auto* numbers = corvane::Array<int32_t>::New(2);
    (*numbers)[0] = 4;
    (*numbers)[1] = 5;
    EXPECT_EQ(Write(numbers), "[4,5]");

    auto* names = System::Collections::Generic::List<corvane::String*>::New();
    names->Add(Text("x"));
    EXPECT_EQ(Write(names), "[\"x\"]");

    // A dictionary with string keys becomes an object, not a list of pairs, and the names are
    // expected in the order they were added.
    auto* pairs = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>::New();
    pairs->Add(Text("k"), Text("v"));
    pairs->Add(Text("l"), Text("w"));
    EXPECT_EQ(Write(pairs), "{\"k\":\"v\",\"l\":\"w\"}");
}

// Every other enumerable is written as a list through its own enumerator, in its order.
TEST_F(ScriptJsonWriterTest, WritesAnyEnumerableAsAList)
{
    namespace Generic = System::Collections::Generic;
    // Holds a single element, so the expected text depends on no hash order.
    auto* set = Generic::HashSet<corvane::String*>::New();
    set->Add(Text("only"));
    auto* queue = Generic::Queue<int32_t>::New();
    queue->Enqueue(1);
    queue->Enqueue(2);
    // A stack enumerates from the top, so pushing 1 and then 2 is written as [2,1].
    auto* stack = Generic::Stack<int32_t>::New();
    stack->Push(1);
    stack->Push(2);
    auto* linked = Generic::LinkedList<corvane::String*>::New();
    linked->AddLast(Text("a"));
    linked->AddLast(Text("b"));
    // Mixes a boxed number and a string, so the form has to be chosen for each element by its own
    // type.
    auto* objects = static_cast<System::Collections::ArrayList*>(
        corvane::NewObject(corvane::ClassOf<System::Collections::ArrayList>()));
    objects->Add(Boxed(int32_t{3}));
    objects->Add(Text("c"));
    // An enumerable without elements must give "[]" and not count as a failed write.
    auto* empty = Generic::Queue<int32_t>::New();
    const struct
    {
        corvane::Object* value;
        const char* text;
    } cases[] = {
        {set, "[\"only\"]"},       {queue, "[1,2]"},       {stack, "[2,1]"},
        {linked, "[\"a\",\"b\"]"}, {objects, "[3,\"c\"]"}, {empty, "[]"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(Write(test.value), test.text);
    }
}

TEST_F(ScriptJsonWriterTest, OtherValuesGoThroughTheStrategy)
{
    auto* opaque = static_cast<Opaque*>(corvane::NewObject(corvane::ClassOf<Opaque>()));
    opaque->m_Id = 3;
    ScriptJsonList* list = ScriptJsonList::New();
    list->Add(opaque);
    corvane::Object* strategy = corvane::NewObject(corvane::ClassOf<OpaqueNamingStrategy>());

    // The strategy is asked for an element inside a list too, not just for the outermost value.
    EXPECT_EQ(Write(list, strategy), "[\"opaque 3\"]");
    // Declined, or no strategy at all: the whole text fails and the partial text is dropped.
    EXPECT_EQ(Write(list), "<null>");

    // This setting stays in force across calls. Setting it back to null further down also keeps
    // this strategy from reaching later tests.
    ScriptJson::set_CurrentStrategy(strategy);
    EXPECT_EQ(ScriptJson::ToJsonText(opaque)->ToUtf8(), "\"opaque 3\"");
    // Unset, the current strategy is the default one, which writes public members.
    ScriptJson::set_CurrentStrategy(nullptr);
    EXPECT_EQ(ScriptJson::ToJsonText(opaque)->ToUtf8(), "{\"m_Id\":3}");
    // Once unset, the getter hands out the default strategy rather than null.
    EXPECT_EQ(ScriptJson::get_CurrentStrategy(),
              static_cast<corvane::Object*>(ScriptJson::get_DefaultObjectStrategy()));
}

TEST_F(ScriptJsonWriterTest, AValueThatContainsItselfFailsInsteadOfOverflowing)
{
    ScriptJsonList* list = ScriptJsonList::New();
    // The list is its own first element, so a writer without a limit would descend until the stack
    // ran out.
    list->Add(list);
    EXPECT_EQ(Write(list), "<null>");
    // The two containers report the failure differently: a list gives an empty string, a map gives
    // null, so text from a map has to be checked before use.
    EXPECT_EQ(list->ToString()->ToUtf8(), "");

    ScriptJsonMap* map = ScriptJsonMap::New();
    map->set_Item(Text("self"), map);
    EXPECT_EQ(map->ToString(), nullptr);
}

TEST_F(ScriptJsonWriterTest, MapContainsComparesValuesByReference)
{
    ScriptJsonMap* map = ScriptJsonMap::New();
    corvane::String* stored = Text("v");
    map->Add(Text("k"), stored);
    // Names match by content but values by identity. The new "k" finds the entry, yet a second
    // string "v" is another object than the stored one, so the next check is false.
    EXPECT_TRUE(map->Contains({Text("k"), stored}));
    EXPECT_FALSE(map->Contains({Text("k"), Text("v")}));
    EXPECT_FALSE(map->Contains({Text("other"), stored}));
    // Removing a pair goes by the name alone: the value "anything" was not stored, and the entry
    // is still removed.
    EXPECT_TRUE(map->Remove(ScriptJsonMap::Pair{Text("k"), Text("anything")}));
    EXPECT_EQ(map->get_Count(), 0);
}

TEST_F(ScriptJsonWriterTest, MapAddAndIndexerRaiseForDuplicateAndMissingNames)
{
    ScriptJsonMap* map = ScriptJsonMap::New();
    // Null is allowed as a value and still occupies the name, so the second Add raises.
    map->Add(Text("k"), nullptr);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { map->Add(Text("k"), nullptr); }), "ArgumentException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { map->get_Item(Text("missing")); }), "KeyNotFoundException");
    // Unlike Add, the indexer replaces the value of a name already present.
    map->set_Item(Text("k"), Text("replaced"));
    EXPECT_EQ(static_cast<corvane::String*>(map->get_Item(Text("k")))->ToUtf8(), "replaced");
    EXPECT_FALSE(map->get_IsReadOnly());
}

TEST_F(ScriptJsonWriterTest, MapCopyToFillsCountPairsFromTheStartIndex)
{
    ScriptJsonMap* map = ScriptJsonMap::New();
    map->Add(Text("a"), Text("1"));
    map->Add(Text("b"), Text("2"));
    // Two pairs copied from index 1 fill slots 1 and 2; slots 0 and 3 must keep their null keys.
    auto* pairs = corvane::Array<ScriptJsonMap::Pair>::New(4);
    map->CopyTo(pairs, 1);
    EXPECT_EQ((*pairs)[0].key, nullptr);
    EXPECT_EQ((*pairs)[1].key->ToUtf8(), "a");
    EXPECT_EQ((*pairs)[2].key->ToUtf8(), "b");
    EXPECT_EQ((*pairs)[3].key, nullptr);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { map->CopyTo(nullptr, 0); }), "ArgumentNullException");
    // Starting at 3 leaves one slot of the four for two pairs, which raises.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { map->CopyTo(pairs, 3); }), "ArgumentException");
}
}
