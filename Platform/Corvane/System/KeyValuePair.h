/*
 * Defines a key and value pair as a value type and builds its runtime class record on first use,
 * separately for each combination of K and V.
 */
#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace System::Collections::Generic
{
// Holds no data; it stands for the generic type itself, and the records built below name it as
// their definition.
class KeyValuePairDefinition : public corvane::Object
{
    CORVANE_CLASS(KeyValuePairDefinition, corvane::Object)
};

// System.Collections.Generic.KeyValuePair`2: one entry of a dictionary, by value.
template<class K, class V>
struct KeyValuePair
{
    CORVANE_VALUE_TYPE(KeyValuePair)

    K key;
    V value;

    K get_Key() const { return key; }
    V get_Value() const { return value; }
};

// The record is built inside a function-local static, so C++ runs the lambda once per
// instantiation even when threads race to it.
template<class K, class V>
const corvane::Class& KeyValuePair<K, V>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = []() -> const corvane::Class& {
        corvane::Class& record = corvane::detail::NewClassRecord(
            &corvane::CoreLibrary().GetImage(), "System.Collections.Generic", "KeyValuePair`2",
            &corvane::detail::ValueTypeBaseClass(),
            corvane::kClassPublic | corvane::kClassSealed | corvane::kClassSerializable, false);
        record.SetValueType(sizeof(KeyValuePair), corvane::TypeKind::kValueType);
        record.SetArrayConstructor(&corvane::ConstructArray<KeyValuePair>);
        record.SetGenericInstance(corvane::ClassOf<KeyValuePairDefinition>(),
                                  {corvane::TypeOf<K>(), corvane::TypeOf<V>()});
        corvane::detail::ClassBuilder builder(record, true);
        CORVANE_DESCRIBE_VALUE(KeyValuePair, CORVANE_FIELD(key, corvane::kFieldPrivate),
                               CORVANE_FIELD(value, corvane::kFieldPrivate))
        (builder);
        // Registration comes last, once the size, type arguments and fields have been filled in.
        corvane::detail::RegisterCompiledGenericInstance(record);
        return record;
    }();
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
}
