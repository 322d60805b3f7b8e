#pragma once

namespace System::Collections::Generic
{
// System.Collections.Generic.KeyValuePair`2: one entry of a dictionary, by value.
template<class K, class V>
struct KeyValuePair
{
    K key;
    V value;

    K get_Key() const { return key; }
    V get_Value() const { return value; }
};
}
