/*
 * Checks two generic helpers: a switcher that turns game objects on or off by comparing entry keys
 * with a value, and a weighted table that turns named rows into enum values and picks one at
 * random. The switcher tests build entries with the fixture's helpers, call Apply and read the
 * objects' active flags. The table tests call Build and then look at the value and weight arrays,
 * the logged warnings or the set of values picked. Both halves also pin which exception bad input
 * raises.
 */
#include "Game/Base/Generics/ObjectSwitcher.h"
#include "Game/Model/Generics/WeightedTable.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Random.h"
#include "Tests/Game/Base/Generics/GenericsTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using GenericsFixtures::Fruit;
using kestrum::test::Text;
using ::testing::HasSubstr;
using TextSwitcher = ObjectSwitcher<corvane::String*>;
using TextEntry = ObjectSwitchEntry<corvane::String*>;
using SwitchObjects = corvane::Array<KestrumEngine::GameObject*>;

class ObjectSwitcherTest : public kestrum::test::GenericsTest
{
protected:
    void TearDown() override
    {
        for (KestrumEngine::GameObject* object : m_Made)
        {
            // A test may have destroyed an object itself, as the one with gone does. The reference
            // is still in m_Made but converts to false, so it is not destroyed a second time.
            if (KestrumEngine::Object::op_Implicit(object))
                KestrumEngine::Object::DestroyImmediate(object);
        }
        m_Made.clear();
        GenericsTest::TearDown();
    }
    // Records the object in m_Made so that TearDown destroys it, whatever the test's outcome.
    // Tests mostly pass the opposite of the state they expect at the end, so that a switch shows.
    KestrumEngine::GameObject* Made(const char* name, bool active)
    {
        KestrumEngine::GameObject* object = KestrumEngine::GameObject::New(Text(name));
        object->SetActive(active);
        m_Made.push_back(object);
        return object;
    }
    // An empty list gives an array of length 0, not a null one. A test that needs a null array
    // sets it afterwards.
    static TextEntry* SwitchEntry(const char* key, std::vector<KestrumEngine::GameObject*> objects)
    {
        TextEntry* entry = TextEntry::New();
        entry->key = Text(key);
        entry->objects = SwitchObjects::New(static_cast<int64_t>(objects.size()));
        for (size_t i = 0; i < objects.size(); ++i)
            (*entry->objects)[i] = objects[i];
        return entry;
    }
    static corvane::Array<TextEntry*>* Entries(std::vector<TextEntry*> entries)
    {
        auto* array = corvane::Array<TextEntry*>::New(static_cast<int64_t>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i)
            (*array)[i] = entries[i];
        return array;
    }
    // A rooted container, so the collector keeps the objects while this vector is what refers to
    // them.
    corvane::RootedVector<KestrumEngine::GameObject*> m_Made;
};

TEST_F(ObjectSwitcherTest, AnObjectListedByAMatchingEntryIsOnWhateverTheOrder)
{
    for (bool matchingFirst : {true, false})
    {
        SCOPED_TRACE(matchingFirst ? "matching entry first" : "matching entry last");
        KestrumEngine::GameObject* shared = Made("shared", false);
        KestrumEngine::GameObject* onlyOpen = Made("only open", false);
        KestrumEngine::GameObject* onlyClosed = Made("only closed", true);
        TextEntry* open = SwitchEntry("Open", {shared, onlyOpen});
        TextEntry* closed = SwitchEntry("Closed", {onlyClosed, shared});
        // The object shared is listed by both entries. If each entry simply set its own objects in
        // turn, the order open, closed would leave shared off; it has to end on in both orders, so
        // a match outweighs a non-match.
        TextSwitcher::Apply(Text("Open"), matchingFirst ? Entries({open, closed}) : Entries({closed, open}));
        EXPECT_TRUE(shared->get_activeSelf());
        EXPECT_TRUE(onlyOpen->get_activeSelf());
        EXPECT_FALSE(onlyClosed->get_activeSelf());
    }
}

TEST_F(ObjectSwitcherTest, AValueNoEntryHasSwitchesEveryListedObjectOff)
{
    KestrumEngine::GameObject* first = Made("first", true);
    KestrumEngine::GameObject* second = Made("second", true);
    KestrumEngine::GameObject* gone = Made("gone", true);
    KestrumEngine::Object::DestroyImmediate(gone);
    TextEntry* withoutObjects = SwitchEntry("Empty", {});
    withoutObjects->objects = nullptr;
    // No key equals Elsewhere. The first entry also lists a null and a destroyed object, and the
    // second has no array at all. None of these stops the pass, since the object of the last entry
    // is still switched off.
    TextSwitcher::Apply(Text("Elsewhere"), Entries({SwitchEntry("Open", {first, nullptr, gone}), withoutObjects,
                                                    SwitchEntry("Closed", {second})}));
    EXPECT_FALSE(first->get_activeSelf());
    EXPECT_FALSE(second->get_activeSelf());
}

TEST_F(ObjectSwitcherTest, MissingEntriesOrKeysRaiseBeforeAnythingSwitches)
{
    KestrumEngine::GameObject* object = Made("object", true);
    TextEntry* keyless = SwitchEntry("x", {object});
    keyless->key = nullptr;
    // A plain array on the stack, where the collector sees the entries.
    const std::pair<const char*, corvane::Array<TextEntry*>*> cases[] = {
        {"no entries", nullptr},
        {"a missing entry", Entries({SwitchEntry("Open", {object}), nullptr})},
        {"a missing key", Entries({SwitchEntry("Closed", {object}), keyless})},
    };
    for (const auto& switchCase : cases)
    {
        SCOPED_TRACE(switchCase.first);
        corvane::Array<TextEntry*>* entries = switchCase.second;
        EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { TextSwitcher::Apply(Text("Open"), entries); }),
                  "NullReferenceException");
        // In the missing key case the entry Closed comes first and does not match Open. Switching
        // entry by entry would have turned the object off before the null key was reached, so its
        // staying on shows that the entries are checked first.
        EXPECT_TRUE(object->get_activeSelf());
    }
}

using FruitTable = WeightedTable<Fruit>;

// A null name is passed on as a null String, which lets a test build a row with its name missing.
// An empty list gives a table with an array of length 0, not a null one.
WeightedRowTable* FruitRows(const std::vector<std::pair<const char*, float>>& rows)
{
    auto* table = static_cast<WeightedRowTable*>(corvane::NewObject(corvane::ClassOf<WeightedRowTable>()));
    table->rows = corvane::Array<WeightedRow*>::New(static_cast<int64_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        (*table->rows)[i] = rows[i].first != nullptr ? WeightedRow::New(Text(rows[i].first), rows[i].second)
                                                     : WeightedRow::New(nullptr, rows[i].second);
    return table;
}

class WeightedTableTest : public kestrum::test::GenericsTest
{
};

TEST_F(WeightedTableTest, BuildDropsRowsThatNameNoMemberWithOneWarningEach)
{
    FruitTable* table = FruitTable::New();
    Mark();
    table->Build(FruitRows({{"Banana", 1.0f}, {"Durian", 5.0f}, {"Cherry", 3.0f}}));
    // Fruit has no Durian, so that row goes and Cherry moves up to index 1 in both arrays, with
    // its weight of 3 still beside it.
    ASSERT_EQ(table->values->get_Length(), 2);
    EXPECT_EQ((*table->values)[0], Fruit::Banana);
    EXPECT_EQ((*table->values)[1], Fruit::Cherry);
    EXPECT_EQ((*table->weights)[1], 3.0f);
    ASSERT_EQ(WarningsSinceMark().size(), 1u);
    EXPECT_THAT(WarningsSinceMark()[0], HasSubstr("Durian"));
    EXPECT_THAT(WarningsSinceMark()[0], HasSubstr("Fruit"));

    // A missing name is a warning too; a missing row is skipped silently.
    Mark();
    // A second Build replaces the earlier result instead of adding to it: only Apple is left, so
    // the length is 1 and not 3.
    table->Build(FruitRows({{nullptr, 1.0f}, {"Apple", 2.0f}}));
    EXPECT_EQ(table->values->get_Length(), 1);
    EXPECT_EQ(WarningsSinceMark().size(), 1u);
    EXPECT_EQ(table->ParseRow(nullptr), nullptr);
}

TEST_F(WeightedTableTest, PickNeverGivesAZeroWeightAndOneRowAlways)
{
    FruitTable* table = FruitTable::New();
    table->Build(FruitRows({{"Apple", 1.0f}, {"Banana", 0.0f}, {"Cherry", 3.0f}}));
    // A fixed seed makes the run repeatable. With weights 1, 0 and 3, picks in proportion give
    // Apple about 100 times in 400 and Cherry about 300, so 400 picks are ample to see both.
    KestrumEngine::Random::set_seed(3);
    std::set<Fruit> seen;
    for (int i = 0; i < 400; ++i)
        seen.insert(table->Pick());
    EXPECT_EQ(seen, (std::set<Fruit>{Fruit::Apple, Fruit::Cherry}));

    // A single row is picked whatever its weight, and 0.5 shows that the weights need not add up
    // to 1.
    table->Build(FruitRows({{"Banana", 0.5f}}));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(table->Pick(), Fruit::Banana);
}

TEST_F(WeightedTableTest, PickBeforeBuildOrOnAnEmptyTableRaises)
{
    FruitTable* table = FruitTable::New();
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { table->Pick(); }), "NullReferenceException");
    // Building from no rows is accepted. It changes how Pick fails, from a null reference before
    // any Build to an index out of range.
    table->Build(FruitRows({}));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { table->Pick(); }), "IndexOutOfRangeException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { table->Build(nullptr); }), "NullReferenceException");
    // Here the rows array itself is null, unlike the table from FruitRows with an empty list, and
    // Build raises as it does for a null table.
    auto* noRows = static_cast<WeightedRowTable*>(corvane::NewObject(corvane::ClassOf<WeightedRowTable>()));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { table->Build(noRows); }), "NullReferenceException");
}
}
