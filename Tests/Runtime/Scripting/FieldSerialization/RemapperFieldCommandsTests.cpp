/*
 * Runs the real remapper and GUI style commands over a script object and checks which references
 * reach the ID functor, with which flags, and what is written back. A recording functor stands at
 * the end of the path: it logs each instance ID with its flags and answers from a small table, so
 * one test class covers both visiting and replacing. Engine objects are made through the fixture,
 * which deletes them in TearDown. The last test looks only at the list the builder makes for the
 * remapper.
 */
#include "FieldSerializationTest.h"
#include "FieldSerializationTestClasses.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleFieldCommands.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/RemapperFieldCommands.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using FieldFixture::Linked;
using FieldFixture::RemapSubject;
using FieldFixture::StyleBox;

// One pair for each visit, in visiting order: the instance ID and the meta flags in force at that
// moment.
typedef std::vector<std::pair<int32_t, uint32_t>> Visits;

// Records every visit and answers from a table (the same ID when the table has none).
class RecordingIDFunctor : public GenerateIDFunctor
{
public:
    // The visit is logged before the lookup, so visits holds the old IDs and never the answers.
    // The first matching row wins, and with an empty table the functor changes nothing.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        visits.emplace_back(instanceID, metaFlags);
        for (const auto& [from, to] : answers)
        {
            if (from == instanceID)
                return to;
        }
        return instanceID;
    }
    Visits visits;
    std::vector<std::pair<int32_t, int32_t>> answers;
};

class RemapperFieldCommandsTest : public FieldSerializationTest
{
protected:
    // The commands are registered after the base SetUp and before a test builds its list, because
    // a kind without commands builds an empty list.
    void SetUp() override
    {
        FieldSerializationTest::SetUp();
        RegisterRemapperFieldCommands();
        RegisterGUIStyleFieldCommands();
    }
    void TearDown() override
    {
        // The engine objects go first, while what the base fixture set up is still there.
        for (Object* object : m_Objects)
            DeleteObjectImmediately(object);
        FieldSerializationTest::TearDown();
    }

    // A live engine object of the class and its script wrapper.
    ScriptingObjectPtr NewWrapped(const char* className)
    {
        Object* object = ClassRegistry::Produce(ClassRegistry::NameToClassID(className), 0, MemoryLabel::BaseObject,
                                                kCreateObjectDefault);
        // Kept so that TearDown can delete it; the wrapper returned below does not do that for the
        // caller.
        m_Objects.push_back(object);
        return GetScriptingWrapper(object);
    }
    static RemapSubject* NewSubject()
    {
        return static_cast<RemapSubject*>(ScriptingObjectNew(&RemapSubject::CorvaneStaticClass()));
    }
    // Runs the subject's remapper list under an enclosing flag 0x1, checking the flag stack.
    static void Remap(RemapSubject* subject, RecordingIDFunctor& functor, ReferenceWriteBack writeBack)
    {
        PPtrRemapper remapper(&functor, writeBack);
        // Stands for a flag set by an enclosing field. It must show up in each visit together with
        // the field's own flags.
        remapper.PushMetaFlag(0x1);
        const size_t depth = remapper.GetMetaFlagDepth();
        // No cache is passed, so the command list is built for this call alone.
        TransferScriptObjectFields(kTransferPPtrRemapper, &remapper, subject, &RemapSubject::CorvaneStaticClass(),
                                   nullptr);
        EXPECT_EQ(remapper.GetMetaFlagDepth(), depth) << "every push is popped";
        remapper.PopMetaFlag();
    }

    FieldFixture::StyleModuleScope m_StyleModule;
    std::vector<Object*> m_Objects;
};

// References in order: the field, the array's elements, the style's eight backgrounds and font,
// the nested class's field; each with the enclosing flags and the script field flag.
TEST_F(RemapperFieldCommandsTest, EveryReferenceReachesTheFunctorWithTheFlagsInForce)
{
    // Two objects with different IDs, so that the expected order tells the field's reference from
    // the array element's.
    ScriptingObjectPtr first = NewWrapped("Transform");
    ScriptingObjectPtr second = NewWrapped("Transform");
    ASSERT_NE(first, nullptr);
    const int32_t firstID = ScriptingObjectGetInstanceID(first);
    const int32_t secondID = ScriptingObjectGetInstanceID(second);
    RemapSubject* subject = NewSubject();
    subject->target = static_cast<EngineApiFixture::Component*>(first);
    // Slot 0 stays null. It is still visited, as ID 0, which shows that null elements are not
    // skipped.
    subject->targets = corvane::Array<EngineApiFixture::Component*>::New(2);
    (*subject->targets)[1] = static_cast<EngineApiFixture::Component*>(second);
    subject->style = static_cast<StyleBox*>(ScriptingObjectNew(&StyleBox::CorvaneStaticClass()));
    // The constructor has to run before m_Ptr is used as a GUIStyle in the next lines.
    ScriptingObjectInvokeDefaultConstructor(subject->style);
    // Distinct small numbers mark one background and the font, so their places in the visiting
    // order can be recognised.
    static_cast<GUIStyle*>(subject->style->m_Ptr)->m_Hover.m_Background = 5;
    static_cast<GUIStyle*>(subject->style->m_Ptr)->m_Font = 6;

    RecordingIDFunctor functor;
    Remap(subject, functor, ReferenceWriteBack::kVisitOnly);
    // 0x1 is the flag pushed by Remap, and 0x800 is the one the script fields carry: 0x1 | 0x800 =
    // 0x801.
    const uint32_t flags = 0x801;
    // Thirteen visits: target, the two elements of targets, eight backgrounds with the 5 in second
    // place, the font with 6, and last the reference in linked, whose instance was created during
    // the run and so holds 0.
    const Visits expected = {{firstID, flags}, {0, flags}, {secondID, flags}, {0, flags}, {5, flags},
                             {0, flags},       {0, flags}, {0, flags},        {0, flags}, {0, flags},
                             {0, flags},       {6, flags}, {0, flags}};
    EXPECT_EQ(functor.visits, expected);
    EXPECT_EQ(subject->target, first) << "a live object stays referenced";
    ASSERT_NE(subject->linked, nullptr) << "a null nested class gets an instance";
    EXPECT_EQ(subject->style->calls, 1);
}

// With write-back, returned IDs replace the references; a wrong-class object and a missing object
// read as null. Without it a null array stays null.
TEST_F(RemapperFieldCommandsTest, WriteBackStoresTheReturnedObjectsOfTheFieldsClassOnly)
{
    ScriptingObjectPtr transform = NewWrapped("Transform");
    ScriptingObjectPtr gameObject = NewWrapped("GameObject");
    ASSERT_NE(gameObject, nullptr);
    const int32_t transformID = ScriptingObjectGetInstanceID(transform);

    // All of its references are null, and its functor has no answers, so each ID comes back as it
    // went in.
    RemapSubject* visited = NewSubject();
    RecordingIDFunctor visitOnly;
    Remap(visited, visitOnly, ReferenceWriteBack::kVisitOnly);
    EXPECT_EQ(visited->targets, nullptr) << "without write-back a null array stays null";

    RemapSubject* subject = NewSubject();
    subject->targets = corvane::Array<EngineApiFixture::Component*>::New(2);
    // The table maps ID 0, so a null reference visited in this subject is answered with the
    // transform.
    RecordingIDFunctor functor;
    // The field gets the transform; the array's elements a game object and a missing object.
    functor.answers = {{0, transformID}};
    // Linked is created up front here, so the run writes into an existing nested instance and its
    // reference gets the transform as well.
    subject->linked = static_cast<Linked*>(ScriptingObjectNew(&Linked::CorvaneStaticClass()));
    Remap(subject, functor, ReferenceWriteBack::kWriteBack);
    EXPECT_EQ(subject->target, transform);
    EXPECT_EQ(subject->linked->other, transform);

    RemapSubject* wrong = NewSubject();
    wrong->targets = corvane::Array<EngineApiFixture::Component*>::New(2);
    RecordingIDFunctor wrongAnswers;
    // The ID belongs to a live object, so the null expected below comes from the class check and
    // not from a failed lookup.
    wrongAnswers.answers = {{0, ScriptingObjectGetInstanceID(gameObject)}};
    Remap(wrong, wrongAnswers, ReferenceWriteBack::kWriteBack);
    EXPECT_EQ(wrong->target, nullptr) << "a game object never lands in a component field";
    EXPECT_EQ((*wrong->targets)[0], nullptr);

    RemapSubject* empty = NewSubject();
    RecordingIDFunctor missing;
    // An ID that belongs to no object, so the lookup itself yields nothing.
    missing.answers = {{0, 987654}};
    Remap(empty, missing, ReferenceWriteBack::kWriteBack);
    EXPECT_EQ(empty->target, nullptr);
    ASSERT_NE(empty->targets, nullptr) << "write-back stores an empty array for a null one";
    // The stored array has length 0: a null array offers no elements to visit, so the answer table
    // plays no part in it.
    EXPECT_EQ(empty->targets->GetLength(), 0u);
}

// A class whose fields hold no references has no field commands in its remapper list.
TEST_F(RemapperFieldCommandsTest, FieldsWithoutReferencesAreLeftOutOfTheList)
{
    // other follows linked as its nested range. style is a single record, although running it
    // visits nine references.
    const ScriptFieldCommandList list = Build(&RemapSubject::CorvaneStaticClass(), kTransferPPtrRemapper);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"target", "targets", "style", "linked", "other"}));
    EXPECT_TRUE(Build(&FieldFixture::StreamFields::CorvaneStaticClass(), kTransferPPtrRemapper).Empty());
}
}
