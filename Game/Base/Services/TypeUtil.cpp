/*
 * Calls a generic method chosen at run time: look it up, close it over the type arguments, then
 * invoke it. The overload without parameter types forwards to the full one.
 */
#include "Game/Base/Services/TypeUtil.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"

corvane::Object* TypeUtil::InvokeGenericMethod(System::Type* type, corvane::String* methodName,
                                               corvane::Array<System::Type*>* parameterTypes, corvane::Object* target,
                                               corvane::Array<System::Type*>* typeArguments,
                                               corvane::Array<corvane::Object*>* arguments)
{
    if (type == nullptr)
        corvane::Raise(nullptr);
    // Null parameter types mean a lookup by name alone; an array, even an empty one, selects the
    // lookup by signature.
    System::Reflection::MethodInfo* method =
        parameterTypes != nullptr ? type->GetMethod(methodName, parameterTypes) : type->GetMethod(methodName);
    // Without this check a mistyped method name would reach MakeGenericMethod through a null
    // pointer.
    if (method == nullptr)
        corvane::Raise(nullptr);
    return method->MakeGenericMethod(typeArguments)->Invoke(target, arguments);
}

void TypeUtil::InvokeGenericMethod(System::Type* type, corvane::String* methodName, corvane::Object* target,
                                   corvane::Array<System::Type*>* typeArguments,
                                   corvane::Array<corvane::Object*>* arguments)
{
    // Six arguments select the overload that returns an object, so this does not call itself; the
    // result is dropped.
    InvokeGenericMethod(type, methodName, nullptr, target, typeArguments, arguments);
}

CORVANE_DEFINE_CLASS(TypeUtil, GameAssembly, "", "TypeUtil", corvane::kClassPublic | corvane::kClassSealed)
