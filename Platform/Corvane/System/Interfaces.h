#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The base library's interfaces. They are metadata only: a class lists what it implements with
// corvane::Implements, and calls through an interface method dispatch by name to the receiver's
// implementation.

namespace System
{
struct IDisposable
{
    CORVANE_INTERFACE(IDisposable)
};

namespace Collections
{
struct IEnumerator
{
    CORVANE_INTERFACE(IEnumerator)
};
struct IEnumerable
{
    CORVANE_INTERFACE(IEnumerable)
};
struct ICollection
{
    CORVANE_INTERFACE(ICollection)
};
struct IList
{
    CORVANE_INTERFACE(IList)
};
struct IDictionary
{
    CORVANE_INTERFACE(IDictionary)
};
struct IDictionaryEnumerator
{
    CORVANE_INTERFACE(IDictionaryEnumerator)
};

// A key and its value, as dictionary enumerators hand them out.
struct DictionaryEntry
{
    CORVANE_VALUE_TYPE(DictionaryEntry)
    corvane::Object* _key;
    corvane::Object* _value;
};
}
}
