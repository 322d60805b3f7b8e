/*
 * Bridges between reflection methods and delegates in both directions, leaving the work to the
 * class library's delegate. It keeps no state, and the class is registered as both sealed and
 * abstract, so it serves only as a holder of static routines.
 */
#include "ScriptAPI/Events/DelegateRoutines.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
System::MulticastDelegate* DelegateRoutines::CreateDelegate(System::Reflection::MethodInfo* method,
                                                            System::Type* delegateType, corvane::Object* target)
{
    // The order of the arguments differs: this routine takes the method first, the library takes
    // it last.
    return System::MulticastDelegate::CreateDelegate(delegateType, target, method);
}

System::Reflection::MethodInfo* DelegateRoutines::GetMethodInfo(System::MulticastDelegate* callback)
{
    if (callback == nullptr)
        corvane::Raise(nullptr);
    return callback->get_Method();
}

CORVANE_DEFINE_CLASS(DelegateRoutines, KestrumEngineAssembly, "KestrumEngine", "DelegateRoutines",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassAbstract,
                     CORVANE_METHOD(CreateDelegate), CORVANE_METHOD(GetMethodInfo))
}
