#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace System
{
class MulticastDelegate;
class Type;
namespace Reflection
{
class MethodInfo;
}
}

namespace KestrumEngine
{
// The delegate routines the serializable events build their calls with.
class DelegateRoutines : public corvane::Object
{
    CORVANE_CLASS(DelegateRoutines, corvane::Object)

    // The class library's delegate of the type over the method on the target.
    static System::MulticastDelegate* CreateDelegate(System::Reflection::MethodInfo* method, System::Type* delegateType,
                                                     corvane::Object* target);
    // The delegate's method; a null delegate raises System.NullReferenceException.
    static System::Reflection::MethodInfo* GetMethodInfo(System::MulticastDelegate* callback);
};
}
