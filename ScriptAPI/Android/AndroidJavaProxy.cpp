#include "ScriptAPI/Android/AndroidJavaProxy.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Android/AndroidJavaNames.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
AndroidJavaProxy* AndroidJavaProxy::New(corvane::String* interfaceName)
{
    auto* proxy = static_cast<AndroidJavaProxy*>(corvane::NewObject(CorvaneStaticClass()));
    proxy->Construct(interfaceName);
    return proxy;
}

void AndroidJavaProxy::Construct(corvane::String* interfaceName)
{
    javaInterface = AndroidJavaClassHandle::New(interfaceName);
}

void AndroidJavaProxy::Construct(AndroidJavaClassHandle* interfaceClass)
{
    javaInterface = interfaceClass;
}

AndroidRunnableProxy* AndroidRunnableProxy::New(AndroidRunnableCallback* runnable)
{
    auto* proxy = static_cast<AndroidRunnableProxy*>(corvane::NewObject(CorvaneStaticClass()));
    proxy->Construct(runnable);
    return proxy;
}

void AndroidRunnableProxy::Construct(AndroidRunnableCallback* callback)
{
    AndroidJavaProxy::Construct(corvane::String::New(JavaNames::kRunnableInterface));
    runnable = callback;
}

using corvane::kFieldPrivate;
using ProxyByName = void (AndroidJavaProxy::*)(corvane::String*);
using ProxyByClass = void (AndroidJavaProxy::*)(AndroidJavaClassHandle*);

CORVANE_DEFINE_CLASS(AndroidJavaProxy, KestrumEngineAssembly, "KestrumEngine", "AndroidJavaProxy",
                     corvane::kClassPublic, CORVANE_FIELD(javaInterface, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<ProxyByName>(&AndroidJavaProxy::Construct)),
                     CORVANE_METHOD_NAMED(".ctor", static_cast<ProxyByClass>(&AndroidJavaProxy::Construct)))
CORVANE_DEFINE_CLASS(AndroidRunnableCallback, KestrumEngineAssembly, "KestrumEngine", "AndroidRunnableCallback",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(AndroidRunnableProxy, KestrumEngineAssembly, "KestrumEngine", "AndroidRunnableProxy",
                     corvane::kClassSealed, CORVANE_FIELD(runnable, kFieldPrivate),
                     CORVANE_METHOD_NAMED(".ctor", &AndroidRunnableProxy::Construct))
}
