/*
 * Keeps values by string key together with the class they were written as. The typed setters go
 * through Write and the typed getters through Read, so the key and type checks sit in those two
 * methods. Problems end in Report, which logs them and then calls the error callback if there is
 * one. After a mismatch a getter returns its default, while a write still replaces the old value
 * and class.
 */
#include "Game/Model/Screens/TypedValueBag.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"

#include <string>

void TypedValueBagError::Invoke(corvane::String* message)
{
    // The base call takes untyped pointers, one slot for each parameter of the delegate.
    void* arguments[] = {message};
    MulticastDelegate::Invoke(arguments);
}

TypedValueBag* TypedValueBag::New(TypedValueBagError* callback)
{
    auto* bag = static_cast<TypedValueBag*>(corvane::NewObject(corvane::ClassOf<TypedValueBag>()));
    bag->errorCallback = callback;
    // The other methods use the map without a null check, so a bag has to come from New.
    bag->values = EntryMap::New();
    return bag;
}

bool TypedValueBag::Remove(corvane::String* key)
{
    if (key == nullptr)
    {
        Report(corvane::String::New(kNullKeyMessage));
        return false;
    }
    return values->Remove(key);
}

// Sets value only on success, so callers must look at the result before using it. A missing key
// fails silently; a null key or another class is reported as well.
bool TypedValueBag::Read(corvane::String* key, const corvane::Class& type, corvane::Object*& value)
{
    if (key == nullptr)
    {
        Report(corvane::String::New(kNullKeyMessage));
        return false;
    }
    Entry* entry = nullptr;
    if (!values->TryGetValue(key, &entry))
        return false;
    // Classes are compared by address, so only the exact class matches and nothing is converted.
    if (entry->Type != &type)
    {
        ReportMismatch(key, *entry->Type, type);
        return false;
    }
    value = entry->Value;
    return true;
}

void TypedValueBag::Write(corvane::String* key, const corvane::Class& type, corvane::Object* boxed)
{
    if (key == nullptr)
    {
        Report(corvane::String::New(kNullKeyMessage));
        return;
    }
    Entry* entry = nullptr;
    if (!values->TryGetValue(key, &entry))
    {
        entry = static_cast<Entry*>(corvane::NewObject(corvane::ClassOf<Entry>()));
        entry->Type = &type;
        entry->Value = boxed;
        values->Add(key, entry);
        return;
    }
    // Kept for the comparison below, as the entry is overwritten first. An error callback that
    // reads the key therefore already gets the new value.
    const corvane::Class* previous = entry->Type;
    entry->Type = &type;
    entry->Value = boxed;
    if (previous != &type)
        ReportMismatch(key, *previous, type);
}

bool TypedValueBag::GetBool(corvane::String* key, bool defaultValue)
{
    corvane::Object* value = nullptr;
    // Unbox runs only after Read has confirmed a bool, which is what makes the cast fit the box's
    // contents.
    return Read(key, corvane::ClassOf<bool>(), value) ? *static_cast<bool*>(corvane::Unbox(value)) : defaultValue;
}

int32_t TypedValueBag::GetInt(corvane::String* key, int32_t defaultValue)
{
    corvane::Object* value = nullptr;
    // After SetFloat(key, 2.5), GetInt(key, 7) reports a mismatch and returns 7, not 2.
    return Read(key, corvane::ClassOf<int32_t>(), value) ? *static_cast<int32_t*>(corvane::Unbox(value)) : defaultValue;
}

float TypedValueBag::GetFloat(corvane::String* key, float defaultValue)
{
    corvane::Object* value = nullptr;
    return Read(key, corvane::ClassOf<float>(), value) ? *static_cast<float*>(corvane::Unbox(value)) : defaultValue;
}

corvane::String* TypedValueBag::GetString(corvane::String* key, corvane::String* defaultValue)
{
    corvane::Object* value = nullptr;
    // Strings are objects already and need no unboxing. A string stored as null comes back as null
    // and not as the default, because Read succeeds for it.
    return Read(key, corvane::ClassOf<corvane::String>(), value) ? static_cast<corvane::String*>(value) : defaultValue;
}

void TypedValueBag::SetBool(corvane::String* key, bool value)
{
    Write(key, corvane::ClassOf<bool>(), corvane::Box(corvane::ClassOf<bool>(), &value));
}

void TypedValueBag::SetInt(corvane::String* key, int32_t value)
{
    Write(key, corvane::ClassOf<int32_t>(), corvane::Box(corvane::ClassOf<int32_t>(), &value));
}

void TypedValueBag::SetFloat(corvane::String* key, float value)
{
    Write(key, corvane::ClassOf<float>(), corvane::Box(corvane::ClassOf<float>(), &value));
}

void TypedValueBag::SetString(corvane::String* key, corvane::String* value)
{
    // The class is named here and not taken from the value, so a null string is still recorded as
    // a string.
    Write(key, corvane::ClassOf<corvane::String>(), value);
}

void TypedValueBag::ReportMismatch(corvane::String* key, const corvane::Class& stored, const corvane::Class& asked)
{
    // key must not be null; Read and Write have both checked it before they come here. Making the
    // first piece a std::string lets the plain character arrays after it be joined with +.
    const std::string text = std::string(kMismatchOpening) + key->ToUtf8() + kMismatchStored + stored.GetName() +
                             kMismatchAsked + asked.GetName() + kMismatchClosing;
    Report(corvane::String::New(text.c_str()));
}

void TypedValueBag::Report(corvane::String* message)
{
    // Logged first, so the message is on record even if the callback fails.
    GameLog::Error(message);
    if (TypedValueBagError* callback = errorCallback)
        callback->Invoke(message);
}

CORVANE_DEFINE_CLASS(TypedValueBagError, GameAssembly, "", "TypedValueBagError",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(TypedValueEntry, GameAssembly, "", "TypedValueEntry", corvane::kClassPublic,
                     CORVANE_FIELD(Value, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(TypedValueBag, GameAssembly, "", "TypedValueBag", corvane::kClassPublic,
                     CORVANE_FIELD(errorCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(values, corvane::kFieldPrivate), CORVANE_METHOD(Remove))
