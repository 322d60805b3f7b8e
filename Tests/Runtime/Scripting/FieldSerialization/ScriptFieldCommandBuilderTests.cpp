/*
 * Checks which fields of a script class get a command record, which command is chosen for each,
 * and how callback records frame the fields. Most tests register recording commands, build a list
 * and compare it as plain rows or names. The callback tests also run the list on a Listener and
 * compare two logs: the records that ran, and the methods the object saw. Listener keeps its calls
 * and its raise switch in static state, so the tests clear or reset them around each run.
 */
#include "FieldSerializationTest.h"
#include "FieldSerializationTestClasses.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"

#include <gtest/gtest.h>

namespace
{
using FieldFixture::Listener;

const char* const kUnsupportedShortEnum =
    "Unsupported enum type 'Fields.ShortKind' used for field 'shortKind' in class 'FilterSubject'";

// The parts of a record the tests compare, copied out so that a whole list can be written as a
// table.
struct Row
{
    std::string name;
    ScriptValueCommand command;
    uint32_t metaFlags;
    uint32_t typeCode;
};

std::vector<Row> Rows(const ScriptFieldCommandList& list)
{
    std::vector<Row> rows;
    for (const ScriptFieldCommand& record : list)
    {
        // Array records show their element command.
        const ScriptValueCommand command = record.elementCommand != nullptr
                                               ? RecordingKind::ElementCommandId(record.elementCommand)
                                               : RecordingKind::FieldCommandId(record.command);
        rows.push_back({record.description.name, command, record.description.metaFlags, record.description.typeCode});
    }
    return rows;
}

// The size is asserted first because the loop indexes actual by the length of expected. A failed
// ASSERT returns from this helper only, so the calling test goes on.
void ExpectRows(const std::vector<Row>& actual, const std::vector<Row>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].command, expected[i].command);
        EXPECT_EQ(actual[i].metaFlags, expected[i].metaFlags);
        EXPECT_EQ(actual[i].typeCode, expected[i].typeCode);
    }
}

// Logs the record before applying the rule, so the entry is there whether or not the rule calls
// the object's method. A record that is not a before-callback is logged as an after one.
void RecordAfterCallback(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    RecordingKind::Log().push_back(record.isBeforeCallback ? "callback before" : "callback after");
    RunAfterDeserializeCallback(record, state);
}

// Differs from the function above only in the rule it applies, the one for kinds that write.
void RecordBeforeCallback(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    RecordingKind::Log().push_back(record.isBeforeCallback ? "callback before" : "callback after");
    RunBeforeSerializeCallback(record, state);
}

class ScriptFieldCommandBuilderTest : public FieldSerializationTest
{
};

// Static, readonly, const, not-serialized, dotted, delegate and private fields are left out; the
// chooser takes the type code first, then the engine's types, enums, wrappers and references.
TEST_F(ScriptFieldCommandBuilderTest, FilterAndChooserGiveOneRowPerSerializedField)
{
    RecordingKind::Scope recording({1}, &RecordAfterCallback);
    const ScriptFieldCommandList list = Build(&FieldFixture::FilterSubject::CorvaneStaticClass(), 1);
    // Every row carries 0x800. The bool and the bool array add 0x100, giving 0x900, and the char
    // adds 0x2000000. Type code 17 covers the enum and the struct, 18 the classes and 29 the
    // arrays, so for these the command depends on more than the type code. The bool maps to the
    // byte command because this kind has no bool command of its own.
    ExpectRows(Rows(list), {
                               {"publicInt", kValueCommandInt32, 0x800, 8},
                               {"serializedPrivate", kValueCommandFloat, 0x800, 12},
                               {"intKind", kValueCommandInt32, 0x800, 17},
                               {"flag", kValueCommandByte, 0x900, 2},
                               {"letter", kValueCommandUInt16, 0x2000800, 3},
                               {"position", kValueCommandVector3, 0x800, 17},
                               {"target", kValueCommandObjectReference, 0x800, 18},
                               {"curve", kValueCommandAnimationCurve, 0x800, 18},
                               {"numbers", kValueCommandInt32, 0x800, 29},
                               {"flags", kValueCommandByte, 0x900, 29},
                           });
    // The short enum gets no row in the table above; this message is its only trace.
    EXPECT_EQ(m_Console.Count(kUnsupportedShortEnum), 1);

    Build(&FieldFixture::FilterSubject::CorvaneStaticClass(), 1);
    EXPECT_EQ(m_Console.Count(kUnsupportedShortEnum), 2) << "logged once per list built";
}

TEST_F(ScriptFieldCommandBuilderTest, KindsWithTheirOwnBoolCommandLeaveTheBoolFlagToArrayElements)
{
    // The last argument says that the kind has its own bool command, which is the only difference
    // from the scope in the test above.
    RecordingKind::Scope recording({9}, &RecordAfterCallback, true);
    const std::vector<Row> rows = Rows(Build(&FieldFixture::FilterSubject::CorvaneStaticClass(), 9));
    // The same ten fields as for kind 1, asserted so that rows[3] and rows[9] exist.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[3].name, "flag");
    EXPECT_EQ(rows[3].command, kValueCommandBool);
    // With its own bool command the field drops 0x100, from 0x900 to 0x800. The bool array below
    // keeps 0x900, since its elements do not go through that command.
    EXPECT_EQ(rows[3].metaFlags, 0x800u);
    EXPECT_EQ(rows[9].name, "flags");
    EXPECT_EQ(rows[9].metaFlags, 0x900u);
}

TEST_F(ScriptFieldCommandBuilderTest, SelfReferencesArePlainOnlyForEngineObjects)
{
    RecordingKind::Scope recording({1}, &RecordAfterCallback);
    // Node keeps only value, while ObjectNode below keeps next, as an object reference.
    EXPECT_EQ(Names(Build(&FieldFixture::Node::CorvaneStaticClass(), 1)), (std::vector<std::string>{"value"}));
    ExpectRows(Rows(Build(&FieldFixture::ObjectNode::CorvaneStaticClass(), 1)),
               {{"next", kValueCommandObjectReference, 0x800, 18}});
    // A class that serializes its private variables.
    EXPECT_EQ(Names(Build(&FieldFixture::PrivateBag::CorvaneStaticClass(), 1)), (std::vector<std::string>{"hidden"}));
}

TEST_F(ScriptFieldCommandBuilderTest, BaseFieldsComeFirstAndTheEngineBasesAreNotEnumerated)
{
    RecordingKind::Scope recording({1}, &RecordAfterCallback);
    // The names b1 and b2 come before c1 and c2, so the order runs from the base class to the
    // derived one.
    EXPECT_EQ(Names(Build(&FieldFixture::Derived::CorvaneStaticClass(), 1)),
              (std::vector<std::string>{"b1", "b2", "c1", "c2"}));
}

TEST_F(ScriptFieldCommandBuilderTest, AKindWithoutCommandsBuildsAnEmptyList)
{
    // No Scope lives in this test, and a finished Scope leaves its kinds unregistered, so kind 1
    // has no commands here.
    EXPECT_EQ(Build(&FieldFixture::Listener::CorvaneStaticClass(), 1).Size(), 0u);
}

// The callback records frame the fields; a reading kind runs the after-deserialize one only.
TEST_F(ScriptFieldCommandBuilderTest, CallbackRecordsFrameTheFieldsAndRunByTheKindsRule)
{
    RecordingKind::Scope recording({1}, &RecordAfterCallback);
    const ScriptFieldCommandList list = Build(&Listener::CorvaneStaticClass(), 1);
    // Four records: the before callback, the fields count and text, and the after callback.
    ASSERT_EQ(list.Size(), 4u);
    EXPECT_EQ(list[0].isBeforeCallback, 1);
    EXPECT_EQ(list[3].isAfterCallback, 1);
    EXPECT_FALSE(list[0].callbackMethod.IsNull());

    // The call log is static and keeps what earlier tests left in it, so it is cleared before the
    // run.
    Listener::Calls().clear();
    auto* listener = static_cast<Listener*>(ScriptingObjectNew(&Listener::CorvaneStaticClass()));
    listener->count = 5;
    RunScriptFieldCommands(list, nullptr, {1, listener, &Listener::CorvaneStaticClass()});
    // Both callback records ran, yet the next check finds only "after": the rule for reading kinds
    // skips the before record without calling the object. text shows no value because the recorder
    // prints values for int32 fields only.
    EXPECT_EQ(RecordingKind::Log(), (std::vector<std::string>{"callback before", "count=5", "text", "callback after"}));
    EXPECT_EQ(Listener::Calls(), (std::vector<std::string>{"after"}));
}

TEST_F(ScriptFieldCommandBuilderTest, ACallbackThatThrowsIsLoggedAndTheFieldsStillRun)
{
    RecordingKind::Scope recording({3}, &RecordBeforeCallback);
    const ScriptFieldCommandList list = Build(&Listener::CorvaneStaticClass(), 3);
    Listener::Calls().clear();
    // Cleared after the build, so the count at the end covers only what the run logs.
    m_Console.Clear();
    Listener::s_RaiseBefore = true;
    auto* listener = static_cast<Listener*>(ScriptingObjectNew(&Listener::CorvaneStaticClass()));
    RunScriptFieldCommands(list, nullptr, {1, listener, &Listener::CorvaneStaticClass()});
    // Static as well, so it is switched off again to keep later tests from raising.
    Listener::s_RaiseBefore = false;
    // The method noted its call before it threw, and the after record called nothing, as this rule
    // serves only the before callback.
    EXPECT_EQ(Listener::Calls(), (std::vector<std::string>{"before"}));
    EXPECT_EQ(RecordingKind::Log(), (std::vector<std::string>{"callback before", "count=0", "text", "callback after"}));
    EXPECT_EQ(m_Console.Entries().size(), 1u) << "the exception is logged once";
}

// The remapper wants only what can reach object references: ints and strings give nothing, the
// callbacks stay.
TEST_F(ScriptFieldCommandBuilderTest, ReferencesOnlyListOfIntsAndStringsHoldsOnlyItsCallbacks)
{
    // Commands are registered under 7, while the lists are built for kTransferPPtrRemapper, which
    // finds them there.
    RecordingKind::Scope recording({7}, &RecordAfterCallback);
    const ScriptFieldCommandList list = Build(&Listener::CorvaneStaticClass(), kTransferPPtrRemapper);
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list[0].isBeforeCallback, 1);
    EXPECT_EQ(list[1].isAfterCallback, 1);
    // Of the ten fields in the full list only target is left. The curve is a class field too, but
    // it leads to no object reference.
    ExpectRows(Rows(Build(&FieldFixture::FilterSubject::CorvaneStaticClass(), kTransferPPtrRemapper)),
               {{"target", kValueCommandObjectReference, 0x800, 18}});
}
}
