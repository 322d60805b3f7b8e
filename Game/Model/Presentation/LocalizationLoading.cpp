/*
 * Reads language tables and key = value resources into the fields that the lookups use.
 * LoadDictionary tries the shared table resource first and then a resource named after the
 * language. LoadCSV checks the bytes and the header before it changes anything, then either
 * replaces the table or widens it by the new languages, and hands the records one by one to
 * AddCSVRow. Column numbers tie languages, the rows and selectedColumn together, so a merge
 * appends languages at the end and leaves the existing numbers valid.
 */
#include "Game/Model/Presentation/Localization.h"

#include "Game/Model/Presentation/TextByteReader.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Resources/Resources.h"
#include "ScriptAPI/Services/PlayerPrefs.h"

// Loading the texts: language tables (one column per language, merged or replacing) and
// one-language key = value resources.

namespace loading_parts
{
using Names = Localization::Names;
using Fields = Localization::Fields;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Whether the bytes are well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(corvane::Array<uint8_t>* bytes)
{
    const auto count = static_cast<int64_t>(bytes->GetLength());
    const uint8_t* data = bytes->Data();
    for (int64_t i = 0; i < count;)
    {
        const uint8_t lead = data[i];
        int follow = 0;
        uint32_t code = 0;
        // The smallest code that needs this many bytes; a smaller result means an overlong form.
        // The bytes C0 80 give 0, below 0x80, and are refused.
        uint32_t least = 0;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
            follow = 1, code = lead & 0x1F, least = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            follow = 2, code = lead & 0x0F, least = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            follow = 3, code = lead & 0x07, least = 0x10000;
        else
            return false;
        // The last byte of the sequence would be at i + follow, so a sequence cut off by the end
        // of the data is refused before it is read.
        if (i + follow >= count)
            return false;
        for (int k = 1; k <= follow; ++k)
        {
            if ((data[i + k] & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and then
            // 0x20AC.
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += follow + 1;
    }
    return true;
}

// The bytes of a named text resource: through the load hook when one is set, else the engine's
// resources (null when there is no such text asset).
corvane::Array<uint8_t>* ResourceBytes(corvane::String* name, bool* hooked)
{
    *hooked = Localization::loadHook != nullptr;
    // With a hook set, its answer is final: a null from it does not lead to the engine's
    // resources. The caller learns this through hooked.
    if (*hooked)
        return Localization::loadHook->Invoke(name);
    auto* asset = KestrumEngine::Resources::Load<KestrumEngine::TextAsset>(name);
    return KestrumEngine::Object::op_Implicit(asset) ? asset->get_bytes() : nullptr;
}

// The fields after the first, copied out of the reader's shared scratch list.
Names* LanguageNames(Fields* header)
{
    // The header needs at least one field, which LoadCSV has checked. Field 1 becomes column 0, so
    // a record's field j belongs to column j - 1.
    auto* names = Names::New(header->count - 1);
    for (int32_t i = 1; i < header->count; ++i)
        (*names)[i - 1] = header->GetAt(i);
    return names;
}

// Two columns of one name could not be told apart in the name-to-column index, so LoadCSV refuses
// such a header. Two empty names count as a repetition too.
corvane::String* RepeatedName(Names* names)
{
    for (int32_t i = 0; i < names->get_Length(); ++i)
        for (int32_t j = i + 1; j < names->get_Length(); ++j)
            if (corvane::String::op_Equality((*names)[i], (*names)[j]))
                return (*names)[i];
    return nullptr;
}

// Returns a new array and leaves the given row as it was; cells beyond the length are dropped.
Names* Extended(Names* row, int32_t length, corvane::String* filler)
{
    auto* longer = Names::New(length);
    for (int32_t i = 0; i < row->get_Length() && i < length; ++i)
        (*longer)[i] = (*row)[i];
    for (int32_t i = row->get_Length(); i < length; ++i)
        (*longer)[i] = filler;
    return longer;
}

// The notification of a table load runs with the subscribers detached and the merging flag set,
// so a subscriber that loads another table merges it and no notification nests; both are put back
// even when a subscriber raises.
class QuietNotification
{
public:
    QuietNotification() : m_Subscribers(Localization::LanguageChanged)
    {
        Localization::merging = true;
        Localization::LanguageChanged = nullptr;
    }
    ~QuietNotification()
    {
        Localization::LanguageChanged = m_Subscribers;
        Localization::merging = false;
    }
    // There is no null test here: LoadCSV creates the object only when there are subscribers.
    void Run() { m_Subscribers->Invoke(); }

private:
    LocalizeNotification* m_Subscribers;
};
}

bool Localization::LoadDictionary(corvane::String* name)
{
    corvane::Array<uint8_t>* candidate = nullptr;
    bool hooked = false;
    // The shared table is tried only while nothing has been set. The flag goes up before the bytes
    // are parsed, so a missing or refused table is not read again at each lookup.
    if (!hasBeenSet)
    {
        candidate = loading_parts::ResourceBytes(loading_parts::Text(kTableResource), &hooked);
        hasBeenSet = true;
    }
    // No bytes simply count as refused here. Text whose first record has fewer than two fields is
    // refused as a table but stays the candidate for key = value lines.
    if (LoadCSVBytes(candidate, false))
        return true;
    // Bytes refused as not being text are not read again as key = value lines.
    if (candidate != nullptr && !loading_parts::IsUtf8(candidate))
        candidate = nullptr;
    if (corvane::String::IsNullOrEmpty(name))
        name = language;
    if (corvane::String::IsNullOrEmpty(name))
        return false;
    corvane::Array<uint8_t>* own = loading_parts::ResourceBytes(name, &hooked);
    // The language's own resource goes before the refused table bytes. With a hook, even its null
    // replaces them, and the load then fails.
    if (hooked || own != nullptr)
        candidate = own;
    if (candidate == nullptr)
        return false;
    SetLanguageBytes(name, candidate);
    return true;
}

bool Localization::LoadCSVBytes(corvane::Array<uint8_t>* bytes, bool merge)
{
    return LoadCSV(bytes, nullptr, merge);
}

bool Localization::LoadCSVAsset(KestrumEngine::TextAsset* asset, bool merge)
{
    if (!KestrumEngine::Object::op_Implicit(asset))
        return false;
    return LoadCSV(asset->get_bytes(), asset, merge);
}

bool Localization::LoadCSV(corvane::Array<uint8_t>* bytes, KestrumEngine::TextAsset*, bool merge)
{
    if (bytes == nullptr)
        return false;
    if (!loading_parts::IsUtf8(bytes))
    {
        KestrumEngine::Debug::LogError(loading_parts::Text(kBadBytesMessage));
        return false;
    }
    TextByteReader* reader = TextByteReader::New(bytes);
    Fields* header = reader->ReadCSV();
    // A table needs the key column and at least one language. Up to here and through the name
    // check nothing has been changed, so a refused table leaves the loaded one in use.
    if (header == nullptr || header->count < 2)
        return false;
    Names* headerNames = loading_parts::LanguageNames(header);
    if (corvane::String* repeated = loading_parts::RepeatedName(headerNames))
    {
        KestrumEngine::Debug::LogError(
            corvane::String::Concat(loading_parts::Text(kRepeatedLanguageMessage), repeated));
        return false;
    }
    // Without a selected language there is nothing to merge into: the table replaces whatever is
    // there, and the language is read from the preferences, with the first column as the default.
    if (corvane::String::IsNullOrEmpty(language))
        hasBeenSet = false;
    const bool mergeMode = hasBeenSet && (merge || merging) && languages != nullptr && languages->get_Length() >= 1;
    Names* newLanguages = nullptr;
    if (!mergeMode)
    {
        LanguageTable()->Clear();
        languages = headerNames;
        if (!hasBeenSet)
        {
            language = KestrumEngine::PlayerPrefs::GetString(loading_parts::Text(kLanguageKey), (*headerNames)[0]);
            hasBeenSet = true;
        }
        // Columns of an earlier table mean nothing in this one: found again here or at the next lookup.
        selectedColumn = -1;
        // If the language has no column here, -1 remains, and the next Get searches again and
        // falls back to the first column if needed.
        for (int32_t i = 0; i < languages->get_Length(); ++i)
            if (corvane::String::op_Equality((*languages)[i], language))
                selectedColumn = i;
    }
    else
    {
        newLanguages = headerNames;
        for (int32_t i = 0; i < headerNames->get_Length(); ++i)
        {
            if (HasLanguage((*headerNames)[i]))
                continue;
            // For a table of English and French, a German column becomes number 2 and the row
            // "Yes", "Oui" becomes "Yes", "Oui", "Yes". Keys the new file does not translate thus
            // show the first language.
            languages = loading_parts::Extended(languages, languages->get_Length() + 1, (*headerNames)[i]);
            // The widened rows go into a new dictionary, because the old one is being iterated.
            auto* widened = Rows::New();
            for (auto entry : *LanguageTable())
            {
                Names* row = entry.value != nullptr ? entry.value : Names::New(0);
                widened->set_Item(entry.key, loading_parts::Extended(row, languages->get_Length(),
                                                                     row->get_Length() > 0 ? (*row)[0] : nullptr));
            }
            languageTable = widened;
        }
    }
    // Merged files may order their columns differently, so their cells are placed by language
    // name.
    auto* index = LanguageIndex::New();
    for (int32_t i = 0; i < languages->get_Length(); ++i)
        index->set_Item((*languages)[i], i);
    // An empty record ends the reading, while a record with an empty key is only passed over. Each
    // record is used up before the next is read, since the reader reuses its list.
    for (Fields* record = reader->ReadCSV(); record != nullptr && record->count > 0; record = reader->ReadCSV())
    {
        if (!corvane::String::IsNullOrEmpty(record->GetAt(0)))
            AddCSVRow(record, newLanguages, index);
    }
    // A load nested in a notification stays silent; the outer one is still running. This tells the
    // subscribers only, while the kit roots are told by Announce when a language is selected.
    if (!merging && LanguageChanged != nullptr)
    {
        loading_parts::QuietNotification notification;
        notification.Run();
    }
    return true;
}

void Localization::AddCSVRow(Fields* record, Names* newLanguages, LanguageIndex* index)
{
    // A key without a single cell adds no row, so a lookup can still find it among the
    // one-language texts.
    if (record->count < 2 || corvane::String::IsNullOrEmpty(record->GetAt(0)))
        return;
    corvane::String* key = record->GetAt(0);
    Names* texts = ExtractTexts(record, newLanguages, index);
    if (LanguageTable()->ContainsKey(key))
    {
        LanguageTable()->set_Item(key, texts);
        // In a merge, meeting a known key is the normal case, so it is logged only when the table
        // is being replaced.
        if (newLanguages == nullptr)
            LogRowError(kRepeatedKeyMessage, key, kRepeatedKeyEnd, nullptr);
        return;
    }
    try
    {
        LanguageTable()->Add(key, texts);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // The failing row is logged and left out, and the load goes on with the next record.
        LogRowError(kInsertionMessage, key, kInsertionEnd, thrown.GetException()->get_Message());
    }
}

Localization::Names* Localization::ExtractTexts(Fields* record, Names* newLanguages, LanguageIndex* index)
{
    const int32_t width = languages->get_Length();
    if (newLanguages == nullptr)
    {
        auto* texts = Names::New(width);
        // Fields beyond the known languages are dropped and missing ones stay null. In a
        // two-language table the record "ok", "OK" gives "OK" and null, and Get then shows "OK"
        // for both.
        for (int32_t j = 1; j < record->count && j < width + 1; ++j)
            (*texts)[j - 1] = record->GetAt(j);
        return texts;
    }
    Names* existing = nullptr;
    // A known key starts from a copy of its row, so languages the merged file does not name keep
    // their texts.
    Names* texts = LanguageTable()->TryGetValue(record->GetAt(0), &existing)
                       ? loading_parts::Extended(existing, width, nullptr)
                       : Names::New(width);
    // With the columns English, French, German and a file headed German, English, the cells "Ja",
    // "Yes" go to columns 2 and 0, and French is left alone.
    for (int32_t i = 0; i < newLanguages->get_Length() && i + 1 < record->count; ++i)
        (*texts)[index->get_Item((*newLanguages)[i])] = record->GetAt(i + 1);
    return texts;
}

bool Localization::HasLanguage(corvane::String* name)
{
    for (int32_t i = 0; languages != nullptr && i < languages->get_Length(); ++i)
        if (corvane::String::op_Equality((*languages)[i], name))
            return true;
    return false;
}

void Localization::SetLanguageBytes(corvane::String* name, corvane::Array<uint8_t>* bytes)
{
    // Also stores and announces the language, as that is part of SetLanguageTexts.
    SetLanguageTexts(name, TextByteReader::New(bytes)->ReadDictionary());
}

void Localization::LoadTextAsset(KestrumEngine::TextAsset* asset)
{
    // The asset's name becomes the language name and is stored as the selection; without an asset
    // nothing changes.
    if (KestrumEngine::Object::op_Implicit(asset))
        SetLanguageBytes(asset->get_name(), asset->get_bytes());
}

Localization::Names* Localization::get_KnownLanguages()
{
    if (!hasBeenSet)
        LoadDictionary(KestrumEngine::PlayerPrefs::GetString(loading_parts::Text(kLanguageKey),
                                                             loading_parts::Text(kDefaultLanguage)));
    // Null when no texts could be loaded, otherwise the array in use and not a copy.
    return languages;
}

Localization::Rows* Localization::get_Dictionary()
{
    if (!hasBeenSet)
        LoadDictionary(KestrumEngine::PlayerPrefs::GetString(loading_parts::Text(kLanguageKey),
                                                             loading_parts::Text(kDefaultLanguage)));
    // This is the live table: changes the caller makes to it show in the lookups.
    return LanguageTable();
}

void Localization::set_Dictionary(Rows* table)
{
    // The language list and the selected column stay as they are, so the cells of the new rows
    // must follow the known order. Null clears the flag, and the next lookup loads the resources
    // again.
    languageTable = table;
    hasBeenSet = table != nullptr;
}
