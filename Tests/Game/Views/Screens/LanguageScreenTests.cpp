// The first start's language from the device's, and the language popup's entries.

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Views/Screens/LanguageScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "Tests/Game/Model/Presentation/LocalizationFixture.h"
#include "Tests/Support/ScopedCommandLine.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Text/UILabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace language_screen_tests
{
using kestrum::test::Utf8OrNull;

corvane::String* LanguageText(const char* text)
{
    return corvane::String::New(text);
}

// The header names eight languages after the key column. A device language that maps to none of
// them falls back to English, as 22 does here.
constexpr char kLanguageTable[] = "Key,English,Français,Deutsch,Italiano,Español,Português,Русский,中文\n"
                                  "title,Title,Titre,Titel,Titolo,Titulo,Titulo,Zagolovok,Biaoti\n";

class LanguageScreenTest : public kestrum::test::LocalizationFixture
{
protected:
    void SetUp() override
    {
        LocalizationFixture::SetUp();
        AddResource(Localization::kTableResource, kLanguageTable);
        // The screen finds its store through the registry, while the helpers below read
        // m_LocalStore directly. Registering that same store lets them see what the screen writes.
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
    }
    // Three states can be told apart: -1 when the flag was never written, 0 after a reset and 1
    // once a language was chosen.
    int32_t ChosenFlag() { return m_LocalStore->Get<int32_t>(LanguageText(LanguageScreen::kLanguageChosenKey), -1); }
    // Reads the preferences and not Localization, so it shows what was saved and not just what is
    // selected now.
    std::string StoredLanguage()
    {
        return Utf8OrNull(KestrumEngine::PlayerPrefs::GetString(LanguageText(Localization::kLanguageKey)));
    }
};

TEST_F(LanguageScreenTest, TheDeviceLanguageMapsToASupportedLanguageOrTheDefaultWithALine)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    // Each row gives a device language code, the game language it must select, the name written to
    // the log and whether the fallback line is expected. Several codes may share one language: 6,
    // 40 and 41 all give 中文. Code 99 has no name, so the number itself is logged.
    const struct
    {
        int32_t systemLanguage;
        const char* chosen;
        const char* deviceName;
        bool unsupported;
    } cases[] = {
        {10, "English", "ENGLISH", false},
        {14, "Français", "FRENCH", false},
        {15, "Deutsch", "GERMAN", false},
        {21, "Italiano", "ITALIAN", false},
        {34, "Español", "SPANISH", false},
        {28, "Português", "PORTUGUESE", false},
        {30, "Русский", "RUSSIAN", false},
        {6, "中文", "CHINESE", false},
        {40, "中文", "CHINESESIMPLIFIED", false},
        {41, "中文", "CHINESETRADITIONAL", false},
        {5, "Español", "CATALAN", false},
        {38, "Русский", "UKRAINIAN", false},
        // A game language the table has no column for.
        {22, "English", "JAPANESE", true},
        {29, "English", "ROMANIAN", true},
        {42, "English", "UNKNOWN", true},
        {99, "English", "99", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.systemLanguage);
        // Every case begins with a restart and gets its table anew before a language is chosen.
        Restart();
        AddResource(Localization::kTableResource, kLanguageTable);
        // Without this the flag set by the previous case would make ChooseInitialLanguage keep
        // that case's language.
        LanguageScreen::ResetLanguageChoice();
        // Log lines are counted before and after the call, so that only the lines this case adds
        // are compared.
        const int unsupportedBefore = EntriesContaining(LanguageScreen::kUnsupportedLine);
        // The search is for contained text, so CHINESE also matches a CHINESESIMPLIFIED line.
        // Taking the difference keeps other cases' lines out of the result.
        const int deviceBefore = EntriesContaining(std::string(LanguageScreen::kDeviceLanguageLine) + c.deviceName);
        LanguageScreen::ChooseInitialLanguage(c.systemLanguage);
        EXPECT_EQ(Utf8OrNull(Localization::get_Language()), c.chosen);
        EXPECT_EQ(ChosenFlag(), 1);
        // The fallback line appears once for an unsupported language and not at all otherwise,
        // while the device language line below is expected in both cases.
        EXPECT_EQ(EntriesContaining(LanguageScreen::kUnsupportedLine) - unsupportedBefore, c.unsupported ? 1 : 0);
        EXPECT_EQ(EntriesContaining(std::string(LanguageScreen::kDeviceLanguageLine) + c.deviceName) - deviceBefore, 1);
    }
}

TEST_F(LanguageScreenTest, TheChoiceIsMadeOncePerInstallationUntilItIsReset)
{
    LanguageScreen::ChooseInitialLanguage(15);
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Deutsch");
    EXPECT_EQ(StoredLanguage(), "Deutsch") << "kept in the preferences";
    EXPECT_EQ(ChosenFlag(), 1);

    // Changes the language without going through the screen. The next call then has to leave
    // Français in place, although device language 34 would give Español.
    Localization::set_Language(LanguageText("Français"));
    LanguageScreen::ChooseInitialLanguage(34);
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Français") << "a later start keeps the choice";

    LanguageScreen::ResetLanguageChoice();
    // A reset stores 0 and does not delete the key, which would read as -1 here.
    EXPECT_EQ(ChosenFlag(), 0);
    LanguageScreen::ChooseInitialLanguage(34);
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Español") << "the device language applies again";
    EXPECT_EQ(ChosenFlag(), 1);
}

TEST_F(LanguageScreenTest, WithoutASettingsStoreTheFlagCountsAsNotSetAndIsNotWritten)
{
    // Undoes the registration made in SetUp. m_LocalStore itself stays usable, so ChosenFlag can
    // still show that nothing was written to it.
    StoreRegistry::Clear();
    LanguageScreen::ChooseInitialLanguage(14);
    // The device language is applied even though the choice cannot be recorded.
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Français");
    EXPECT_EQ(ChosenFlag(), -1) << "nothing written anywhere";
    EXPECT_EQ(EntriesContaining(LanguageScreen::kNoStoreWarning), 1);
    LanguageScreen::ChooseInitialLanguage(15);
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Deutsch") << "chosen again, as the flag is not set";
    LanguageScreen::ResetLanguageChoice();
    // Each call that needs the store warns once: two choices and one reset make three.
    EXPECT_EQ(EntriesContaining(LanguageScreen::kNoStoreWarning), 3);
    EXPECT_EQ(ChosenFlag(), -1);
}

class LanguagePopupTest : public LanguageScreenTest
{
protected:
    // The objects behind one popup entry, kept so that a test can tap the button and look at the
    // label and marker. A row has the same index as its entry.
    struct Row
    {
        KestrumEngine::GameObject* button;
        UILabel* label;
        UILabel* marker;
    };
    // A popup of three entries, built inactive and then enabled.
    LanguageScreen* NewPopup(const std::vector<const char*>& languages)
    {
        KestrumEngine::GameObject* host = NewHost("Language Popup");
        // The entries are filled in before the popup is enabled, because enabling it is when it
        // attaches to the buttons and colours the entries.
        host->SetActive(false);
        auto* screen = host->AddComponent<LanguageScreen>();
        screen->entries = LanguageScreen::Entries::New(static_cast<int64_t>(languages.size()));
        for (size_t i = 0; i < languages.size(); ++i)
        {
            KestrumEngine::GameObject* button = NewHost(languages[i]);
            KestrumEngine::GameObject* markerHost = NewHost("Marker");
            LanguageScreenEntry* entry = LanguageScreenEntry::New();
            entry->button = button->get_transform();
            entry->label = button->AddComponent<UILabel>();
            entry->marker = markerHost->AddComponent<UILabel>();
            // The text given for an entry is both the language it selects and the name of its
            // button object.
            entry->language = LanguageText(languages[i]);
            (*screen->entries)[i] = entry;
            // Rows are only ever added, so the indices in ExpectSelected match the entries as long
            // as a test builds one popup.
            m_Rows.push_back({button, entry->label, static_cast<UILabel*>(entry->marker)});
        }
        host->SetActive(true);
        return screen;
    }
    // Checks that exactly the given row has the selected colour and an enabled marker. The
    // expected colours come from the screen's own fields, and the red and green channels are
    // compared.
    void ExpectSelected(LanguageScreen* screen, size_t selected)
    {
        for (size_t i = 0; i < m_Rows.size(); ++i)
        {
            SCOPED_TRACE(i);
            const KestrumEngine::Color want = i == selected ? screen->selectedColor : screen->otherColor;
            EXPECT_EQ(m_Rows[i].label->get_color().r, want.r);
            EXPECT_EQ(m_Rows[i].label->get_color().g, want.g);
            EXPECT_EQ(m_Rows[i].marker->get_enabled(), i == selected);
        }
    }
    std::vector<Row> m_Rows;
};

TEST_F(LanguagePopupTest, TheSelectedEntryIsRedWithItsMarkerLetterCaseAside)
{
    // The current language is Deutsch and the entry says DEUTSCH, so index 1 is selected only if
    // the comparison ignores case.
    Localization::set_Language(LanguageText("Deutsch"));
    LanguageScreen* screen = NewPopup({"english", "DEUTSCH", "Français"});
    // Fixes one channel of each default colour: full red for the selected entry, full green for
    // the others.
    EXPECT_EQ(screen->selectedColor.r, 1.0f);
    EXPECT_EQ(screen->otherColor.g, 1.0f);
    ExpectSelected(screen, 1);
}

TEST_F(LanguagePopupTest, ATapChoosesTheEntrysLanguageOnceAndSwitchesOnlyItsGradient)
{
    Localization::set_Language(LanguageText("English"));
    LanguageScreen* screen = NewPopup({"English", "Deutsch", "Français"});
    // Subscribed after the popup is built, so the switch to English above is not among the notes.
    SubscribeRecorder();
    // The tap goes through the button's event listener, the same route by which the popup hears
    // it.
    KitEventListener::Get(m_Rows[2].button)->OnPointerClick();
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Français");
    EXPECT_EQ(Notes(), std::vector<std::string>{"announced"}) << "the language switched once";
    ExpectSelected(screen, 2);
    EXPECT_TRUE(m_Rows[2].label->useGradient);
    // Row 0 was the selected entry until this tap, and its gradient stays off.
    EXPECT_FALSE(m_Rows[0].label->useGradient);

    KitEventListener::Get(m_Rows[2].button)->OnPointerClick();
    EXPECT_EQ(Notes().size(), 1u) << "the same language again announces nothing";

    // The buttons are not placed under the popup here, so they can still be clicked when it is
    // inactive. The unchanged language shows that the popup no longer reacts to them.
    screen->get_gameObject()->SetActive(false);
    KitEventListener::Get(m_Rows[1].button)->OnPointerClick();
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Français") << "a disabled popup does not listen";
}
}
