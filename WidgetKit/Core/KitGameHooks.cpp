/*
 * Forwards each question to the function pointer the game installed. The pointer is tested at
 * every call, so a hook takes effect as soon as it is set; without one the answer is null, or for
 * Localize the key itself.
 */
#include "WidgetKit/Core/KitGameHooks.h"

#include "WidgetKit/WidgetKitAssembly.h"

corvane::String* KitGameHooks::CurrentLanguage()
{
    return currentLanguage != nullptr ? currentLanguage() : nullptr;
}

corvane::String* KitGameHooks::Localize(corvane::String* key)
{
    return localize != nullptr ? localize(key) : key;
}

corvane::Array<corvane::String*>* KitGameHooks::LanguageNames()
{
    return languageNames != nullptr ? languageNames() : nullptr;
}

KestrumEngine::Font* KitGameHooks::LanguageFont()
{
    return languageFont != nullptr ? languageFont() : nullptr;
}

CORVANE_DEFINE_CLASS(KitGameHooks, WidgetKitAssembly, "", "KitGameHooks", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(CurrentLanguage), CORVANE_METHOD(Localize), CORVANE_METHOD(LanguageNames))
