/*
 * Keeps the selected language and tells the rest of the game when it changes. A selection goes
 * from set_Language or get_Language to LoadAndSelect, which loads texts if the table is empty, and
 * on to SelectLanguage, which finds the column, stores the name and announces it. One-language
 * texts take the other way, through SetLanguageTexts. On both ways the shared state is complete
 * before Announce runs, because listeners look texts up at once.
 */
#include "Game/Model/Presentation/Localization.h"

#include "Game/Model/Stats/AppSettingsData.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Text/UILabel.h"

// The selected language, its change announcement and the kit's hooks into both.

namespace language_parts
{
corvane::String* LanguageKey()
{
    return corvane::String::New(Localization::kLanguageKey);
}
}

corvane::String* Localization::get_Language()
{
    if (corvane::String::IsNullOrEmpty(language))
    {
        // The name is set before loading, so a lookup made during the announcement finds a
        // language and does not start the load again.
        language = KestrumEngine::PlayerPrefs::GetString(language_parts::LanguageKey(),
                                                         corvane::String::New(kDefaultLanguage));
        LoadAndSelect(language);
    }
    return language;
}

void Localization::set_Language(corvane::String* name)
{
    if (name == nullptr)
        name = corvane::String::Empty();
    if (corvane::String::op_Equality(name, language))
        return;
    // With a table of English and French and French selected, asking for "German" fails and
    // "French" is put back. SelectLanguage has left the column at -1 by then, so the next Get
    // finds column 1 again.
    corvane::String* previous = language;
    language = name;
    // A language the loaded table lacks leaves the table and the previous selection in use.
    if (!LoadAndSelect(name) && !corvane::String::IsNullOrEmpty(name) && LanguageTable()->get_Count() > 0)
        language = previous;
}

bool Localization::LoadAndSelect(corvane::String* name)
{
    if (!corvane::String::IsNullOrEmpty(name))
    {
        // With one-language files the table stays empty, so each change comes through here and
        // loads the resource named after the new language.
        if (LanguageTable()->get_Count() == 0 && !LoadDictionary(name))
            return false;
        if (SelectLanguage(name))
            return true;
    }
    // One-language texts have no column to select; having them is success enough.
    if (OneLanguageTexts()->get_Count() > 0)
        return true;
    if (!corvane::String::IsNullOrEmpty(name) && LanguageTable()->get_Count() > 0)
        return false;
    // Reached with an empty name, or when loading left neither rows nor texts. Only the empty name
    // also removes the stored preference.
    OneLanguageTexts()->Clear();
    LanguageTable()->Clear();
    if (corvane::String::IsNullOrEmpty(name))
        KestrumEngine::PlayerPrefs::DeleteKey(language_parts::LanguageKey());
    return false;
}

bool Localization::SelectLanguage(corvane::String* name)
{
    selectedColumn = -1;
    if (LanguageTable()->get_Count() == 0)
        return false;
    for (int32_t i = 0; languages != nullptr && i < languages->get_Length(); ++i)
    {
        if (!corvane::String::op_Equality((*languages)[i], name))
            continue;
        // Texts of an earlier one-language file would otherwise still answer for keys the table
        // lacks.
        OneLanguageTexts()->Clear();
        selectedColumn = i;
        language = name;
        StoreLanguage(name);
        Announce();
        return true;
    }
    return false;
}

void Localization::SetLanguageTexts(corvane::String* name, Texts* texts)
{
    language = name;
    StoreLanguage(name);
    // The dictionary is kept, not copied: later SetText calls change the caller's object.
    oneLanguageTexts = texts != nullptr ? texts : Texts::New();
    hasBeenSet = true;
    // The next lookup finds the name as column 0 of the new one-name list.
    selectedColumn = -1;
    languages = Names::New(1);
    (*languages)[0] = name;
    Announce();
}

void Localization::StoreLanguage(corvane::String* name)
{
    KestrumEngine::PlayerPrefs::SetString(language_parts::LanguageKey(), name);
}

void Localization::Announce()
{
    // The field is null while a table load notifies its subscribers; a language selected from
    // there still reaches the kit roots.
    if (LanguageChanged != nullptr)
        LanguageChanged->Invoke();
    // Every kit root and what is below it; labels re-read their texts on it.
    KitRoot::Broadcast(corvane::String::New(UILabel::kLanguageChangedMessage));
}

void Localization::InstallKitHooks()
{
    // The kit gets plain function pointers, so its first question for the language or a text can
    // start the loading.
    KitGameHooks::currentLanguage = &Localization::get_Language;
    KitGameHooks::localize = &Localization::Get;
    // The languages that need their own font, and that font, are the app settings'.
    KitGameHooks::languageNames = &AppSettingsData::FindLanguageNames;
    KitGameHooks::languageFont = &AppSettingsData::FindLanguageFont;
}
