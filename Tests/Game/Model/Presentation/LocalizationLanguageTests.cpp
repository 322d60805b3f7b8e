// The selected language: read from the preferences on first use, a change stored there, and the
// kit's game hooks answering through the localization once the game installed them.

#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "Tests/Game/Model/Presentation/LocalizationFixture.h"
#include "WidgetKit/Core/KitGameHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace localization_language_tests
{
using kestrum::test::LocalizationFixture;
using kestrum::test::Utf8OrNull;
corvane::String* (*const T)(const char*) = &kestrum::test::LocalizedText;

constexpr char kTable[] = "Key,English,Deutsch,Français\ntitle,Title,Titel,Titre\n";

class LocalizationLanguageTest : public LocalizationFixture
{
};

TEST_F(LocalizationLanguageTest, TheLanguageIsThePreferencesOrTheDefaultAndIsReadOnce)
{
    AddResource(Localization::kTableResource, kTable);
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), Localization::kDefaultLanguage);
    Restart();
    AddResource(Localization::kTableResource, kTable);
    KestrumEngine::PlayerPrefs::SetString(T(Localization::kLanguageKey), T("Deutsch"));
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Deutsch");
    KestrumEngine::PlayerPrefs::SetString(T(Localization::kLanguageKey), T("Français"));
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), "Deutsch") << "kept from the first read";
}

TEST_F(LocalizationLanguageTest, AnEmptyNameForgetsTheStoredChoice)
{
    AddResource(Localization::kTableResource, kTable);
    Localization::set_Language(T("Deutsch"));
    ASSERT_EQ(Utf8OrNull(Localization::Get(T("title"))), "Titel");
    Localization::set_Language(nullptr);
    EXPECT_FALSE(KestrumEngine::PlayerPrefs::HasKey(T(Localization::kLanguageKey)));
    EXPECT_EQ(Utf8OrNull(Localization::get_Language()), Localization::kDefaultLanguage);
}

TEST_F(LocalizationLanguageTest, TheInstalledKitHooksAnswerThroughTheLocalization)
{
    EXPECT_EQ(KitGameHooks::CurrentLanguage(), nullptr) << "nothing installed yet";
    AddResource(Localization::kTableResource, kTable);
    Localization::set_Language(T("Deutsch"));

    Localization::InstallKitHooks();
    EXPECT_EQ(Utf8OrNull(KitGameHooks::CurrentLanguage()), "Deutsch");
    EXPECT_EQ(Utf8OrNull(KitGameHooks::Localize(T("title"))), "Titel");
    EXPECT_EQ(Utf8OrNull(KitGameHooks::Localize(T("missing"))), "missing");
    ASSERT_NE(KitGameHooks::LanguageNames(), nullptr);
    EXPECT_EQ(KitGameHooks::LanguageNames()->get_Length(), 3);
    EXPECT_EQ(Utf8OrNull((*KitGameHooks::LanguageNames())[2]), "Français");
    Localization::set_Language(T("English"));
    EXPECT_EQ(Utf8OrNull(KitGameHooks::CurrentLanguage()), "English");
}
}
