#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Generics/ValueCasts.h"

namespace System
{
class Type;
}

// Operations over types found at run time.
class TypeUtil : public corvane::Object
{
    CORVANE_CLASS(TypeUtil, corvane::Object)

    // Finds the method of that name on the type (taking exactly the parameter types when they are
    // given), closes it over the type arguments and invokes it on the target (ignored for static
    // methods) with the arguments; returns its result, values boxed. A method that is not found
    // raises the null-reference exception; what the method raises passes to the caller.
    static corvane::Object* InvokeGenericMethod(System::Type* type, corvane::String* methodName,
                                                corvane::Array<System::Type*>* parameterTypes, corvane::Object* target,
                                                corvane::Array<System::Type*>* typeArguments,
                                                corvane::Array<corvane::Object*>* arguments);
    static void InvokeGenericMethod(System::Type* type, corvane::String* methodName, corvane::Object* target,
                                    corvane::Array<System::Type*>* typeArguments,
                                    corvane::Array<corvane::Object*>* arguments);

    // The value as T: a value type's value (null raises the null-reference exception, another
    // type the invalid-cast exception naming both); a reference type's object or null (an object
    // of another class raises the invalid-cast exception).
    template<class T>
    static T CastTo(corvane::Object* value)
    {
        return KestrumEngine::CastValue<T>(value);
    }
};
