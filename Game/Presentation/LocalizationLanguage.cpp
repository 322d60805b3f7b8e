#include "Game/Presentation/Localization.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "WidgetKit/Core/KitGameHooks.h"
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
    KitRoot::Broadcast(corvane::String::New(kLocalizeMessage));
}

void Localization::InstallKitHooks()
{
    KitGameHooks::currentLanguage = &Localization::get_Language;
    KitGameHooks::localize = &Localization::Get;
}
