#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/BaseTypes.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class AndroidJavaClassHandle;
using ObjectArguments = corvane::Array<corvane::Object*>;

// An owning wrapper of a Java object: global references to the object and its class, released on
// the first disposal or when the collector finalises the wrapper (on the main thread).
class AndroidJavaHandle : public corvane::Object
{
    CORVANE_CLASS(AndroidJavaHandle, corvane::Object)

    // A wrapper of the object behind the reference, which stays the caller's; zero raises.
    static AndroidJavaHandle* New(System::IntPtr reference);
    void Construct(System::IntPtr reference);

    // A void instance call; a null argument array stands for one null argument.
    void Call(corvane::String* methodName, ObjectArguments* args);
    // Typed calls with a result (AndroidJavaTypedCalls.h).
    template<class Result>
    Result Call(corvane::String* methodName, ObjectArguments* args);
    template<class Result>
    Result CallStatic(corvane::String* methodName, ObjectArguments* args);

    System::IntPtr GetRawObject() { return objectRef; }
    System::IntPtr GetRawClass() { return classRef; }
    System::IntPtr GetObjectReference() { return objectRef; }
    System::IntPtr GetClassReference() { return classRef; }

    void Dispose();
    // Releases both references once; later calls do nothing. The argument is not consulted.
    virtual void Dispose(bool disposing);
    void Finalize() override;

    static void TraceMessage(corvane::String* text);
    // A wrapper of the local reference, which is deleted afterwards (also when wrapping raises).
    static AndroidJavaHandle* WrapObjectReference(System::IntPtr localReference);
    static AndroidJavaClassHandle* WrapClassReference(System::IntPtr localReference);
    // The Java class of that name ('/' or '.' separated) through the Java class of classes.
    static AndroidJavaHandle* FindJavaClass(corvane::String* name);
    // The Java class of classes, made on first use; a failure leaves it empty for the next try.
    static AndroidJavaClassHandle* get_ClassOfClasses();

    bool disposed = false;
    System::IntPtr objectRef = nullptr;
    System::IntPtr classRef = nullptr;

    static bool traceEnabled;
    static AndroidJavaClassHandle* classOfClasses;
};

// A wrapper of a Java class, for static calls; it wraps no object.
class AndroidJavaClassHandle : public AndroidJavaHandle
{
    CORVANE_CLASS(AndroidJavaClassHandle, AndroidJavaHandle)

    static AndroidJavaClassHandle* New(corvane::String* className);
    static AndroidJavaClassHandle* New(System::IntPtr classReference);
    void Construct(corvane::String* className);
    void Construct(System::IntPtr classReference);
};
}
