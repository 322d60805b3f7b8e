#pragma once

#include "Platform/Corvane/String.h"

#include <string>

namespace corvane
{
Object* NewTypeObject(const Class& klass);
}

namespace System
{
// System.Type: the reflection object of a class; one per class, never collected.
class Type : public corvane::Object
{
    CORVANE_CLASS(Type, corvane::Object)

    const corvane::Class* GetDescribedClass() const { return m_Class; }
    corvane::String* get_FullName();

private:
    friend corvane::Object* corvane::NewTypeObject(const corvane::Class&);
    const corvane::Class* m_Class = nullptr;
};
}

namespace corvane
{
// The class's type object (made on first use).
Object* GetTypeObject(const Class& klass);
// The class a type object describes; null for null or an object that is not a type object.
const Class* ClassFromTypeObject(Object* typeObject);
// "Namespace.Name", "Name[]" for arrays, a trailing '&' for by-reference types.
std::string GetTypeName(const corvane::Type& type);
}
