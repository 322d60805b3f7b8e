/*
 * Drives the script-side Java bridge against a fake JNI side and checks what reaches Java and what
 * comes back: raised exceptions, signatures, argument slots, array classes and the ownership of
 * references. A test sets fields of the shared Current() state, calls the bridge, whose native
 * calls land in the fake, and then reads the recorded calls, strings and deletions from the same
 * state. With live off the fake hands out zero handles, so a test that needs real-looking
 * references must switch it on before it builds a wrapper.
 */
#include "FakeJavaBridge.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Android/AndroidJNIGuarded.h"
#include "ScriptAPI/Android/AndroidJNIHelper.h"
#include "ScriptAPI/Android/AndroidJavaCallException.h"
#include "ScriptAPI/Android/AndroidJavaHandle.h"
#include "ScriptAPI/Android/AndroidJavaProxy.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

using namespace KestrumEngine;
using FakeJavaBridge::BridgeTest;
using FakeJavaBridge::Current;
using kestrum::test::RaisedExceptionName;

namespace
{
using Handles = std::vector<uintptr_t>;

void* Handle(uintptr_t value)
{
    // The numbers are not addresses: the fake only adds to them, sets a bit in them or records
    // them, so a test can work out the handle to expect.
    return reinterpret_cast<void*>(value);
}

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// T alone picks the boxed class, so the exact type of the literal matters: Boxed(1) is an int32_t
// and has the signature I, while Boxed(int64_t{7}) has J.
template<class T>
corvane::Object* Boxed(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

// Slots follow the order of the list. A nullptr element is a null argument, which the bridge
// accepts; a null array is a different case and is tested apart.
ObjectArguments* Arguments(std::initializer_list<corvane::Object*> values)
{
    ObjectArguments* args = ObjectArguments::New(static_cast<int64_t>(values.size()));
    size_t i = 0;
    for (corvane::Object* value : values)
        (*args)[i++] = value;
    return args;
}

std::string Signature(corvane::Object* value)
{
    return AndroidJNIHelperInternal::TypeSignature(value)->ToUtf8();
}

class AndroidBridgeTest : public BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        // The field is static and would carry over from one test to the next, so each test starts
        // with it empty.
        AndroidJavaHandle::classOfClasses = nullptr;
    }
    // A wrapper of a Java object the live fake side knows.
    static AndroidJavaHandle* LiveObject(uintptr_t reference)
    {
        // live goes on before New so that the references the fake gives the wrapper are nonzero.
        // It stays on for the rest of the test.
        Current().live = true;
        AndroidJavaHandle* handle = AndroidJavaHandle::New(Handle(reference));
        // Locals deleted while the wrapper was built are dropped, so a test sees just the
        // deletions it causes itself. A later LiveObject call also wipes what was recorded before
        // it.
        Current().deletedLocals.clear();
        return handle;
    }
};

TEST_F(AndroidBridgeTest, AJavaValueIsEightBytesAndANewArgumentArrayIsZero)
{
    EXPECT_EQ(corvane::ClassOf<jvalue>().GetArrayElementSize(), 8u);
    // The zero start matters because a narrow argument fills only part of its slot and leaves the
    // rest as it was.
    JavaArguments* jargs = JavaArguments::New(3);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ((*jargs)[i].Bits(), 0u);
    jvalue value;
    // All 64 bits are set first, so the bytes that the next Set leaves alone show up as FF; the
    // bool then puts 01 in the lowest byte.
    value.Set(int64_t{-1});
    value.Set(true);
    // A narrower member overwrites only its own bytes.
    EXPECT_EQ(value.Bits(), 0xFFFFFFFFFFFFFF01ull);
    EXPECT_TRUE(value.Get<bool>());
}

TEST_F(AndroidBridgeTest, APendingJavaExceptionIsClearedOnceAndRaisedWithItsTrace)
{
    Current().live = true;
    Current().pendingThrowable = 0x77;
    // The fake answers both string calls with this one text, which is why the message and the Java
    // trace below are equal.
    Current().stringResult = "java.lang.IllegalStateException: boom";
    try
    {
        AndroidJNIGuarded::GetObjectClass(Handle(0x40));
        // Reached only when the guarded call returns normally; without it a missing raise would
        // pass over the checks in the handler unnoticed.
        ADD_FAILURE() << "nothing was raised";
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // The cast gives null for another exception type, so the assertion has to come before the
        // fields are read.
        auto* exception = SoftCast<AndroidJavaCallException>(thrown.GetException());
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(exception->get_Message()->ToUtf8(), "java.lang.IllegalStateException: boom");
        EXPECT_EQ(exception->javaStackTrace->ToUtf8(), "java.lang.IllegalStateException: boom");
    }
    EXPECT_EQ(Current().exceptionClears, 1);
    // The throwable, then the throwable class and the log class.
    EXPECT_EQ(Current().deletedLocals, (Handles{0x77, FakeJavaBridge::ClassHandle("java/lang/Throwable"),
                                                FakeJavaBridge::ClassHandle("android/util/Log")}));
    // The trace was rendered from the throwable itself.
    EXPECT_EQ(Current().calls.back(), "CallStaticStringMethod " + std::to_string(0x77));
    // Cleared: the next guarded call raises nothing.
    EXPECT_EQ(AndroidJNIGuarded::GetObjectClass(Handle(0x40)), Handle(0x41));
    // Still one: with nothing pending, a guarded call does not clear either.
    EXPECT_EQ(Current().exceptionClears, 1);
}

// One guarded call can fail in two ways: the native itself raises, or it leaves a Java throwable
// pending. When both happen, the Java exception takes the place of the native's ArgumentException.
TEST_F(AndroidBridgeTest, ACallThatRaisesKeepsItsExceptionUnlessAJavaOneIsPending)
{
    Current().intCallRaises = true;
    EXPECT_EQ(RaisedExceptionName([] { AndroidJNIGuarded::CallIntMethod(nullptr, nullptr, JavaArguments::New(0)); }),
              "ArgumentException");
    Current().pendingThrowable = 0x55;
    EXPECT_EQ(RaisedExceptionName([] { AndroidJNIGuarded::CallIntMethod(nullptr, nullptr, JavaArguments::New(0)); }),
              "AndroidJavaCallException");
    // Raising for 0x55 has already cleared the pending throwable, so only the fake's own raise
    // must be switched off before 42 can come back.
    Current().intCallRaises = false;
    Current().live = true;
    EXPECT_EQ(AndroidJNIGuarded::CallIntMethod(nullptr, nullptr, JavaArguments::New(0)), 42);
}

// The fake records whatever handle it is given, zero included, so the empty lists prove that the
// guarded layer made no native call at all.
TEST_F(AndroidBridgeTest, GuardedDeletesSkipZeroHandles)
{
    AndroidJNIGuarded::DeleteLocalRef(nullptr);
    AndroidJNIGuarded::DeleteGlobalRef(nullptr);
    EXPECT_TRUE(Current().deletedLocals.empty());
    EXPECT_TRUE(Current().deletedGlobals.empty());
    AndroidJNIGuarded::DeleteLocalRef(Handle(5));
    AndroidJNIGuarded::DeleteGlobalRef(Handle(6));
    EXPECT_EQ(Current().deletedLocals, Handles{5});
    EXPECT_EQ(Current().deletedGlobals, Handles{6});
}

// A null text on either side counts as empty. The two parts are joined without a separator: the
// line break in the first case belongs to the Java text.
TEST_F(AndroidBridgeTest, TheStackTraceIsTheJavaTraceFollowedByTheScriptTrace)
{
    const struct
    {
        const char* java;
        const char* script;
        const char* expected;
    } cases[] = {
        {"at Java.run()\n", "at Script.Run()", "at Java.run()\nat Script.Run()"},
        {"", "at Script.Run()", "at Script.Run()"},
        {nullptr, "at Script.Run()", "at Script.Run()"},
        {"at Java.run()", nullptr, "at Java.run()"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        AndroidJavaCallException* exception =
            AndroidJavaCallException::New(Text("boom"), c.java != nullptr ? Text(c.java) : nullptr);
        exception->SetStackTrace(c.script != nullptr ? Text(c.script) : nullptr);
        EXPECT_EQ(exception->get_StackTrace()->ToUtf8(), c.expected);
    }
}

// A type object stands for the type it names, so Text("a") and the string type give the same
// signature. Each array level puts one [ in front, so an array of string arrays gives
// [[Ljava/lang/String;. Null falls back to the root class, and int8_t gives an empty text instead
// of raising.
TEST_F(AndroidBridgeTest, TypeSignaturesFollowTheValueOrTheTypeObject)
{
    const corvane::Class& twoDimensional = corvane::ArrayClassOf(corvane::ClassOf<int32_t>(), 2);
    const struct
    {
        const char* what;
        corvane::Object* value;
        const char* expected;
    } cases[] = {
        {"null", nullptr, "Ljava/lang/Object;"},
        {"int", Boxed(int32_t{7}), "I"},
        {"bool", Boxed(true), "Z"},
        {"byte", Boxed(uint8_t{7}), "B"},
        {"short", Boxed(int16_t{7}), "S"},
        {"long", Boxed(int64_t{7}), "J"},
        {"float", Boxed(1.5f), "F"},
        {"double", Boxed(1.5), "D"},
        {"char", Boxed(char16_t{'x'}), "C"},
        {"another primitive", Boxed(int8_t{7}), ""},
        {"string", Text("a"), "Ljava/lang/String;"},
        {"the string type", TypeOf<corvane::String>(), "Ljava/lang/String;"},
        {"int[]", corvane::Array<int32_t>::New(2), "[I"},
        {"string[][]", corvane::Array<corvane::Array<corvane::String*>*>::New(1), "[[Ljava/lang/String;"},
        {"the handle type", TypeOf<AndroidJavaHandle>(), "Ljava/lang/Object;"},
        {"the class handle type", TypeOf<AndroidJavaClassHandle>(), "Ljava/lang/Class;"},
        {"the runnable type", TypeOf<AndroidRunnableCallback>(), "Ljava/lang/Runnable;"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Signature(c.value), c.expected);
    }
    // A rank of two is one array with two dimensions, not an array of arrays. It raises, and so
    // does a plain object.
    EXPECT_EQ(RaisedExceptionName([&] { Signature(TypeOfClass(twoDimensional)); }), "Exception");
    EXPECT_EQ(RaisedExceptionName([] { Signature(corvane::NewObject(corvane::Object::CorvaneStaticClass())); }),
              "Exception");
}

TEST_F(AndroidBridgeTest, AProxySignatureNamesItsJavaInterface)
{
    Current().live = true;
    // Answers the query for the interface name; the signature sets this text between L and ; as it
    // was returned.
    Current().stringResult = "com.example.Listener";
    // Allocated first and then constructed from a class handle, because making a proxy from an
    // interface name raises here, as a later test shows.
    auto* proxy = static_cast<AndroidJavaProxy*>(corvane::NewObject(corvane::ClassOf<AndroidJavaProxy>()));
    proxy->Construct(AndroidJavaClassHandle::New(Handle(0x300)));
    EXPECT_EQ(Signature(proxy), "Lcom.example.Listener;");
    // The name was asked for with a method of no arguments returning a string.
    EXPECT_NE(std::find(Current().newStrings.begin(), Current().newStrings.end(), "()Ljava/lang/String;"),
              Current().newStrings.end());
}

// The parts are joined without separators: int gives I, the text Ljava/lang/String; and the null
// element Ljava/lang/Object;, closed by )V. A null element is thus an ordinary argument, whereas a
// null array raises.
TEST_F(AndroidBridgeTest, MethodSignaturesListTheArgumentsAndReturnNothing)
{
    EXPECT_EQ(AndroidJNIHelperInternal::MethodSignature(ObjectArguments::New(0))->ToUtf8(), "()V");
    EXPECT_EQ(AndroidJNIHelperInternal::MethodSignature(Arguments({Boxed(1), Text("a"), nullptr}))->ToUtf8(),
              "(ILjava/lang/String;Ljava/lang/Object;)V");
    EXPECT_EQ(RaisedExceptionName([] { AndroidJNIHelperInternal::MethodSignature(nullptr); }),
              "NullReferenceException");
}

// Of the four arguments only the text makes a new Java reference, so slot 2 is the only one that
// release may delete.
TEST_F(AndroidBridgeTest, ArgumentsKeepTheirBitsAndOnlyNewReferencesAreReleased)
{
    Current().live = true;
    ObjectArguments* args = Arguments({Boxed(true), Boxed(1.5), Text("a"), nullptr});
    JavaArguments* jargs = AndroidJNIHelper::BuildArgumentArray(args);
    ASSERT_EQ(jargs->GetLength(), 4u);
    EXPECT_EQ((*jargs)[0].Get<uint8_t>(), 1);
    // The whole slot is compared, not just its low byte: the seven bytes the bool does not write
    // must still be zero.
    EXPECT_EQ((*jargs)[0].Bits(), 1u);
    // The double is stored bit for bit, not converted: 1.5 is 0x3FF8000000000000.
    EXPECT_EQ((*jargs)[1].Bits(), std::bit_cast<uint64_t>(1.5));
    // The fake numbers its strings from 0x9001, and this is the first one of the test.
    const uintptr_t stringReference = reinterpret_cast<uintptr_t>((*jargs)[2].Get<void*>());
    EXPECT_NE(stringReference, 0u);
    EXPECT_EQ((*jargs)[3].Bits(), 0u);
    EXPECT_EQ(Current().newStrings, std::vector<std::string>{"a"});

    AndroidJNIHelper::ReleaseArgumentArray(args, jargs);
    EXPECT_EQ(Current().deletedLocals, Handles{stringReference});
}

// The slots only borrow the references that the wrappers own. Deleting them on release would leave
// the wrappers with dead handles.
TEST_F(AndroidBridgeTest, WrappersPassTheirReferencesAndUnknownArgumentsRaise)
{
    AndroidJavaHandle* object = LiveObject(0x200);
    AndroidJavaClassHandle* klass = AndroidJavaClassHandle::New(Handle(0x300));
    JavaArguments* jargs = AndroidJNIHelper::BuildArgumentArray(Arguments({object, klass}));
    EXPECT_EQ((*jargs)[0].Get<void*>(), object->objectRef);
    EXPECT_EQ((*jargs)[1].Get<void*>(), klass->classRef);
    // A second array with the same objects serves as well as the first: release goes by the
    // arguments, not by the identity of their array.
    AndroidJNIHelper::ReleaseArgumentArray(Arguments({object, klass}), jargs);
    EXPECT_TRUE(Current().deletedLocals.empty());

    EXPECT_EQ(RaisedExceptionName([] {
                  AndroidJNIHelper::BuildArgumentArray(
                      Arguments({corvane::NewObject(corvane::Object::CorvaneStaticClass())}));
              }),
              "Exception");
    EXPECT_EQ(RaisedExceptionName([] { AndroidJNIHelper::BuildArgumentArray(nullptr); }), "NullReferenceException");
}

// One slot is built but two arguments are released, so the second one asks for index 1 of an array
// of length 1.
TEST_F(AndroidBridgeTest, ReleasingMoreArgumentsThanSlotsRaisesInsteadOfReadingPastThem)
{
    Current().live = true;
    JavaArguments* jargs = AndroidJNIHelper::BuildArgumentArray(Arguments({Text("a")}));
    EXPECT_EQ(RaisedExceptionName([&] {
                  AndroidJNIHelper::ReleaseArgumentArray(Arguments({Text("a"), Text("b")}), jargs);
              }),
              "IndexOutOfRangeException");
    EXPECT_EQ(RaisedExceptionName([] { AndroidJNIHelper::ReleaseArgumentArray(nullptr, JavaArguments::New(0)); }),
              "NullReferenceException");
}

TEST_F(AndroidBridgeTest, ObjectArraysTakeTheirElementsClassOrTheRootClass)
{
    // The fake's class handle is the object's number plus one, so both wrappers of 0x200 share a
    // class and 0x400 has another. All three are made before the first conversion, because
    // LiveObject wipes the deletion list that is counted below.
    AndroidJavaHandle* first = LiveObject(0x200);
    AndroidJavaHandle* sameClass = LiveObject(0x200);
    AndroidJavaHandle* other = LiveObject(0x400);
    auto convert = [](std::initializer_list<AndroidJavaHandle*> elements) {
        auto* array = corvane::Array<AndroidJavaHandle*>::New(static_cast<int64_t>(elements.size()));
        size_t i = 0;
        for (AndroidJavaHandle* element : elements)
            (*array)[i++] = element;
        AndroidJNIHelperInternal::ToJavaArray(array);
        // The fake stores the class handed to ToObjectArray, so it must be read before the next
        // conversion overwrites it.
        return Current().lastObjectArrayClass;
    };
    // Null elements have no say in the choice: the two wrappers around the null agree on a class,
    // so that class is used.
    EXPECT_EQ(convert({first, nullptr, sameClass}), reinterpret_cast<uintptr_t>(first->classRef));
    EXPECT_EQ(convert({first, other}), FakeJavaBridge::ClassHandle("java/lang/Object"));
    // With no element to ask, the class stays zero and does not become the root class.
    EXPECT_EQ(convert({nullptr, nullptr}), 0u);
    // The root class looked up for the mixed case is deleted every time.
    EXPECT_EQ(std::count(Current().deletedLocals.begin(), Current().deletedLocals.end(),
                         FakeJavaBridge::ClassHandle("java/lang/Object")),
              3);
    EXPECT_EQ(
        RaisedExceptionName([] { AndroidJNIHelperInternal::ToJavaArray(corvane::Array<corvane::Object*>::New(1)); }),
        "Exception");
}

TEST_F(AndroidBridgeTest, OnThisPlatformClassWrappersByNameRaiseEveryTime)
{
    // The second pass shows that a failed attempt leaves nothing behind, such as a half-made
    // classOfClasses, that would change the next one.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(RaisedExceptionName([] { AndroidJavaClassHandle::New(Text("com/example/Store")); }), "Exception");
        EXPECT_EQ(AndroidJavaHandle::classOfClasses, nullptr);
        EXPECT_EQ(RaisedExceptionName([] { AndroidJavaProxy::New(Text("com/example/Listener")); }), "Exception");
        EXPECT_EQ(RaisedExceptionName([] { AndroidRunnableProxy::New(nullptr); }), "Exception");
    }
    EXPECT_EQ(RaisedExceptionName([] { AndroidJavaHandle::New(nullptr); }), "Exception");
    // The cast passes the null as a handle rather than as a class name.
    EXPECT_EQ(RaisedExceptionName([] { AndroidJavaClassHandle::New(static_cast<void*>(nullptr)); }), "Exception");
}

// A method that is not found shows as a zero ID and not as an exception, so a caller that depends
// on the method has to test the result.
TEST_F(AndroidBridgeTest, OnThisPlatformMethodLookUpGivesZeroWithoutRaising)
{
    EXPECT_EQ(AndroidJNIHelper::FindMethodID(nullptr, Text("toString"), Text("()Ljava/lang/String;"), false), nullptr);
    EXPECT_EQ(AndroidJNIHelper::FindMethodID(nullptr, Text("valueOf"), ObjectArguments::New(0), true), nullptr);
}

// A null array is taken as one null argument, hence (Ljava/lang/Object;)V. An empty array would
// mean no arguments and give ()V.
TEST_F(AndroidBridgeTest, ACallWithNoArgumentArrayTakesOneObjectArgument)
{
    AndroidJavaHandle* object = LiveObject(0x200);
    object->Call(Text("run"), nullptr);
    EXPECT_NE(std::find(Current().newStrings.begin(), Current().newStrings.end(), "(Ljava/lang/Object;)V"),
              Current().newStrings.end());
    EXPECT_EQ(Current().calls.back(),
              "CallVoidMethod " + std::to_string(reinterpret_cast<uintptr_t>(object->objectRef)));
}

TEST_F(AndroidBridgeTest, DisposingTwiceReleasesTheReferencesOnce)
{
    AndroidJavaHandle* object = LiveObject(0x200);
    // The order counts: the object's reference is released before that of its class.
    const Handles expected{reinterpret_cast<uintptr_t>(object->objectRef),
                           reinterpret_cast<uintptr_t>(object->classRef)};
    object->Dispose();
    object->Dispose();
    object->Finalize();
    EXPECT_EQ(Current().deletedGlobals, expected);
    EXPECT_TRUE(object->disposed);
    // The handle value stays after its release, so disposed, and not a null objectRef, tells that
    // the wrapper is spent.
    EXPECT_NE(object->objectRef, nullptr);
}
}
