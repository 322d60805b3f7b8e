/*
 * Covers two screens that share one fixture: the intro of a zone's stage event and the tabs of the
 * friends screen. The fixture installs a table with a single zone and the localized texts, so the
 * tests can compare what the screens show with plain words. Intro arguments travel through the
 * static pendingArgs, which the screen takes when it starts or when Show is called. Closing is
 * observed through CloseCounter, whose delegates stand in for both the opener and a listener of
 * the static Closed event.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/StageEvents/StageEventList.h"
#include "Game/Views/Scenes/WorldMap/MapScreenBehaviours.h"
#include "Game/Views/Screens/Friends/FriendsScreen.h"
#include "Game/Views/Screens/StageEvents/ZoneIntroScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The intro of a zone's stage event and the friends screen's tabs.

namespace zone_intro_screen_tests
{
corvane::String* Str(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

// Counts the closes it hears.
class CloseCounter : public corvane::Object
{
    CORVANE_CLASS(CloseCounter, corvane::Object)

public:
    static CloseCounter* New()
    {
        return static_cast<CloseCounter*>(corvane::NewObject(corvane::ClassOf<CloseCounter>()));
    }
    // Binds a delegate to this counter by looking Heard up by name and parameter count. The name,
    // the single parameter and the CORVANE_METHOD entry in the class definition below have to
    // change together, or the lookup finds nothing.
    ZoneIntroClosed* Callback()
    {
        return static_cast<ZoneIntroClosed*>(System::MulticastDelegate::New(
            corvane::ClassOf<ZoneIntroClosed>(), this, *corvane::ClassOf<CloseCounter>().FindMethod("Heard", 1)));
    }
    void Heard(ZoneIntroScreen* screen)
    {
        last = screen;
        ++heard;
    }

    ZoneIntroScreen* last = nullptr;
    int32_t heard = 0;
};
}

CORVANE_DEFINE_CLASS(zone_intro_screen_tests::CloseCounter, GameAssembly, "Tests", "ZoneIntroCloseCounter",
                     corvane::kClassPublic, CORVANE_FIELD(last, corvane::kFieldPublic), CORVANE_METHOD(Heard))

namespace zone_intro_screen_tests
{
using KestrumEngine::GameObject;

class ZoneIntroScreenTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(20);
        auto* zones = static_cast<ZoneTable*>(corvane::NewObject(corvane::ClassOf<ZoneTable>()));
        // Index 0 is the one valid zone: Entry(0) resolves to "Meadows", while Entry(4) points
        // past the end of the table.
        zones->zones = corvane::Array<ZoneDefinition*>::New(1);
        auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
        zone->firstStage = 1;
        zone->stageCount = 10;
        zone->nameKey = Str("zone.meadows");
        zones->zones->UncheckedAt(0) = zone;
        m_Installed->data->zoneTable = zones;
        auto* texts = Localization::Texts::New();
        texts->Add(Str("zone.meadows"), Str("Meadows"));
        texts->Add(Str("event.title"), Str("The gate opens"));
        texts->Add(Str("event.text"), Str("Beyond it the slimes wait."));
        // The friends screen's keys come from its own constants, so the tests depend on the texts
        // shown and not on how the keys are spelled.
        texts->Add(Str(FriendsScreen::kFirstTitleKey), Str("Ranking"));
        texts->Add(Str(FriendsScreen::kOtherTitleKey), Str("Zones"));
        kestrum::test::UseLocalizedTexts(texts);
    }
    void TearDown() override
    {
        // Both are static. Arguments that no screen took would otherwise be picked up by the first
        // intro of the next test.
        ZoneIntroScreen::Closed = nullptr;
        ZoneIntroScreen::pendingArgs = nullptr;
        m_Installed.reset();
        GameFixture::TearDown();
    }
    ::Text* NewText(const char* name) { return GameObject::New(Str(name))->AddComponent<::Text>(); }
    // The host is made inactive before the component is added, so the screen does not start while
    // its text fields are still unset. A test then either activates the host or calls Show
    // directly.
    ZoneIntroScreen* NewIntro()
    {
        GameObject* host = GameObject::New(Str("Intro"));
        host->SetActive(false);
        auto* screen = host->AddComponent<ZoneIntroScreen>();
        screen->zoneNameText = NewText("Zone");
        screen->titleText = NewText("Title");
        screen->bodyText = NewText("Body");
        return screen;
    }
    // Carries text keys, not texts, and does not check the zone index, so a test can make an entry
    // for a zone that does not exist.
    static StageEventEntry* Entry(int32_t zone)
    {
        StageEventEntry* entry = StageEventEntry::New(zone, nullptr);
        entry->titleKey = Str("event.title");
        entry->textKey = Str("event.text");
        return entry;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
};

TEST_F(ZoneIntroScreenTest, TheIntroTakesThePendingArgumentsWhenItStartsAndShowsTheEntry)
{
    // The arguments have to be waiting before the host is activated, since the screen collects
    // them as it starts.
    ZoneIntroScreen::pendingArgs = ZoneIntroArgs::New(Entry(0), nullptr);
    ZoneIntroScreen* screen = NewIntro();
    screen->get_gameObject()->SetActive(true);
    // Starting takes a frame, so the test waits for up to three. A failure stops the test here,
    // before the texts are read.
    ASSERT_TRUE(RunFramesUntil([screen] { return screen->args != nullptr; }, 3));
    // Taking the arguments also clears them, so a later screen cannot show the same entry again.
    EXPECT_EQ(ZoneIntroScreen::pendingArgs, nullptr);
    EXPECT_EQ(screen->zoneNameText->get_text()->ToUtf8(), "Meadows");
    EXPECT_EQ(screen->titleText->get_text()->ToUtf8(), "The gate opens");
    EXPECT_EQ(screen->bodyText->get_text()->ToUtf8(), "Beyond it the slimes wait.");
    EXPECT_NE(screen->ownComponent, nullptr);
}

TEST_F(ZoneIntroScreenTest, AnEntryOfAMissingZoneShowsNothing)
{
    ZoneIntroScreen* screen = NewIntro();
    // A marker text: any write by Show, even of an empty string, would replace it.
    screen->titleText->set_text(Str("untouched"));
    ZoneIntroScreen::pendingArgs = ZoneIntroArgs::New(Entry(4), nullptr);
    screen->Show();
    EXPECT_EQ(screen->titleText->get_text()->ToUtf8(), "untouched");
    // The second way to have nothing to show: arguments are present but hold no entry. They are
    // set anew because each Show needs its own pending arguments.
    ZoneIntroScreen::pendingArgs = ZoneIntroArgs::New(nullptr, nullptr);
    screen->Show();
    EXPECT_EQ(screen->titleText->get_text()->ToUtf8(), "untouched");
}

TEST_F(ZoneIntroScreenTest, CloseTellsTheOpenerOnceAndRaisesClosedEveryTime)
{
    // Two separate counters tell the paths apart: the opener's callback travels in the arguments,
    // the listener hangs on the static event.
    CloseCounter* opener = CloseCounter::New();
    CloseCounter* listener = CloseCounter::New();
    ZoneIntroScreen::Closed = listener->Callback();
    ZoneIntroScreen* screen = NewIntro();
    ZoneIntroScreen::pendingArgs = ZoneIntroArgs::New(Entry(0), opener->Callback());
    screen->Show();
    screen->Close();
    // The second close leaves the opener at 1, as its callback is used up by the first, while the
    // listener goes on to 2.
    screen->Close();
    EXPECT_EQ(opener->heard, 1);
    EXPECT_EQ(opener->last, screen);
    EXPECT_EQ(listener->heard, 2);
}

TEST_F(ZoneIntroScreenTest, EveryTabButTheFirstShowsTheSecondTitle)
{
    GameObject* host = GameObject::New(Str("Friends Screen"));
    host->SetActive(false);
    auto* screen = host->AddComponent<FriendsScreen>();
    // tabSwitch stays unset in this test, so ShowTab also has to work without a switch.
    screen->titleText = NewText("Title");
    // Only 0 gets the first title. The values 7 and -1 check that anything else falls to the
    // second title and is not rejected or used as an index.
    const std::pair<int32_t, const char*> cases[] = {{0, "Ranking"}, {1, "Zones"}, {7, "Zones"}, {-1, "Zones"}};
    for (const auto& [tab, title] : cases)
    {
        SCOPED_TRACE(tab);
        screen->ShowTab(static_cast<FriendsTab>(tab));
        EXPECT_EQ(screen->titleText->get_text()->ToUtf8(), title);
    }
    // The loop ended on tab -1, so reading Ranking afterwards proves that ShowFirstTab really
    // changed the tab.
    screen->ShowFirstTab();
    EXPECT_EQ(screen->get_CurrentTab(), FriendsTab::Ranking);
    EXPECT_EQ(FriendsScreen::get_StaticSceneName()->ToUtf8(), FriendsScreen::kSceneName);
}

// The screen's switch is given the tab's member name: each tab shows its own pages and hides the
// other's, and a value no rule names hides both.
TEST_F(ZoneIntroScreenTest, EachTabShowsItsOwnPagesThroughTheSwitch)
{
    GameObject* host = GameObject::New(Str("Friends Screen"));
    host->SetActive(false);
    auto* screen = host->AddComponent<FriendsScreen>();
    screen->titleText = NewText("Title");
    GameObject* ranking = GameObject::New(Str("Ranking"));
    GameObject* zones = GameObject::New(Str("Zones"));
    // Makes a rule with one value and one page: the page is to be active when the switch is given
    // that value.
    auto rule = [](const char* value, GameObject* page) {
        auto* made = static_cast<ActivationRule*>(corvane::NewObject(corvane::ClassOf<ActivationRule>()));
        made->values = corvane::Array<corvane::String*>::New(1);
        made->values->UncheckedAt(0) = Str(value);
        made->objects = corvane::Array<GameObject*>::New(1);
        made->objects->UncheckedAt(0) = page;
        return made;
    };
    screen->tabSwitch = GameObject::New(Str("Tabs"))->AddComponent<ConditionalActivator>();
    screen->tabSwitch->rules = corvane::Array<ActivationRule*>::New(2);
    screen->tabSwitch->rules->UncheckedAt(0) = rule("Ranking", ranking);
    screen->tabSwitch->rules->UncheckedAt(1) = rule("Zones", zones);
    // Both pages start active, so the order matters. Tab 1 first has to hide the ranking page, tab
    // 0 then swaps the two, and tab 5 hides the page left from tab 0 while the title still falls
    // back to "Zones".
    const struct
    {
        int32_t tab;
        bool ranking, zones;
        const char* title;
    } cases[] = {{1, false, true, "Zones"}, {0, true, false, "Ranking"}, {5, false, false, "Zones"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tab);
        screen->ShowTab(static_cast<FriendsTab>(c.tab));
        EXPECT_EQ(ranking->get_activeSelf(), c.ranking);
        EXPECT_EQ(zones->get_activeSelf(), c.zones);
        EXPECT_EQ(screen->titleText->get_text()->ToUtf8(), c.title);
    }
}
}
