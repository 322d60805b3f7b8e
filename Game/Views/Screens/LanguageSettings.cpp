/*
 * Switches the game's language and provides the buttons of a language list. A click on a button
 * passes its option's code to SetLanguage, which updates the localization first and only then
 * informs the rest of the game. GameLanguageOf maps the engine's language numbers to the names
 * used by the localization, while the first-run choice and its reset are handed on to
 * LanguageScreen. Buttons don't redraw themselves on a click: their marker follows the current
 * language only when Refresh is called.
 */
#include "Game/Views/Screens/LanguageSettings.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Views/Screens/LanguageScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Text/Text.h"

namespace
{
// Each value is an index into LanguageSettings::kLanguageCodes, so both must keep the same order
// and grow together: kEnglish is 0 and picks "English", kKorean is 9 and picks the tenth name.
enum GameLanguage : int32_t
{
    kEnglish,
    kGerman,
    kFrench,
    kItalian,
    kSpanish,
    kPortuguese,
    kRussian,
    kChinese,
    kJapanese,
    kKorean,
};

// One row of the device table. Several engine values may lead to the same game language, as 34, 2
// and 5 all do for kSpanish, but a given engine value should appear once, since the first match
// wins.
struct DeviceLanguage
{
    int32_t systemLanguage;
    GameLanguage language;
};

// The engine's language values that the game speaks, with the game language each becomes.
constexpr DeviceLanguage kDeviceLanguages[] = {
    {10, kEnglish}, {15, kGerman},     {14, kFrench},   {21, kItalian}, {34, kSpanish}, {2, kSpanish},
    {5, kSpanish},  {28, kPortuguese}, {30, kRussian},  {3, kRussian},  {38, kRussian}, {6, kChinese},
    {40, kChinese}, {41, kChinese},    {22, kJapanese}, {23, kKorean},
};

void LogInfo(corvane::String* line)
{
    KestrumEngine::Debug::Log(line);
}
}

// The order matters: the localization holds the new language before anyone is told, so a listener
// that reads get_Language or looks up a text already gets the new one. Root objects hear of it
// through the broadcast before the subscribers of LanguageChanged do.
void LanguageSettings::SetLanguage(corvane::String* code)
{
    if (corvane::String::op_Equality(Localization::get_Language(), code))
        return;
    Localization::set_Language(code);
    LogInfo(corvane::String::Concat(corvane::String::New(kSetBefore), code, corvane::String::New(kSetAfter)));
    GameLog::BroadcastToRoots(corvane::String::New(changedMessage));
    // The event is null until somebody subscribes.
    if (LanguageChanged != nullptr)
        LanguageChanged->Invoke();
}

// Searches the table from the start and uses the row's language as an index into the names: 15
// finds kGerman, which is 1, and returns "Deutsch". A value without a row, such as 0, gives
// nullptr, which callers must check. The result points to a constant, so it must not be freed.
const char* LanguageSettings::GameLanguageOf(int32_t systemLanguage)
{
    for (const DeviceLanguage& device : kDeviceLanguages)
        if (device.systemLanguage == systemLanguage)
            return kLanguageCodes[device.language];
    return nullptr;
}

void LanguageSettings::ChooseInitialLanguage()
{
    LanguageScreen::ChooseInitialLanguage();
}

void LanguageSettings::ResetChoice()
{
    LanguageScreen::ResetLanguageChoice();
}

LanguageOption* LanguageOption::New(corvane::String* nameKey, corvane::String* code)
{
    auto* option = static_cast<LanguageOption*>(corvane::NewObject(corvane::ClassOf<LanguageOption>()));
    option->nameKey = nameKey;
    option->code = code;
    return option;
}

// Copies the prefab's whole object, then finds the button on the copy and gives it its option. The
// caller must handle a null result.
LanguageButton* LanguageButton::Create(LanguageButton* prefab, LanguageOption* option, KestrumEngine::Transform* parent)
{
    if (!KestrumEngine::Object::op_Implicit(prefab))
        return nullptr;
    const KestrumEngine::Vector3 position =
        KestrumEngine::Object::op_Implicit(parent) ? parent->get_position() : KestrumEngine::Vector3{};
    auto* copy = dynamic_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(
        prefab->get_gameObject(), position, KestrumEngine::Quaternion::get_identity()));
    if (copy == nullptr)
        return nullptr;
    // The copy already stands at the parent's position; passing true keeps it there while it is
    // attached.
    if (KestrumEngine::Object::op_Implicit(parent))
        copy->get_transform()->SetParent(parent, true);
    auto* button = copy->GetComponent<LanguageButton>();
    if (!KestrumEngine::Object::op_Implicit(button))
        return nullptr;
    button->option = option;
    // The label's text is looked up here in the language current at creation; Refresh changes only
    // the marker, not this text. A button without a label still works, and one without an option
    // stays untitled.
    if (KestrumEngine::Object::op_Implicit(button->label) && option != nullptr)
        button->label->set_text(Localization::Get(option->nameKey));
    return button;
}

void LanguageButton::OnClick()
{
    if (option == nullptr)
    {
        KestrumEngine::Debug::LogWarning(corvane::String::New(kNoOptionWarning));
        return;
    }
    LanguageSettings::SetLanguage(option->code);
}

void LanguageButton::Refresh()
{
    if (option == nullptr)
    {
        KestrumEngine::Debug::LogWarning(corvane::String::New(kNoOptionWarning));
        return;
    }
    if (!KestrumEngine::Object::op_Implicit(selectedMarker))
    {
        KestrumEngine::Debug::LogWarning(corvane::String::New(kNoMarkerWarning));
        return;
    }
    // Sets the marker both on and off, so calling Refresh on the buttons after a change also
    // clears the one selected before. The option's code has to match the localization's language
    // name, for example "Deutsch".
    selectedMarker->get_gameObject()->SetActive(
        corvane::String::op_Equality(option->code, Localization::get_Language()));
}

CORVANE_DEFINE_CLASS(LanguageSettings, GameAssembly, "", "LanguageSettings", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(LanguageChanged, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED("ChooseInitialLanguage",
                                          static_cast<void (*)()>(&LanguageSettings::ChooseInitialLanguage)),
                     CORVANE_METHOD(SetLanguage), CORVANE_METHOD(ResetChoice))
CORVANE_DEFINE_CLASS(LanguageOption, GameAssembly, "", "LanguageOption",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(nameKey, corvane::kFieldPublic),
                     CORVANE_FIELD(code, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(LanguageButton, GameAssembly, "", "LanguageButton", corvane::kClassPublic,
                     CORVANE_FIELD(selectedMarker, corvane::kFieldPublic), CORVANE_FIELD(label, corvane::kFieldPublic),
                     CORVANE_FIELD(option, corvane::kFieldPublic), CORVANE_METHOD(OnClick), CORVANE_METHOD(Refresh))
