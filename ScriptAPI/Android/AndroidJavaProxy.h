#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Android/AndroidJavaHandle.h"

namespace KestrumEngine
{
// A script object that Java code can call through a Java interface.
class AndroidJavaProxy : public corvane::Object
{
    CORVANE_CLASS(AndroidJavaProxy, corvane::Object)
    static AndroidJavaProxy* New(corvane::String* interfaceName);
    void Construct(corvane::String* interfaceName);
    void Construct(AndroidJavaClassHandle* interfaceClass);

    AndroidJavaClassHandle* javaInterface = nullptr;
};

// What a runnable proxy runs: no arguments, no result.
class AndroidRunnableCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(AndroidRunnableCallback, System::MulticastDelegate)
};

// A proxy of the Java runnable interface that runs a script callback.
class AndroidRunnableProxy : public AndroidJavaProxy
{
    CORVANE_CLASS(AndroidRunnableProxy, AndroidJavaProxy)
    static AndroidRunnableProxy* New(AndroidRunnableCallback* runnable);
    void Construct(AndroidRunnableCallback* callback);

    AndroidRunnableCallback* runnable = nullptr;
};
}
