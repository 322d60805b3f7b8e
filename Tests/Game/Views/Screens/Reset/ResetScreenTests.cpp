/*
 * Opens the reset screen and the locked screen in a running game and checks what they show. A test
 * sets the stage and the number of resets done, queues an open request, builds the screen by hand
 * and runs one frame, in which the screen takes the request and fills its views. Closings are
 * heard through a callback borrowed from TaggedArgs, which notes its tag and the result in a
 * static list. That list and the running progress outlive a single screen, so they are cleared
 * between tests, and the list also between cases.
 */
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Screens/Reset/ResetScreens.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The reset screen as the reset portal opens it: its pages, reward texts and its refusal while no
// reset is allowed.

namespace reset_screen_tests
{
using kestrum::test::TaggedArgs;
using KestrumEngine::GameObject;

// Keeps one running progress for the whole test, so a test that loops over cases carries its
// counts from one case into the next.
class ResetScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(80);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // Resets are allowed from stage 30 on.
        m_Installed->values->rows->UncheckedAt(Progression::kRepeatedGrowthStartRow)->value = 30.0;
        TaggedArgs::s_Heard.clear();
    }
    // The running progress is unset before the data it works on is released.
    void TearDown() override
    {
        TaggedArgs::s_Heard.clear();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }
    // The child is not registered for tear-down on its own; it belongs to a host that is.
    GameObject* Child(const char* name, GameObject* parent)
    {
        GameObject* child = GameObject::New(corvane::String::New(name));
        child->get_transform()->SetParent(parent->get_transform(), false);
        return child;
    }
    // The reset screen as its scene describes it: two reward texts, the three pages and the marks.
    ResetScreen* Arrive()
    {
        // The host is active from the start, so every field below must be filled before the first
        // frame runs. OpenArrived keeps to that order.
        GameObject* host = DestroyedAtTearDown(GameObject::New(corvane::String::New("Reset Screen")));
        auto* screen = host->AddComponent<ResetScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        screen->rewardTexts = corvane::Array<Text*>::New(2);
        for (int i = 0; i < 2; ++i)
            screen->rewardTexts->UncheckedAt(i) = Child("Reward", host)->AddComponent<Text>();
        screen->variantObject = Child("Variant Mark", host);
        screen->contentObject = Child("Content", host);
        // Starts switched off so that a test can tell the screen turned it on.
        screen->contentObject->SetActive(false);
        screen->resetDoneObject = Child("Done Before", host);
        screen->pages = corvane::Array<VariantPage*>::New(3);
        for (int32_t key = 0; key < 3; ++key)
        {
            auto* page = static_cast<VariantPage*>(corvane::NewObject(corvane::ClassOf<VariantPage>()));
            // Key and array position are the same here, which lets PagesShown be read as pages 0,
            // 1 and 2.
            page->key = key;
            page->page = Child("Page", host);
            screen->pages->UncheckedAt(key) = page;
        }
        return screen;
    }
    // The request is queued before the screen exists, and the frame then lets the screen take it.
    // The tag is what s_Heard shows when the screen closes, as in "locked false".
    ResetScreen* OpenArrived(const char* tag)
    {
        ResetScreen::Open(ResetScreenArgs::New(TaggedArgs::New(tag)->onClosed));
        ResetScreen* screen = Arrive();
        Frame();
        return screen;
    }
    // Gives the pages' own active flags in array order, so {false, true, false} means that only
    // the page with key 1 is on.
    static std::vector<bool> PagesShown(ResetScreen* screen)
    {
        std::vector<bool> shown;
        for (VariantPage* page : *screen->pages)
            shown.push_back(page->page->get_activeSelf());
        return shown;
    }
    void SetStage(int32_t stage) { m_Progress->get_StageProgress()->currentStage = stage; }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(ResetScreenTest, OpenedWhileNoResetIsAllowedTheScreenClosesWithFalseButFillsItsViews)
{
    // Stage 12 is below the 30 set in SetUp, so the reset is refused.
    SetStage(12);
    ResetScreen* screen = OpenArrived("locked");
    EXPECT_EQ(TaggedArgs::s_Heard, (std::vector<std::string>{"locked false"}));
    // The content was switched off when the screen was built, so the screen itself turned it on
    // although it was closing.
    EXPECT_TRUE(screen->contentObject->get_activeSelf());
    EXPECT_NE(screen->rewardTexts->UncheckedAt(0)->get_text(), nullptr) << "the later steps still run";
}

TEST_F(ResetScreenTest, TheFirstOpenChoosesItsPageByTheResetsDoneAndAReopenKeepsThePageShown)
{
    // Stage 40 is past the required 30, so the screen stays open and the page choice can be looked
    // at.
    SetStage(40);
    const struct
    {
        const char* name;
        int32_t resets;
        std::vector<bool> pages;
    } cases[] = {{"never reset", 0, {true, false, false}}, {"reset before", 2, {false, true, false}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the second case could meet the screen kept from the first, and its open
        // would count as a reopen.
        ResetRegistry();
        // The count only goes up and the progress is shared by the cases, so they must be listed
        // with rising reset counts: 0 first, then 2.
        while (m_Progress->get_KeyedCounts()->GetOrDefault(0) < c.resets)
            m_Progress->get_KeyedCounts()->CountUp(0);
        ResetScreen* screen = OpenArrived(c.name);
        EXPECT_TRUE(TaggedArgs::s_Heard.empty()) << "allowed: the screen stays";
        EXPECT_EQ(PagesShown(screen), c.pages);
        // Both marks follow from having reset before: off with 0 resets, on with 2.
        EXPECT_EQ(screen->variantObject->get_activeSelf(), c.resets != 0);
        EXPECT_EQ(screen->resetDoneObject->get_activeSelf(), c.resets != 0);
        // No fixed amount is expected here, only that the text is filled and the same in both
        // places.
        const std::string reward = screen->rewardTexts->UncheckedAt(0)->get_text()->ToUtf8();
        EXPECT_FALSE(reward.empty());
        EXPECT_EQ(screen->rewardTexts->UncheckedAt(1)->get_text()->ToUtf8(), reward) << "every reward text";

        screen->ShowInfoPage();
        EXPECT_EQ(PagesShown(screen), (std::vector<bool>{false, false, true}));
        // The mark is on for the info page even in the never-reset case, where it was off a moment
        // ago.
        EXPECT_TRUE(screen->variantObject->get_activeSelf());
        // No new screen object is built this time. The kept screen takes the second request, and
        // the page chosen by the player must survive it.
        ResetScreen::Open(ResetScreenArgs::New(TaggedArgs::New("again")->onClosed));
        Frame();
        EXPECT_EQ(screen->variant, ResetScreen::kInfoVariant) << "the kept screen's page stays";
        EXPECT_EQ(PagesShown(screen), (std::vector<bool>{false, false, true}));
        screen->CloseNow(false);
        Frame();
        // Closing the screen adds an entry, which would fail the next case's check that nothing
        // was heard.
        TaggedArgs::s_Heard.clear();
    }
}

// The locked screen names the zone that unlocks resets each time it is shown.
TEST_F(ResetScreenTest, TheLockedScreenNamesTheUnlockingZoneWhenItShows)
{
    auto* zones = static_cast<ZoneTable*>(corvane::NewObject(corvane::ClassOf<ZoneTable>()));
    // One more than kUnlockZone, so that the unlocking zone is itself a valid index.
    zones->zones = corvane::Array<ZoneDefinition*>::New(ResetLockedScreen::kUnlockZone + 1);
    for (int32_t i = 0; i <= ResetLockedScreen::kUnlockZone; ++i)
    {
        auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
        zone->index = i;
        // Ten stages per zone without gaps: zone 0 holds stages 1 to 10, and zone 3 holds 31 to
        // 40.
        zone->firstStage = 1 + 10 * i;
        zone->stageCount = 10;
        zone->nameKey = corvane::String::New(("zone." + std::to_string(i)).c_str());
        zones->zones->UncheckedAt(i) = zone;
    }
    m_Installed->data->zoneTable = zones;
    auto* texts = Localization::Texts::New();
    // The zone before the unlocking one gets a name too, so a lookup that is off by one would read
    // "Reach Marsh first".
    texts->Add(corvane::String::New("zone.2"), corvane::String::New("Marsh"));
    texts->Add(corvane::String::New("zone.3"), corvane::String::New("Peaks"));
    texts->Add(corvane::String::New(ResetLockedScreen::kMessageKey), corvane::String::New("Reach {0} first"));
    kestrum::test::UseLocalizedTexts(texts);

    // This screen needs no arguments. Its message comes from the zone table and the texts, so both
    // are installed before it opens.
    ResetLockedScreen::Open(nullptr);
    GameObject* host = DestroyedAtTearDown(GameObject::New(corvane::String::New("Locked Screen")));
    auto* screen = host->AddComponent<ResetLockedScreen>();
    screen->keepSceneLoaded = true;
    screen->unloadUnusedAssets = false;
    screen->messageText = Child("Message", host)->AddComponent<Text>();
    // The message is written while the screen is being shown, so it can be read only after this
    // frame.
    Frame();
    ASSERT_NE(screen->messageText->get_text(), nullptr);
    EXPECT_EQ(screen->messageText->get_text()->ToUtf8(), "Reach Peaks first");
    screen->CloseNow(false);
}
}
