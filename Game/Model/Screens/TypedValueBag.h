#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"

namespace corvane
{
class Class;
}

// Takes an error message of a value bag.
class TypedValueBagError : public System::MulticastDelegate
{
    CORVANE_CLASS(TypedValueBagError, System::MulticastDelegate)
    void Invoke(corvane::String* message);
};

// A value of a bag: the stored value's type and the value, boxed.
class TypedValueEntry : public corvane::Object
{
    CORVANE_CLASS(TypedValueEntry, corvane::Object)
    const corvane::Class* Type = nullptr;
    corvane::Object* Value = nullptr;
};

// Values of a few basic types under text keys, each remembering its type: a read of another type
// answers its default and a write of another type replaces the value, and both report the
// mismatch (logged as an error, then told to the error callback) instead of failing.
class TypedValueBag : public corvane::Object
{
    CORVANE_CLASS(TypedValueBag, corvane::Object)

public:
    using Entry = TypedValueEntry;
    using EntryMap = System::Collections::Generic::Dictionary<corvane::String*, Entry*>;

    static TypedValueBag* New(TypedValueBagError* errorCallback);

    // Whether the key was there.
    bool Remove(corvane::String* key);
    bool GetBool(corvane::String* key, bool defaultValue);
    int32_t GetInt(corvane::String* key, int32_t defaultValue);
    float GetFloat(corvane::String* key, float defaultValue);
    corvane::String* GetString(corvane::String* key, corvane::String* defaultValue);
    void SetBool(corvane::String* key, bool value);
    void SetInt(corvane::String* key, int32_t value);
    void SetFloat(corvane::String* key, float value);
    void SetString(corvane::String* key, corvane::String* value);

    static constexpr char kNullKeyMessage[] = "A value bag was given no key";
    static constexpr char kMismatchOpening[] = "The value bag's key '";
    static constexpr char kMismatchStored[] = "' holds a ";
    static constexpr char kMismatchAsked[] = ", not a ";
    static constexpr char kMismatchClosing[] = "";

    TypedValueBagError* errorCallback = nullptr;
    EntryMap* values = nullptr;

private:
    // Whether the key holds a value of the type asked for (a null key or a mismatch reported).
    bool Read(corvane::String* key, const corvane::Class& type, corvane::Object*& value);
    void Write(corvane::String* key, const corvane::Class& type, corvane::Object* boxed);
    void ReportMismatch(corvane::String* key, const corvane::Class& stored, const corvane::Class& asked);
    void Report(corvane::String* message);
};
