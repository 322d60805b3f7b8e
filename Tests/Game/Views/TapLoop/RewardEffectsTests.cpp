/*
 * Follows a reward from its cause to the wallet: the effects throw pickups through the launcher or
 * float an amount, and collecting the pickup or waiting out the delay credits the coins and
 * announces them through CoinCredit::Credited. Tests start this by calling the effects, by
 * invoking the static events they subscribe to or by scripted touches, then step frames and
 * compare wallet, running counter and launcher list. The events and the credit tallies are static
 * and outlive a fixture, so SetUp resets the tallies and TearDown clears several of the events.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/Scenes/Rewards/EncounterReward.h"
#include "Game/Model/Scenes/Rewards/RewardBundle.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/CoinCredit.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/PickupRecords.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/SceneFlow/EncounterBanner.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Scenes/Views/DropLauncher.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Game/Views/Scenes/Views/LootSpawner.h"
#include "Game/Views/Scenes/Views/RunningCoinCounter.h"
#include "Game/Views/TapLoop/RewardEffects.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Particles/ParticleSystem.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/UI/Canvas.h"
#include "Tests/Game/Views/TapLoop/TapSceneTest.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "UISystem/Controls/Selectable.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace reward_effects_tests
{
// Counts the credits the reward effects announce and keeps the amounts they name.
class CreditCounter : public corvane::Object
{
    CORVANE_CLASS(CreditCounter, corvane::Object)
    static void OnCredited(double amount)
    {
        ++s_Credits;
        s_Amounts.push_back(amount);
    }
    // Static because the delegate made in SetUp has no target object and so calls a static method.
    static inline int s_Credits = 0;
    static inline std::vector<double> s_Amounts;
};

// Reward effects whose class registers none of the handlers it subscribes.
class RewardEffectsWithoutHandlers : public RewardEffects
{
    CORVANE_CLASS(RewardEffectsWithoutHandlers, RewardEffects)
};
}

// OnCredited has to be registered here: SetUp finds it by name and argument count and dereferences
// the result at once.
CORVANE_DEFINE_CLASS(reward_effects_tests::CreditCounter, GameAssembly, "Tests", "CreditCounter", corvane::kClassPublic,
                     CORVANE_METHOD(OnCredited))
CORVANE_DEFINE_CLASS(reward_effects_tests::RewardEffectsWithoutHandlers, GameAssembly, "Tests",
                     "RewardEffectsWithoutHandlers", corvane::kClassPublic)

namespace reward_effects_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// The battle scene's reward effects over the tap scene: a launcher, a coin pickup prefab on the
// tap layer, a canvas, a hidden running counter and a floating amount whose credit waits 0.5 s.
class RewardEffectsTest : public tap_scene_tests::TapSceneTest
{
protected:
    void SetUp() override
    {
        TapSceneTest::SetUp();
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        CreditCounter::s_Credits = 0;
        CreditCounter::s_Amounts.clear();
        // This assigns the delegate and does not add to it, so listeners left from elsewhere are
        // dropped and each credit is counted once.
        CoinCredit::Credited = static_cast<CoinsCreditedHandler*>(
            System::MulticastDelegate::New(corvane::ClassOf<CoinsCreditedHandler>(), nullptr,
                                           *corvane::ClassOf<CreditCounter>().FindMethod("OnCredited", 1)));
        GameObject* shown = NewObject("Floating amount");
        m_Amount = shown->AddComponent<AttachToAnchor>();
        m_Amount->delay = 0.5f;
        m_Counter = NewObject("Coin counter")->AddComponent<RunningCoinCounter>();
        // The counter starts hidden so that a test can see a tapped pickup bring it up.
        m_Counter->get_gameObject()->SetActive(false);

        GameObject* host = NewObject("Reward effects");
        m_Effects = host->AddComponent<RewardEffects>();
        m_Effects->canvas = NewObject("Canvas")->AddComponent<KestrumEngine::Canvas>();
        m_Effects->canvas->set_worldCamera(m_Camera);
        // The launcher must exist before NewPickupPrefab runs, since that method parents its
        // spawner to the launcher.
        m_Launcher = NewObject("Launcher")->AddComponent<DropLauncher>();
        m_Prefab = NewPickupPrefab("Coin pickup");
        m_Effects->dropLauncher = m_Launcher;
        m_Effects->dropOrigin = host->get_transform();
        m_Effects->coinPickupPrefab = m_Prefab;
        m_Effects->amountPrefab = m_Amount;
        m_Effects->amountArea = host->AddComponent<KestrumEngine::BoxCollider2D>();
        m_Effects->coinCounter = m_Counter;
    }
    void TearDown() override
    {
        // The launched pickups are not children of the effects, so they are destroyed separately
        // from the floating amounts below. The list may still name objects that are already
        // destroyed, which op_Implicit filters out.
        for (LootDrop* drop : *m_Launcher->get_Drops())
            if (KestrumEngine::Object::op_Implicit(drop))
                KestrumEngine::Object::DestroyImmediate(drop->get_gameObject());
        for (KestrumEngine::Transform* child : Children())
            KestrumEngine::Object::DestroyImmediate(child->get_gameObject());
        CoinCredit::Credited = nullptr;
        EncounterReward::Dropped = nullptr;
        Encounter::Defeated = nullptr;
        // Unsubscribing needs the instance, so it comes before the pointer is cleared.
        if (ActiveContent::instance != nullptr)
            ActiveContent::instance->Unsubscribe();
        ActiveContent::instance = nullptr;
        m_CoinTypes.reset();
        TapSceneTest::TearDown();
    }
    std::vector<KestrumEngine::Transform*> Children()
    {
        // The children are copied into a vector, so a caller such as TearDown can destroy them
        // while walking the result without shifting the indices it reads.
        std::vector<KestrumEngine::Transform*> children;
        KestrumEngine::Transform* parent = m_Effects->get_transform();
        for (int32_t i = 0; i < parent->get_childCount(); ++i)
            children.push_back(parent->GetChild(i));
        return children;
    }
    // A pickup prefab on the tap layer and the launcher's spawner of it: its pickups land after one
    // frame and lie until they are taken.
    LootDrop* NewPickupPrefab(const char* name)
    {
        GameObject* prefab = NewObject(name, kTapLayer);
        auto* drop = prefab->AddComponent<LootDrop>();
        prefab->AddComponent<KestrumEngine::BoxCollider2D>();
        GameObject* spawnerObject = NewObject("Spawner");
        // The spawner's object stays inactive until its prefab and timings are set, so its
        // activation at the end finds the fields filled.
        spawnerObject->SetActive(false);
        spawnerObject->get_transform()->SetParent(m_Launcher->get_transform(), false);
        auto* spawner = spawnerObject->AddComponent<LootSpawner>();
        spawner->dropPrefab = drop;
        spawner->flightDuration = kFrameSeconds;
        spawner->collectDelay = -1.0f;
        spawner->collectDelayJitter = 0.0f;
        spawnerObject->SetActive(true);
        return drop;
    }
    double Coins() { return m_Progress->get_Wallet()->get_Coins()->get_Amount(); }
    // The amounts of the pickups launched since the last call.
    std::vector<double> NewPickupAmounts()
    {
        std::vector<double> amounts;
        DropLauncher::DropList* drops = m_Launcher->get_Drops();
        // m_Seen is the list index of the first pickup not yet reported. It holds only while
        // pickups are appended and none are removed between two calls. The cast is unchecked, so
        // every new pickup must carry a coin record; item pickups are read from the launcher list
        // directly.
        for (int32_t i = m_Seen; i < drops->get_Count(); ++i)
            amounts.push_back(static_cast<CoinPickupRecord*>(drops->get_Item(i)->payload)->amount);
        m_Seen = drops->get_Count();
        return amounts;
    }
    // Every lying pickup under every point from now on, so that a tap anywhere takes them.
    void PutPickupsUnderTheFinger()
    {
        // This takes a snapshot: pickups launched after the call are not under the finger. Call it
        // once the pickups of interest have been thrown.
        for (LootDrop* drop : *m_Launcher->get_Drops())
            m_Queries->physics2D.overlapping.push_back(
                static_cast<::Collider2D*>(drop->GetComponent<KestrumEngine::BoxCollider2D>()->GetNativePointer()));
    }

    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    RewardEffects* m_Effects = nullptr;
    DropLauncher* m_Launcher = nullptr;
    LootDrop* m_Prefab = nullptr;
    AttachToAnchor* m_Amount = nullptr;
    RunningCoinCounter* m_Counter = nullptr;
    int32_t m_Seen = 0;
};

// Whole numbers and halves of the size used here add without rounding in a double, so the tests
// can compare the sum with EXPECT_EQ.
double Sum(const std::vector<double>& amounts)
{
    double sum = 0.0;
    for (double amount : amounts)
        sum += amount;
    return sum;
}

TEST_F(RewardEffectsTest, CoinsAreSplitIntoPickupsThatAddUpToTheAmount)
{
    // Hint 1 gives 4 to 6 pickups and hint 2 gives 8, 10 or 12, so one draw of 4 to 6 is
    // multiplied by the hint. Hint 9 gives 20, 25 or 30, which is that draw times 5, not times 9.
    // Whole coins limit the count too: 3 coins make 3 pickups, while 0.5 or -4 make none. Hint 0
    // still yields pickups.
    const struct
    {
        int32_t hint;
        double amount;
        std::set<size_t> counts;
    } cases[] = {
        {1, 100.0, {4, 5, 6}},     {5, 3.0, {3}},           {1, 0.5, {0}},  {0, 2.0, {2}},
        {9, 1000.0, {20, 25, 30}}, {2, 100.5, {8, 10, 12}}, {1, -4.0, {0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.amount);
        std::set<size_t> seen;
        for (int32_t seed = 0; seed < 60; ++seed)
        {
            // Fixed seeds make the draws repeatable, and 60 of them give each allowed count the
            // chance to appear; the set comparison below fails both for a missing count and for an
            // unexpected one.
            KestrumEngine::Random::set_seed(seed);
            m_Effects->DropCoins(c.hint, c.amount, Vector3{});
            const std::vector<double> amounts = NewPickupAmounts();
            seen.insert(amounts.size());
            if (!amounts.empty())
            {
                EXPECT_EQ(Sum(amounts), c.amount) << amounts.size() << " pickups";
            }
        }
        EXPECT_EQ(seen, c.counts) << "every split the draw allows was seen";
    }
}

TEST_F(RewardEffectsTest, OfSixPickupsOfAHundredCoinsTheFirstCarriesTheRemainder)
{
    // The test searches for a seed that draws 6 and does not name one, so it does not depend on
    // which seed that is. The expected split is 100 / 6 rounded down to 16, and the 4 left over
    // from 6 * 16 = 96 make the first pickup 20.
    for (int32_t seed = 0; seed < 60; ++seed)
    {
        KestrumEngine::Random::set_seed(seed);
        m_Effects->DropCoins(1, 100.0, Vector3{});
        const std::vector<double> amounts = NewPickupAmounts();
        if (amounts.size() != 6)
            continue;
        EXPECT_EQ(amounts, (std::vector<double>{20, 16, 16, 16, 16, 16}));
        return;
    }
    FAIL() << "no draw gave 6 pickups";
}

TEST_F(RewardEffectsTest, PickupsCreditTheirCoinsWhenCollectedAndNeverWhenRecycled)
{
    m_Effects->DropCoins(2, 57.0, Vector3{});
    ASSERT_FALSE(NewPickupAmounts().empty());
    // No frame has run since the launch, so the pickup is still flying; the Frame call below lets
    // it land and become tappable.
    m_Launcher->get_Drops()->get_Item(0)->OnTapped();
    EXPECT_EQ(Coins(), 0.0) << "a pickup in flight takes no tap";
    Frame();
    // The number is kept now because the list is empty after CollectAll. Each pickup announces one
    // credit, so it must equal s_Credits at the end.
    const int32_t launched = m_Launcher->get_Drops()->get_Count();
    LootDrop* first = m_Launcher->get_Drops()->get_Item(0);
    first->OnTapped();
    const double firstAmount = static_cast<CoinPickupRecord*>(first->payload)->amount;
    EXPECT_EQ(Coins(), firstAmount);
    EXPECT_EQ(m_Counter->total, firstAmount) << "a tapped pickup shows on the running counter";
    EXPECT_TRUE(m_Counter->get_gameObject()->get_activeSelf());
    m_Launcher->CollectAll();
    EXPECT_EQ(Coins(), 57.0);
    EXPECT_EQ(m_Counter->total, firstAmount) << "the game's collection is not counted as taps";
    EXPECT_EQ(CreditCounter::s_Credits, launched);
    double announced = 0.0;
    for (double amount : CreditCounter::s_Amounts)
        announced += amount;
    EXPECT_EQ(announced, 57.0) << "each pickup's credit names its own amount";
    EXPECT_EQ(m_Launcher->get_Drops()->get_Count(), 0) << "collected pickups without a target are done";

    m_Effects->DropCoins(2, 40.0, Vector3{});
    // Recycling first leaves CollectAll nothing to take, so the 40 coins must not appear and the
    // wallet stays at 57.
    m_Launcher->ReturnAll();
    m_Launcher->CollectAll();
    EXPECT_EQ(Coins(), 57.0) << "recycled pickups credit nothing";
}

TEST_F(RewardEffectsTest, AFloatingAmountCreditsOnceAfterItsDelayAndAnnouncesItUpToThreeTimes)
{
    // The delay of 0.5 s ends on the second frame of 0.25 s, so the running count of credits goes
    // from 0 to 1 there. Later announcements are due 0.1 s apart, yet each frame brings at most
    // one more: 13 coins reach 1, 2 and 3 on frames two, three and four, 6 coins stop at 2 and 5
    // coins at 1.
    const struct
    {
        double amount;
        std::vector<int> creditsPerFrame;
        double coins;
        // The first announcement names the amount; the chimes after it name nothing more.
        std::vector<double> announced;
    } cases[] = {
        {13.0, {0, 1, 2, 3, 3}, 13.0, {13.0, 0.0, 0.0}},
        {6.0, {0, 1, 2, 2, 2}, 6.0, {6.0, 0.0}},
        {5.0, {0, 1, 1, 1, 1}, 5.0, {5.0}},
        {0.0, {0, 0, 0, 0, 0}, 0.0, {}},
    };
    // The wallet is not emptied between cases, so the expected balance is carried along: 13, 19,
    // 24 and again 24 after the amount of zero.
    double total = 0.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.amount);
        CreditCounter::s_Credits = 0;
        CreditCounter::s_Amounts.clear();
        m_Effects->ShowAmount(false, KestrumEngine::Vector2{}, m_Amount, c.amount);
        std::vector<int> credits;
        for (size_t frame = 0; frame < c.creditsPerFrame.size(); ++frame)
        {
            Frame();
            credits.push_back(CreditCounter::s_Credits);
            if (frame == 1)
            {
                EXPECT_EQ(Coins(), total + c.coins) << "credited once the 0.5 s delay passed";
            }
        }
        EXPECT_EQ(credits, c.creditsPerFrame) << "frames are 0.25 s; the announcements 0.1 s apart";
        EXPECT_EQ(CreditCounter::s_Amounts, c.announced);
        total += c.coins;
        EXPECT_EQ(Coins(), total);
    }
    ASSERT_EQ(Children().size(), 3u) << "one floating amount per positive amount, under the effects";
    // The first child belongs to the first case, whose 13 coins are below the limit and are shown
    // in full.
    EXPECT_EQ(Children()[0]->GetComponent<AttachToAnchor>()->shownCount, 13);
}

TEST_F(RewardEffectsTest, ShownCountsStopAtAHundredAndADisabledEffectCreditsWhatItStillOwesOnce)
{
    // Only the number shown is limited: 250.4 coins show as 100, but the wallet still receives the
    // whole 250.4.
    m_Effects->ShowAmount(false, KestrumEngine::Vector2{}, m_Amount, 250.4);
    EXPECT_EQ(Children().back()->GetComponent<AttachToAnchor>()->shownCount, 100);
    Frame();
    Frame();
    ASSERT_EQ(Coins(), 250.4) << "the first is credited after its delay";
    m_Effects->ShowAmount(false, KestrumEngine::Vector2{}, m_Amount, 7.0);
    // No frame has passed since the second amount was shown, so its delay cannot have run out. The
    // 7 coins can only come from disabling the effects: 250.4 + 7 = 257.4.
    m_Effects->set_enabled(false);
    EXPECT_EQ(Coins(), 257.4) << "the one still waiting is owed when the effects go";
    // Six frames are 1.5 s, well past the 0.5 s delay, so a credit that was still scheduled would
    // show up. Enabling and disabling once more checks that the debt was cleared when it was paid.
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    m_Effects->set_enabled(true);
    m_Effects->set_enabled(false);
    EXPECT_EQ(Coins(), 257.4) << "and credited once";
}

TEST_F(RewardEffectsTest, TheKillingTapDropsTheRewardAndTapsOnThePickupsCreditItOnceIntoTheStore)
{
    auto* definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
    definition->partCount = 1;
    definition->rewardFactor = 3.0;
    // The encounter has 20 health and a base reward of 33.5. Two taps of 10 defeat it, and the
    // factor of 3 turns the reward into 100.5, an amount with a fraction that the pickups must
    // carry without loss.
    Encounter* encounter = Encounter::New(definition, nullptr, 1, false, nullptr, false, 0, 20.0, 33.5, 0.0);
    encounter->Reset(nullptr);
    auto* encounters = StageRun::EncounterArray::New(1);
    encounters->UncheckedAt(0) = encounter;
    StageRun* run = StageRun::New(StageRef::New(0, 3), 1);
    ASSERT_TRUE(run->Begin(encounters));
    run->Advance();

    Run({"touch-down 1 160 200", "frame", "touch-up 1 160 200", "frame"});
    EXPECT_TRUE(m_Launcher->get_Drops()->get_Count() == 0) << "one tap of 10 leaves 10 health";
    Run({"touch-down 1 160 200", "frame", "touch-up 1 160 200", "frame"});
    ASSERT_TRUE(encounter->defeated);
    const double dropped = encounter->reward->amount;
    ASSERT_EQ(dropped, 3.0 * 33.5) << "the reward factor times the base reward";
    // The amounts are read before any pickup is tapped, while the new pickups are still in the
    // launcher's list.
    const std::vector<double> amounts = NewPickupAmounts();
    ASSERT_GE(amounts.size(), 12u) << "the killing tap dropped 4 to 6 pickups per coin of the reward";
    EXPECT_EQ(Sum(amounts), dropped);
    EXPECT_EQ(Coins(), 0.0) << "nothing is credited before a pickup is taken";

    // The pickups exist only since the killing tap, so they are put under the finger now. The
    // touches that follow are made at another point, which does not matter because the fake query
    // reports them everywhere.
    PutPickupsUnderTheFinger();
    Run({"touch-down 1 100 100", "frame", "touch-up 1 100 100", "frame"});
    EXPECT_EQ(Coins(), dropped) << "the taps credit the dropped total";
    Run({"touch-down 1 100 100", "frame", "touch-up 1 100 100", "frame"});
    EXPECT_EQ(Coins(), dropped) << "and only once";
    EXPECT_EQ(m_Counter->total, dropped);

    // The game clock's frames reach the wallet through the progress's tick.
    for (int second = 0; second < 6; ++second)
        m_Progress->Tick(1.0f);
    // The balance is read from the store and not from the wallet in memory. Six ticks of one
    // second go past the 5-second interval, so a write must have happened.
    auto* stored = m_WalletStore->Get<Currency*>(corvane::String::New(Wallet::kCoinsKey));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->get_Amount(), dropped) << "the wallet store holds the coins after its 5-second write";
    run->End();
}
}

namespace reward_effects_tests
{
TEST_F(RewardEffectsTest, DefeatsBurstTheirCoinsFromThreeOnAndAnEncounterOutOfTimeCollectsThePickups)
{
    auto* burst = NewObject("Coin burst")->AddComponent<KestrumEngine::ParticleSystem>();
    m_Effects->coinBurst = burst;
    auto* native = static_cast<::ParticleSystem*>(burst->GetNativePointer());
    const struct
    {
        int32_t coins;
        int32_t particles;
    } cases[] = {{2, 0}, {3, 200}, {5, 400}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.coins);
        // Particles of the last case would otherwise still be alive and counted: without the
        // clearing, the 200 of three coins would add to the 400 of five.
        burst->Stop(true);
        burst->Clear(true);
        m_Effects->PlayCoinBurst(c.coins);
        EXPECT_EQ(native->GetParticleCount(), c.particles);
    }

    m_Effects->DropCoins(1, 30.0, Vector3{});
    Frame();
    const std::vector<double> amounts = NewPickupAmounts();
    ASSERT_FALSE(amounts.empty());
    auto* definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
    definition->partCount = 1;
    Encounter* encounter = Encounter::New(definition, nullptr, 1, false, nullptr, false, 0, 20.0, 1.0, 0.0);
    // An event without subscribers is null, so this check also guards the Invoke that follows.
    ASSERT_NE(Encounter::TimedOut, nullptr) << "the effects hear encounters running out of time";
    Encounter::TimedOut->Invoke(encounter);
    EXPECT_EQ(Coins(), 30.0) << "the lying pickups were collected by the game";
    EXPECT_EQ(m_Counter->total, 0.0) << "not as taps";
}
}

namespace reward_effects_tests
{
TEST_F(RewardEffectsTest, AScreenDroppedRewardIsThrownFromTheWorldPointUnderTheScreenPoint)
{
    EncounterReward* reward = EncounterReward::New();
    reward->amount = 3.0;
    m_Effects->DropRewardAtScreen(reward, 100.0f, 50.0f);
    DropLauncher::DropList* drops = m_Launcher->get_Drops();
    // Three coins allow no more than three pickups, whatever the draw, so no seed has to be set.
    ASSERT_EQ(drops->get_Count(), 3) << "three coins of one";
    for (LootDrop* drop : *drops)
    {
        EXPECT_FLOAT_EQ(drop->start.x, 100.0f) << "the main camera shows the screen's pixels one to one";
        EXPECT_FLOAT_EQ(drop->start.y, 50.0f);
    }
}
}

namespace reward_effects_tests
{
// The battle's enemies stand at the location's anchors: each one's coins are thrown from where it
// stood, and an encounter without an anchor still drops at the drop origin.
TEST_F(RewardEffectsTest, ADefeatedEncountersRewardIsThrownFromWhereItStood)
{
    // The drop origin is moved away from zero and from the anchor, so a start at either of those
    // points cannot pass for the other or for an unset position.
    m_Effects->dropOrigin->set_position(Vector3{-3.0f, -1.0f, 0.0f});
    KestrumEngine::Transform* anchor = NewObject("Spawn anchor")->get_transform();
    anchor->set_position(Vector3{40.0f, 25.0f, 0.0f});
    const struct
    {
        const char* name;
        KestrumEngine::Transform* anchor;
        Vector3 start;
    } cases[] = {{"at its anchor", anchor, Vector3{40.0f, 25.0f, 0.0f}},
                 {"without an anchor", nullptr, Vector3{-3.0f, -1.0f, 0.0f}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* definition =
            static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
        definition->partCount = 1;
        Encounter* encounter = Encounter::New(definition, nullptr, 1, false, nullptr, false, 0, 20.0, 4.0, 0.0);
        encounter->Attach(c.anchor);
        encounter->Reset(c.anchor);
        encounter->Start();
        // KillNow defeats the encounter without a tap, so no touch position can decide where the
        // coins start.
        encounter->KillNow();
        ASSERT_TRUE(encounter->defeated);
        const std::vector<double> amounts = NewPickupAmounts();
        ASSERT_EQ(Sum(amounts), 4.0) << "the reward dropped once";
        DropLauncher::DropList* drops = m_Launcher->get_Drops();
        // Pickups of the earlier case are still in the list. The new ones are its last entries, as
        // many as NewPickupAmounts just returned.
        for (int32_t i = drops->get_Count() - static_cast<int32_t>(amounts.size()); i < drops->get_Count(); ++i)
        {
            EXPECT_FLOAT_EQ(drops->get_Item(i)->start.x, c.start.x);
            EXPECT_FLOAT_EQ(drops->get_Item(i)->start.y, c.start.y);
        }
    }
}

TEST_F(RewardEffectsTest, ARewardDroppedWithoutADefeatFallsAtTheDropOriginNoLaterThanTheEffectsGoAway)
{
    EncounterReward* reward = EncounterReward::New();
    reward->amount = 2.0;
    EncounterReward::Drop(reward);
    // No frame runs between the drop and the deactivation, so a reward kept back for a later frame
    // has to be thrown while the effects are being disabled or it would be lost.
    m_Effects->get_gameObject()->SetActive(false);
    EXPECT_EQ(Sum(NewPickupAmounts()), 2.0) << "dropped, not lost, when the effects are disabled";
}
}

namespace reward_effects_tests
{
// The battle scene has no running counter: a tapped coin must still reach the wallet.
TEST_F(RewardEffectsTest, ATappedPickupInASceneWithoutARunningCounterIsStillCredited)
{
    // The field is cleared after the effects woke, so the tap itself has to cope with the missing
    // counter.
    m_Effects->coinCounter = nullptr;
    m_Effects->DropCoins(1, 5.0, Vector3{});
    Frame();
    ASSERT_EQ(Sum(NewPickupAmounts()), 5.0);
    PutPickupsUnderTheFinger();
    Run({"touch-down 1 100 100", "frame", "touch-up 1 100 100", "frame"});
    EXPECT_EQ(Coins(), 5.0);
}
}

namespace reward_effects_tests
{
// The encounter is neither reset nor started; it only serves as the argument of events that a test
// invokes by hand.
Encounter* NewEncounter(bool boss)
{
    auto* definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
    definition->partCount = 1;
    return Encounter::New(definition, nullptr, 1, boss, nullptr, false, 0, 20.0, 1.0, 0.0);
}

// Reads the trigger from the native animator. A name the animator does not know, or a parameter of
// another type, counts as not set.
bool TriggerSet(KestrumEngine::Animator* animator, const char* name)
{
    const auto* native = static_cast<::Animator*>(animator->GetNativePointer());
    const AnimatorParameter* trigger = native->FindParameter(::Animator::StringToHash(name, std::strlen(name)));
    return trigger != nullptr && trigger->type == AnimatorParameterType::kTrigger && trigger->boolValue;
}

// A boss comes in with the boss panel, except in the plain content; the panel goes when the boss
// is defeated or runs out of time (which also fires the warning), while a common encounter running
// out of time leaves it. The first start after a boss was defeated marks it in the id flags.
TEST_F(RewardEffectsTest, TheBossPanelComesWithABossAndGoesWithItsFight)
{
    GameObject* panel = NewObject("Boss panel");
    panel->SetActive(false);
    m_Effects->bossPanel = panel;
    m_Effects->bossWarning = NewObject("Boss warning")->AddComponent<BossWarning>();
    m_Effects->bossWarning->animator =
        m_Effects->bossWarning->get_gameObject()->AddComponent<KestrumEngine::Animator>();
    Encounter* boss = NewEncounter(true);
    Encounter* common = NewEncounter(false);
    ASSERT_NE(Encounter::Started, nullptr) << "the effects hear encounters starting";

    Encounter::Started->Invoke(boss);
    EXPECT_FALSE(panel->get_activeSelf()) << "no content on screen is the plain content";
    // A run in boss mode now counts as the content on screen, so the same start event that left
    // the panel hidden above brings it up from here on.
    ActiveContent::get_Instance()->play = StageRun::New(StageRef::New(0, 3), StageRun::kBossMode);
    // The steps build on each other and must keep their order. No frame runs between them, so
    // nothing consumes the warning trigger: once the boss has run out of time it stays set, which
    // is why the last two steps still expect it.
    const struct
    {
        const char* step;
        EncounterEvent* event;
        Encounter* encounter;
        bool panelShown;
        bool warned;
    } steps[] = {
        {"a boss starts", Encounter::Started, boss, true, false},
        {"a common encounter runs out of time", Encounter::TimedOut, common, true, false},
        {"the boss runs out of time", Encounter::TimedOut, boss, false, true},
        {"the boss starts again", Encounter::Started, boss, true, true},
        {"the boss is defeated", Encounter::Defeated, boss, false, true},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        step.event->Invoke(step.encounter);
        EXPECT_EQ(panel->get_activeSelf(), step.panelShown);
        EXPECT_EQ(TriggerSet(m_Effects->bossWarning->animator, EncounterBanner::kShowTrigger), step.warned);
    }
    IdFlagsModel* flags = m_Progress->get_IdFlags();
    // The defeat alone does not set the flag; it is the next start, even that of a common
    // encounter, that writes it.
    EXPECT_FALSE(flags->Contains(RewardEffects::kBossSeenFlag));
    // The defeat hid the panel, so it is shown by hand to prove that a common encounter's start
    // hides it.
    panel->SetActive(true);
    Encounter::Started->Invoke(common);
    EXPECT_TRUE(flags->Contains(RewardEffects::kBossSeenFlag)) << "a boss was seen before this start";
    EXPECT_FALSE(panel->get_activeSelf());
}

TEST_F(RewardEffectsTest, TheTapModelsExtraCoinsFloatUpFromTheTapAndAreCreditedOnce)
{
    GameObject* shownAt = NewObject("Floating amount at");
    m_Effects->amountPrefabAt = shownAt->AddComponent<AttachToAnchor>();
    m_Effects->amountPrefabAt->delay = 0.5f;
    ASSERT_NE(TapModel::ExtraEffect, nullptr) << "the effects hear the tap model's extra effect";
    // The effects are reached through the tap model's event and not by a direct call, so this
    // covers the subscription as well as the placing.
    TapModel::ExtraEffect->Invoke(100.0f, 50.0f, true, 7.0);
    ASSERT_EQ(Children().size(), 1u);
    const Vector3 position = Children()[0]->get_position();
    EXPECT_FLOAT_EQ(position.x, 100.0f) << "the canvas camera shows the screen's pixels one to one";
    EXPECT_FLOAT_EQ(position.y, 50.0f);
    EXPECT_FLOAT_EQ(position.z, -1.0f);
    EXPECT_EQ(Coins(), 0.0) << "credited after the delay";
    Frame();
    Frame();
    EXPECT_EQ(Coins(), 7.0);

    m_Effects->amountPrefabAt = nullptr;
    CreditCounter::s_Credits = 0;
    // No frame follows this call, so 7 + 4 = 11 is only reached if the credit does not wait. The
    // child count stays at 1 because the earlier floating amount remains and no new one is made.
    TapModel::ExtraEffect->Invoke(0.0f, 0.0f, false, 4.0);
    EXPECT_EQ(Coins(), 11.0) << "a scene without the floating amount credits the coins at once";
    EXPECT_EQ(CreditCounter::s_Credits, 1);
    EXPECT_EQ(Children().size(), 1u);
}

TEST_F(RewardEffectsTest, TheFirstIdFlagsBringTheExtraPrefabAtItsOwnPlace)
{
    GameObject* extra = NewObject("Extra");
    extra->get_transform()->set_localPosition(Vector3{5.0f, 6.0f, 0.0f});
    // The effects are moved so that the two ways of parenting differ: keeping the prefab's world
    // position would give a local x of 5 - 100 = -95, while keeping its local position gives 5.
    m_Effects->get_transform()->set_position(Vector3{100.0f, 0.0f, 0.0f});
    m_Effects->extraPrefab = extra;
    IdFlagsModel* flags = m_Progress->get_IdFlags();
    // Ids 1 and 3 each bring a copy, 4 and 12 bring none, and the second 1 changes nothing because
    // the flag is already held.
    const struct
    {
        int32_t id;
        size_t children;
    } cases[] = {{4, 0}, {1, 1}, {3, 2}, {1, 2}, {12, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        flags->Add(c.id);
        EXPECT_EQ(Children().size(), c.children) << "a flag already held adds nothing";
    }
    for (KestrumEngine::Transform* child : Children())
        EXPECT_FLOAT_EQ(child->get_localPosition().x, 5.0f) << "the prefab's own local position under the effects";
}

TEST_F(RewardEffectsTest, ItemPickupsFallWithTheirOwnPrefabOrTheScenesAndDroppedItemsCreditNothing)
{
    kestrum::test::InstalledCurrencies currencies(m_Installed->data, {}, {1, 2});
    m_Effects->itemPickupPrefab = NewPickupPrefab("Item pickup");
    LootDrop* ownPrefab = NewPickupPrefab("Gate key pickup");
    // Only item 2 gets a prefab of its own; item 1 has to fall back on the scene's item prefab.
    kestrum::test::InstalledCurrencies::Item(2)->PickupPrefab = ownPrefab;
    m_Effects->dropOrigin->set_position(Vector3{12.0f, 8.0f, 0.0f});

    // A count of 0 is raised to one pickup, and the 3 asked for below then bring the list to 4.
    m_Effects->DropItems(0);
    DropLauncher::DropList* drops = m_Launcher->get_Drops();
    ASSERT_EQ(drops->get_Count(), 1) << "at least one";
    // A checked cast, because the payload could also be a coin record; a null result means the
    // wrong kind was thrown.
    auto* record = dynamic_cast<ItemPickupRecord*>(drops->get_Item(0)->payload);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->item, kestrum::test::InstalledCurrencies::Item(1));
    EXPECT_FLOAT_EQ(drops->get_Item(0)->start.x, 12.0f) << "from the drop origin";
    m_Effects->DropItems(3);
    drops = m_Launcher->get_Drops();
    EXPECT_EQ(drops->get_Count(), 4);
    for (LootDrop* drop : *drops)
        EXPECT_EQ(drop->collectedCallback, nullptr) << "the dropped items only show what was given";
    Frame();
    // Landing and collecting the four pickups empties the list, so the reward's two items are
    // found at indices 0 and 1 below.
    m_Launcher->CollectAll();

    EncounterReward* reward = EncounterReward::New();
    auto* items = System::Collections::Generic::List<corvane::Object*>::New();
    items->Add(kestrum::test::InstalledCurrencies::Item(1));
    items->Add(kestrum::test::InstalledCurrencies::Item(2));
    reward->items = items;
    m_Effects->DropReward(reward, Vector3{});
    drops = m_Launcher->get_Drops();
    ASSERT_EQ(drops->get_Count(), 2);
    // The instantiated object's name is its prefab's name with (Clone) added, which tells which
    // prefab each item used.
    EXPECT_EQ(drops->get_Item(0)->get_name()->ToUtf8(), "Item pickup(Clone)");
    EXPECT_EQ(drops->get_Item(1)->get_name()->ToUtf8(), "Gate key pickup(Clone)");
}

TEST_F(RewardEffectsTest, ALeavingBossLeavesNoPickupLying)
{
    m_Effects->DropCoins(1, 9.0, Vector3{});
    Frame();
    ASSERT_EQ(Sum(NewPickupAmounts()), 9.0);
    ASSERT_NE(StageRun::BossLeft, nullptr);
    // Nothing taps a pickup or calls CollectAll here, so the 9 coins can only reach the wallet
    // through the effects' answer to this event.
    StageRun::BossLeft->Invoke(nullptr);
    EXPECT_EQ(Coins(), 9.0);
}

TEST_F(RewardEffectsTest, WakingHidesRemovesAndLocksTheScenePiecesItWasGiven)
{
    GameObject* host = NewObject("Sleeping effects");
    // The component is added to an inactive object so that it wakes only once its fields are set;
    // on an active one, waking would find them empty.
    host->SetActive(false);
    auto* effects = host->AddComponent<RewardEffects>();
    GameObject* hidden = NewObject("Hidden");
    GameObject* removed = NewObject("Removed");
    auto* button = NewObject("Locked")->AddComponent<Selectable>();
    effects->hiddenOnWake = hidden->get_transform();
    effects->removedOnWake = removed;
    effects->lockedButton = button;
    effects->dropLauncher = m_Launcher;
    host->SetActive(true);
    // The frame gives a removal that is put off until the frame's end time to take place before
    // the checks.
    Frame();
    EXPECT_FALSE(hidden->get_activeSelf());
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(removed));
    EXPECT_FALSE(button->get_interactable());
    KestrumEngine::Object::DestroyImmediate(host);
}
}

namespace reward_effects_tests
{
// A granted bundle (the stage's tier rewards are one) must reach the wallet: its coins as pickups
// thrown from the drop origin, its currencies at once.
TEST_F(RewardEffectsTest, AGrantedBundlesCoinsFallAsPickupsAndItsCurrenciesAreCredited)
{
    kestrum::test::InstalledCurrencies currencies(m_Installed->data, {{105}}, {});
    CurrencyDefinition* currency = kestrum::test::InstalledCurrencies::Currency(105);
    m_Effects->dropOrigin->set_position(Vector3{7.0f, 3.0f, 0.0f});
    RewardBundle* bundle = RewardBundle::New();
    bundle->coins = 30.0;
    // The multiplier affects the number of pickups and not the worth: 2 times 4 to 6 gives 8 to 12
    // pickups, while each grant still pays 30 coins and 5 of the currency.
    bundle->multiplier = 2;
    bundle->AddItem(currency, 5);
    for (int32_t seed = 0; seed < 20; ++seed)
    {
        KestrumEngine::Random::set_seed(seed);
        RewardBundle::Grant(bundle);
        const std::vector<double> amounts = NewPickupAmounts();
        ASSERT_TRUE(amounts.size() >= 8 && amounts.size() <= 12) << "4 to 6 pieces per unit of the multiplier";
        EXPECT_EQ(Sum(amounts), 30.0);
    }
    DropLauncher::DropList* drops = m_Launcher->get_Drops();
    EXPECT_FLOAT_EQ(drops->get_Item(0)->start.x, 7.0f) << "from the drop origin";
    EXPECT_EQ(m_Progress->get_Wallet()->get_Balances()->GetBalance(currency), 100.0) << "5 for each of 20 grants";
    // No frame ran during the grants, so the pickups are still in flight. One frame lands them,
    // and collecting them pays 20 * 30 = 600.
    Frame();
    m_Launcher->CollectAll();
    EXPECT_EQ(Coins(), 600.0);

    RewardBundle::Grant(RewardBundle::New());
    EXPECT_TRUE(NewPickupAmounts().empty()) << "a bundle without coins throws none";
}

TEST_F(RewardEffectsTest, AHandlerTheClassDoesNotRegisterIsLoggedAndLeftOut)
{
    // The effects made in SetUp are already subscribed, so this delegate is not null. Combining or
    // removing a handler yields another delegate object, so an unchanged pointer proves that the
    // list was left alone.
    EncounterEvent* const subscribed = Encounter::Defeated;
    // The recorder has to be listening before the component is added, because the missing handlers
    // are logged while it is being added.
    kestrum::test::LogEntryRecorder log;
    GameObject* host = NewObject("Reward effects without handlers");
    host->AddComponent<RewardEffectsWithoutHandlers>();
    std::string logged;
    for (const auto& entry : log.Entries())
        logged += entry.message + "\n";
    for (const char* method : {"RefreshContentIndicator", "OnRewardDropped", "OnEncounterDefeated", "OnBundleGranted"})
        EXPECT_NE(logged.find(std::string("RewardEffectsWithoutHandlers registers no handler ") + method),
                  std::string::npos)
            << logged;
    EXPECT_EQ(Encounter::Defeated, subscribed) << "nothing was subscribed in its place";
    host->SetActive(false);
    KestrumEngine::Object::DestroyImmediate(host);
    // Disabling and destroying the host must leave the list alone too, since the handlers in it
    // belong to the other effects.
    EXPECT_EQ(Encounter::Defeated, subscribed);
}
}
