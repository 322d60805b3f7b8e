/*
 * Checks the accessor that lets array fields and List fields be read and stored in the same way,
 * as an array with a count. Each test makes an accessor from a field of the holder object, reads
 * the pair with GetArray, hands one back with StoreArray, and then looks at the holder itself. The
 * count carries the special cases: -1 stands for null or for missing data, and 0 for a real but
 * empty collection.
 */
#include "FieldSerializationTest.h"
#include "FieldSerializationTestClasses.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/ScriptArrayFieldAccessor.h"

#include <gtest/gtest.h>

namespace
{
using FieldFixture::ListHolder;
using IntList = System::Collections::Generic::List<int32_t>;

class ScriptArrayFieldAccessorTest : public FieldSerializationTest
{
protected:
    void SetUp() override
    {
        FieldSerializationTest::SetUp();
        m_Holder = static_cast<ListHolder*>(ScriptingObjectNew(&ListHolder::CorvaneStaticClass()));
    }
    static ScriptingFieldPtr Field(const char* name)
    {
        return ScriptingClassGetFieldFromName(&ListHolder::CorvaneStaticClass(), name);
    }
    // Reads m_Holder at the time of the call, so it is of use only after SetUp has run.
    ScriptDataRef Owner() const { return {1, m_Holder, &ListHolder::CorvaneStaticClass()}; }

    ListHolder* m_Holder = nullptr;
};

TEST_F(ScriptArrayFieldAccessorTest, ListFieldsAreArraysOfTheirElementClass)
{
    // Registered before Build, since a kind without commands gives an empty list.
    RecordingKind::Scope recording({1}, nullptr);
    const ScriptFieldCommandList list = Build(&ListHolder::CorvaneStaticClass(), 1);
    ASSERT_EQ(Names(list), (std::vector<std::string>{"items", "numbers"}));
    EXPECT_EQ(RecordingKind::ElementCommandId(list[0].elementCommand), kValueCommandInt32);
    EXPECT_EQ(list[0].description.elementClass, &corvane::ClassOf<int32_t>());
}

// A list gives its element array with its size; storing back keeps the list object.
TEST_F(ScriptArrayFieldAccessorTest, AListGivesItsSizeAndKeepsItsIdentity)
{
    IntList* list = IntList::New();
    for (int i = 0; i < 3; ++i)
        list->Add(i);
    m_Holder->items = list;
    ScriptArrayFieldAccessor accessor(Field("items"), Owner());
    EXPECT_FALSE(accessor.IsArray());
    EXPECT_EQ(accessor.GetElementClass(), &corvane::ClassOf<int32_t>());
    const ScriptArrayHolder holder = accessor.GetArray();
    EXPECT_EQ(holder.array, list->GetItems());
    // The count is the list's size, 3 after three Adds. The array behind a list may be longer than
    // that, so its length cannot be used instead.
    EXPECT_EQ(holder.count, 3);

    // Both the array and the count go into the existing list, so other references to that list see
    // the new contents too.
    auto* replacement = corvane::Array<int32_t>::New(5);
    accessor.StoreArray({replacement, 5});
    EXPECT_EQ(m_Holder->items, list);
    EXPECT_EQ(list->GetItems(), replacement);
    EXPECT_EQ(list->get_Count(), 5);
}

// A null list field reads as null; storing gives the field a new list.
TEST_F(ScriptArrayFieldAccessorTest, ANullListFieldGetsANewListWhenStored)
{
    ScriptArrayFieldAccessor accessor(Field("items"), Owner());
    const ScriptArrayHolder holder = accessor.GetArray();
    EXPECT_EQ(holder.array, nullptr);
    EXPECT_EQ(holder.count, -1);
    EXPECT_EQ(m_Holder->items, nullptr) << "not stored before StoreArray";

    // Count 0 is stored as an empty list and not as null, so a null field and an empty one stay
    // distinct.
    accessor.StoreArray({corvane::Array<int32_t>::New(0), 0});
    ASSERT_NE(m_Holder->items, nullptr);
    EXPECT_EQ(m_Holder->items->get_Count(), 0);
}

TEST_F(ScriptArrayFieldAccessorTest, ArrayFieldsGiveTheirLengthAndTakeTheNewArray)
{
    ScriptArrayFieldAccessor accessor(Field("numbers"), Owner());
    EXPECT_TRUE(accessor.IsArray());
    EXPECT_EQ(accessor.GetArray().count, -1);
    auto* numbers = corvane::Array<int32_t>::New(4);
    // The same accessor reads -1 before the store and 4 after it, so GetArray looks at the field
    // on each call and keeps no earlier result.
    accessor.StoreArray({numbers, 4});
    EXPECT_EQ(m_Holder->numbers, numbers);
    EXPECT_EQ(accessor.GetArray().count, 4);

    // No instance data (a type-tree description): nothing to read or store.
    ScriptArrayFieldAccessor noData(Field("items"), {1, nullptr, &ListHolder::CorvaneStaticClass()});
    EXPECT_EQ(noData.GetArray().count, -1);
    // There is no object to inspect afterwards. The check is that the call returns without
    // touching the null data.
    noData.StoreArray({numbers, 4});
}
}
