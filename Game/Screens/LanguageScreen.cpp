/*
 * Picks the game's language, once from the device's setting and later from the player's taps.
 * ChooseInitialLanguage maps the engine's language value to a supported name and records in the
 * settings store that a choice was made, so later calls leave the language alone. While the screen
 * is enabled, its entries' buttons report to OnEntryClicked, which finds the tapped entry and
 * passes its language to Choose. Localization holds the current language, and Refresh reads it
 * from there to highlight the matching entry.
 */
#include "Game/Screens/LanguageScreen.h"

#include "Game/GameAssembly.h"
#include "Game/Presentation/GameAudio.h"
#include "Game/Presentation/Localization.h"
#include "Game/Presentation/SoundDefinition.h"
#include "Game/SaveData/KeyValueStore.h"
#include "Game/SaveData/StoreRegistry.h"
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
// Pairs an engine language value with the name that is handed to Localization.
struct SupportedLanguage
{
    int32_t systemLanguage;
    const char* name;
};

// The game's languages by the engine's language value; the names are the language table's column
// names, each in its own language but the default, English.
constexpr SupportedLanguage kSupportedLanguages[] = {
    {10, Localization::kDefaultLanguage},
    {14, "Français"},
    {15, "Deutsch"},
    {21, "Italiano"},
    {34, "Español"},
    {28, "Português"},
    {30, "Русский"},
    {6, "中文"},
};

// The engine's language values 0 to 42, by name.
constexpr const char* kSystemLanguageNames[] = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown"};
// The names are found by index, so a dropped or added entry would shift those after it; the size
// check stops the build in that case.
static_assert(std::size(kSystemLanguageNames) == 43);

void LogLine(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}

// The registry is asked on each call and the result is not kept, so a store registered later is
// still found. Callers must handle null.
KeyValueStore* SettingsStore()
{
    return StoreRegistry::Find(StoreRegistry::SettingsStoreName());
}
}

LanguageScreenEntry* LanguageScreenEntry::New()
{
    return static_cast<LanguageScreenEntry*>(corvane::NewObject(CorvaneStaticClass()));
}

// Registered as the class initializer at the end, so the key string is made when the runtime
// initializes the class.
void LanguageScreen::InitializeClass()
{
    languageChosenKey = corvane::String::New(kLanguageChosenKey);
}

corvane::String* LanguageScreen::ChosenKey()
{
    // InitializeClass creates the key, and this static method may be called before anything else
    // has initialized the class, so that is ensured before the key is read.
    corvane::EnsureClassInitialized(corvane::ClassOf<LanguageScreen>());
    return languageChosenKey;
}

// A value of 14 gives "Français"; 22, Japanese, is not in the table and gives null, which
// ChooseInitialLanguage turns into the default.
const char* LanguageScreen::SupportedLanguageOf(int32_t systemLanguage)
{
    for (const SupportedLanguage& supported : kSupportedLanguages)
        if (supported.systemLanguage == systemLanguage)
            return supported.name;
    return nullptr;
}

// Serves the log line only. A value of 14 gives "French", while one outside 0 to 42, such as 50,
// is written as its number.
corvane::String* LanguageScreen::SystemLanguageName(int32_t systemLanguage)
{
    if (systemLanguage >= 0 && systemLanguage < static_cast<int32_t>(std::size(kSystemLanguageNames)))
        return corvane::String::New(kSystemLanguageNames[systemLanguage]);
    return corvane::String::New(std::to_string(systemLanguage).c_str());
}

void LanguageScreen::ChooseInitialLanguage()
{
    ChooseInitialLanguage(KestrumEngine::Application::get_systemLanguage());
}

void LanguageScreen::ChooseInitialLanguage(int32_t systemLanguage)
{
    LogLine(kChoosingLine);
    KeyValueStore* store = SettingsStore();
    // A nonzero flag means the choice was made before, so the current language stays. Without a
    // store the choice is made anew on each call.
    if (store != nullptr && store->Get<int32_t>(ChosenKey(), 0) != 0)
        return;
    corvane::String* deviceName = SystemLanguageName(systemLanguage);
    KestrumEngine::Debug::Log(
        corvane::String::Concat(corvane::String::New(kDeviceLanguageLine), deviceName->ToUpperInvariant()));
    const char* chosen = SupportedLanguageOf(systemLanguage);
    if (chosen == nullptr)
    {
        LogLine(kUnsupportedLine);
        chosen = Localization::kDefaultLanguage;
    }
    LogLine(std::string(kChosenLine) + chosen);
    // The language is applied before the store is checked, so a missing store loses only the
    // record of the choice, not the choice itself.
    Localization::set_Language(corvane::String::New(chosen));
    if (store == nullptr)
    {
        KestrumEngine::Debug::LogWarning(corvane::String::New(kNoStoreWarning));
        return;
    }
    // Records only that a choice was made, not which language it was. Further calls return early
    // until ResetLanguageChoice writes 0.
    store->Set<int32_t>(ChosenKey(), 1);
}

// Clears the flag alone: the current language stays in use until ChooseInitialLanguage runs again.
void LanguageScreen::ResetLanguageChoice()
{
    if (KeyValueStore* store = SettingsStore())
        store->Set<int32_t>(ChosenKey(), 0);
    else
        KestrumEngine::Debug::LogWarning(corvane::String::New(kNoStoreWarning));
}

ObjectCallback* LanguageScreen::ClickCallback()
{
    if (clickCallback == nullptr)
    {
        // The method is looked up by name and parameter count, once for all instances. Renaming
        // OnEntryClicked means changing this string and the registration at the end as well.
        static const corvane::Method* clicked = corvane::ClassOf<LanguageScreen>().FindMethod("OnEntryClicked", 1);
        clickCallback = static_cast<ObjectCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ObjectCallback>(), this, corvane::Required(clicked)));
    }
    // The same delegate is returned each time, so OnDisable removes exactly what OnEnable added.
    return clickCallback;
}

void LanguageScreen::OnEnable()
{
    // The dialog's open handling takes over the open request made for this screen, so the request
    // is not left queued for a later dialog.
    HandleOpened();
    // Paired with the removal in OnDisable; without that, reopening the screen would add the
    // callback again and one tap would be handled more than once.
    ListenToEntries(true);
    // The language may have changed while the screen was disabled, so the highlight is brought up
    // to date.
    Refresh();
}

void LanguageScreen::OnDisable()
{
    HandleClosed();
    ListenToEntries(false);
}

void LanguageScreen::ListenToEntries(bool listen)
{
    // A missing array counts as empty, here and in the other loops over the entries.
    const int32_t count = entries != nullptr ? entries->get_Length() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        LanguageScreenEntry* entry = (*entries)[static_cast<size_t>(i)];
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
        // Comparing in upper case lets "Deutsch" match "DEUTSCH". With no current language, or
        // none on the entry, the entry is not selected.
        const bool selected = currentUpper != nullptr && entry->language != nullptr &&
                              corvane::String::op_Equality(entry->language->ToUpperInvariant(), currentUpper);
        // The label and the marker are each optional, so an entry may show its selection with
        // either one.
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
        // The loop does not stop at the tapped entry, because the entries after it must still lose
        // their gradient.
        const bool isTapped = KestrumEngine::Object::op_Implicit(entry->button) &&
                              KestrumEngine::Object::op_Equality(entry->button->get_gameObject(), tapped);
        if (KestrumEngine::Object::op_Implicit(entry->label))
            entry->label->set_gradientEnabled(isTapped);
        // Should two entries share a button, the later one's language wins.
        if (isTapped)
            chosen = entry->language;
    }
    Choose(chosen);
}

void LanguageScreen::Choose(corvane::String* language)
{
    // Must come before Refresh, which asks Localization for the current language and would
    // otherwise highlight the previous entry.
    Localization::set_Language(language);
    Refresh();
    GameAudio::PlaySound(selectSound);
}

// ClickCallback depends on OnEntryClicked being listed in this registration. The cast there
// selects the ChooseInitialLanguage overload without parameters, and the click callback is left
// out of serialization because it is rebuilt on demand.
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
