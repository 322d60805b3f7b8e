#include "ScriptAPI/Android/AndroidJavaHandle.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "ScriptAPI/Android/AndroidJavaNames.h"
#include "ScriptAPI/Android/AndroidJavaTypedCalls.h"
#include "ScriptAPI/Android/ThenAlways.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace KestrumEngine
{
using corvane::String;
using System::IntPtr;

bool AndroidJavaHandle::traceEnabled = false;
AndroidJavaClassHandle* AndroidJavaHandle::classOfClasses = nullptr;

namespace
{
constexpr char kNullObjectMessage[] = "AndroidJavaHandle: the object wrapper was initialised with a null pointer.";
constexpr char kNullClassMessage[] = "AndroidJavaHandle: the class wrapper was initialised with a null pointer.";
constexpr char kClassTracePrefix[] = "AndroidJavaClassHandle: ";

[[noreturn]] void RaiseGeneral(const char* message)
{
    auto* exception = static_cast<System::Exception*>(corvane::NewObject(corvane::ClassOf<System::Exception>()));
    exception->SetMessage(String::New(message));
    corvane::Raise(exception);
}
}

AndroidJavaHandle* AndroidJavaHandle::New(IntPtr reference)
{
    auto* handle = static_cast<AndroidJavaHandle*>(corvane::NewObject(CorvaneStaticClass()));
    handle->Construct(reference);
    return handle;
}

void AndroidJavaHandle::Construct(IntPtr reference)
{
    if (reference == nullptr)
        RaiseGeneral(kNullObjectMessage);
    IntPtr klass = AndroidJNIGuarded::GetObjectClass(reference);
    objectRef = AndroidJNI::NewGlobalRef(reference);
    classRef = AndroidJNI::NewGlobalRef(klass);
    AndroidJNIGuarded::DeleteLocalRef(klass);
}

void AndroidJavaHandle::Call(String* methodName, ObjectArguments* args)
{
    if (args == nullptr)
        args = ObjectArguments::New(1);
    String* signature = AndroidJNIHelperInternal::MethodSignature(args);
    IntPtr methodID = AndroidJNIHelperInternal::FindMethodID(classRef, methodName, signature, false);
    JavaArguments* jargs = AndroidJNIHelperInternal::BuildArgumentArray(args);
    ThenAlways([&] { AndroidJNIGuarded::CallVoidMethod(objectRef, methodID, jargs); },
               [&] { AndroidJNIHelperInternal::ReleaseArgumentArray(args, jargs); });
}

void AndroidJavaHandle::Dispose()
{
    // The runtime has no finalisation to suppress: the finaliser's own Dispose then does nothing.
    Dispose(true);
}

void AndroidJavaHandle::Dispose(bool)
{
    if (disposed)
        return;
    disposed = true;
    AndroidJNIGuarded::DeleteGlobalRef(objectRef);
    AndroidJNIGuarded::DeleteGlobalRef(classRef);
}

void AndroidJavaHandle::Finalize()
{
    FinalizeThenBase(*this, [this] { Dispose(true); });
}

void AndroidJavaHandle::TraceMessage(String* text)
{
    if (traceEnabled)
        Debug::Log(text);
}

AndroidJavaHandle* AndroidJavaHandle::WrapObjectReference(IntPtr localReference)
{
    return ThenAlways([&] { return New(localReference); }, [&] { AndroidJNIGuarded::DeleteLocalRef(localReference); });
}

AndroidJavaClassHandle* AndroidJavaHandle::WrapClassReference(IntPtr localReference)
{
    return ThenAlways([&] { return AndroidJavaClassHandle::New(localReference); },
                      [&] { AndroidJNIGuarded::DeleteLocalRef(localReference); });
}

AndroidJavaClassHandle* AndroidJavaHandle::get_ClassOfClasses()
{
    if (classOfClasses == nullptr)
        classOfClasses =
            AndroidJavaClassHandle::New(AndroidJNIGuarded::FindClass(String::New(JavaNames::kClassOfClasses)));
    return classOfClasses;
}

AndroidJavaHandle* AndroidJavaHandle::FindJavaClass(String* name)
{
    AndroidJavaClassHandle* classes = get_ClassOfClasses();
    ObjectArguments* args = ObjectArguments::New(1);
    (*args)[0] = name->Replace(u'/', u'.');
    return classes->CallStatic<AndroidJavaHandle*>(String::New(JavaNames::kClassLookupMethod), args);
}

AndroidJavaClassHandle* AndroidJavaClassHandle::New(String* className)
{
    auto* handle = static_cast<AndroidJavaClassHandle*>(corvane::NewObject(CorvaneStaticClass()));
    handle->Construct(className);
    return handle;
}

AndroidJavaClassHandle* AndroidJavaClassHandle::New(IntPtr classReference)
{
    auto* handle = static_cast<AndroidJavaClassHandle*>(corvane::NewObject(CorvaneStaticClass()));
    handle->Construct(classReference);
    return handle;
}

void AndroidJavaClassHandle::Construct(String* className)
{
    TraceMessage(String::Concat(String::New(kClassTracePrefix), className));
    AndroidJavaHandle* klass = FindJavaClass(className);
    ThenAlways(
        [&] {
            classRef = AndroidJNI::NewGlobalRef(klass->objectRef);
            objectRef = nullptr;
        },
        [&] { klass->Dispose(); });
}

void AndroidJavaClassHandle::Construct(IntPtr classReference)
{
    if (classReference == nullptr)
        RaiseGeneral(kNullClassMessage);
    classRef = AndroidJNI::NewGlobalRef(classReference);
    objectRef = nullptr;
}

using corvane::kFieldPrivate;
using ObjectCall = void (AndroidJavaHandle::*)(String*, ObjectArguments*);
using ClassByName = void (AndroidJavaClassHandle::*)(String*);
using ClassByReference = void (AndroidJavaClassHandle::*)(IntPtr);

CORVANE_DEFINE_CLASS(AndroidJavaHandle, KestrumEngineAssembly, "KestrumEngine", "AndroidJavaHandle",
                     corvane::kClassPublic, corvane::Implements<System::IDisposable>(), corvane::WithFinalizer(),
                     CORVANE_FIELD(disposed, kFieldPrivate), CORVANE_FIELD(objectRef, kFieldPrivate),
                     CORVANE_FIELD(classRef, kFieldPrivate), CORVANE_STATIC_FIELD(traceEnabled, kFieldPrivate),
                     CORVANE_STATIC_FIELD(classOfClasses, kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &AndroidJavaHandle::Construct),
                     CORVANE_METHOD_NAMED("Call", static_cast<ObjectCall>(&AndroidJavaHandle::Call)),
                     CORVANE_METHOD(GetRawObject), CORVANE_METHOD(GetRawClass), CORVANE_METHOD(GetObjectReference),
                     CORVANE_METHOD(GetClassReference),
                     CORVANE_METHOD_NAMED("Dispose", static_cast<void (AndroidJavaHandle::*)()>(&Self::Dispose)),
                     CORVANE_METHOD_NAMED("Dispose", static_cast<void (AndroidJavaHandle::*)(bool)>(&Self::Dispose)),
                     CORVANE_METHOD(TraceMessage), CORVANE_METHOD(WrapObjectReference),
                     CORVANE_METHOD(WrapClassReference), CORVANE_METHOD(FindJavaClass),
                     CORVANE_METHOD(get_ClassOfClasses))
CORVANE_DEFINE_CLASS(AndroidJavaClassHandle, KestrumEngineAssembly, "KestrumEngine", "AndroidJavaClassHandle",
                     corvane::kClassPublic,
                     CORVANE_METHOD_NAMED(".ctor", static_cast<ClassByName>(&AndroidJavaClassHandle::Construct)),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<ClassByReference>(&AndroidJavaClassHandle::Construct)))
}
