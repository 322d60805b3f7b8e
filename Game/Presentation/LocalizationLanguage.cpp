#include "Game/Presentation/Localization.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitRoot.h"

// The selected language, its change announcement and the kit's hooks into both.

corvane::String* Localization::get_Language()
{
    if (corvane::String::IsNullOrEmpty(language))
        language = KestrumEngine::PlayerPrefs::GetString(corvane::String::New(kLanguageKey),
                                                         corvane::String::New(kDefaultLanguage));
    return language;
}

void Localization::set_Language(corvane::String* name)
{
    if (corvane::String::IsNullOrEmpty(name) || corvane::String::op_Equality(name, get_Language()))
        return;
    language = name;
    KestrumEngine::PlayerPrefs::SetString(corvane::String::New(kLanguageKey), name);
    if (LanguageChanged != nullptr)
        LanguageChanged->Invoke();
    // Every kit root and what is below it; labels re-read their texts on it.
    KitRoot::Broadcast(corvane::String::New(UILabel::kLanguageChangedMessage));
}

void Localization::InstallKitHooks()
{
    KitGameHooks::currentLanguage = &Localization::get_Language;
    KitGameHooks::localize = &Localization::Get;
}
