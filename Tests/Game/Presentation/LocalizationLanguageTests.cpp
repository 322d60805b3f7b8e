// The selected language: read from the preferences on first use, a change stored there and
// announced once to the subscribers and to everything under a kit root, and the kit's game hooks
// answering through the localization once the game installed them.

#include "Classes/Kestrum/UserDefaults.h"
#include "Game/GameAssembly.h"
#include "Game/Presentation/Localization.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Widgets/KitRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace localization_language_tests
{
// Counts the language-change messages and announcements it receives.
class LanguageNotes : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LanguageNotes, KestrumEngine::CorvaneBehaviour)
    void OnLanguageChanged() { ++heard; }
    static void OnAnnounced() { ++s_Announced; }

    // Counted per component, so a test can tell which object got the message. The announcement
    // count is class-wide because its handler is static.
    int heard = 0;
    static inline int s_Announced = 0;
};
}

// Listing the methods here makes them findable by name. The delegate built in the change test
// looks up OnAnnounced this way, and the language message needs OnLanguageChanged.
CORVANE_DEFINE_CLASS(localization_language_tests::LanguageNotes, GameAssembly, "Tests", "LanguageNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnLanguageChanged), CORVANE_METHOD(OnAnnounced))

namespace localization_language_tests
{
using kestrum::test::ScopedEnvironment;
using kestrum::test::TemporaryFolder;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Null becomes a visible text, so a missing string shows up as a failed comparison instead of a
// null dereference.
std::string Utf8(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "<null>";
}

class LocalizationLanguageTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        Forget();
        LanguageNotes::s_Announced = 0;
    }
    void TearDown() override
    {
        Forget();
        KitSceneTest::TearDown();
        // The environment members live until the fixture is destroyed, so this reload still runs
        // with both variables set.
        ASSERT_TRUE(ReloadUserDefaults());
    }
    // Puts the class-wide state back to unused. With the language null, the next get_Language
    // reads the preferences again; the kit hooks are cleared too, because they would otherwise
    // outlive the test that installed them.
    static void Forget()
    {
        Localization::language = nullptr;
        Localization::LanguageChanged = nullptr;
        Localization::SetTable(nullptr);
        KitGameHooks::currentLanguage = nullptr;
        KitGameHooks::localize = nullptr;
    }

    // The order of these members matters: the folder must exist before its path goes into the
    // environment, and it is destroyed only after the variable has been restored. Being members,
    // they are also in force before SetUp runs.
    TemporaryFolder m_Folder;
    ScopedEnvironment m_Config{"XDG_CONFIG_HOME", m_Folder.Path().c_str()};
    ScopedEnvironment m_Bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper"};
};

TEST_F(LocalizationLanguageTest, TheLanguageIsThePreferencesOrTheDefaultAndIsReadOnce)
{
    EXPECT_EQ(Utf8(Localization::get_Language()), Localization::kDefaultLanguage);
    // Drops the language kept by the read above. Without this the next read would answer the
    // default again and never look at the stored name.
    Localization::language = nullptr;
    KestrumEngine::PlayerPrefs::SetString(Text(Localization::kLanguageKey), Text("Deutsch"));
    EXPECT_EQ(Utf8(Localization::get_Language()), "Deutsch");
    KestrumEngine::PlayerPrefs::SetString(Text(Localization::kLanguageKey), Text("Français"));
    EXPECT_EQ(Utf8(Localization::get_Language()), "Deutsch") << "kept from the first read";
}

TEST_F(LocalizationLanguageTest, AChangeIsStoredAndAnnouncedOnceToSubscribersAndUnderEveryKitRoot)
{
    KestrumEngine::GameObject* root = NewHost("Root");
    root->AddComponent<KitRoot>();
    KestrumEngine::GameObject* below = NewHost("Below");
    // The listener sits on a child of the kit root, not on the root itself, so the message has to
    // travel down the hierarchy to be counted.
    below->get_transform()->set_parent(root->get_transform());
    auto* underRoot = below->AddComponent<LanguageNotes>();
    auto* outside = NewHost("Outside")->AddComponent<LanguageNotes>();
    // The delegate has no target because the handler is static. The handler is looked up by its
    // name and its parameter count, 0.
    Localization::LanguageChanged = static_cast<LocalizeNotification*>(
        System::MulticastDelegate::New(corvane::ClassOf<LocalizeNotification>(), nullptr,
                                       *corvane::ClassOf<LanguageNotes>().FindMethod("OnAnnounced", 0)));

    Localization::set_Language(Text("Deutsch"));
    EXPECT_EQ(Utf8(Localization::get_Language()), "Deutsch");
    // The fallback is an empty text, so a language that was never stored cannot pass for the
    // expected name.
    EXPECT_EQ(Utf8(KestrumEngine::PlayerPrefs::GetString(Text(Localization::kLanguageKey), Text(""))), "Deutsch");
    EXPECT_EQ(LanguageNotes::s_Announced, 1);
    EXPECT_EQ(underRoot->heard, 1);
    EXPECT_EQ(outside->heard, 0) << "not under a kit root";

    // Three values that set_Language ignores. The counts stay at 1 from the real change above, so
    // a repeated announcement for any row would show as 2.
    const struct
    {
        const char* name;
        corvane::String* language;
    } unchanged[] = {{"the same name", Text("Deutsch")}, {"an empty name", Text("")}, {"no name", nullptr}};
    for (const auto& row : unchanged)
    {
        SCOPED_TRACE(row.name);
        Localization::set_Language(row.language);
        EXPECT_EQ(Utf8(Localization::get_Language()), "Deutsch");
        EXPECT_EQ(LanguageNotes::s_Announced, 1);
        EXPECT_EQ(underRoot->heard, 1);
    }
}

TEST_F(LocalizationLanguageTest, TheInstalledKitHooksAnswerThroughTheLocalization)
{
    EXPECT_EQ(KitGameHooks::CurrentLanguage(), nullptr) << "nothing installed yet";
    Localization::Table* table = Localization::Table::New();
    table->set_Item(Text("title"), Text("Titel"));
    Localization::SetTable(table);
    Localization::set_Language(Text("Deutsch"));

    Localization::InstallKitHooks();
    EXPECT_EQ(Utf8(KitGameHooks::CurrentLanguage()), "Deutsch");
    EXPECT_EQ(Utf8(KitGameHooks::Localize(Text("title"))), "Titel");
    // The table holds only "title"; a key it lacks comes back as its own text.
    EXPECT_EQ(Utf8(KitGameHooks::Localize(Text("missing"))), "missing");
    // The hooks are not installed again after this change. The new name still comes through, so
    // the hook asks the localization on each call and keeps no copy of the language.
    Localization::set_Language(Text("English"));
    EXPECT_EQ(Utf8(KitGameHooks::CurrentLanguage()), "English");
}
}
