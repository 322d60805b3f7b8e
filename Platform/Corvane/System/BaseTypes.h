#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The roots of the base library's type system: System.ValueType, System.Enum, System.Attribute.
// System.Object is corvane::Object; the built-in value types (System.Int32, System.Boolean...)
// are the C++ arithmetic types, mapped by corvane::ClassOf.

namespace System
{
using Object = corvane::Object;

class ValueType : public corvane::Object
{
    CORVANE_CLASS(ValueType, corvane::Object)
};

class Enum : public ValueType
{
    CORVANE_CLASS(Enum, ValueType)
};

class Attribute : public corvane::Object
{
    CORVANE_CLASS(Attribute, corvane::Object)
};

// System.IntPtr in C++ fields and parameters: a pointer-sized value.
typedef void* IntPtr;
}
