/*
 * Stores values by string key, each with the type it was written as, and hands them back only to a
 * reader asking for that type. The named setters and getters forward to the Set and Get templates,
 * where T decides both the recorded type and the storage form: pointers are kept as they are,
 * other values are boxed.
 */
#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <cstdint>
#include <type_traits>

// Named values kept with the type they were stored as. Reading a value as another type, or
// storing one of another type over it, is logged (engine error log, then the error callback) and
// never raises: the reader gets its default, the writer's value and type replace the old ones.
class TypedPropertyBag : public corvane::Object
{
    CORVANE_CLASS(TypedPropertyBag, corvane::Object)

public:
    using ErrorCallback = System::Action1<corvane::String*>;

    // One stored value and the type it was stored as.
    class Entry : public corvane::Object
    {
        CORVANE_CLASS(Entry, corvane::Object)
        static Entry* New(System::Type* type, corvane::Object* value);
        // Comes from the T of the write and not from the value, so a null string is still known to
        // be a string.
        System::Type* Type = nullptr;
        corvane::Object* Value = nullptr;
    };
    using EntryTable = System::Collections::Generic::Dictionary<corvane::String*, Entry*>;

    static TypedPropertyBag* New(ErrorCallback* onError);

    template<class T>
    void Set(corvane::String* key, T value)
    {
        if (key == nullptr)
        {
            LogError(corvane::String::New(kNullKeyOnSet));
            return;
        }
        // The table exists only once New has made it, so a bag has to be created through New.
        EntryTable& table = corvane::Required(entries);
        System::Type* type = KestrumEngine::TypeOf<T>();
        Entry* entry = nullptr;
        if (!table.TryGetValue(key, &entry))
        {
            table.Add(key, Entry::New(type, Boxed(value)));
            return;
        }
        // Saved before it is overwritten, since the report names both types. The report comes
        // last, so an error callback that reads the key already finds the new value.
        System::Type* old = entry->Type;
        entry->Type = type;
        entry->Value = Boxed(value);
        if (!SameType(old, type))
            ReportMismatch(kSetMismatchStart, key, old, type);
    }

    template<class T>
    T Get(corvane::String* key, T defaultValue)
    {
        if (key == nullptr)
        {
            LogError(corvane::String::New(kNullKeyOnGet));
            return defaultValue;
        }
        Entry* entry = nullptr;
        // A key that was never stored is no error: the default comes back without a log entry.
        if (!corvane::Required(entries).TryGetValue(key, &entry))
            return defaultValue;
        System::Type* type = KestrumEngine::TypeOf<T>();
        // No conversion is tried: after SetInt(key, 3), GetFloat(key, 1.5) logs a mismatch and
        // returns 1.5.
        if (!SameType(entry->Type, type))
        {
            ReportMismatch(kGetMismatchStart, key, entry->Type, type);
            return defaultValue;
        }
        // Has to mirror Boxed: pointers were stored directly, other values in a box whose contents
        // are read as T. The type check above is what makes this cast fit; without it an int's
        // bytes could be read as a float.
        if constexpr (std::is_pointer_v<T>)
            return KestrumEngine::StrictCast<std::remove_pointer_t<T>>(entry->Value);
        else
            return *static_cast<T*>(corvane::Unbox(&corvane::Required(entry->Value)));
    }

    // Naming T outright keeps each setter and its getter on the same recorded type.
    void SetBool(corvane::String* key, bool value) { Set<bool>(key, value); }
    void SetInt(corvane::String* key, int32_t value) { Set<int32_t>(key, value); }
    void SetFloat(corvane::String* key, float value) { Set<float>(key, value); }
    void SetString(corvane::String* key, corvane::String* value) { Set<corvane::String*>(key, value); }
    bool GetBool(corvane::String* key, bool defaultValue) { return Get<bool>(key, defaultValue); }
    int32_t GetInt(corvane::String* key, int32_t defaultValue) { return Get<int32_t>(key, defaultValue); }
    float GetFloat(corvane::String* key, float defaultValue) { return Get<float>(key, defaultValue); }
    corvane::String* GetString(corvane::String* key, corvane::String* defaultValue)
    {
        return Get<corvane::String*>(key, defaultValue);
    }

    // The engine error log, then the callback when there is one.
    void LogError(corvane::String* text);

    static constexpr char kNullKeyOnSet[] = "A property cannot be stored under a null key.";
    static constexpr char kNullKeyOnGet[] = "A property cannot be read under a null key.";
    // A report joins start, key, kMismatchAfterKey, stored type, kMismatchAfterOld, asked type and
    // kMismatchEnd with nothing in between, so the quotes and spaces inside these pieces matter.
    static constexpr char kSetMismatchStart[] = "The property '";
    static constexpr char kGetMismatchStart[] = "Reading the property '";
    static constexpr char kMismatchAfterKey[] = "' holds a ";
    static constexpr char kMismatchAfterOld[] = ", not a ";
    static constexpr char kMismatchEnd[] = ".";

    ErrorCallback* onError = nullptr;
    EntryTable* entries = nullptr;

private:
    template<class T>
    static corvane::Object* Boxed(T value)
    {
        if constexpr (std::is_pointer_v<T>)
            return value;
        else
            return corvane::Box(corvane::ClassOf<T>(), &value);
    }
    static bool SameType(System::Type* first, System::Type* second);
    void ReportMismatch(const char* start, corvane::String* key, System::Type* stored, System::Type* asked);
};
