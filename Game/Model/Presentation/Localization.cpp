/*
 * Turns text keys into strings of the selected language and fills in their placeholders. Get is
 * the base: on first use it triggers the load, settles the column number, then tries the table and
 * the one-language texts for a device variant and for the plain key, and ends with the key itself.
 * GetWithArgs, GetWithNamedArgs and Format work on Get's result, so a missing key is formatted as
 * if it were the text. The static fields are shared with the loading and selecting code, which
 * sets selectedColumn to -1 when the column must be found again by name.
 */
#include "Game/Model/Presentation/Localization.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Convert.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Resources/Resources.h"
#include "ScriptAPI/Services/PlayerPrefs.h"

// The lookups: plain, with numbered or named placeholders, and composite formatting.

namespace lookup_parts
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// ASCII digits are enough, because the numbers in the placeholders come from std::to_string.
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// One underscore at the start marks a text meant for placeholders; it is not shown.
corvane::String* WithoutMarker(corvane::String* text)
{
    // The length is tested before the first character is read, so an empty text passes through.
    // One marker goes at most: "__a" gives "_a".
    if (text != nullptr && text->get_Length() >= 1 && text->get_Chars(0) == u'_')
        return text->Substring(1);
    return text;
}

// Replaces every occurrence of the placeholder; with whole numbers, one followed by a further
// digit is another placeholder ("$1" is not the start of "$10"). The search goes on behind each
// inserted value, so a value holding its own placeholder is not replaced again. Returns whether
// the placeholder occurred.
bool ReplaceAll(corvane::String*& text, corvane::String* placeholder, corvane::String* value, bool wholeNumber)
{
    bool found = false;
    int32_t from = 0;
    // After a value is inserted at the very end, from equals the length; the search then finds
    // nothing and the loop ends.
    while (text != nullptr && from <= text->get_Length())
    {
        const int32_t at = text->IndexOf(placeholder, from);
        if (at < 0)
            break;
        const int32_t after = at + placeholder->get_Length();
        // Looking for "$1" in "$1 of $10" with the value "3": the first hit is followed by a space
        // and gives "3 of $10"; the second, at 5, is followed by a digit, so the search moves on
        // to 7 without counting it as found.
        if (wholeNumber && after < text->get_Length() && IsDigit(text->get_Chars(after)))
        {
            from = after;
            continue;
        }
        // Each replacement builds a new string and puts it in the caller's variable, which is why
        // text is a reference to the pointer.
        text = corvane::String::Concat(text->Substring(0, at), value, text->Substring(after));
        from = at + value->get_Length();
        found = true;
    }
    return found;
}

void LogWithKey(const char* message, corvane::String* key, const char* end, corvane::String* detail)
{
    // A missing key or detail becomes an empty string; the repeated-key message, for one, has no
    // detail.
    corvane::String* parts[] = {lookup_parts::Text(message), key != nullptr ? key : corvane::String::Empty(),
                                lookup_parts::Text(end), detail != nullptr ? detail : corvane::String::Empty()};
    auto* array = corvane::Array<corvane::String*>::New(4);
    for (int32_t i = 0; i < 4; ++i)
        (*array)[i] = parts[i];
    KestrumEngine::Debug::LogError(corvane::String::Concat(array));
}

corvane::String* StoredLanguage()
{
    return KestrumEngine::PlayerPrefs::GetString(lookup_parts::Text(Localization::kLanguageKey),
                                                 lookup_parts::Text(Localization::kDefaultLanguage));
}
}

// The column is settled before the key is looked at, so even a null key loads the texts and may
// log the missing language.
corvane::String* Localization::Get(corvane::String* key)
{
    if (!hasBeenSet)
        LoadDictionary(lookup_parts::StoredLanguage());
    if (languages == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::Concat(lookup_parts::Text(kNoDataMessage), key));
        return key;
    }
    // This must come before the column test: with no language selected yet, get_Language loads and
    // selects one, which can already set selectedColumn.
    corvane::String* selected = get_Language();
    if (selectedColumn == -1)
    {
        for (int32_t i = 0; i < languages->get_Length(); ++i)
        {
            if (corvane::String::op_Equality((*languages)[i], selected))
            {
                selectedColumn = i;
                break;
            }
        }
    }
    if (selectedColumn == -1)
    {
        // The first language now counts as the selected one, but the preferences keep the wanted
        // name. As the column is no longer -1, the warning is not repeated until something resets
        // it.
        selectedColumn = 0;
        language = (*languages)[0];
        KestrumEngine::Debug::LogWarning(
            corvane::String::Concat(lookup_parts::Text(kLanguageNotFoundMessage), selected));
    }
    if (key == nullptr)
        return key;
    // For "Start" the first lookup is "Start_desktop", so a text can differ on this device without
    // its callers knowing.
    corvane::String* deviceKey = corvane::String::Concat(key, lookup_parts::Text(kDeviceSuffix));
    Names* row = nullptr;
    corvane::String* text = nullptr;
    // A device row is used whenever it reaches the selected column, even if that cell is empty;
    // the fallback to the first language belongs to the plain key below.
    if (LanguageTable()->TryGetValue(deviceKey, &row) && selectedColumn < row->get_Length())
        return (*row)[selectedColumn];
    if (OneLanguageTexts()->TryGetValue(deviceKey, &text))
        return text;
    if (LanguageTable()->TryGetValue(key, &row))
    {
        // With the row "Yes", "" and column 1 the cell is empty, so the result is "Yes". A row too
        // short for the column ends the same way.
        if (selectedColumn < row->get_Length() && !corvane::String::IsNullOrEmpty((*row)[selectedColumn]))
            return (*row)[selectedColumn];
        return (*row)[0];
    }
    if (OneLanguageTexts()->TryGetValue(key, &text))
        return text;
    return key;
}

bool Localization::Exists(corvane::String* key)
{
    // Unlike the first use in Get, this goes through set_Language, so asking for a key can also
    // select, store and announce the language.
    if (!hasBeenSet)
        set_Language(lookup_parts::StoredLanguage());
    if (key == nullptr)
        return false;
    corvane::String* deviceKey = corvane::String::Concat(key, lookup_parts::Text(kDeviceSuffix));
    // Tells only that the key is present; its cell in the selected language may still be empty.
    return LanguageTable()->ContainsKey(deviceKey) || OneLanguageTexts()->ContainsKey(deviceKey) ||
           LanguageTable()->ContainsKey(key) || OneLanguageTexts()->ContainsKey(key);
}

corvane::String* Localization::GetWithArgs(corvane::String* key, corvane::Array<corvane::Object*>* arguments)
{
    corvane::String* text = lookup_parts::WithoutMarker(Get(key));
    const int32_t count = arguments != nullptr ? arguments->get_Length() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Arguments count from 0 and placeholders from 1: the first argument fills "$1".
        corvane::String* placeholder = corvane::String::Concat(lookup_parts::Text(kPlaceholderPrefix),
                                                               lookup_parts::Text(std::to_string(i + 1).c_str()));
        // For "$1 and $3" with three arguments, "$2" is not found, so the loop ends and "$3" stays
        // in the text.
        if (!lookup_parts::ReplaceAll(text, placeholder, System::Convert::ToString((*arguments)[i]), true))
            break;
    }
    return text;
}

corvane::String* Localization::GetWithNamedArgs(corvane::String* key, Texts* arguments)
{
    corvane::String* text = lookup_parts::WithoutMarker(Get(key));
    if (arguments == nullptr)
        return text;
    for (auto entry : *arguments)
    {
        // ReplaceAll reads the value's length, so a null value has to become an empty string
        // first; its placeholder then disappears from the text.
        corvane::String* value = entry.value != nullptr ? entry.value : corvane::String::Empty();
        lookup_parts::ReplaceAll(text, corvane::String::Concat(lookup_parts::Text(kPlaceholderPrefix), entry.key),
                                 value, false);
    }
    return text;
}

corvane::String* Localization::Format(corvane::String* key, corvane::Array<corvane::Object*>* arguments)
{
    corvane::String* text = Get(key);
    try
    {
        return corvane::String::Format(text, arguments);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Only a format error is answered with the plain text. Other exceptions go on to the
        // caller unchanged.
        auto* error = dynamic_cast<System::FormatException*>(thrown.GetException());
        if (error == nullptr)
            throw;
        lookup_parts::LogWithKey(kFormatMessage, key, kFormatEnd, error->get_Message());
        return text;
    }
}

// Adds or replaces the key without an announcement, so labels already shown are not told.
// Selecting a table column clears these texts again, and a table row with the same key is found
// before them.
void Localization::SetText(corvane::String* key, corvane::String* text)
{
    OneLanguageTexts()->set_Item(key, text);
}

// Created on demand, so callers can count, search or clear the dictionary without a null test.
Localization::Texts* Localization::OneLanguageTexts()
{
    if (oneLanguageTexts == nullptr)
        oneLanguageTexts = Texts::New();
    return oneLanguageTexts;
}

// Also gives an empty table after set_Dictionary was handed null.
Localization::Rows* Localization::LanguageTable()
{
    if (languageTable == nullptr)
        languageTable = Rows::New();
    return languageTable;
}

void Localization::LogRowError(const char* message, corvane::String* key, const char* end, corvane::String* detail)
{
    lookup_parts::LogWithKey(message, key, end, detail);
}

corvane::Array<uint8_t>* LocalizationLoadHook::Invoke(corvane::String* resourceName)
{
    // The argument array carries the string reference itself, and the returned array reference is
    // read back out of the result slot's bytes.
    void* arguments[] = {resourceName};
    corvane::ResultSlot result{};
    InvokeInto(arguments, &result);
    return *reinterpret_cast<corvane::Array<uint8_t>**>(result.bytes);
}

// Registers the types with the runtime under the quoted names; the load hook's is "LoadHook", not
// its C++ name. Private fields are listed too, but private helpers such as LoadCSV and Announce
// are not, so those can be reached from C++ only.
CORVANE_DEFINE_CLASS(LocalizeNotification, GameAssembly, "", "LocalizeNotification",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(LocalizationLoadHook, GameAssembly, "", "LoadHook", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<corvane::Array<uint8_t>*(corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(Localization, GameAssembly, "", "Localization", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(loadHook, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(LanguageChanged, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(hasBeenSet, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(languages, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(oneLanguageTexts, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(languageTable, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(selectedColumn, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(language, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(merging, corvane::kFieldPrivate), CORVANE_METHOD(Get),
                     CORVANE_METHOD(GetWithArgs), CORVANE_METHOD(GetWithNamedArgs), CORVANE_METHOD(Format),
                     CORVANE_METHOD(Exists), CORVANE_METHOD(get_Language), CORVANE_METHOD(set_Language),
                     CORVANE_METHOD(get_KnownLanguages), CORVANE_METHOD(get_Dictionary), CORVANE_METHOD(set_Dictionary),
                     CORVANE_METHOD(LoadCSVBytes), CORVANE_METHOD(LoadCSVAsset), CORVANE_METHOD(SetLanguageBytes),
                     CORVANE_METHOD(LoadTextAsset), CORVANE_METHOD(SetLanguageTexts), CORVANE_METHOD(SetText),
                     CORVANE_METHOD(get_IsActive), CORVANE_METHOD(Localize), CORVANE_METHOD(InstallKitHooks))
