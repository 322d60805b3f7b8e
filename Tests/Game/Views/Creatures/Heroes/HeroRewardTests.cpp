/*
 * Exercises HeroReward against a small catalogue and a PlayerProgress built over the fixture's
 * stores, and judges it by what it raises. The fixture installs the game data, catalogue, progress
 * and coins, then hooks a listener class to the static events; the tests grant, mark or show a
 * reward and compare the recorded texts with the expected sequence. The events, the catalogue, the
 * notice display and the active content are static and outlive a test, so SetUp prepares them and
 * TearDown sets them back to null. The recording lists are static too, because the handlers run
 * without an instance.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroReward.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Notices.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/Presentation/AmbienceBehaviours.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace HeroRewardProbe
{
// Notes the unlocks, grants and shown rewards in the order they were raised.
class RewardListener : public corvane::Object
{
    CORVANE_CLASS(RewardListener, corvane::Object)
    static void OnUnlocked(HeroUnlockedArgs* args)
    {
        // The prefix carries isFirstUnlock, so a hero owned before a reset reads "unlock Brenna"
        // and a hero never owned reads "first unlock Brenna".
        s_Events.push_back(std::string(args->isFirstUnlock ? "first unlock " : "unlock ") +
                           args->hero->get_Definition()->id->ToUtf8());
    }
    static void OnGranted(HeroRewardGrant* grant)
    {
        // The optional words come in a fixed order: a new, flagged grant reads "granted new
        // flagged", and one with neither reads "granted". IsNew is read while the event runs, so
        // the text shows what a listener sees at that moment and not a later value.
        s_Events.push_back(std::string("granted") + (grant->reward->get_IsNew() ? " new" : "") +
                           (grant->flag ? " flagged" : ""));
        // The pointer is kept so that a test can compare the reward inside the grant with the very
        // object it called Grant on.
        s_Grants.push_back(grant);
    }
    // The reward is ignored, since only the number of calls matters here.
    static void OnShown(Reward*) { s_Events.push_back("shown"); }
    static inline std::vector<std::string> s_Events;
    static inline std::vector<HeroRewardGrant*> s_Grants;
};

// The notice display: notes each text it is asked to show.
class RewardNoticeDisplay : public NoticePresenter
{
    CORVANE_CLASS(RewardNoticeDisplay, NoticePresenter)

public:
    // The text is copied into a std::string, so the list can still be read after the display has
    // been destroyed.
    void ShowNoticeText(corvane::String* text) override { s_Shown.push_back(text->ToUtf8()); }
    static inline std::vector<std::string> s_Shown;
};
}

// ListenForRewards finds its handlers by name through the runtime class, so a new handler has to
// be listed here as well as declared in the class.
CORVANE_DEFINE_CLASS(HeroRewardProbe::RewardListener, GameAssembly, "Tests", "RewardListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnUnlocked), CORVANE_METHOD(OnGranted), CORVANE_METHOD(OnShown))
CORVANE_DEFINE_CLASS(HeroRewardProbe::RewardNoticeDisplay, GameAssembly, "Tests", "RewardNoticeDisplay",
                     corvane::kClassPublic)

namespace
{
using HeroRewardProbe::RewardListener;
using HeroRewardProbe::RewardNoticeDisplay;
using KestrumEngine::Object;
using KestrumEngine::ScriptableObject;

// Adds a static RewardListener handler, found by name, to an event. Combine keeps the handlers
// that are already there and returns the joined delegate, so the result has to be stored back into
// the event. The target is null because the handlers are static, and each of them takes one
// argument.
template<class Event>
void ListenForRewards(Event*& event, const char* method)
{
    event = static_cast<Event*>(System::MulticastDelegate::Combine(
        event, System::MulticastDelegate::New(corvane::ClassOf<Event>(), nullptr,
                                              *corvane::ClassOf<RewardListener>().FindMethod(method, 1))));
}

// Two catalogue heroes, "Aldric" and "Brenna", whose first levels cost 100 and 200 coins, with
// 1000 coins in the wallet.
class HeroRewardTest : public kestrum::test::GameFixture
{
protected:
    // The order matters: the installed data and the catalogue are in place before the progress is
    // built and run. The handlers are attached last, so nothing that the setup itself raises ends
    // up in the lists.
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 2);
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        const char* ids[] = {"Aldric", "Brenna"};
        auto* catalog = ScriptableObject::CreateInstance<HeroCatalog>();
        catalog->definitions = corvane::Array<HeroDefinition*>::New(2);
        for (int32_t i = 0; i < 2; ++i)
        {
            m_Installed->SetHeroRow(i, 100.0 * (i + 1), 1.25f, 10.0, 2.0, {});
            m_Heroes[i] = kestrum::test::NewHeroDefinition(ids[i]);
            (*catalog->definitions)[i] = m_Heroes[i];
        }
        HeroCatalog::instance = catalog;
        // Cleared together with the catalogue swap, so that an index belonging to an earlier
        // catalogue cannot answer for this one.
        HeroCatalog::definitionIndex = nullptr;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Roster = m_Progress->get_Heroes();
        // The coins are there so that the grant test can notice a charge: with an empty wallet an
        // unchanged balance would prove little.
        Coins()->Add(1000.0);
        RewardListener::s_Events.clear();
        RewardListener::s_Grants.clear();
        ListenForRewards(HeroRoster::HeroUnlocked, "OnUnlocked");
        ListenForRewards(HeroReward::Granted, "OnGranted");
    }
    // The static events still hold this test's handlers and must be nulled by hand. The installed
    // coin types and game data go in the reverse order of their creation, and the base fixture
    // goes last.
    void TearDown() override
    {
        HeroRoster::HeroUnlocked = nullptr;
        HeroReward::Granted = nullptr;
        Reward::Shown = nullptr;
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        NoticePresenter::instance = nullptr;
        ActiveContent::instance = nullptr;
        RewardNoticeDisplay::s_Shown.clear();
        m_CoinTypes.reset();
        m_Installed.reset();
        GameFixture::TearDown();
    }
    Currency* Coins() { return m_Progress->get_Wallet()->get_Coins(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    // Index 0 is "Aldric" and index 1 is "Brenna", the same positions as their data rows and
    // catalogue entries.
    HeroDefinition* m_Heroes[2] = {};
    PlayerProgress* m_Progress = nullptr;
    HeroRoster* m_Roster = nullptr;
};

// Runs the same grant over three histories of one hero. A hero at level 0 or missing from the
// roster ends at level 1 and raises an unlock before the grant; a hero at level 7 stays at 7 and
// raises the grant alone.
TEST_F(HeroRewardTest, AGrantUnlocksTheHeroForFreeAndTellsWhetherThePlayerEverOwnedIt)
{
    enum class Before
    {
        kUnknown,
        kOwnedBeforeAReset,
        kOwned,
    };
    // The field isNew is the value expected after Grant, not before it, and a null unlock means
    // that no unlock event may be raised.
    const struct
    {
        Before before;
        bool isNew;
        int32_t levelAfter;
        const char* unlock;
    } cases[] = {
        {Before::kUnknown, true, 1, "first unlock Brenna"},
        {Before::kOwnedBeforeAReset, false, 1, "unlock Brenna"},
        {Before::kOwned, false, 7, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.before));
        // The cases share one progress, so the roster is emptied first. The events are cleared
        // after that, which also discards anything the deletion raises.
        m_Roster->Delete();
        RewardListener::s_Events.clear();
        if (c.before != Before::kUnknown)
        {
            // A hero owned before a reset is modelled as level 0 with a reset count of 1: known to
            // the roster, but not owned now. The owned hero has level 7 and a reset count of 0.
            HeroState* hero = m_Roster->AddHero(m_Heroes[1], c.before == Before::kOwned ? 7 : 0);
            hero->resetCount = c.before == Before::kOwned ? 0 : 1;
        }
        // Read after the roster has been prepared, so the comparison below covers Grant alone.
        const double coins = Coins()->get_Balance();
        HeroReward* reward = HeroReward::New(m_Heroes[1]);
        EXPECT_TRUE(reward->get_IsNew()) << "new until granted";
        reward->Grant(true);
        EXPECT_EQ(reward->get_IsNew(), c.isNew);
        ASSERT_NE(m_Roster->GetHero(m_Heroes[1]), nullptr);
        EXPECT_EQ(m_Roster->GetHero(m_Heroes[1])->get_Level(), c.levelAfter);
        EXPECT_EQ(Coins()->get_Balance(), coins) << "a granted hero costs nothing";
        // The vectors are compared whole, which checks the order too: the unlock has to come
        // before the grant, and nothing else may be raised.
        std::vector<std::string> expected;
        if (c.unlock != nullptr)
            expected.push_back(c.unlock);
        expected.push_back(c.isNew ? "granted new flagged" : "granted flagged");
        EXPECT_EQ(RewardListener::s_Events, expected);
        // Calling back() on an empty vector is undefined, hence the ASSERT. The list is not
        // cleared between cases, so the last entry is the one belonging to this round.
        ASSERT_FALSE(RewardListener::s_Grants.empty());
        EXPECT_EQ(RewardListener::s_Grants.back()->reward, reward);
    }
}

// Covers both ways a definition can be missing: a null pointer, and a pointer that is not null but
// whose object has been destroyed. A plain null check would catch only the first.
TEST_F(HeroRewardTest, ADefinitionThatIsNotAliveIsStillAnnouncedAsNewWithoutTouchingTheRoster)
{
    HeroDefinition* destroyed = kestrum::test::NewHeroDefinition("Aldric");
    Object::DestroyImmediate(destroyed);
    for (HeroDefinition* definition : {static_cast<HeroDefinition*>(nullptr), destroyed})
    {
        SCOPED_TRACE(definition == nullptr ? "none" : "destroyed");
        RewardListener::s_Events.clear();
        HeroReward* reward = HeroReward::New(definition);
        // Set to false beforehand, so the true found after Grant must have been written by Grant
        // and cannot be left over from construction.
        reward->set_IsNew(false);
        reward->Grant(false);
        EXPECT_TRUE(reward->get_IsNew());
        EXPECT_EQ(RewardListener::s_Events, (std::vector<std::string>{"granted new"}));
        // The destroyed definition has the id "Aldric", which the catalogue also contains, so a
        // grant that matched by id would add a hero here.
        EXPECT_EQ(m_Roster->get_Heroes()->get_Count(), 0);
        EXPECT_FALSE(reward->IsSpecialHero());
    }
}

// The second definition is created on the spot and never put in the catalogue, so its id alone has
// to decide.
TEST_F(HeroRewardTest, OnlyTheSpecialHerosIdMakesASpecialReward)
{
    EXPECT_FALSE(HeroReward::New(m_Heroes[0])->IsSpecialHero());
    EXPECT_TRUE(HeroReward::New(kestrum::test::NewHeroDefinition(HeroReward::kSpecialHeroId))->IsSpecialHero());
}

// A hero reward answers the base's constant queries with its own values, also through the base.
TEST_F(HeroRewardTest, TheConstantQueriesAnswerTheHeroRewardsValues)
{
    Reward* reward = HeroReward::New(m_Heroes[0]);
    EXPECT_EQ(reward->get_FirstNumber(), 6);
    EXPECT_EQ(reward->get_SecondNumber(), 15);
    EXPECT_TRUE(reward->get_FirstFlag());
    EXPECT_EQ(reward->get_ThirdNumber(), 0);
    EXPECT_TRUE(reward->get_SecondFlag());
    // A bare base object answers 0 and false to the same calls, which shows that the 6 and the two
    // true flags above come from the hero reward's overrides.
    auto* plain = static_cast<Reward*>(corvane::NewObject(corvane::ClassOf<Reward>()));
    EXPECT_EQ(plain->get_FirstNumber(), 0);
    EXPECT_FALSE(plain->get_FirstFlag());
    EXPECT_FALSE(plain->get_SecondFlag());
}

TEST_F(HeroRewardTest, ARewardIsAnnouncedAsShownOnlyTheFirstTime)
{
    // Attached here and not in SetUp, because no other test looks at this event.
    ListenForRewards(Reward::Shown, "OnShown");
    HeroReward* reward = HeroReward::New(m_Heroes[0]);
    EXPECT_FALSE(reward->get_IsShown());
    reward->MarkShown();
    reward->MarkShown();
    EXPECT_TRUE(reward->get_IsShown());
    EXPECT_EQ(RewardListener::s_Events, (std::vector<std::string>{"shown"}));
}

// Six heroes in the catalogue: even positions show the first notice text, odd ones the second;
// a hero outside the catalogue and a missing one count as position 0.
TEST_F(HeroRewardTest, TheNoticeTextAlternatesByCataloguePositionAndWaitsForNoContent)
{
    auto* catalog = HeroCatalog::instance;
    catalog->definitions = corvane::Array<HeroDefinition*>::New(6);
    std::vector<HeroDefinition*> heroes{m_Heroes[0], m_Heroes[1]};
    for (const char* id : {"Cato", "Dunya", "Eilif", "Fenna"})
        heroes.push_back(kestrum::test::NewHeroDefinition(id));
    for (size_t i = 0; i < heroes.size(); ++i)
        (*catalog->definitions)[i] = heroes[i];

    // This has to run before a display is created, as it checks that a notice without one is
    // dropped quietly.
    HeroReward::New(heroes[0])->ShowNotice();
    EXPECT_TRUE(RewardNoticeDisplay::s_Shown.empty()) << "no display, nothing shown and nothing raised";

    auto* display =
        KestrumEngine::GameObject::New(corvane::String::New("Notices"))->AddComponent<RewardNoticeDisplay>();
    ASSERT_EQ(NoticePresenter::instance, display);
    HeroDefinition* outside = kestrum::test::NewHeroDefinition("Outsider");
    // The array index is the catalogue position: heroes[3] sits at position 3, which is odd, so it
    // shows the second text, while heroes[4] goes back to the first.
    const struct
    {
        HeroDefinition* definition;
        const char* shown;
    } cases[] = {
        {heroes[0], HeroReward::kFirstNoticeKey}, {heroes[1], HeroReward::kSecondNoticeKey},
        {heroes[2], HeroReward::kFirstNoticeKey}, {heroes[3], HeroReward::kSecondNoticeKey},
        {heroes[4], HeroReward::kFirstNoticeKey}, {heroes[5], HeroReward::kSecondNoticeKey},
        {outside, HeroReward::kFirstNoticeKey},   {nullptr, HeroReward::kFirstNoticeKey},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.definition == nullptr ? std::string("none") : c.definition->id->ToUtf8());
        RewardNoticeDisplay::s_Shown.clear();
        HeroReward::New(c.definition)->ShowNotice();
        // Without a language table the text of a key is the key itself.
        EXPECT_EQ(RewardNoticeDisplay::s_Shown, std::vector<std::string>{c.shown});
    }

    RewardNoticeDisplay::s_Shown.clear();
    // An encounter as the current content holds the notice back. Once the content is null again, a
    // new call shows exactly one text, so the suppressed notice was dropped and not queued.
    ActiveContent::get_Instance()->SetCurrent(
        static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>())));
    HeroReward::New(heroes[1])->ShowNotice();
    EXPECT_TRUE(RewardNoticeDisplay::s_Shown.empty()) << "gameplay content on screen shows no notice";
    ActiveContent::get_Instance()->SetCurrent(nullptr);
    HeroReward::New(heroes[1])->ShowNotice();
    EXPECT_EQ(RewardNoticeDisplay::s_Shown, std::vector<std::string>{HeroReward::kSecondNoticeKey});
}

// Follows the display from creation to destruction. While it lives, Notices::Show reaches it; once
// its game object is destroyed the static hook is null, and a further Show has to do nothing
// instead of calling into a dead object.
TEST_F(HeroRewardTest, TheNoticeDisplayIsReachedThroughNoticesWhileItLives)
{
    auto* display =
        KestrumEngine::GameObject::New(corvane::String::New("Notices"))->AddComponent<RewardNoticeDisplay>();
    ASSERT_EQ(NoticePresenter::instance, display);
    Notices::Show(corvane::String::New("hello"));
    EXPECT_EQ(RewardNoticeDisplay::s_Shown, std::vector<std::string>{"hello"});

    RewardNoticeDisplay::s_Shown.clear();
    Object::DestroyImmediate(display->get_gameObject());
    EXPECT_EQ(Notices::show, nullptr) << "the display leaves when it goes";
    Notices::Show(corvane::String::New("hello"));
    EXPECT_TRUE(RewardNoticeDisplay::s_Shown.empty());
}
}
