#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"

namespace KestrumEngine
{
class TextAsset;
}
template<class T>
class KitGrowableList;

// Told, without arguments, that the selected language changed.
class LocalizeNotification : public System::MulticastDelegate
{
    CORVANE_CLASS(LocalizeNotification, System::MulticastDelegate)
    void Invoke() { MulticastDelegate::InvokeInto(nullptr, nullptr); }
};

// Loads the bytes of a named text resource in place of the engine's resources.
class LocalizationLoadHook : public System::MulticastDelegate
{
    CORVANE_CLASS(LocalizationLoadHook, System::MulticastDelegate)
    corvane::Array<uint8_t>* Invoke(corvane::String* resourceName);
};

// The game's visible texts by key in the selected language. The texts come from a language table
// (a header naming the languages, then one row per key with one cell per language) or from a
// one-language file of key = value lines, both text resources; the selected language is kept in
// the preferences. Every change of language is announced to the subscribers of LanguageChanged and
// then broadcast to every kit root, so labels re-read their texts.
class Localization : public corvane::Object
{
    CORVANE_CLASS(Localization, corvane::Object)
    using Texts = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    using Rows = System::Collections::Generic::Dictionary<corvane::String*, corvane::Array<corvane::String*>*>;
    using Names = corvane::Array<corvane::String*>;
    using Fields = KitGrowableList<corvane::String*>;
    using LanguageIndex = System::Collections::Generic::Dictionary<corvane::String*, int32_t>;

    // The key's text in the selected language: a device variant first, then the one-language
    // texts, then the table (an empty cell gives the first language's text), else the key itself.
    static corvane::String* Get(corvane::String* key);
    // Get, less one leading underscore, with the numbered placeholders replaced by the arguments
    // in order; the first placeholder that does not occur ends the replacing.
    static corvane::String* GetWithArgs(corvane::String* key, corvane::Array<corvane::Object*>* arguments);
    // Get, less one leading underscore, with every named placeholder replaced by its value.
    static corvane::String* GetWithNamedArgs(corvane::String* key, Texts* arguments);
    // The key's text used as a composite format of the arguments; a format error is logged and the
    // unformatted text returned.
    static corvane::String* Format(corvane::String* key, corvane::Array<corvane::Object*>* arguments);
    static bool Exists(corvane::String* key);

    // The selected language's name; on first use read from the preferences (the default language
    // when they hold none).
    static corvane::String* get_Language();
    // Selects another language: its table column or its one-language resource; a selection is
    // stored in the preferences and announced. The same name again does nothing.
    static void set_Language(corvane::String* name);
    // The languages of the loaded table (or the one language of installed texts).
    static Names* get_KnownLanguages();
    static Rows* get_Dictionary();
    static void set_Dictionary(Rows* table);

    // Loads a language table; with merge (or while a change is being announced) its languages and
    // rows are added to the loaded table. False for no bytes or a table that is refused.
    static bool LoadCSVBytes(corvane::Array<uint8_t>* bytes, bool merge);
    static bool LoadCSVAsset(KestrumEngine::TextAsset* asset, bool merge);
    // Installs the key = value lines of the bytes as the only texts of the named language.
    static void SetLanguageBytes(corvane::String* language, corvane::Array<uint8_t>* bytes);
    // The same over a text asset, named after its language.
    static void LoadTextAsset(KestrumEngine::TextAsset* asset);
    static void SetLanguageTexts(corvane::String* language, Texts* texts);
    // Sets one key of the one-language texts.
    static void SetText(corvane::String* key, corvane::String* text);
    // Kept for older callers: the service is always active, and Localize is Get.
    static bool get_IsActive() { return true; }
    static corvane::String* Localize(corvane::String* key) { return Get(key); }

    // Fills the kit's game hooks (the kit sits below the game and cannot call it): the selected
    // language, the lookup of texts and the known languages.
    static void InstallKitHooks();

    static constexpr char kLanguageKey[] = "Language";
    static constexpr char kDefaultLanguage[] = "English";
    static constexpr char kTableResource[] = "Localization";
    static constexpr char kDeviceSuffix[] = "_desktop";
    static constexpr char kPlaceholderPrefix[] = "$";
    static constexpr char kNoDataMessage[] = "No localization data is loaded; the text key is shown: ";
    static constexpr char kLanguageNotFoundMessage[] = "The language table has no column for the language, "
                                                       "the first language is used: ";
    static constexpr char kRepeatedKeyMessage[] = "The language table holds the key \"";
    static constexpr char kRepeatedKeyEnd[] = "\" more than once; the later row is used";
    static constexpr char kInsertionMessage[] = "The language table row \"";
    static constexpr char kInsertionEnd[] = "\" could not be added: ";
    static constexpr char kFormatMessage[] = "The localized text \"";
    static constexpr char kFormatEnd[] = "\" cannot be formatted: ";
    static constexpr char kRepeatedLanguageMessage[] = "The language table is refused: its header names a language "
                                                       "twice: ";
    static constexpr char kBadBytesMessage[] = "The language table is refused: its bytes are not UTF-8 text";

    static inline LocalizationLoadHook* loadHook = nullptr;
    static inline LocalizeNotification* LanguageChanged = nullptr;
    static inline bool hasBeenSet = false;
    static inline Names* languages = nullptr;
    static inline Texts* oneLanguageTexts = nullptr;
    static inline Rows* languageTable = nullptr;
    static inline int32_t selectedColumn = -1;
    static inline corvane::String* language = nullptr;
    static inline bool merging = false;

private:
    static Texts* OneLanguageTexts();
    static Rows* LanguageTable();
    static bool LoadDictionary(corvane::String* name);
    static bool LoadAndSelect(corvane::String* name);
    static bool SelectLanguage(corvane::String* name);
    static bool LoadCSV(corvane::Array<uint8_t>* bytes, KestrumEngine::TextAsset* asset, bool merge);
    static bool HasLanguage(corvane::String* name);
    static void AddCSVRow(Fields* record, Names* newLanguages, LanguageIndex* index);
    static Names* ExtractTexts(Fields* record, Names* newLanguages, LanguageIndex* index);
    // The selection stored in the preferences and told to the subscribers and every kit root.
    static void Announce();
    static void StoreLanguage(corvane::String* name);
    // An error line of a fixed start, the key, a fixed end and a detail.
    static void LogRowError(const char* message, corvane::String* key, const char* end, corvane::String* detail);
};
