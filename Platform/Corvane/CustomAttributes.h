#pragma once

#include "Platform/Corvane/Array.h"

#include <vector>

// Instances of custom attributes. The declaration kit records an attribute as its class, its
// constructor arguments and the fields set after the constructor (Metadata.h); an instance is
// made when asked for: a new object of the class, the public constructor whose parameters take
// the arguments run with them, then the fields set. Arguments convert as the compiler of
// attribute arguments would: numbers to the parameter's number type, text to System.String, a
// type to its System.Type object, and anything to a System.Object parameter (numbers boxed as
// Int32, or Int64 when they do not fit, reals as Double).

namespace corvane
{
// A new instance of the attribute; no constructor that takes the arguments raises
// System.MissingMethodException, a field the class lacks System.MissingFieldException.
Object* CreateCustomAttribute(const AttributeDescription& description);
// New instances of the attributes (null list: none), only those of the filter class or deriving
// from it when a filter is given.
Array<Object*>* NewCustomAttributeArray(const std::vector<AttributeDescription>* attributes, const Class* filter);
// A new instance of the first attribute of that class (or deriving from it), or null.
Object* GetCustomAttribute(const std::vector<AttributeDescription>& attributes, const Class& attributeClass);
}
