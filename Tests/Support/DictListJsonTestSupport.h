#pragma once

#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

#include <string>

// Value trees as the dictionary-and-list reader makes them, built and shown for tests.
namespace kestrum::test
{
using JsonValueDictionary = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
using JsonValueList = System::Collections::Generic::List<corvane::Object*>;

template<class T>
corvane::Object* BoxedValue(T value)
{
    return corvane::Box(corvane::ClassOf<T>(), &value);
}

corvane::String* Utf8Text(const char* text);

// The tree in a compact form that names each value's kind: null, true, false, "text" (UTF-8),
// i<Int64>, d<Double>, [a,b], {"key":value}; "?<class>" for anything the reader never makes.
std::string DescribeJsonValue(corvane::Object* value);
}
