/*
 * Exercises the bridge's flat function layer against a running Corvane runtime: strings, object
 * memory, element access, collector handles, fields, classes, constructors and internal calls.
 * Tests build a script object through the layer, then compare its answers with the runtime's own
 * class objects or with raw memory at fixed offsets. How failure is reported depends on the
 * function: lookups give null, the length of a null array is zero, and the checked accessor throws
 * a script exception. Constructor failures can be handed out, dropped or logged, and the test for
 * them tells the three apart with a log recorder.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/CorvaneScriptingRuntime.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/Bridge/ScriptingThreads.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <cstdlib>

namespace
{
using namespace ScriptingTestClasses;
using kestrum::test::CorvaneTest;

class ScriptingApi : public CorvaneTest
{
};

// Passes the unit count explicitly and does no validation here, so unpaired surrogates reach the
// runtime string as written.
ScriptingStringPtr Utf16(std::u16string units)
{
    return corvane::String::NewUtf16(units.data(), units.size());
}

TEST_F(ScriptingApi, StringsConvertToUtf8Leniently)
{
    struct Case
    {
        const char* name;
        ScriptingStringPtr text;
        std::string utf8;
    };
    // A valid pair is combined first: D83D DE00 becomes U+1F600, four bytes. An unpaired surrogate
    // isn't replaced or dropped but encoded as if it were an ordinary code point, so D83D gives ED
    // A0 BD. A high surrogate followed by a letter must not swallow that letter.
    const Case cases[] = {
        {"null", nullptr, ""},
        {"empty", Utf16(u""), ""},
        {"basic plane", Utf16(u"Tap \u00E9\u20AC"), "Tap \xC3\xA9\xE2\x82\xAC"},
        {"surrogate pair", Utf16(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80"},
        {"lone high surrogate", Utf16(u"a\xD83D"), "a\xED\xA0\xBD"},
        {"lone low surrogate", Utf16(u"\xDE00z"), "\xED\xB8\x80z"},
        {"high surrogate before a letter", Utf16(u"\xD83Dz"), "\xED\xA0\xBDz"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(ScriptingStringToStdString(item.text), item.utf8);
        ScriptStringArg argument(item.text);
        EXPECT_EQ(argument.ToUTF8(), item.utf8);
        // Null and empty both convert to "", so IsNull is what tells them apart.
        EXPECT_EQ(argument.IsNull(), item.text == nullptr);
    }
    EXPECT_EQ(ScriptStringArg(nullptr).Length(), 0);
    // Length counts UTF-16 units, not characters: one emoji gives 2.
    EXPECT_EQ(ScriptStringArg(Utf16(u"\xD83D\xDE00")).Length(), 2);
    // The explicit length carries the text past its embedded NUL. The expected string needs its
    // own count of 4 too, or it would end after "ab".
    EXPECT_EQ(ScriptingStringToStdString(ScriptingStringNewLength("ab\0c", 4)), std::string("ab\0c", 4));
    EXPECT_EQ(ScriptingStringToStdString(ScriptingStringNew("Kestrum")), "Kestrum");
}

TEST_F(ScriptingApi, ObjectLayoutsAreWhatTheBridgeReads)
{
    ScriptingStringPtr text = ScriptingStringNew("\xF0\x9F\x98\x80!");
    // The length field sits at offset 16. The four-byte emoji turns into two units and the
    // exclamation mark adds one.
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(text) + 16), 3); // UTF-16 units

    ScriptingArrayPtr array = ScriptingArrayNew(&corvane::ClassOf<int32_t>(), 4);
    EXPECT_EQ(ScriptingArrayLength(array), 4u);
    EXPECT_EQ(ScriptingArrayLength(nullptr), 0u);
    // Elements start 32 bytes into the array, so index 2 with 4-byte elements lands at 32 + 2 * 4
    // = 40.
    EXPECT_EQ(ScriptingArrayElementAddress(array, 2, 4), reinterpret_cast<char*>(array) + 32 + 8);
    // Two similar queries with different inputs: this one takes the element's class, the next one
    // the array's own class.
    EXPECT_EQ(ScriptingClassArrayElementSize(&corvane::ClassOf<int32_t>()), 4);
    EXPECT_EQ(ScriptingArrayClassElementSize(ScriptingObjectGetClass(array)), 4);

    ScriptingArrayPtr objects = ScriptingArrayNew(&corvane::ClassOf<corvane::String>(), 2);
    ScriptingArraySetReference(objects, 1, text);
    EXPECT_EQ(ScriptingArrayGetObject(objects, 1), text);
    // A slot that was never set reads as null, because new arrays start zeroed.
    EXPECT_EQ(ScriptingArrayGetObject(objects, 0), nullptr);

    // A wrapper's instance ID at +16 and native address at +24, through the installed seam.
    ScriptingArrayPtr wrapper = ScriptingArrayNew(&corvane::ClassOf<uint8_t>(), 0); // any object with room
    int native = 0;
    // The ID takes bytes 16 to 19 and the pointer starts at 24, both ahead of the elements at 32,
    // so even a zero-length array has room for them.
    ScriptingObjectSetInstanceID(wrapper, -20);
    ScriptingObjectSetCachedPtr(wrapper, &native);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(wrapper) + 16), -20);
    EXPECT_EQ(*reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + 24), &native);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), -20);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), &native);
}

TEST_F(ScriptingApi, TheCheckedElementAccessorRaisesForBadIndices)
{
    ScriptingArrayPtr array = ScriptingArrayNew(&corvane::ClassOf<float>(), 3);
    EXPECT_EQ(ScriptingArrayElementAddressChecked(array, 2, 4, "too short"), ScriptingArrayElementAddress(array, 2, 4));
    struct Case
    {
        const char* name;
        ScriptingArrayPtr array;
        size_t index;
        size_t elementSize;
    };
    // The huge index guards against a check done on the byte offset: multiplied by 4 it wraps
    // around to -4. The last case has a valid index, so the size mismatch alone must raise.
    const Case cases[] = {
        {"index at the length", array, 3, 4},
        {"index far out", array, static_cast<size_t>(-1), 4},
        {"null array", nullptr, 0, 4},
        {"wrong element size", array, 0, 8},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        try
        {
            ScriptingArrayElementAddressChecked(item.array, item.index, item.elementSize, "The array is too short");
            // Without this an accessor that returns normally would let the case pass, since the
            // checks sit in the catch block.
            ADD_FAILURE() << "no raise";
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "ArgumentException");
            EXPECT_EQ(thrown.GetException()->get_Message()->ToUtf8(), "The array is too short");
        }
    }
}

TEST_F(ScriptingApi, HandlesKeepObjectsAcrossCollections)
{
    ScriptingGCHandle handle = ScriptingGCHandleNew(ScriptingStringNew("kept"), GCHandleKind::kPinned);
    ASSERT_NE(handle, 0u);
    // A leftover copy of the pointer on the stack could keep the string alive by itself and hide a
    // handle that fails to hold it.
    kestrum::test::ClearStaleStack();
    ScriptingGCCollect();
    // Fills memory the collection released, so a string freed by mistake would probably no longer
    // read "kept".
    for (int i = 0; i < 1000; ++i)
        ScriptingStringNew("churn");
    EXPECT_EQ(ScriptingStringToStdString(static_cast<ScriptingStringPtr>(ScriptingGCHandleGetTarget(handle))), "kept");
    ScriptingGCHandleFree(handle);
    // A freed handle resolves to null instead of the old object.
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), nullptr);
    EXPECT_EQ(ScriptingGCMaxGeneration(), 0);
}

TEST_F(ScriptingApi, FieldsAndListsAreDescribedAsTheLayerPromises)
{
    struct Case
    {
        uint32_t flags;
        bool isPublic;
    };
    // 0x16 is 6 with bit 0x10 added and still counts as public; 0xE is 6 with bit 8 added and does
    // not. A test of the low three bits alone would wrongly accept 0xE.
    for (const Case& item : {Case{6, true}, Case{0x16, true}, Case{1, false}, Case{7, false}, Case{0xE, false}})
        EXPECT_EQ(ScriptingFieldIsPublic(item.flags), item.isPublic) << item.flags;

    ScriptingClassPtr list = &System::Collections::Generic::List<int32_t>::CorvaneStaticClass();
    EXPECT_TRUE(ScriptingClassIsGenericList(list));
    EXPECT_TRUE(ScriptingClassIsInflated(list));
    ScriptingFieldPtr items = ScriptingListGetItemsField(list);
    ASSERT_NE(items, nullptr);
    EXPECT_STREQ(ScriptingFieldGetName(items), "_items");
    EXPECT_EQ(ScriptingFieldGetOffset(items), 16);
    EXPECT_EQ(ScriptingTypeGetTypeEnum(ScriptingFieldGetType(items)), 0x1d);
    // For an array type the data class is the element's class, not the array's.
    EXPECT_EQ(ScriptingTypeGetDataClass(ScriptingFieldGetType(items)), &corvane::ClassOf<int32_t>());
    // A class that isn't a generic list has no items field and gives null.
    EXPECT_EQ(ScriptingListGetItemsField(&corvane::ClassOf<Target>()), nullptr);

    std::vector<ScriptingFieldPtr> fields;
    ScriptingClassGetFields(list, fields);
    ASSERT_EQ(fields.size(), 4u);
    // The enumeration doesn't start with the storage field, so code that needs _items must ask for
    // it by ScriptingListGetItemsField and not take index 0.
    EXPECT_STREQ(ScriptingFieldGetName(fields[0]), "_defaultCapacity");
    char* name = ScriptingTypeGetName(ScriptingFieldGetType(items));
    EXPECT_STREQ(name, "System.Int32[]");
    // The name is a heap copy owned by the caller and released with free, unlike the names
    // returned for fields and classes.
    free(name);
}

TEST_F(ScriptingApi, ClassesAreQueriedThroughTheLayer)
{
    ScriptingImagePtr core = ScriptingGetCoreLibraryImage();
    EXPECT_STREQ(core->GetName(), "mscorlib");
    // The assembly name works with or without its ".dll" ending; an unknown name gives null.
    EXPECT_EQ(ScriptingOpenAssemblyImage("ScriptingTests"), &ScriptingTestsAssembly().GetImage());
    EXPECT_EQ(ScriptingOpenAssemblyImage("Nothing.dll"), nullptr);
    ScriptingClassPtr target =
        ScriptingClassFromName(ScriptingOpenAssemblyImage("ScriptingTests.dll"), "Tests", "Target");
    ASSERT_EQ(target, &corvane::ClassOf<Target>());
    EXPECT_STREQ(ScriptingClassGetName(target), "Target");
    EXPECT_STREQ(ScriptingClassGetAssemblyName(target), "ScriptingTests");
    // The order matters: the possible descendant comes first, the ancestor second.
    EXPECT_TRUE(ScriptingClassHasParent(&corvane::ClassOf<DerivedTarget>(), target));
    EXPECT_FALSE(ScriptingClassHasParent(target, &corvane::ClassOf<DerivedTarget>()));

    ScriptingObjectPtr typeObject = ScriptingClassGetTypeObject(target);
    // Asking twice yields the same object, so type objects can be compared by pointer.
    EXPECT_EQ(ScriptingClassGetTypeObject(target), typeObject);
    EXPECT_EQ(ScriptingClassFromSystemType(typeObject), target);
    EXPECT_EQ(ScriptingClassFromSystemType(nullptr), nullptr);

    ScriptingObjectPtr object = ScriptingObjectNew(target);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(object), target);
    // An interface can't be instantiated, which shows as null and not as an exception.
    EXPECT_EQ(ScriptingObjectNew(&corvane::ClassOf<System::Collections::IList>()), nullptr);

    int32_t value = 77;
    ScriptingObjectPtr boxed = ScriptingBox(&corvane::ClassOf<int32_t>(), &value);
    // Unboxing returns a pointer to the value inside the box, so it is valid only as long as the
    // box is.
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingUnbox(boxed)), 77);
}

TEST_F(ScriptingApi, ConstructorExceptionsAreHandedOutDroppedOrLogged)
{
    ScriptingTestScope scope;
    // Allocation doesn't run the constructor, which is why an object whose constructor throws can
    // still be created here and reused for the three calls below.
    ScriptingObjectPtr fragile = ScriptingObjectNew(&corvane::ClassOf<Fragile>());
    ASSERT_NE(fragile, nullptr);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectRunConstructorWithException(fragile, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->get_Message()->ToUtf8(), "constructor failed");

    kestrum::test::LogEntryRecorder log;
    ScriptingObjectRunConstructor(fragile);
    // The plain variant swallows the exception: no out parameter and no log entry.
    EXPECT_EQ(log.Count(), 0);
    ScriptingObjectInvokeDefaultConstructor(fragile);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "constructor failed");
    // No context object is involved, so the entry carries instance ID 0. The mode is the same one
    // that ScriptingInvocation logs with.
    EXPECT_EQ(log.Entries()[0].instanceID, 0);
    EXPECT_EQ(log.Entries()[0].mode, 0x20104);
}

TEST_F(ScriptingApi, InternalCallsRegisterThroughTheLayer)
{
    // Only the address is compared and the entry is never called, so a static int can take a
    // function's place. Being static, it stays valid for as long as the registration does.
    static int s_Native;
    RegisterInternalCall("KestrumEngine.Tests::Native", &s_Native);
    // Registered without a parameter list but looked up with one: the lookup must also match on
    // the name before the parenthesis.
    EXPECT_EQ(corvane::LookupInternalCall("KestrumEngine.Tests::Native(System.Int32)"), &s_Native);
}

TEST_F(ScriptingApi, TheMainThreadIsAttached)
{
    // The test attaches nothing itself, so the thread must already be attached once the fixture is
    // set up.
    EXPECT_NE(ScriptingThreadCurrent(), nullptr);
    EXPECT_NE(ScriptingGetDomain(), nullptr);
}
}
