// The selected language: read from the preferences on first use, a change stored there, and the
// kit's game hooks answering through the localization and the app settings once the game installed
// them.

#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Stats/AppSettingsData.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "ScriptAPI/Text/Font.h"
#include "Tests/Game/Model/Presentation/LocalizationFixture.h"
#include "WidgetKit/Core/KitGameHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace localization_language_tests
{
using kestrum::test::LocalizationFixture;
using kestrum::test::Utf8OrNull;
// A constant pointer to the fixture's helper, short enough to wrap each literal the localization
// takes as a corvane string.
corvane::String* (*const T)(const char*) = &kestrum::test::LocalizedText;

// The title differs in all three columns, so the text a lookup returns shows which language was
// selected.
constexpr char kTable[] = "Key,English,Deutsch,Français\ntitle,Title,Titel,Titre\n";

class LocalizationLanguageTest : public LocalizationFixture
{
protected:
    // The lookup is static and outlives the test, so the saved one goes back first. Without that,
    // later tests would still find their settings through s_Settings.
    void TearDown() override
    {
        AppSettingsData::s_Find = m_Find;
        s_Settings = nullptr;
        LocalizationFixture::TearDown();
    }
    // The run's settings are the test's own from here on.
    static void UseSettings(AppSettingsData* settings)
    {
        s_Settings = settings;
        // The lambda captures nothing and reads the static at each call, so a later UseSettings
        // changes the answer of hooks that are already installed.
        AppSettingsData::s_Find = [] { return s_Settings; };
    }

    static inline AppSettingsData* s_Settings = nullptr;
    // Read while the fixture object is built, before a test body can call UseSettings, so it holds
    // the lookup that was there before.
    AppSettingsData::Lookup m_Find = AppSettingsData::s_Find;
};

TEST_F(LocalizationLanguageTest, TheLanguageIsThePreferencesOrTheDefaultAndIsReadOnce)
{
    AddResource(Localization::kTableResource, kTable);
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), Localization::kDefaultLanguage);
    Restart();
    AddResource(Localization::kTableResource, kTable);
    KestrumEngine::PlayerPrefs::SetString(T(Localization::kLanguageKey), T("Deutsch"));
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Deutsch");
    // Written straight to the preferences, past set_Language, so only a second read of the
    // preferences could bring Français to light.
    KestrumEngine::PlayerPrefs::SetString(T(Localization::kLanguageKey), T("Français"));
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Deutsch") << "kept from the first read";
}

TEST_F(LocalizationLanguageTest, AnEmptyNameForgetsTheStoredChoice)
{
    AddResource(Localization::kTableResource, kTable);
    Localization::set_Language(T("Deutsch"));
    ASSERT_EQ(Utf8OrNull(Localization::Get(T("title"))), "Titel");
    // A null name removes the stored key instead of storing a text, and the selection goes from
    // Deutsch back to the default at once.
    Localization::set_Language(nullptr);
    EXPECT_FALSE(KestrumEngine::PlayerPrefs::HasKey(T(Localization::kLanguageKey)));
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), Localization::kDefaultLanguage);
}

TEST_F(LocalizationLanguageTest, TheInstalledKitHooksAnswerThroughTheLocalization)
{
    // Has to be asked before InstallKitHooks, as the hooks answer through the localization from
    // then on.
    EXPECT_EQ(KitGameHooks::CurrentLanguage(), nullptr) << "nothing installed yet";
    AddResource(Localization::kTableResource, kTable);
    Localization::set_Language(T("Deutsch"));

    Localization::InstallKitHooks();
    EXPECT_EQ(Utf8OrNull(KitGameHooks::CurrentLanguage()), "Deutsch");
    EXPECT_EQ(Utf8OrNull(KitGameHooks::Localize(T("title"))), "Titel");
    EXPECT_EQ(Utf8OrNull(KitGameHooks::Localize(T("missing"))), "missing");
    // The hooks were installed while Deutsch was selected. They must ask for the language at each
    // call, since nothing installs them again after this change.
    Localization::set_Language(T("English"));
    EXPECT_EQ(Utf8OrNull(KitGameHooks::CurrentLanguage()), "English");
}

TEST_F(LocalizationLanguageTest, TheKitsLanguageNamesAndFontAreTheAppSettingsNotTheTablesLanguages)
{
    AddResource(Localization::kTableResource, kTable);
    Localization::set_Language(T("Deutsch"));
    auto* settings = static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
    auto* font = static_cast<KestrumEngine::Font*>(corvane::NewObject(corvane::ClassOf<KestrumEngine::Font>()));
    // Français is a column of the table but not the selected language, and the list has one entry
    // against the table's three languages. A hook that answered from the table would fail on the
    // length.
    settings->languageNames = corvane::Array<corvane::String*>::New(1);
    (*settings->languageNames)[0] = T("Français");
    settings->languageFont = font;
    UseSettings(settings);

    Localization::InstallKitHooks();
    ASSERT_NE(KitGameHooks::LanguageNames(), nullptr);
    ASSERT_EQ(KitGameHooks::LanguageNames()->get_Length(), 1) << "only the languages that need their own font";
    EXPECT_EQ(Utf8OrNull((*KitGameHooks::LanguageNames())[0]), "Français");
    EXPECT_EQ(KitGameHooks::LanguageFont(), font);

    // Only the settings go away here. The table and the installed hooks stay, so a hook that kept
    // the settings from installation would still answer with the old font.
    UseSettings(nullptr);
    EXPECT_EQ(KitGameHooks::LanguageNames(), nullptr) << "a build without settings lists no language";
    EXPECT_EQ(KitGameHooks::LanguageFont(), nullptr);
}
}
