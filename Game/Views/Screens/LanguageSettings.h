#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
namespace KestrumEngine
{
class Component;
class Transform;
}
namespace System
{
class Action;
}

// Switching the game's language: the localization takes the language, every root object is told
// by a broadcast and the subscribers of LanguageChanged by the event. The first run's choice from
// the device language is the language popup's (LanguageScreen), the one chooser of the game.
class LanguageSettings : public corvane::Object
{
    CORVANE_CLASS(LanguageSettings, corvane::Object)

public:
    // The current language again does nothing: no broadcast, no event.
    static void SetLanguage(corvane::String* code);
    // LanguageScreen::ChooseInitialLanguage.
    static void ChooseInitialLanguage();
    // LanguageScreen::ResetLanguageChoice.
    static void ResetChoice();
    // The game language of an engine language value; none for a language the game does not speak.
    static const char* GameLanguageOf(int32_t systemLanguage);

    static constexpr char changedMessage[] = "OnGameLanguageChanged";
    // Where earlier versions remembered that the first choice was made (in the settings store); the
    // language popup's chooser reads it once and keeps its own flag from then on.
    static constexpr char choiceKey[] = "languageSettingsChoiceMade";
    // The game's languages, as the localization's language table names them.
    static constexpr const char* kLanguageCodes[] = {"English",   "Deutsch", "Français", "Italiano", "Español",
                                                     "Português", "Русский", "中文",     "日本語",   "한국어"};
    static constexpr char kSetBefore[] = "Game language set to '";
    static constexpr char kSetAfter[] = "'";

    static inline System::Action* LanguageChanged = nullptr;
};

// One language of the language list: its display name key and its code.
class LanguageOption : public corvane::Object
{
    CORVANE_CLASS(LanguageOption, corvane::Object)

public:
    static LanguageOption* New(corvane::String* nameKey, corvane::String* code);

    corvane::String* nameKey = nullptr;
    corvane::String* code = nullptr;
};

// A button of the language list: its label names the language, its marker shows while the
// language is the current one, and a click selects it. A button made without its option or marker
// is a set-up error of its scene: it is reported and left alone.
class LanguageButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LanguageButton, KestrumEngine::CorvaneBehaviour)

public:
    // A copy of the prefab at the parent's position (the origin without one), parented with its
    // world position kept; none without a prefab, or for a prefab without a button.
    static LanguageButton* Create(LanguageButton* prefab, LanguageOption* option, KestrumEngine::Transform* parent);
    void OnClick();
    void Refresh();

    static constexpr char kNoOptionWarning[] = "A language button has no language; it is left out";
    static constexpr char kNoMarkerWarning[] = "A language button has no selection marker; it is left out";

    KestrumEngine::Component* selectedMarker = nullptr;
    ::Text* label = nullptr;
    LanguageOption* option = nullptr;
};
