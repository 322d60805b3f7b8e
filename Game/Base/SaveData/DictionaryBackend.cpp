/*
 * Getters run through ConvertedOr, which turns a raised script exception into the caller's
 * default, while setters, HasKey and DeleteKey go through CheckedEntries, which lets the exception
 * out. Over a null dictionary, reads therefore still answer with defaults, but writes, key checks
 * and deletions raise. Numbers and bools are boxed on the way in and converted only when read, so
 * a getter may ask for another type than the setter stored.
 */
#include "Game/Base/SaveData/DictionaryBackend.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/BoxedValue.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"

#include <cstring>

namespace
{
// The converted value under the key, or the default when the key is missing or the stored value
// does not convert.
template<class T, class Convert>
T ConvertedOr(DictionaryBackend::Entries* entries, corvane::String* key, T defaultValue, Convert convert)
{
    try
    {
        // Raised inside the try, so a null dictionary ends in the handler below and gives the
        // default, as a missing key does.
        if (entries == nullptr)
            corvane::Raise(nullptr);
        return convert(entries->get_Item(key));
    }
    catch (const corvane::ScriptThrow&)
    {
        // Script exceptions alone count as "no usable value"; other C++ exceptions pass through to
        // the caller.
        return defaultValue;
    }
}
}

DictionaryBackend* DictionaryBackend::New(Entries* entries)
{
    auto* backend = static_cast<DictionaryBackend*>(corvane::NewObject(corvane::ClassOf<DictionaryBackend>()));
    backend->m_Entries = entries;
    return backend;
}

DictionaryBackend::Entries* DictionaryBackend::CheckedEntries()
{
    if (m_Entries == nullptr)
        corvane::Raise(nullptr);
    return m_Entries;
}

int32_t DictionaryBackend::GetInt(corvane::String* key, int32_t defaultValue)
{
    return ConvertedOr(m_Entries, key, defaultValue,
                       [](corvane::Object* value) { return System::Convert::ToInt32(value); });
}

float DictionaryBackend::GetFloat(corvane::String* key, float defaultValue)
{
    return ConvertedOr(m_Entries, key, defaultValue, [](corvane::Object* value) {
        // There is no object to unbox for a stored null, so it is answered here. ChangeType gives
        // a boxed float whatever number type was stored: a boxed int 3 is read as 3.0f.
        if (value == nullptr)
            return 0.0f;
        return BoxedValue::Unbox<float>(System::Convert::ChangeType(value, corvane::ClassOf<float>()));
    });
}

corvane::String* DictionaryBackend::GetString(corvane::String* key, corvane::String* defaultValue)
{
    return ConvertedOr(m_Entries, key, defaultValue,
                       [](corvane::Object* value) { return System::Convert::ToString(value); });
}

bool DictionaryBackend::GetBool(corvane::String* key, bool defaultValue)
{
    return ConvertedOr(m_Entries, key, defaultValue,
                       [](corvane::Object* value) { return System::Convert::ToBoolean(value); });
}

void DictionaryBackend::SetInt(corvane::String* key, int32_t value)
{
    CheckedEntries()->set_Item(key, BoxedValue::Box(value));
}

void DictionaryBackend::SetFloat(corvane::String* key, float value)
{
    CheckedEntries()->set_Item(key, BoxedValue::Box(value));
}

void DictionaryBackend::SetString(corvane::String* key, corvane::String* value)
{
    // A text is already an object and needs no box. A null text still makes an entry, so HasKey is
    // true for it afterwards.
    CheckedEntries()->set_Item(key, value);
}

void DictionaryBackend::SetBool(corvane::String* key, bool value)
{
    CheckedEntries()->set_Item(key, BoxedValue::Box(value));
}

bool DictionaryBackend::HasKey(corvane::String* key)
{
    return CheckedEntries()->ContainsKey(key);
}

void DictionaryBackend::DeleteKey(corvane::String* key)
{
    CheckedEntries()->Remove(key);
}

CORVANE_DEFINE_CLASS(DictionaryBackend, GameAssembly, "", "DictionaryBackend", corvane::kClassPublic,
                     CORVANE_FIELD(m_Entries, corvane::kFieldPrivate))
