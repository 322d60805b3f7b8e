// The game's language switch, its first choice from the device language, and the language buttons.

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Views/Screens/LanguageScreen.h"
#include "Game/Views/Screens/LanguageSettings.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Game/Model/Presentation/LocalizationFixture.h"
#include "Tests/Support/ScopedCommandLine.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace language_settings_tests
{
using kestrum::test::Utf8OrNull;
using KestrumEngine::GameObject;

corvane::String* SettingsText(const char* text)
{
    return corvane::String::New(text);
}

// The header names ten languages. The two rows are the button captions, so lang.es reads Spanish
// while English is selected.
constexpr char kSettingsLanguageTable[] =
    "Key,English,Français,Deutsch,Italiano,Español,Português,Русский,中文,日本語,한국어\n"
    "lang.en,English,Anglais,Englisch,Inglese,Ingles,Ingles,Angliyskiy,Yingyu,Eigo,Yeongeo\n"
    "lang.es,Spanish,Espagnol,Spanisch,Spagnolo,Espanol,Espanhol,Ispanskiy,Xibanyayu,Supeingo,Seupeineoeo\n";

// Counts the broadcast's and the event's deliveries.
class LanguageChangeProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LanguageChangeProbe, KestrumEngine::CorvaneBehaviour)

public:
    // An instance method, since the broadcast is delivered to components on objects. The event
    // instead calls the static OnEvent, and separate counters show which of the two routes was
    // used.
    void OnGameLanguageChanged() { ++s_Broadcasts; }
    static void OnEvent() { ++s_Events; }
    // Static, so the tests can read the counters without holding the probe. SetUp sets both to
    // zero.
    static inline int s_Broadcasts = 0;
    static inline int s_Events = 0;
};

class LanguageSettingsTest : public kestrum::test::LocalizationFixture
{
protected:
    void SetUp() override
    {
        LocalizationFixture::SetUp();
        AddResource(Localization::kTableResource, kSettingsLanguageTable);
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        LanguageChangeProbe::s_Broadcasts = 0;
        LanguageChangeProbe::s_Events = 0;
        // Cleared before Connect, so the probe is the only subscriber and each change adds exactly
        // one to s_Events.
        LanguageSettings::LanguageChanged = nullptr;
        // Left without a parent, because the language broadcast goes to root objects.
        m_ProbeHost = GameObject::New(SettingsText("Probe"));
        m_ProbeHost->AddComponent<LanguageChangeProbe>();
        // OnEvent is found by name with no parameters and needs no target because it is static.
        EventSubscription::Connect(LanguageSettings::LanguageChanged,
                                   EventSubscription::HandlerOf<LanguageChangeProbe>(corvane::ClassOf<System::Action>(),
                                                                                     nullptr, "OnEvent", 0));
    }
    void TearDown() override
    {
        // Destroyed at once and not at the end of a frame, so the probe cannot receive a broadcast
        // in a later test.
        KestrumEngine::Object::DestroyImmediate(m_ProbeHost);
        LanguageSettings::LanguageChanged = nullptr;
        LocalizationFixture::TearDown();
    }
    // The flag now in use. As with the earlier flag below, -1 means the key is absent, which the
    // tests keep apart from a stored 0.
    int32_t ChoiceFlag() { return m_LocalStore->Get<int32_t>(SettingsText(LanguageScreen::kLanguageChosenKey), -1); }
    int32_t EarlierFlag() { return m_LocalStore->Get<int32_t>(SettingsText(LanguageSettings::choiceKey), -1); }
    std::string Language() { return Utf8OrNull(Localization::get_Language()); }

    GameObject* m_ProbeHost = nullptr;
};

TEST_F(LanguageSettingsTest, TheFirstRunMapsTheDeviceLanguageToAGameLanguage)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    // The order matters because the language carries over between cases: 35 follows Español and 42
    // follows Deutsch, so the expected English must come from the fallback itself.
    const struct
    {
        int32_t systemLanguage;
        const char* chosen;
        bool fallback;
    } cases[] = {
        {5, "Español", false},  {2, "Español", false},    {34, "Español", false}, {35, "English", true},
        {38, "Русский", false}, {3, "Русский", false},    {41, "中文", false},    {40, "中文", false},
        {22, "日本語", false},  {23, "한국어", false},    {15, "Deutsch", false}, {42, "English", true},
        {10, "English", false}, {28, "Português", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.systemLanguage);
        // Clears the choice left by the previous case, without which the device language would not
        // be looked at.
        LanguageSettings::ResetChoice();
        const int fallbackBefore = EntriesContaining(LanguageScreen::kUnsupportedLine);
        LanguageScreen::ChooseInitialLanguage(c.systemLanguage);
        EXPECT_EQ(Language(), c.chosen);
        EXPECT_EQ(ChoiceFlag(), 1);
        EXPECT_EQ(EntriesContaining(LanguageScreen::kUnsupportedLine) - fallbackBefore, c.fallback ? 1 : 0);
    }
    // Counted over the whole loop. Code 5 occurs once in the table, so its name is logged once.
    EXPECT_EQ(EntriesContaining(std::string(LanguageScreen::kDeviceLanguageLine) + "CATALAN"), 1);
}

TEST_F(LanguageSettingsTest, ALaterRunChangesNothingAndTheFirstRunTellsRootsAndSubscribers)
{
    // Device language 5 gives Español, a real change of language, so the broadcast and the event
    // are each delivered once.
    LanguageScreen::ChooseInitialLanguage(5);
    ASSERT_EQ(Language(), "Español");
    EXPECT_EQ(LanguageChangeProbe::s_Broadcasts, 1) << "the first choice goes through the settings";
    EXPECT_EQ(LanguageChangeProbe::s_Events, 1);
    // Device language 15 would give Deutsch, so both the language and the event count show that
    // this run did nothing.
    LanguageScreen::ChooseInitialLanguage(15);
    EXPECT_EQ(Language(), "Español") << "the second run keeps the first choice";
    EXPECT_EQ(LanguageChangeProbe::s_Events, 1);
    LanguageSettings::ResetChoice();
    EXPECT_EQ(ChoiceFlag(), 0);
    LanguageScreen::ChooseInitialLanguage(15);
    EXPECT_EQ(Language(), "Deutsch") << "after a reset the device language applies again";
}

TEST_F(LanguageSettingsTest, AChoiceUnderTheEarlierFlagIsReadOnceAndKept)
{
    // An earlier flag of 1 keeps the language selected before. With 0, or with -1 for no flag at
    // all, the choice is made from the device language.
    const struct
    {
        int32_t earlier;
        const char* language;
        int keptLines;
    } cases[] = {{1, "Deutsch", 1}, {0, "Español", 0}, {-1, "Español", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.earlier);
        // Deutsch stands for the language chosen earlier. Device language 5 would give Español, so
        // the result tells a kept choice from a new one.
        LanguageSettings::SetLanguage(SettingsText("Deutsch"));
        // The key is removed and not reset, because ResetChoice would write 0 and also drop the
        // earlier flag this case is about.
        m_LocalStore->DeleteKey(SettingsText(LanguageScreen::kLanguageChosenKey));
        if (c.earlier != -1)
            m_LocalStore->Set<int32_t>(SettingsText(LanguageSettings::choiceKey), c.earlier);
        // Taken before both runs, so the difference at the end also shows that the second run logs
        // no further line.
        const int keptBefore = EntriesContaining(LanguageScreen::kEarlierChoiceLine);
        LanguageScreen::ChooseInitialLanguage(5);
        EXPECT_EQ(Language(), c.language);
        // The current flag is set whichever way the language was decided, so the earlier one is
        // not needed again.
        EXPECT_EQ(ChoiceFlag(), 1);
        EXPECT_EQ(EarlierFlag(), -1) << "the earlier flag is gone once read";
        // Device language 10 would select English if this run still made a choice.
        LanguageScreen::ChooseInitialLanguage(10);
        EXPECT_EQ(Language(), c.language) << "and the next run asks nothing";
        EXPECT_EQ(EntriesContaining(LanguageScreen::kEarlierChoiceLine) - keptBefore, c.keptLines);
    }

    // A reset drops an earlier flag not read yet, so the device language applies again.
    m_LocalStore->Set<int32_t>(SettingsText(LanguageSettings::choiceKey), 1);
    // Had the earlier flag of 1 survived the reset, the next run would have kept Español from the
    // last case above and not moved to Deutsch.
    LanguageSettings::ResetChoice();
    EXPECT_EQ(EarlierFlag(), -1);
    LanguageScreen::ChooseInitialLanguage(15);
    EXPECT_EQ(Language(), "Deutsch");
    LanguageSettings::ResetChoice();
    LanguageScreen::ChooseInitialLanguage(34);
    EXPECT_EQ(Language(), "Español");
}

TEST_F(LanguageSettingsTest, SetLanguageTellsRootsAndSubscribersOnlyOnAChange)
{
    // The new test starts in another language, so this first call is a change and is told once by
    // each route.
    LanguageSettings::SetLanguage(SettingsText("Deutsch"));
    EXPECT_EQ(Language(), "Deutsch");
    EXPECT_EQ(LanguageChangeProbe::s_Broadcasts, 1);
    EXPECT_EQ(LanguageChangeProbe::s_Events, 1);
    LanguageSettings::SetLanguage(SettingsText("Deutsch"));
    EXPECT_EQ(LanguageChangeProbe::s_Broadcasts, 1) << "the current language again: no broadcast";
    EXPECT_EQ(LanguageChangeProbe::s_Events, 1) << "and no event";
}

TEST_F(LanguageSettingsTest, AfterAClickExactlyTheTappedLanguagesMarkerIsShown)
{
    GameObject* parent = GameObject::New(SettingsText("Buttons"));
    // Moved away from the origin, so that the position check further down shows the button was
    // placed at its parent.
    parent->get_transform()->set_position({3.0f, 4.0f, 0.0f});
    GameObject* prefabHost = GameObject::New(SettingsText("Button Prefab"));
    auto* prefab = prefabHost->AddComponent<LanguageButton>();
    GameObject* marker = GameObject::New(SettingsText("Marker"));
    // The marker and the label are children of the prefab, so each button made from it has its own
    // copies. The two different marker states checked below depend on that.
    marker->get_transform()->SetParent(prefabHost->get_transform(), false);
    prefab->selectedMarker = marker->get_transform();
    GameObject* labelHost = GameObject::New(SettingsText("Label"));
    // The rectangle transform is added first and takes the place of the plain transform, and the
    // renderer is there before the text that draws with it.
    labelHost->AddComponent<KestrumEngine::RectTransform>()->SetParent(prefabHost->get_transform(), false);
    labelHost->AddComponent<KestrumEngine::CanvasRenderer>();
    prefab->label = labelHost->AddComponent<::Text>();

    // An option pairs the key of the caption with the name of the language that a click selects.
    LanguageButton* english = LanguageButton::Create(
        prefab, LanguageOption::New(SettingsText("lang.en"), SettingsText("English")), parent->get_transform());
    LanguageButton* spanish = LanguageButton::Create(
        prefab, LanguageOption::New(SettingsText("lang.es"), SettingsText("Español")), parent->get_transform());
    ASSERT_NE(english, nullptr);
    ASSERT_NE(spanish, nullptr);
    EXPECT_EQ(english->get_transform()->get_parent(), parent->get_transform());
    EXPECT_FLOAT_EQ(spanish->get_transform()->get_position().x, 3.0f);
    // The caption comes from the lang.es row in the English column, as English is still selected.
    EXPECT_EQ(Utf8OrNull(spanish->label->get_text()), "Spanish");
    // Only the Spanish button is clicked. Refresh is then called on both, because each button
    // compares its own option with the current language and shows or hides just its own marker.
    spanish->OnClick();
    for (LanguageButton* button : {english, spanish})
        button->Refresh();
    EXPECT_FALSE(english->selectedMarker->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(spanish->selectedMarker->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Language(), "Español");

    // A button left without its marker or option is reported and left alone.
    spanish->selectedMarker = nullptr;
    // With no marker to switch, Refresh logs a warning and returns.
    spanish->Refresh();
    EXPECT_EQ(EntriesContaining(LanguageButton::kNoMarkerWarning), 1);
    spanish->option = nullptr;
    // Without an option there is no language to select, so the click warns and Español stays.
    spanish->OnClick();
    EXPECT_EQ(EntriesContaining(LanguageButton::kNoOptionWarning), 1);
    EXPECT_EQ(Language(), "Español");
    // A null prefab gives no button, even with the option and parent null as well.
    EXPECT_EQ(LanguageButton::Create(nullptr, nullptr, nullptr), nullptr);
    // Destroying the parent takes both buttons with it, and destroying the prefab object takes its
    // marker and label.
    for (GameObject* host : {parent, prefabHost})
        KestrumEngine::Object::DestroyImmediate(host);
}
}

// OnEvent must be listed because SetUp looks it up by name, and OnGameLanguageChanged because the
// broadcast reaches it by name.
CORVANE_DEFINE_CLASS(language_settings_tests::LanguageChangeProbe, GameAssembly, "Tests", "LanguageChangeProbe",
                     corvane::kClassPublic, CORVANE_METHOD(OnGameLanguageChanged), CORVANE_METHOD(OnEvent))
