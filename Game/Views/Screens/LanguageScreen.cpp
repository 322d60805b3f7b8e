/*
 * Picks the game's language from the device's on the first run, and lets the player change it on a
 * screen of entries. The first choice is guarded by a flag in the settings store, so it is made
 * once and later starts leave the language alone. On the screen, enabling connects one shared
 * callback to the entries' buttons and disabling takes it off again. A click finds its entry by
 * the tapped object, then sets the language, redraws the entries and plays the sound.
 */
#include "Game/Views/Screens/LanguageScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Screens/LanguageSettings.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Text/UILabel.h"

#include <iterator>
#include <string>

namespace
{
// The engine's language values 0 to 42, by name.
constexpr const char* kSystemLanguageNames[] = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown"};
// The position in the array is the language value, 10 for English and 14 for French. This checks
// the number of names but not their order, so a name must not be moved.
static_assert(std::size(kSystemLanguageNames) == 43);

void LogLine(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}

KeyValueStore* SettingsStore()
{
    return StoreRegistry::Find(StoreRegistry::SettingsStoreName());
}

// Whether the localization table has a column of the language.
bool IsTableLanguage(corvane::String* language)
{
    // Without a list of known languages the count is 0 and no language passes, which makes the
    // caller fall back to the default.
    Localization::Names* known = Localization::get_KnownLanguages();
    const int32_t count = known != nullptr ? known->get_Length() : 0;
    for (int32_t i = 0; i < count; ++i)
        if (corvane::String::op_Equality((*known)[static_cast<size_t>(i)], language))
            return true;
    return false;
}

// Earlier versions kept the first choice under a flag of their own. It is read once: a choice made
// under it counts as made from now on, and the old flag goes.
bool TakesOverEarlierChoice(KeyValueStore* store, corvane::String* chosenKey)
{
    corvane::String* earlierKey = corvane::String::New(LanguageSettings::choiceKey);
    const int32_t earlier = store->Get<int32_t>(earlierKey, -1);
    // The default -1 stands for a missing key, and nothing is touched then. A stored 0 is deleted
    // but counts as no choice; a stored 1 is deleted and sets the new flag.
    if (earlier == -1)
        return false;
    store->DeleteKey(earlierKey);
    if (earlier == 0)
        return false;
    store->Set<int32_t>(chosenKey, 1);
    LogLine(LanguageScreen::kEarlierChoiceLine);
    return true;
}
}

LanguageScreenEntry* LanguageScreenEntry::New()
{
    return static_cast<LanguageScreenEntry*>(corvane::NewObject(CorvaneStaticClass()));
}

void LanguageScreen::InitializeClass()
{
    languageChosenKey = corvane::String::New(kLanguageChosenKey);
}

corvane::String* LanguageScreen::ChosenKey()
{
    // The key is filled in by InitializeClass, and the static methods can run before a screen
    // exists, so the class is initialized before the key is read.
    corvane::EnsureClassInitialized(corvane::ClassOf<LanguageScreen>());
    return languageChosenKey;
}

corvane::String* LanguageScreen::ChosenLanguageOf(int32_t systemLanguage)
{
    const char* mapped = LanguageSettings::GameLanguageOf(systemLanguage);
    if (mapped == nullptr)
        return nullptr;
    // A mapped language still has to be in the localization table. Null means either that the
    // device language has no mapping or that the table lacks it; the caller treats both alike.
    corvane::String* language = corvane::String::New(mapped);
    return IsTableLanguage(language) ? language : nullptr;
}

corvane::String* LanguageScreen::SystemLanguageName(int32_t systemLanguage)
{
    if (systemLanguage >= 0 && systemLanguage < static_cast<int32_t>(std::size(kSystemLanguageNames)))
        return corvane::String::New(kSystemLanguageNames[systemLanguage]);
    // A value outside the names is written as its number, so 43 gives "43" and -1 gives "-1". The
    // name is used just for the log, not for the choice.
    return corvane::String::New(std::to_string(systemLanguage).c_str());
}

void LanguageScreen::ChooseInitialLanguage()
{
    ChooseInitialLanguage(KestrumEngine::Application::get_systemLanguage());
}

void LanguageScreen::ChooseInitialLanguage(int32_t systemLanguage)
{
    GameLog::Verbose(corvane::String::New(kChoosingLine));
    KeyValueStore* store = SettingsStore();
    // The earlier flag is looked at only while the new one is 0. Without a store neither can be
    // read, so the choice is made anew at each call.
    if (store != nullptr && (store->Get<int32_t>(ChosenKey(), 0) != 0 || TakesOverEarlierChoice(store, ChosenKey())))
        return;
    corvane::String* deviceName = SystemLanguageName(systemLanguage);
    GameLog::Verbose(
        corvane::String::Concat(corvane::String::New(kDeviceLanguageLine), deviceName->ToUpperInvariant()));
    corvane::String* chosen = ChosenLanguageOf(systemLanguage);
    if (chosen == nullptr)
    {
        LogLine(kUnsupportedLine);
        chosen = corvane::String::New(Localization::kDefaultLanguage);
    }
    KestrumEngine::Debug::Log(corvane::String::Concat(corvane::String::New(kChosenLine), chosen));
    LanguageSettings::SetLanguage(chosen);
    // The language is already set at this point; without a store it applies, but the fact that a
    // choice was made cannot be kept.
    if (store == nullptr)
    {
        KestrumEngine::Debug::LogWarning(corvane::String::New(kNoStoreWarning));
        return;
    }
    // Written last, so a run that ends before the language is set chooses again next time.
    store->Set<int32_t>(ChosenKey(), 1);
}

void LanguageScreen::ResetLanguageChoice()
{
    KeyValueStore* store = SettingsStore();
    if (store == nullptr)
    {
        KestrumEngine::Debug::LogWarning(corvane::String::New(kNoStoreWarning));
        return;
    }
    store->Set<int32_t>(ChosenKey(), 0);
    // The earlier flag has to go too, or the next ChooseInitialLanguage would take it over and
    // count the choice as made. The language in use stays as it is until then.
    store->DeleteKey(corvane::String::New(LanguageSettings::choiceKey));
}

ObjectCallback* LanguageScreen::ClickCallback()
{
    // The callback is made on first use and kept, so that the one removed on disabling is the very
    // one added on enabling.
    if (clickCallback == nullptr)
    {
        // The method is found by name and by its one parameter, so renaming OnEntryClicked means
        // changing this string and the class definition below. The lookup is done once for all
        // screens, while the callback belongs to this one.
        static const corvane::Method* clicked = corvane::ClassOf<LanguageScreen>().FindMethod("OnEntryClicked", 1);
        clickCallback = static_cast<ObjectCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ObjectCallback>(), this, corvane::Required(clicked)));
    }
    return clickCallback;
}

void LanguageScreen::OnEnable()
{
    // The dialog's open handling takes over the open request made for this screen, so the request
    // is not left queued for a later dialog.
    HandleOpened();
    ListenToEntries(true);
    // The language may have changed while the screen was disabled, so the entries are drawn anew
    // each time.
    Refresh();
}

void LanguageScreen::OnDisable()
{
    HandleClosed();
    // Pairs with the call in OnEnable; without it, opening the screen again would add the callback
    // a second time.
    ListenToEntries(false);
}

void LanguageScreen::ListenToEntries(bool listen)
{
    const int32_t count = entries != nullptr ? entries->get_Length() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        LanguageScreenEntry* entry = (*entries)[static_cast<size_t>(i)];
        // Adding and removing skip the same entries, those that are null or lack a button, so the
        // two stay in step.
        if (entry == nullptr || !KestrumEngine::Object::op_Implicit(entry->button))
            continue;
        KitEventListener* listener = KitEventListener::Get(entry->button->get_gameObject());
        if (listen)
            KitEventListener::AddTo(listener->whenClicked, ClickCallback());
        else
            KitEventListener::RemoveFrom(listener->whenClicked, ClickCallback());
    }
}

void LanguageScreen::Refresh()
{
    corvane::String* current = Localization::get_Language();
    corvane::String* currentUpper = current != nullptr ? current->ToUpperInvariant() : nullptr;
    const int32_t count = entries != nullptr ? entries->get_Length() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        LanguageScreenEntry* entry = (*entries)[static_cast<size_t>(i)];
        if (entry == nullptr)
            continue;
        // Both sides are put in upper case, so "english" and "English" match. Without a current
        // language, or for an entry without one, nothing is selected.
        const bool selected = currentUpper != nullptr && entry->language != nullptr &&
                              corvane::String::op_Equality(entry->language->ToUpperInvariant(), currentUpper);
        if (KestrumEngine::Object::op_Implicit(entry->label))
            entry->label->set_color(selected ? selectedColor : otherColor);
        if (KestrumEngine::Object::op_Implicit(entry->marker))
            entry->marker->set_enabled(selected);
    }
}

void LanguageScreen::OnEntryClicked(KestrumEngine::GameObject* tapped)
{
    corvane::String* chosen = nullptr;
    const int32_t count = entries != nullptr ? entries->get_Length() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        LanguageScreenEntry* entry = (*entries)[static_cast<size_t>(i)];
        if (entry == nullptr)
            continue;
        // All buttons share one callback, so the entry is recognised by comparing its button's
        // object with the tapped one.
        const bool isTapped = KestrumEngine::Object::op_Implicit(entry->button) &&
                              KestrumEngine::Object::op_Equality(entry->button->get_gameObject(), tapped);
        // The gradient marks the tapped entry and is taken off every other label. It is set only
        // here; Refresh handles colour and marker, which follow the language in use.
        if (KestrumEngine::Object::op_Implicit(entry->label))
            entry->label->set_gradientEnabled(isTapped);
        if (isTapped)
            chosen = entry->language;
    }
    Choose(chosen);
}

void LanguageScreen::Choose(corvane::String* language)
{
    LanguageSettings::SetLanguage(language);
    // Has to come after SetLanguage, because Refresh reads the current language from Localization
    // and not from the argument.
    Refresh();
    GameAudio::PlaySound(selectSound);
}

// ChooseInitialLanguage has two overloads, and the cast picks the one without parameters for the
// class's method table. OnEntryClicked has to stay listed, since ClickCallback looks it up by
// name.
CORVANE_DEFINE_CLASS(LanguageScreenEntry, GameAssembly, "", "LanguageScreenEntry",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(button, corvane::kFieldPublic),
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(marker, corvane::kFieldPublic),
                     CORVANE_FIELD(language, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(LanguageScreen, GameAssembly, "", "LanguageScreen", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPublic), CORVANE_FIELD(selectedColor, corvane::kFieldPublic),
                     CORVANE_FIELD(otherColor, corvane::kFieldPublic),
                     CORVANE_FIELD(selectSound, corvane::kFieldPublic),
                     CORVANE_FIELD(clickCallback, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_STATIC_FIELD(languageChosenKey, corvane::kFieldPrivate),
                     corvane::WithInitializer(&LanguageScreen::InitializeClass),
                     CORVANE_METHOD_NAMED("ChooseInitialLanguage",
                                          static_cast<void (*)()>(&LanguageScreen::ChooseInitialLanguage)),
                     CORVANE_METHOD(ResetLanguageChoice), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(OnEntryClicked), CORVANE_METHOD(Choose))
