/*
 * Tests the list slot of a time warp and the screen it opens, against a running game whose claim
 * counters hold the uses. Each test builds a warp by hand, sets up the slot or opens the screen
 * with it, and then reads labels, buttons and markers back. Slot and screen meet in the claim
 * counter with the warp's id: the tests raise it directly or through the screen's use button, and
 * five uses spend a warp. The tests create the screen component themselves and run a frame so that
 * it takes up its arguments.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/TimeWarps/TimeWarpScreen.h"
#include "Game/Views/Screens/TimeWarps/TimeWarpSlot.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Game/Views/Screens/StageWarp/StageWarpFixture.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace time_warp_slot_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

TimeWarpDef* Warp(int32_t id, int32_t price, bool free)
{
    auto* warp = static_cast<TimeWarpDef*>(corvane::NewObject(corvane::ClassOf<TimeWarpDef>()));
    warp->Id = id;
    warp->Price = price;
    warp->Days = 1;
    // The title is a key, and the name label is expected to show that key unchanged.
    warp->TitleKey = Str("timewarp.title");
    warp->set_IsFree(free);
    return warp;
}

// A running game and one list slot with its labels, button and used-up marker.
class TimeWarpSlotTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // Slot and screen are handed a warp but no progress, so the progress has to be the running
        // one before either is used.
        kestrum::test::InstalledGameData::Run(m_Progress);
        // Only the host is registered for teardown. The labels and the marker become its children,
        // and the button sits on the host itself.
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Time Warp Slot")));
        m_Slot = host->AddComponent<TimeWarpSlot>();
        m_Slot->nameLabel = GameObject::New(Str("Name"))->AddComponent<::Text>();
        m_Slot->nameLabel->get_transform()->SetParent(host->get_transform(), false);
        m_Slot->countLabel = GameObject::New(Str("Count"))->AddComponent<::Text>();
        m_Slot->countLabel->get_transform()->SetParent(host->get_transform(), false);
        m_Slot->button = host->AddComponent<Selectable>();
        m_Slot->usedUpMarker = GameObject::New(Str("Used Up"));
        m_Slot->usedUpMarker->get_transform()->SetParent(host->get_transform(), false);
    }
    void TearDown() override
    {
        // The models are released while the progress is still the running one. Then the progress
        // is taken out, the game data goes, and the base fixture comes last, the reverse of SetUp.
        m_Progress->get_TapModel()->Release();
        kestrum::test::ReleaseProgressModels(m_Progress);
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }
    void UseTimes(int32_t id, int times)
    {
        for (int i = 0; i < times; ++i)
            m_Progress->get_ClaimCounters()->Get(id)->Increment();
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    TimeWarpSlot* m_Slot = nullptr;
};

TEST_F(TimeWarpSlotTest, TheSlotShowsItsCountAndIsUsableUntilItsUsesAreSpent)
{
    // The count shown is the price, but a free warp or a price of 0 gives the empty-count text.
    // Four uses in the third row leave one, so that slot stays usable; the fifth use in the last
    // row locks it.
    const struct
    {
        const char* name;
        int32_t price;
        bool free;
        int uses;
        const char* count;
        bool usable;
    } rows[] = {
        {"priced, unused", 25, false, 0, "25", true},
        {"free: the empty-count text", 25, true, 0, TimeWarpSlot::kEmptyCountKey, true},
        {"a count of 0", 0, false, 4, TimeWarpSlot::kEmptyCountKey, true},
        {"five uses", 25, false, 5, "25", false},
    };
    int32_t id = 100;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Ids run from 101, so each row has its own counter. With one shared id the four uses of
        // the third row would carry over into the last, since the progress lives for the whole
        // test.
        ++id;
        UseTimes(id, row.uses);
        m_Slot->Setup(Warp(id, row.price, row.free));
        EXPECT_EQ(m_Slot->countLabel->get_text()->ToUtf8(), row.count);
        EXPECT_EQ(m_Slot->nameLabel->get_text()->ToUtf8(), "timewarp.title");
        EXPECT_EQ(m_Slot->button->get_interactable(), row.usable);
        EXPECT_EQ(m_Slot->usedUpMarker->get_activeSelf(), !row.usable);
    }
}

TEST_F(TimeWarpSlotTest, AChangedUseCountRefreshesTheSlotAndASlotWithoutAWarpCannotBePressed)
{
    m_Slot->Setup(Warp(7, 10, false));
    // These uses come after Setup and go straight to the counter, with no Refresh in between, so
    // the slot has to notice the change by itself.
    UseTimes(7, 4);
    EXPECT_TRUE(m_Slot->button->get_interactable());
    UseTimes(7, 1);
    EXPECT_FALSE(m_Slot->button->get_interactable()) << "the fifth use refreshed the slot";
    EXPECT_TRUE(m_Slot->usedUpMarker->get_activeSelf());

    m_Slot->Setup(nullptr);
    // Switched on by hand so that the refresh has to switch it off. Otherwise the check could pass
    // on the state left by the fifth use.
    m_Slot->button->set_interactable(true);
    m_Slot->Refresh();
    EXPECT_FALSE(m_Slot->button->get_interactable());
    m_Slot->OnClick();
    EXPECT_EQ(m_SceneLoads.LoadsOf(TimeWarpScreen::kSceneName), 0) << "no warp, no screen";
}

TEST_F(TimeWarpSlotTest, PressedTheSlotOpensTheScreenForItsWarpWhichRefusesForeignArguments)
{
    kestrum::test::InstalledCoinTypes coins({0, 3});
    TimeWarpDef* warp = Warp(9, 10, false);
    m_Slot->Setup(warp);
    m_Slot->OnClick();
    EXPECT_EQ(m_SceneLoads.LoadsOf(TimeWarpScreen::kSceneName), 1);

    kestrum::test::TaggedArgs::s_Heard.clear();
    // This opening comes after the slot's press but before a screen exists. The screen takes up
    // these later arguments, not the ones from the press.
    ScreenLoader::Open(TimeWarpScreen::get_StaticSceneName(), kestrum::test::TaggedArgs::New("foreign"));
    auto* screen = DestroyedAtTearDown(GameObject::New(Str("Time Warp Screen")))->AddComponent<TimeWarpScreen>();
    // Both flags have to be set before the frame, because the foreign arguments make the screen
    // close within it.
    screen->unloadUnusedAssets = false;
    screen->keepSceneLoaded = true;
    Frame();
    EXPECT_EQ(ErrorsContaining(TimeWarpScreen::kNoWarpMessage), 1);
    EXPECT_THAT(kestrum::test::TaggedArgs::s_Heard, ::testing::ElementsAre("foreign false"));
    EXPECT_FALSE(screen->get_IsVisible()) << "closed at once";

    // The refused opening got by without labels. The next Open reaches the screen that already
    // exists and fills it at once, without another frame.
    screen->usesLabel = DestroyedAtTearDown(GameObject::New(Str("Uses")))->AddComponent<::Text>();
    screen->valueLabel = DestroyedAtTearDown(GameObject::New(Str("Value")))->AddComponent<::Text>();
    // The warp is fully spent before it is opened again, which is what makes CloseOrExhaust keep
    // the screen visible.
    UseTimes(9, 5);
    TimeWarpScreenController::Open(TimeWarpScreenController::New(warp));
    EXPECT_EQ(screen->value, warp->GetCoinValue());
    EXPECT_EQ(screen->usesLabel->get_text()->ToUtf8(), TimeWarpScreen::kUsesKey);
    EXPECT_FALSE(screen->valueLabel->get_text()->ToUtf8().empty()) << "the value in the current coin";
    screen->exhaustedMarker = DestroyedAtTearDown(GameObject::New(Str("Exhausted")));
    // Hidden first, so that the last check cannot pass on the state a new object starts with.
    screen->exhaustedMarker->SetActive(false);
    screen->CloseOrExhaust();
    EXPECT_TRUE(screen->exhausted) << "a spent warp shows itself exhausted";
    EXPECT_TRUE(screen->get_IsVisible()) << "instead of closing";
    screen->ApplyExhaustedMarker();
    EXPECT_TRUE(screen->exhaustedMarker->get_activeSelf());
}

TEST_F(TimeWarpSlotTest, TheScreensUseButtonSpendsOneUseForTheShownCoinsAndDoesNothingAtAValueOfZero)
{
    kestrum::test::InstalledCoinTypes coins({0, 3});
    TimeWarpDef* warp = Warp(9, 0, true);
    TimeWarpScreenController::Open(TimeWarpScreenController::New(warp));
    auto* screen = DestroyedAtTearDown(GameObject::New(Str("Time Warp Screen")))->AddComponent<TimeWarpScreen>();
    screen->unloadUnusedAssets = false;
    screen->keepSceneLoaded = true;
    screen->usesLabel = DestroyedAtTearDown(GameObject::New(Str("Uses")))->AddComponent<::Text>();
    Frame();
    ClaimCounter* uses = m_Progress->get_ClaimCounters()->Get(9);

    // Written after the frame, since opening the screen sets the value from the warp and would
    // replace it.
    screen->value = 0.0;
    screen->OnUseClicked();
    EXPECT_EQ(uses->count, 0) << "nothing to credit, nothing used";

    screen->value = 1000.0;
    screen->OnUseClicked();
    EXPECT_EQ(uses->count, 1);
    // One of the five uses is spent, which leaves 5 - 1 = 4.
    EXPECT_EQ(uses->get_Remaining(), 4);
    EXPECT_EQ(screen->usesLabel->get_text()->ToUtf8(), TimeWarpScreen::kUsesKey) << "the uses left shown again";
}
}
