#pragma once

#include "Game/Views/Screens/SceneDialog.h"
#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Color.h"

#include <cstdint>

namespace KestrumEngine
{
class Behaviour;
class Component;
class GameObject;
}
class ObjectCallback;
class SoundDefinition;
class UILabel;

// One language of the language popup: the button that is tapped, the label coloured by the
// selection, the marker shown while its language is selected, and the language's name.
class LanguageScreenEntry : public corvane::Object
{
    CORVANE_CLASS(LanguageScreenEntry, corvane::Object)

    static LanguageScreenEntry* New();

    KestrumEngine::Component* button = nullptr;
    UILabel* label = nullptr;
    KestrumEngine::Behaviour* marker = nullptr;
    corvane::String* language = nullptr;
};

// The language popup, and the choice of the first start's language from the device's. The
// language changes only through the language settings (Localization::set_Language keeps it in the
// preferences; the settings tell every root object and their own subscribers).
// Whether the first choice was made is a flag in the settings store; without a settings store the
// flag counts as not set and is not written.
class LanguageScreen : public SceneDialog
{
    CORVANE_CLASS(LanguageScreen, SceneDialog)

public:
    using Entries = corvane::Array<LanguageScreenEntry*>;

    // The game's one first-language choice, once per installation: the device language mapped to a
    // game language of the localization table (the default for any other), selected through the
    // language settings and the flag set. A choice remembered under the earlier flag counts as made.
    static void ChooseInitialLanguage();
    // The same with the engine's language value given.
    static void ChooseInitialLanguage(int32_t systemLanguage);
    // The next initial choice chooses again.
    static void ResetLanguageChoice();
    // The game language of an engine language value that the localization table has, or none.
    static corvane::String* ChosenLanguageOf(int32_t systemLanguage);
    // The engine's name of a language value ("German"), or the number for a value it lacks.
    static corvane::String* SystemLanguageName(int32_t systemLanguage);

    // Opens as a dialog (HandleOpened) and listens to taps on the entries' buttons while enabled;
    // the highlight is worked out afresh. Disabling closes it as a dialog (HandleClosed).
    void OnEnable();
    void OnDisable();
    // Colours each label and shows each marker by whether its language is the selected one,
    // letter case aside.
    void Refresh();
    // Switches the gradient on for the tapped entry's label only and chooses its language.
    void OnEntryClicked(KestrumEngine::GameObject* tapped);
    void Choose(corvane::String* language);

    Entries* entries = nullptr;
    KestrumEngine::Color selectedColor{1.0f, 0.0f, 0.0f, 1.0f};
    KestrumEngine::Color otherColor{0.0f, 1.0f, 0.0f, 1.0f};
    // Played on every choice.
    SoundDefinition* selectSound = nullptr;

    static inline corvane::String* languageChosenKey = nullptr;

    static constexpr char kLanguageChosenKey[] = "languageChosen";
    static constexpr char kChoosingLine[] = "Choosing the first language";
    static constexpr char kDeviceLanguageLine[] = "Device language: ";
    static constexpr char kUnsupportedLine[] = "The device language is not supported; the default language is used";
    static constexpr char kChosenLine[] = "Language chosen: ";
    static constexpr char kNoStoreWarning[] = "No settings store: the first language choice is not remembered";
    static constexpr char kEarlierChoiceLine[] = "The language chosen under the earlier flag is kept";

private:
    static void InitializeClass();
    static corvane::String* ChosenKey();
    ObjectCallback* ClickCallback();
    // Adds (or takes off) the click handler on every entry's button.
    void ListenToEntries(bool listen);
    ObjectCallback* clickCallback = nullptr;
};
