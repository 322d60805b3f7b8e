#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

namespace KestrumEngine
{
class Font;
}

// What the kit reads of data the game owns (the current language, the localized texts, the
// language names and their font), as functions the game installs at start-up: the kit sits below
// the game and cannot call it. Unset, the kit sees no language, each key as its own text, no
// names and no font.
class KitGameHooks : public corvane::Object
{
    CORVANE_CLASS(KitGameHooks, corvane::Object)

    using LanguageSource = corvane::String* (*)();
    using TextSource = corvane::String* (*)(corvane::String* key);
    using NamesSource = corvane::Array<corvane::String*>* (*)();
    using FontSource = KestrumEngine::Font* (*)();

    // Null without a language.
    static corvane::String* CurrentLanguage();
    static corvane::String* Localize(corvane::String* key);
    // Null without names.
    static corvane::Array<corvane::String*>* LanguageNames();
    static KestrumEngine::Font* LanguageFont();

    static inline LanguageSource currentLanguage = nullptr;
    static inline TextSource localize = nullptr;
    static inline NamesSource languageNames = nullptr;
    static inline FontSource languageFont = nullptr;
};
