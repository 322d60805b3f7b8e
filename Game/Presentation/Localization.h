#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// Told, without arguments, that the selected language changed.
class LocalizeNotification : public System::MulticastDelegate
{
    CORVANE_CLASS(LocalizeNotification, System::MulticastDelegate)
    void Invoke() { MulticastDelegate::InvokeInto(nullptr, nullptr); }
};

// The texts of the selected language by key. Until a language table is installed every key reads
// as itself (with an error, since the player would see keys).
class Localization : public corvane::Object
{
    CORVANE_CLASS(Localization, corvane::Object)
    using Table = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    // The key's text; a key the table lacks reads as itself.
    static corvane::String* Get(corvane::String* key);
    // The key's text used as a composite format of the arguments; a format error is logged and the
    // unformatted text returned.
    static corvane::String* Format(corvane::String* key, corvane::Array<corvane::Object*>* arguments);
    // Installs the selected language's table (null removes it).
    static void SetTable(Table* texts);

    // The selected language's name; on first use read from the preferences (the default language
    // when they hold none).
    static corvane::String* get_Language();
    // Selects another language: stored in the preferences, then announced to the subscribers and
    // to every kit root, on which labels re-read their texts. The same name again does nothing.
    static void set_Language(corvane::String* name);
    // Fills the kit's game hooks (the kit sits below the game and cannot call it): the selected
    // language and the lookup of texts.
    static void InstallKitHooks();

    static constexpr char kLanguageKey[] = "Language";
    static constexpr char kDefaultLanguage[] = "English";
    static constexpr char kNoTableMessage[] = "No language table is loaded; the text key is shown: ";
    static constexpr char kFormatErrorMessage[] = "The localized text cannot be formatted: ";
    static inline Table* table = nullptr;
    static inline corvane::String* language = nullptr;
    static inline LocalizeNotification* LanguageChanged = nullptr;
};
