/*
 * Checks which exceptions natives raise for bad arguments, and how script lists are filled from
 * native arrays. The fixture registers small natives that each wrap one check; CallNative finds
 * one by its key, calls it with a single object and returns the class and message of the exception
 * raised. The list test calls FillScriptingList directly and follows the item array, the count and
 * the private version number through three fills of the same list.
 */
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace ConventionTestClasses
{
// A pointer-holding script class: the native record's address is its first field.
class RecordHolder : public corvane::Object
{
    CORVANE_CLASS(RecordHolder, corvane::Object)
    void* m_Record = nullptr;
};
}

CORVANE_DEFINE_CLASS(ConventionTestClasses::RecordHolder, ScriptingTestClasses::ScriptingTestsAssembly, "Tests",
                     "RecordHolder", corvane::kClassPublic)

namespace
{
using ConventionTestClasses::RecordHolder;
using ScriptingTestClasses::Target;
// The natives registered in SetUp all have this signature, so the one cast in CallNative fits
// them. A native with other parameters must not be called through it.
typedef void (*ObjectNative)(ScriptingObjectPtr);

typedef kestrum::test::RaisedException RaisedByNative;

// Resolves the native by its lookup key, as a script method does on its first call, and calls it.
RaisedByNative CallNative(corvane::InternalCallFunction& slot, const char* key, ScriptingObjectPtr argument)
{
    // The lookup happens inside the guarded lambda because it can throw too: for an unknown name
    // the exception comes from the lookup, before there is anything to call. A slot that is
    // already filled skips the lookup.
    return kestrum::test::CatchScriptException([&] {
        if (slot == nullptr)
            corvane::ResolveInternalCall(slot, key);
        reinterpret_cast<ObjectNative>(const_cast<void*>(slot))(argument);
    });
}

class InternalCallConventionsTest : public ScriptingTestClasses::ScriptingTest
{
protected:
    void SetUp() override
    {
        ScriptingTest::SetUp();
        // The plus sign turns each captureless lambda into a plain function pointer, which the
        // cast can then store as an untyped address; a closure object could not be cast this way.
        corvane::ScriptRuntimeAddInternalCall(
            "Tests.Natives::RequireObject",
            reinterpret_cast<const void*>(+[](ScriptingObjectPtr wrapper) { RequireNativeObject<int>(wrapper); }));
        corvane::ScriptRuntimeAddInternalCall("Tests.Natives::RequireRecord",
                                              reinterpret_cast<const void*>(+[](ScriptingObjectPtr holder) {
                                                  RequireNativeRecord(holder, kMissingRecordMessage);
                                              }));
        // Makes the same check as the native before it and differs only in the message, so the
        // cases can tell that the message passed in is the one raised.
        corvane::ScriptRuntimeAddInternalCall("Tests.Natives::RequireBitStream",
                                              reinterpret_cast<const void*>(+[](ScriptingObjectPtr holder) {
                                                  RequireNativeRecord(holder, kMissingBitStreamMessage);
                                              }));
        corvane::ScriptRuntimeAddInternalCall(
            "Tests.Natives::RequireArgument",
            reinterpret_cast<const void*>(+[](ScriptingObjectPtr argument) { RaiseIfNullArgument(argument); }));
        // Passes no items at all, so with a null list the missing list is the only thing left to
        // complain about.
        corvane::ScriptRuntimeAddInternalCall(
            "Tests.Natives::FillList",
            reinterpret_cast<const void*>(+[](ScriptingObjectPtr list) { FillScriptingList(list, nullptr, 0); }));
    }
};

TEST_F(InternalCallConventionsTest, NativesRaiseTheirExceptionClassAndMessage)
{
    ScriptingClassPtr engineObject = FindScriptingClass("KestrumEngine.dll", "KestrumEngine", "Object");
    ASSERT_NE(engineObject, nullptr);
    // A wrapper whose engine object is gone still holds its instance ID.
    ScriptingObjectPtr destroyed = ScriptingObjectNew(engineObject);
    ScriptingObjectSetInstanceID(destroyed, 7);
    // Only the address of this variable matters: it serves as a non-null native pointer for both
    // the bound wrapper and the full holder.
    int native = 0;
    ScriptingObjectPtr bound = ScriptingObjectNew(engineObject);
    ScriptingObjectSetCachedPtr(bound, &native);
    auto* emptyHolder = static_cast<RecordHolder*>(corvane::NewObject(corvane::ClassOf<RecordHolder>()));
    auto* fullHolder = static_cast<RecordHolder*>(corvane::NewObject(corvane::ClassOf<RecordHolder>()));
    fullHolder->m_Record = &native;

    struct Case
    {
        const char* key;
        ScriptingObjectPtr argument;
        const char* className;
        const char* message;
    };
    // The natives are registered by bare name, while some keys carry a parameter list, so these
    // cases also show that the lookup finds a native despite the list. The message for the absent
    // native repeats the key with its parameters. A class name of "none" stands for a call that
    // raises nothing.
    const Case cases[] = {
        {"Tests.Natives::RequireObject(KestrumEngine.Object)", nullptr, "System.NullReferenceException", ""},
        {"Tests.Natives::RequireObject(KestrumEngine.Object)", destroyed, "System.NullReferenceException", ""},
        {"Tests.Natives::RequireObject(KestrumEngine.Object)", bound, "none", ""},
        {"Tests.Natives::RequireRecord", nullptr, "System.NullReferenceException", "GetRef"},
        {"Tests.Natives::RequireRecord", emptyHolder, "System.NullReferenceException", "GetRef"},
        {"Tests.Natives::RequireRecord", fullHolder, "none", ""},
        {"Tests.Natives::RequireBitStream()", emptyHolder, "System.NullReferenceException", "CHECK_PTR"},
        {"Tests.Natives::RequireArgument", nullptr, "System.NullReferenceException", "(null)"},
        {"Tests.Natives::FillList(System.Object)", nullptr, "System.ArgumentException",
         "The results list cannot be null"},
        {"Tests.Natives::Absent(System.Int32&)", nullptr, "System.MissingMethodException",
         "Tests.Natives::Absent(System.Int32&)"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.key);
        // Each case starts with an empty slot, so for a registered native the first call goes
        // through the lookup and the second uses the address kept in the slot.
        corvane::InternalCallFunction slot = nullptr;
        // Twice through one cache slot: a missing native throws on every call.
        for (int call = 0; call < 2; ++call)
        {
            const RaisedByNative raised = CallNative(slot, item.key, item.argument);
            EXPECT_EQ(raised.className, item.className);
            EXPECT_EQ(raised.message, item.message);
        }
    }
}

// The list's private change counter, read through its field record.
int32_t ListVersion(ScriptingObjectPtr list)
{
    // The offset counts from the start of the object, so it is added to the list's own address in
    // bytes.
    ScriptingFieldPtr field = ScriptingClassGetFieldFromName(ScriptingObjectGetClass(list), "_version");
    return *reinterpret_cast<int32_t*>(reinterpret_cast<char*>(list) + ScriptingFieldGetOffset(field));
}

TEST_F(InternalCallConventionsTest, FilledListsReuseLongEnoughArraysAndClearTheirTail)
{
    using TargetList = System::Collections::Generic::List<Target*>;
    auto make = [] { return static_cast<Target*>(corvane::NewObject(corvane::ClassOf<Target>())); };
    TargetList* list = TargetList::New();
    ScriptingObjectPtr three[] = {make(), make(), make()};

    // The first fill gives the list an array of exactly three and raises the version to 1. Each
    // later fill raises it by one more, whether or not the array is replaced.
    FillScriptingList(list, three, 3);
    corvane::Array<Target*>* firstItems = list->GetItems();
    ASSERT_NE(firstItems, nullptr);
    EXPECT_EQ(firstItems->GetLength(), 3u);
    EXPECT_EQ(list->get_Count(), 3);
    EXPECT_EQ(ListVersion(list), 1);

    // One item fits into the array of three, so that array is kept. Slots 1 and 2 must be cleared,
    // because references left behind there would keep the old objects reachable although the list
    // no longer counts them.
    ScriptingObjectPtr one[] = {make()};
    FillScriptingList(list, one, 1);
    EXPECT_EQ(list->GetItems(), firstItems);
    EXPECT_EQ(list->get_Count(), 1);
    EXPECT_EQ(ListVersion(list), 2);
    EXPECT_EQ(ScriptingArrayGetObject(firstItems, 0), one[0]);
    EXPECT_EQ(ScriptingArrayGetObject(firstItems, 1), nullptr);
    EXPECT_EQ(ScriptingArrayGetObject(firstItems, 2), nullptr);

    // Four items exceed the length of three, so the list has to get another array, again of
    // exactly the needed length.
    ScriptingObjectPtr four[] = {make(), make(), make(), make()};
    FillScriptingList(list, four, 4);
    EXPECT_NE(list->GetItems(), firstItems);
    EXPECT_EQ(list->GetItems()->GetLength(), 4u);
    EXPECT_EQ(ScriptingArrayGetObject(list->GetItems(), 3), four[3]);
    EXPECT_EQ(ListVersion(list), 3);
}
}
