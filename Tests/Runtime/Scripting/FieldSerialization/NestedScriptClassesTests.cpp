/*
 * Checks how the command builder lays out the fields of nested structs and classes, and how
 * running those commands creates and visits the nested values. The fixture registers recording
 * commands, so building a list and running it leaves a text log that shows which records ran, in
 * which order and on which data. The remaining tests call the helpers directly: the class filter,
 * the array resize, and the lookups that yield a nested value's data or null.
 */
#include "FieldSerializationTest.h"
#include "FieldSerializationTestClasses.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/NestedScriptClasses.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"

#include <gtest/gtest.h>

namespace
{
using FieldFixture::Detail;
using FieldFixture::Holder;
using FieldFixture::Point;

// Forwards to the after-deserialize rule and writes nothing to the log, so the logs expected in
// these tests hold only field entries and braces.
void RecordAfterCallback(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    RunAfterDeserializeCallback(record, state);
}

class NestedScriptClassesTest : public FieldSerializationTest
{
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so each test starts with
    // an empty log. Number 1 serves the plain lists, and 7 is the number under which
    // kTransferPPtrRemapper finds its commands.
    RecordingKind::Scope m_Recording{{1, 7}, &RecordAfterCallback};
};

TEST_F(NestedScriptClassesTest, OnlySerializableConcreteClassesOfLoadedAssembliesAreNested)
{
    // Each row that is expected false breaks a different rule. System.Exception is concrete and
    // marked serializable in .NET, so its row is about the assembly it comes from and not about
    // the class itself.
    const struct
    {
        const char* name;
        ScriptingClassPtr klass;
        bool nested;
    } cases[] = {
        {"serializable class", &Detail::CorvaneStaticClass(), true},
        {"serializable struct", &Point::CorvaneStaticClass(), true},
        {"not marked serializable", &FieldFixture::Loose::CorvaneStaticClass(), false},
        {"abstract", &FieldFixture::Shape::CorvaneStaticClass(), false},
        {"core library", ScriptingClassFromName(ScriptingGetCoreLibraryImage(), "System", "Exception"), false},
        {"null", nullptr, false},
    };
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(IsSerializableNestedClass(item.klass), item.nested);
    }
    // The same class once its assembly is not among the manager's.
    LoadManager({"KestrumEngine.dll"});
    EXPECT_FALSE(IsSerializableNestedClass(&Detail::CorvaneStaticClass()));
}

// {int, struct, class}: each nested record is followed by its class's own records; the array of
// nested classes carries its element list the same way.
TEST_F(NestedScriptClassesTest, NestedRangesFollowTheirRecord)
{
    const ScriptFieldCommandList list = Build(&Holder::CorvaneStaticClass(), 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"count", "point", "x", "y", "detail", "level", "details", "level",
                                                     "points", "x", "y"}));
    // An ASSERT, because the checks below index up to list[8] and must not run on a shorter list.
    ASSERT_EQ(list.Size(), 11u);
    // rangeCount is the number of records right after this one that belong to the nested value:
    // point at index 1 owns x and y at 2 and 3, so the next field, detail, sits at index 4.
    EXPECT_EQ(list[1].rangeCount, 2u);
    // For a field that is not an array, the element type code is that of the field's own type: 17
    // for the struct here and 18 for the class below.
    EXPECT_EQ(list[1].description.elementTypeCode, 17u);
    EXPECT_EQ(list[4].rangeCount, 1u);
    EXPECT_EQ(list[4].description.elementTypeCode, 18u);
    // The array record also owns a single level record, whatever the array's length, since the
    // range is run again for each element.
    EXPECT_EQ(list[6].rangeCount, 1u);
    EXPECT_STREQ(list[6].elementTypeName, "Detail");
    EXPECT_EQ(list[6].description.elementClass, &Detail::CorvaneStaticClass());
    EXPECT_EQ(list[8].rangeCount, 2u);
    EXPECT_STREQ(list[8].elementTypeName, "Point");

    // Nothing in them can reach an object reference.
    EXPECT_EQ(Build(&Holder::CorvaneStaticClass(), kTransferPPtrRemapper).Size(), 0u);
}

// Running the list: a struct is read in place, a null class field gets a constructed instance,
// null array elements are replaced and value elements are visited where they lie.
TEST_F(NestedScriptClassesTest, RunningFillsNullNestedValuesWithConstructedInstances)
{
    const ScriptFieldCommandList list = Build(&Holder::CorvaneStaticClass(), 1);
    // detail is left null on purpose, so that the run has to create it.
    auto* holder = static_cast<Holder*>(ScriptingObjectNew(&Holder::CorvaneStaticClass()));
    holder->count = 2;
    holder->point = {3, 4};
    holder->details = corvane::Array<Detail*>::New(2);
    // Only slot 1 is filled. Slot 0 stays null and has to be replaced during the run.
    auto* existing = static_cast<Detail*>(ScriptingObjectNew(&Detail::CorvaneStaticClass()));
    existing->level = 9;
    (*holder->details)[1] = existing;
    holder->points = corvane::Array<Point>::New(1);
    (*holder->points)[0] = {5, 6};

    RunScriptFieldCommands(list, nullptr, {1, holder, &Holder::CorvaneStaticClass()});
    // The two level=7 entries come from instances made during the run, and 7 is the value a
    // constructed Detail starts with. level=9 shows that the existing element was visited and not
    // replaced.
    EXPECT_EQ(RecordingKind::Log(),
              (std::vector<std::string>{"count=2", "point{", "x=3", "y=4", "}", "detail{", "level=7", "}",
                                        "details[2]{", "level=7", "level=9", "}", "points[1]{", "x=5", "y=6", "}"}));
    ASSERT_NE(holder->detail, nullptr);
    EXPECT_EQ(holder->detail->level, 7);
    EXPECT_NE((*holder->details)[0], nullptr);
    EXPECT_EQ((*holder->details)[1], existing);
}

// The holder pairs an array with its count, and the resize compares the wanted length with that
// count. Equal lengths keep the same array object, and another length puts a new array in the
// holder.
TEST_F(NestedScriptClassesTest, ResizeReplacesTheArrayOnlyWhenTheLengthChanges)
{
    ScriptingClassPtr detailClass = &Detail::CorvaneStaticClass();
    auto* original = corvane::Array<Detail*>::New(3);
    (*original)[0] = static_cast<Detail*>(ScriptingObjectNew(detailClass));
    ScriptArrayHolder holder = {original, 3};
    ResizeNestedArray(holder, detailClass, 3);
    EXPECT_EQ(holder.array, original);

    ResizeNestedArray(holder, detailClass, 5);
    ASSERT_NE(holder.array, original);
    EXPECT_EQ(holder.count, 5);
    EXPECT_EQ(ScriptingArrayLength(holder.array), 5u);
    // Slot 0 of the original held an object, so a null here can only mean that the new array was
    // not filled from the old one.
    EXPECT_EQ(ScriptingArrayGetObject(holder.array, 0), nullptr) << "elements are not carried over";

    // A count of -1 marks a null array. It differs from the wanted length 0, so the holder ends up
    // with a real, empty array.
    ScriptArrayHolder none = {nullptr, -1};
    ResizeNestedArray(none, detailClass, 0);
    EXPECT_NE(none.array, nullptr);
    EXPECT_EQ(none.count, 0);
}

// A nested value without data (a type-tree description, or an instance the runtime could not
// make) is never read or written.
TEST_F(NestedScriptClassesTest, ARangeOnNullDataRunsNothing)
{
    const ScriptFieldCommandList list = Build(&Holder::CorvaneStaticClass(), 1);
    ScriptTransferState noData = {{1, nullptr, &Holder::CorvaneStaticClass()}, nullptr, nullptr, nullptr};
    const ScriptDataRef point = GetNestedFieldRef(list[1].description, noData);
    EXPECT_EQ(point.data, nullptr);
    const ScriptDataRef detail = GetNestedFieldRef(list[4].description, noData);
    EXPECT_NE(detail.data, nullptr) << "a class gets a blank instance";

    // The cursor spans list[2] and list[3], the x and y records of point. It points into the
    // list's storage, so the list has to outlive it.
    CommandCursor range = {&list[2], &list[2], &list[2] + 2, 2, 2};
    RunNestedCommands(range, nullptr, point);
    EXPECT_TRUE(RecordingKind::Log().empty());
    // Asking for the object in a class field when the owner has no data gives null, even with the
    // last argument true.
    EXPECT_EQ(GetFieldObject(list[4].description.field, noData.data, true).data, nullptr);
}
}
