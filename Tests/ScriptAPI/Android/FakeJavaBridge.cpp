/*
 * Stands in for the Java side by registering plain functions under the names of the bridge's
 * natives. They answer from one shared state, which a test sets and reads through Current(), and
 * record what they were given. SetUp and TearDown put that state back to its defaults, while the
 * list of class names lives as long as the process.
 */
#include "FakeJavaBridge.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Android/JavaValue.h"

#include <algorithm>

namespace FakeJavaBridge
{
namespace
{
using IntPtr = void*;
using Arguments = corvane::Array<KestrumEngine::jvalue>;

State s_State;
// Not reset between tests, so a name keeps its handle for the whole process. The number depends on
// which names were asked for first, so tests go through ClassHandle.
std::vector<std::string> s_ClassNames;

IntPtr Handle(uintptr_t value)
{
    return reinterpret_cast<IntPtr>(value);
}
uintptr_t Value(IntPtr handle)
{
    return reinterpret_cast<uintptr_t>(handle);
}

IntPtr FindClass(corvane::String* name)
{
    // Recorded before live is looked at, so inert calls are listed too.
    s_State.calls.push_back("FindClass " + name->ToUtf8());
    return s_State.live ? Handle(ClassHandle(name->ToUtf8().c_str())) : nullptr;
}
IntPtr ExceptionOccurred()
{
    return Handle(s_State.pendingThrowable);
}
void ExceptionClear()
{
    ++s_State.exceptionClears;
    s_State.pendingThrowable = 0;
}
// A global reference is the local one with a high bit set.
IntPtr NewGlobalRef(IntPtr reference)
{
    // 0x200 becomes 0x100200, which lets a test tell a global reference from the local one it came
    // from.
    return s_State.live && reference != nullptr ? Handle(Value(reference) | 0x100000) : nullptr;
}
void DeleteGlobalRef(IntPtr reference)
{
    s_State.deletedGlobals.push_back(Value(reference));
}
void DeleteLocalRef(IntPtr reference)
{
    s_State.deletedLocals.push_back(Value(reference));
}
IntPtr GetObjectClass(IntPtr object)
{
    // Depends on the object's number alone: 0x200 has class 0x201, however many wrappers it has.
    return s_State.live && object != nullptr ? Handle(Value(object) + 1) : nullptr;
}
IntPtr NewStringUTF(corvane::String* text)
{
    s_State.newStrings.push_back(text == nullptr ? "<null>" : text->ToUtf8());
    // The text is already in the list, so the first handle is 0x9001. AndroidTypedCallTests works
    // the handle out again from the position in the list.
    return s_State.live ? Handle(0x9000 + s_State.newStrings.size()) : nullptr;
}
corvane::String* StringResult()
{
    return s_State.stringResult.empty() ? nullptr : corvane::String::New(s_State.stringResult.c_str());
}
corvane::String* CallStringMethod(IntPtr, IntPtr, Arguments*)
{
    return StringResult();
}
// The stack-trace rendering gets the throwable as its one argument.
corvane::String* CallStaticStringMethod(IntPtr, IntPtr, Arguments* args)
{
    s_State.calls.push_back("CallStaticStringMethod " + std::to_string(Value((*args)[0].Get<IntPtr>())));
    return StringResult();
}
int32_t CallIntMethod(IntPtr, IntPtr, Arguments*)
{
    // Comes before the look at live, so the call raises in inert mode as well.
    if (s_State.intCallRaises)
        corvane::Raise(
            static_cast<System::Exception*>(corvane::NewObject(corvane::ClassOf<System::ArgumentException>())));
    return s_State.live ? 42 : 0;
}
void CallVoidMethod(IntPtr object, IntPtr, Arguments*)
{
    s_State.calls.push_back("CallVoidMethod " + std::to_string(Value(object)));
}
IntPtr ToObjectArray(corvane::Array<IntPtr>*, IntPtr elementClass)
{
    // Kept in inert mode too; a zero class is stored as 0.
    s_State.lastObjectArrayClass = Value(elementClass);
    return s_State.live ? Handle(0x7000) : nullptr;
}
}

State& Current()
{
    return s_State;
}

uintptr_t ClassHandle(const char* name)
{
    auto found = std::find(s_ClassNames.begin(), s_ClassNames.end(), name);
    // The insertion may move the vector's storage, so found is taken anew from its result.
    if (found == s_ClassNames.end())
        found = s_ClassNames.insert(s_ClassNames.end(), name);
    // Counting from one keeps zero free for "no class": the first name gets 0x10, the second 0x20.
    return 0x10 * static_cast<uintptr_t>(found - s_ClassNames.begin() + 1);
}

void BridgeTest::SetUp()
{
    ScriptMathTest::SetUp();
    s_State = State{};
    // Natives that are not listed here are left as the platform has them.
    kestrum::test::RegisterTestNatives({
        {"KestrumEngine.AndroidJNI::FindClass", &FindClass},
        {"KestrumEngine.AndroidJNI::ExceptionOccurred", &ExceptionOccurred},
        {"KestrumEngine.AndroidJNI::ExceptionClear", &ExceptionClear},
        {"KestrumEngine.AndroidJNI::NewGlobalRef", &NewGlobalRef},
        {"KestrumEngine.AndroidJNI::DeleteGlobalRef", &DeleteGlobalRef},
        {"KestrumEngine.AndroidJNI::DeleteLocalRef", &DeleteLocalRef},
        {"KestrumEngine.AndroidJNI::GetObjectClass", &GetObjectClass},
        {"KestrumEngine.AndroidJNI::NewStringUTF", &NewStringUTF},
        {"KestrumEngine.AndroidJNI::CallStringMethod", &CallStringMethod},
        {"KestrumEngine.AndroidJNI::CallStaticStringMethod", &CallStaticStringMethod},
        {"KestrumEngine.AndroidJNI::CallIntMethod", &CallIntMethod},
        {"KestrumEngine.AndroidJNI::CallVoidMethod", &CallVoidMethod},
        {"KestrumEngine.AndroidJNI::ToObjectArray", &ToObjectArray},
    });
}

void BridgeTest::TearDown()
{
    s_State = State{};
    ScriptMathTest::TearDown();
}
}
