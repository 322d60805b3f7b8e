/*
 * Drives a loot screen through a chest's life, from arrival and play to reveal, dismissal and
 * closing, and checks what is shown, logged and reported. The fixture builds the screen by hand:
 * Arrive opens it for a chest made by Chest, fills in its parts and runs one frame, and only then
 * do tests play, open or dismiss the chest. The static reward events go through HeardEvents into
 * the lists and the counter in Heard, which SetUp empties and TearDown cuts off. Time is passed
 * frame by frame, each counted as a quarter second.
 */
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/Reward.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/ChestReward.h"
#include "Game/Views/Screens/FlyEffect.h"
#include "Game/Views/Screens/LootRevealScreen.h"
#include "Game/Views/Screens/UiRoot.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace loot_reveal_screen_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Counts the chest's events and the notices marked shown.
struct Heard
{
    // Only the slot is kept, in the order of the calls, so one comparison checks which rewards
    // came, how many and in what order.
    static void Revealed(ChestRewardRecord* record) { s_Revealed.push_back(record->slot); }
    static void Dismissed(ChestRewardRecord* record) { s_Dismissed.push_back(record->slot); }
    static void Shown(Reward*) { ++s_Shown; }
    static inline std::vector<int32_t> s_Revealed;
    static inline std::vector<int32_t> s_Dismissed;
    static inline int s_Shown = 0;
};

// The delegates built in Handler need a method of a registered class, so these static methods take
// the calls and pass them on to Heard.
class HeardEvents : public corvane::Object
{
    CORVANE_CLASS(HeardEvents, corvane::Object)
    static void Revealed(ChestRewardRecord* record) { Heard::Revealed(record); }
    static void Dismissed(ChestRewardRecord* record) { Heard::Dismissed(record); }
    static void Shown(Reward* reward) { Heard::Shown(reward); }
};
}

CORVANE_DEFINE_CLASS(loot_reveal_screen_tests::HeardEvents, GameAssembly, "Tests", "LootRevealHeardEvents",
                     corvane::kClassPublic, CORVANE_METHOD(Revealed), CORVANE_METHOD(Dismissed), CORVANE_METHOD(Shown))

namespace loot_reveal_screen_tests
{
// A loot screen under an interface root at (100, 50), its anchors at x = 10, 20, 30..., one icon
// prefab per reward tier and kind, and chests of item rewards; no gameplay content by default.
class LootRevealScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        Heard::s_Revealed.clear();
        Heard::s_Dismissed.clear();
        Heard::s_Shown = 0;
        // Without content an arrived chest waits for PlayChest; the one test of the other path
        // sets content of its own.
        ActiveContent::get_Instance()->SetCurrent(nullptr);
        Listen(ChestReward::RewardRevealed, "Revealed");
        Listen(ChestReward::RewardDismissed, "Dismissed");
        Reward::Shown = static_cast<RewardShownEvent*>(
            System::MulticastDelegate::Combine(Reward::Shown, Handler(corvane::ClassOf<RewardShownEvent>(), "Shown")));
        m_Root = DestroyedAtTearDown(GameObject::New(Str("UI")));
        m_Root->AddComponent<KestrumEngine::RectTransform>();
        m_Root->AddComponent<UiRoot>();
        // Away from the origin and off the anchors' line, so an icon left at the root can be told
        // from one moved to an anchor.
        m_Root->get_transform()->set_position(Vector3(100.0f, 50.0f, 0.0f));
        m_IconPrefab = DestroyedAtTearDown(GameObject::New(Str("Icon")))->AddComponent<AttachToAnchor>();
        m_IconPrefab->hideWithoutAnchor = false;
        m_IconPrefab->moved = m_IconPrefab;
    }
    void TearDown() override
    {
        ChestReward::RewardRevealed = nullptr;
        ChestReward::RewardDismissed = nullptr;
        Reward::Shown = nullptr;
        ActiveContent::get_Instance()->SetCurrent(nullptr);
        ScreenFixture::TearDown();
    }
    // The methods are static, hence the null target, and each takes one argument. The lookup
    // result is dereferenced, so the name has to be one registered for HeardEvents.
    static System::MulticastDelegate* Handler(const corvane::Class& eventClass, const char* method)
    {
        return System::MulticastDelegate::New(eventClass, nullptr,
                                              *corvane::ClassOf<HeardEvents>().FindMethod(method, 1));
    }
    // Takes the event by reference because Combine returns the joined delegate, which has to be
    // stored back.
    static void Listen(ChestRewardEvent*& event, const char* method)
    {
        event = static_cast<ChestRewardEvent*>(
            System::MulticastDelegate::Combine(event, Handler(corvane::ClassOf<ChestRewardEvent>(), method)));
    }

    // An item reward of the kind, sub-kind and tier, worth the amount.
    static RewardItem* Item(int32_t kind, int32_t subKind, int32_t tier, double amount)
    {
        auto* entry = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
        entry->kind = kind;
        entry->subKind = subKind;
        entry->tier = tier;
        RewardItem* item = RewardItem::New(entry);
        // The amount is set directly, so the reward holds a known value and nothing has to be
        // worked out from the entry.
        item->cachedAmount = OptionalDouble{amount, true};
        return item;
    }
    // A reward's place in the list is its slot, so the first one reports slot 0. An empty list
    // will do for tests that call ShowReward or AnchorOf themselves.
    ChestReward* Chest(std::initializer_list<RewardItem*> rewards, bool skipWait = false)
    {
        auto* chest = DestroyedAtTearDown(GameObject::New(Str("Chest")))->AddComponent<ChestReward>();
        chest->rewards = ChestReward::RewardList::New();
        for (RewardItem* reward : rewards)
            chest->rewards->Add(reward);
        chest->skipWait = skipWait;
        chest->notice = static_cast<Reward*>(corvane::NewObject(corvane::ClassOf<Reward>()));
        return chest;
    }
    GameObject* Part(const char* name, GameObject* parent)
    {
        GameObject* part = GameObject::New(Str(name));
        part->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        return part;
    }
    // The screen arriving for the chest and started.
    LootRevealScreen* Arrive(ChestReward* chest, int anchorCount)
    {
        // The request is made before the screen component exists; the one added below then arrives
        // for it. Its fields have to be filled in before the frame run at the end, which starts
        // it.
        LootRevealScreen::Open(chest);
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("LootReveal")));
        host->AddComponent<KestrumEngine::RectTransform>();
        auto* screen = host->AddComponent<LootRevealScreen>();
        screen->anchors = corvane::Array<Transform*>::New(anchorCount);
        for (int i = 0; i < anchorCount; ++i)
        {
            Transform* anchor = Part("Anchor", host)->get_transform();
            // Anchor i stands at x = 10 * (i + 1), so a position names its anchor: 10 is anchor 0
            // and 20 is anchor 1.
            anchor->set_position(Vector3(10.0f * static_cast<float>(i + 1), 0.0f, 0.0f));
            (*screen->anchors)[i] = anchor;
        }
        screen->singleGroup = Part("Single", host);
        screen->multiGroup = Part("Several", host);
        screen->itemGroupA = Part("ItemsA", host);
        screen->itemGroupB = Part("ItemsB", host);
        screen->itemLabelA = Part("LabelA", screen->itemGroupA)->AddComponent<::Text>();
        screen->itemLabelB = Part("LabelB", screen->itemGroupB)->AddComponent<::Text>();
        // Tiers 0 to 2 have a record and a higher tier has none, which the test of missing icons
        // uses with tier 5.
        screen->icons = corvane::Array<LootRevealIcons*>::New(3);
        for (int i = 0; i < 3; ++i)
        {
            auto* record = static_cast<LootRevealIcons*>(corvane::NewObject(corvane::ClassOf<LootRevealIcons>()));
            record->coin = record->itemA = record->itemB = m_IconPrefab;
            (*screen->icons)[i] = record;
        }
        GameObject* fly = Part("Fly", host);
        // Kept inactive so that a search for a FlyEffect finds a copy in flight, or nothing, and
        // not this template.
        fly->SetActive(false);
        screen->flyPrefab = fly->AddComponent<FlyEffect>();
        screen->flyPrefab->corner = Part("Corner", host)->get_transform();
        Frame();
        return screen;
    }
    // The icons placed under the interface root, in order.
    std::vector<AttachToAnchor*> Placed()
    {
        // Every child of the root is taken for an icon, so a test that counts icons over several
        // rows has to destroy the old ones first.
        std::vector<AttachToAnchor*> placed;
        Transform* root = m_Root->get_transform();
        for (int32_t i = 0; i < root->get_childCount(); ++i)
            placed.push_back(root->GetChild(i)->GetComponent<AttachToAnchor>());
        return placed;
    }
    void Seconds(float seconds)
    {
        // Rounds up to whole frames: 1.25 runs 5 of them, 0.5 runs 2 and 0 runs none.
        for (float t = 0.0f; t < seconds; t += 0.25f)
            Frame();
    }

    GameObject* m_Root = nullptr;
    AttachToAnchor* m_IconPrefab = nullptr;
};

TEST_F(LootRevealScreenTest, TheSlotPicksItsAnchor)
{
    // With three anchors the slot is held to the ends, 7 giving the last and -4 the first. With
    // five it is no plain index, as slot 3 gives anchor 1. No anchors give null.
    const struct
    {
        int anchors;
        int32_t slot;
        int expected; // index of the anchor, -1 for none
    } cases[] = {{5, 3, 1}, {3, 7, 2}, {3, 0, 0}, {3, 2, 2}, {3, -4, 0}, {0, 1, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("anchors " + std::to_string(c.anchors) + ", slot " + std::to_string(c.slot));
        LootRevealScreen* screen = Arrive(Chest({}), c.anchors);
        Transform* expected = c.expected >= 0 ? (*screen->anchors)[c.expected] : nullptr;
        EXPECT_EQ(screen->AnchorOf(c.slot), expected);
        screen->CloseNow(false);
    }
}

TEST_F(LootRevealScreenTest, ARevealedRewardShowsItsGroupAmountAndIconAtItsAnchor)
{
    // The sub-kind picks the item group and its label, and the tier picks between the other two
    // groups: 1 shows the single one, 2 the one for several. The amount of 1500 is written as
    // 1.5K.
    const struct
    {
        const char* name;
        int32_t subKind;
        int32_t tier;
        bool groupA, groupB, single, several;
        const char* labelA;
        const char* labelB;
    } cases[] = {
        {"item A, one", LootRevealScreen::kSubKindA, 1, true, false, true, false, "1.5K", ""},
        {"item B, several", LootRevealScreen::kSubKindB, 2, false, true, false, true, "", "1.5K"},
        {"another item", 4, 0, false, false, false, false, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LootRevealScreen* screen = Arrive(Chest({Item(LootRevealScreen::kItemType, c.subKind, c.tier, 1500.0)}), 3);
        // Emptied first, so text found afterwards was written by ShowReward.
        screen->itemLabelA->set_text(Str(""));
        screen->itemLabelB->set_text(Str(""));
        screen->ShowReward(Item(LootRevealScreen::kItemType, c.subKind, c.tier, 1500.0), 1);
        EXPECT_EQ(screen->itemGroupA->get_activeSelf(), c.groupA);
        EXPECT_EQ(screen->itemGroupB->get_activeSelf(), c.groupB);
        EXPECT_EQ(screen->singleGroup->get_activeSelf(), c.single);
        EXPECT_EQ(screen->multiGroup->get_activeSelf(), c.several);
        EXPECT_EQ(screen->itemLabelA->get_text()->ToUtf8(), c.labelA);
        EXPECT_EQ(screen->itemLabelB->get_text()->ToUtf8(), c.labelB);
        std::vector<AttachToAnchor*> placed = Placed();
        if (c.subKind == 4)
        {
            EXPECT_TRUE(placed.empty()) << "no icon for another kind";
            screen->CloseNow(false);
            continue;
        }
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0]->get_transform()->get_position().x, 20.0f) << "at anchor 1";
        EXPECT_EQ(placed[0]->get_transform()->get_localScale().x, 1.0f);
        EXPECT_TRUE(placed[0]->shown);
        EXPECT_EQ(placed[0]->shownCount, 1500) << "an item emits its amount";
        // Destroyed at once, as the next row that expects an icon wants a single child under the
        // root and would find this one beside its own.
        Object::DestroyImmediate(placed[0]->get_gameObject());
        screen->CloseNow(false);
    }
}

TEST_F(LootRevealScreenTest, ACoinIconEmitsNothingAndWithoutAnchorsTheIconStartsAtTheRoot)
{
    // With no anchors there is nowhere to move the icon, so it keeps the root's position of (100,
    // 50).
    LootRevealScreen* screen = Arrive(Chest({}), 0);
    screen->ShowReward(Item(LootRevealScreen::kCoinType, 0, 2, 40.0), 1);
    std::vector<AttachToAnchor*> placed = Placed();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->get_transform()->get_position(), Vector3(100.0f, 50.0f, 0.0f));
    EXPECT_TRUE(placed[0]->shown);
    EXPECT_EQ(placed[0]->shownCount, 0) << "coins leave the emission alone";
}

TEST_F(LootRevealScreenTest, ATierWithoutIconsIsLoggedAndShowsNoIcon)
{
    LootRevealScreen* screen = Arrive(Chest({}), 2);
    screen->ShowReward(Item(LootRevealScreen::kItemType, LootRevealScreen::kSubKindA, 5, 2.0), 0);
    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(ErrorsContaining(LootRevealScreen::kNoIconsMessage), 1);
    EXPECT_TRUE(screen->itemGroupA->get_activeSelf()) << "the amount is still shown";
}

TEST_F(LootRevealScreenTest, WithoutContentTheChestOpensAfterAShortWaitAndPlayingItTwicePlaysOnce)
{
    ChestReward* chest = Chest({Item(LootRevealScreen::kItemType, LootRevealScreen::kSubKindA, 1, 3.0),
                                Item(LootRevealScreen::kItemType, LootRevealScreen::kSubKindB, 1, 4.0)});
    LootRevealScreen* screen = Arrive(chest, 3);
    // Four frames, well past the 0.35 s wait that follows a play, so the chest is not merely slow
    // to open.
    Seconds(1.0f);
    EXPECT_TRUE(Heard::s_Revealed.empty()) << "without content the reveal waits for the chest to be played";
    // The second call changes nothing: the variant stays 2. One frame reaches 0.25 s, short of
    // 0.35 s; the next reaches 0.5 s and reveals slot 0, while slot 1 stays unrevealed.
    screen->PlayChest(2);
    screen->PlayChest(1);
    EXPECT_EQ(chest->idleVariant, 2);
    Frame();
    EXPECT_TRUE(Heard::s_Revealed.empty()) << "0.35 s first";
    Frame();
    EXPECT_EQ(Heard::s_Revealed, std::vector<int32_t>{0}) << "one reward for one play";
}

TEST_F(LootRevealScreenTest, WithContentTheChestIsAskedToOpenOnTheNextFrame)
{
    ActiveContent::get_Instance()->SetCurrent(
        static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>())));
    ChestReward* chest = Chest({Item(LootRevealScreen::kItemType, LootRevealScreen::kSubKindA, 1, 3.0)});
    // Fixes the random draw so that runs repeat; the checks below still accept a variant from 0 to
    // 2.
    KestrumEngine::Random::set_seed(3);
    Arrive(chest, 3);
    EXPECT_TRUE(Heard::s_Revealed.empty());
    Frame();
    Frame();
    EXPECT_EQ(Heard::s_Revealed, std::vector<int32_t>{0});
    EXPECT_GE(chest->idleVariant, 0);
    EXPECT_LE(chest->idleVariant, 2);
}

TEST_F(LootRevealScreenTest, TheNoticeIsAcknowledgedOnceAfterTheHoldOrAtOnceWithoutWaiting)
{
    // Each hold ends between two sampled times: tier 1 is acknowledged after 1.25 s and by 1.75 s,
    // tier 2 after 2.75 s and by 3.25 s. With skipWait no frame is run before the first check, so
    // the notice must have been marked within OpenNow.
    const struct
    {
        const char* name;
        bool skipWait;
        int32_t tier;
        float beforeSeconds; // shown is still false this long after the reveal
    } cases[] = {{"one", false, 1, 1.25f}, {"several", false, 2, 2.75f}, {"no wait", true, 2, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Heard::s_Shown = 0;
        ChestReward* chest =
            Chest({Item(LootRevealScreen::kItemType, LootRevealScreen::kSubKindA, c.tier, 3.0)}, c.skipWait);
        LootRevealScreen* screen = Arrive(chest, 3);
        chest->OpenNow();
        Seconds(c.beforeSeconds);
        EXPECT_EQ(Heard::s_Shown, c.skipWait ? 1 : 0);
        Seconds(0.5f);
        EXPECT_EQ(Heard::s_Shown, 1);
        chest->Dismiss();
        Seconds(3.0f);
        EXPECT_EQ(Heard::s_Shown, 1) << "once";
        screen->CloseNow(false);
        // Placed returns a list of its own, so destroying the icons does not disturb the loop.
        for (AttachToAnchor* icon : Placed())
            Object::DestroyImmediate(icon->get_gameObject());
    }
}

TEST_F(LootRevealScreenTest, ADismissedRewardFliesFromItsAnchorAndWithoutAnAnimatorTheScreenStaysOpen)
{
    ChestReward* chest = Chest({Item(LootRevealScreen::kItemType, LootRevealScreen::kSubKindA, 1, 3.0)}, true);
    LootRevealScreen* screen = Arrive(chest, 3);
    chest->OpenNow();
    chest->Dismiss();
    EXPECT_EQ(Heard::s_Dismissed, std::vector<int32_t>{0});
    auto* flying = Object::FindObjectOfType<FlyEffect>();
    ASSERT_NE(flying, nullptr);
    EXPECT_NE(flying, screen->flyPrefab);
    EXPECT_EQ(flying->get_transform()->get_position().x, 10.0f) << "from anchor 0";
    // Arrive gives the host no Animator, so dismissing the only reward logs the missing one and
    // leaves the screen open.
    EXPECT_EQ(ErrorsContaining(LootRevealScreen::kNoAnimatorMessage), 1);
    EXPECT_TRUE(ScreenLoader::IsOpen(screen));
    Seconds(1.0f);
    EXPECT_EQ(Object::FindObjectOfType<FlyEffect>(), nullptr) << "gone on arrival";
}

TEST_F(LootRevealScreenTest, ClosingOnlyHidesAndTheNextChestIsRevealedWithoutALoad)
{
    ChestReward* first = Chest({Item(LootRevealScreen::kItemType, LootRevealScreen::kSubKindA, 1, 3.0)});
    LootRevealScreen* screen = Arrive(first, 3);
    screen->PlayChest(0);
    Seconds(0.5f);
    screen->CloseNow(false);
    Frame();
    EXPECT_TRUE(Object::op_Implicit(screen)) << "kept loaded";
    EXPECT_FALSE(screen->get_IsVisible());

    ChestReward* second = Chest({Item(LootRevealScreen::kItemType, LootRevealScreen::kSubKindB, 1, 9.0)});
    // No screen is made by hand this time: the one kept from the first chest must take the second,
    // and a load count of 1 shows that only the first Open loaded the scene.
    LootRevealScreen::Open(second);
    Frame();
    EXPECT_EQ(m_SceneLoads.LoadsOf(LootRevealScreen::kSceneName), 1);
    EXPECT_TRUE(screen->get_IsVisible());
    EXPECT_EQ(screen->chest, second);
    screen->PlayChest(1);
    Seconds(0.5f);
    // Both chests report slot 0, their first reward, so the list holds two zeros and not 0 and 1.
    EXPECT_EQ(Heard::s_Revealed, (std::vector<int32_t>{0, 0})) << "the second chest plays too";
    EXPECT_TRUE(screen->itemGroupB->get_activeSelf());
}
}
