#pragma once

#include "Game/Base/SaveData/BoxedValue.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericDictionary.h"

#include <type_traits>

// One record of a server-synced store as the backend sent it: the store's name, the record's
// two times and label, whether the backend answered with an error instead, the version it was
// fetched under and the stored values. Downloaded numbers arrive as int32 and float; anything
// else as it was.
class StoreSnapshot : public corvane::Object
{
    CORVANE_CLASS(StoreSnapshot, corvane::Object)

    using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    // HasError set and no values, as before a record is read.
    static StoreSnapshot* New(corvane::String* name);

    // The value under the key read as a T through the class library's general conversion (the
    // invariant culture): the default when the key is absent. A value that does not convert (or
    // a null read as a flag or a number) is one warning naming the key and the stored type, and
    // the default: one damaged value must not abort a whole load. A text read gives null for a
    // stored null. Missing values raise NullReferenceException.
    template<class T>
    T GetValue(corvane::String* key, T defaultValue)
    {
        using Target = std::remove_pointer_t<T>;
        corvane::Object* converted = nullptr;
        if (!TryConvert(key, corvane::ClassOf<Target>(), !std::is_pointer_v<T>, converted))
            return defaultValue;
        if constexpr (std::is_pointer_v<T>)
            return static_cast<T>(converted);
        else
            return BoxedValue::Unbox<T>(converted);
    }

    // False (the default applies) when the key is absent or the value does not convert.
    bool TryConvert(corvane::String* key, const corvane::Class& type, bool valueType, corvane::Object*& converted);

    static constexpr char kUnconvertibleValue[] = "A synced value cannot be read as ";

    corvane::String* Name = nullptr;
    System::DateTime FirstTime{};
    System::DateTime SecondTime{};
    corvane::String* Label = nullptr;
    bool HasError = true;
    corvane::String* Version = nullptr;
    ValueMap* Values = nullptr;
};

// The record's other name in the save-slot code.
using SyncedSaveData = StoreSnapshot;
