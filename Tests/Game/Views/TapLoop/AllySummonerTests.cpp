/*
 * Drives an AllySummoner in a running game and checks when a summon is allowed, what it costs and
 * when its uses come back. The fixture installs a player's progress whose ticket balance pays for
 * the summons, and builds the summoner on an inactive object so that its fields are set before it
 * wakes. A test picks an encounter with Meet, which goes through the shared ActiveContent, then
 * summons directly or presses a SummonButton. ShopRoute sits in the route registry and records
 * what the button asks for. TearDown puts the shared state back.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/EncounterTimer.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/TapLoop/AllyDoneEvent.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/TapLoop/AllySummoner.h"
#include "Game/Views/TapLoop/SummonUsesReset.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/UI/KitLegacyClips.h"
#include "UISystem/Controls/Selectable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ally_summoner_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// The ticket shop's route: keeps what it was asked.
class ShopRoute : public Route
{
    CORVANE_CLASS(ShopRoute, Route)

public:
    // With the summoner's own shop command as its name, this route is the one that answers when
    // the button asks for the shop.
    corvane::String* GetName() override { return Str(AllySummoner::kShopCommand); }
    // Joins the parts into one text with a space after each, the last included: the parts "shop"
    // and "offers" are kept as "shop offers ".
    void Execute(corvane::Array<corvane::String*>* parts) override
    {
        std::string call;
        for (corvane::String* part : *parts)
            call += part->ToUtf8() + " ";
        calls->Add(Str(call.c_str()));
    }
    // Copies the managed strings into standard ones, so that a test can compare the whole list
    // with literals.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> texts;
        for (corvane::String* call : *calls)
            texts.push_back(call->ToUtf8());
        return texts;
    }

    // Managed, as the object is never destroyed.
    System::Collections::Generic::List<corvane::String*>* calls =
        System::Collections::Generic::List<corvane::String*>::New();
};

// A running game with a ticket account, a summoner over an ally prefab with a 5 s performance, and
// the shop route.
class AllySummonerTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // Makes this progress the running game's. TearDown passes null to withdraw it.
        kestrum::test::InstalledGameData::Run(m_Progress);
        auto* tickets = static_cast<CurrencyDefinition*>(corvane::NewObject(corvane::ClassOf<CurrencyDefinition>()));
        tickets->currencyId = static_cast<CurrencyId>(106);
        Tickets()->definition = tickets;

        m_Prefab = GameObject::New(Str("Ally"));
        m_Prefab->AddComponent<SummonedAlly>();
        m_Parent = GameObject::New(Str("Allies"));
        m_Host = GameObject::New(Str("Summoner"));
        // A component on an active object wakes as soon as it is added. The host stays inactive
        // until the prefab, parent and clip are set, so the summoner wakes with all three in
        // place.
        m_Host->SetActive(false);
        m_Summoner = m_Host->AddComponent<AllySummoner>();
        m_Summoner->allyPrefab = m_Prefab;
        m_Summoner->allyParent = m_Parent->get_transform();
        m_ClipHost = GameObject::New(Str("Clips"));
        // The clip's five seconds are the limit that the boss cases are measured against.
        m_Summoner->allyClip = m_Clips.AddTo(m_ClipHost, {{"perform", 5.0f}})->get_clip();
        m_Host->SetActive(true);

        // Emptied first, so that no route but the one registered here can answer the shop command.
        RouteRegistry::Clear();
        m_Shop = static_cast<ShopRoute*>(corvane::NewObject(corvane::ClassOf<ShopRoute>()));
        RouteRegistry::Register(m_Shop);
    }
    // Objects go first, while the progress their components work with is still installed. The
    // shared registries follow, and the base fixture is torn down last.
    void TearDown() override
    {
        // Destroyed at once and not at the end of a frame, so the summoner has already left
        // AllyDoneEvent when the check after the loop reads it.
        for (GameObject* made : {m_Host, m_Prefab, m_Parent, m_ClipHost})
            KestrumEngine::Object::DestroyImmediate(made);
        EXPECT_EQ(AllyDoneEvent::Done, nullptr) << "a disabled summoner listens no more";
        ActiveContent::get_Instance()->SetCurrent(nullptr);
        RouteRegistry::Clear();
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    CurrencyAccount* Tickets() { return m_Progress->get_Wallet()->get_CurrencyKind6(); }
    // The current encounter: an ordinary one, or a boss whose timer has the seconds left.
    Encounter* Meet(bool boss, double secondsLeft)
    {
        auto* definition =
            static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
        definition->partCount = 1;
        Encounter* encounter = Encounter::New(definition, nullptr, 1, boss, nullptr, false, 0, 10.0, 1.0, 0.0);
        // A boss with no seconds left gets no timer at all, not one standing at zero, so
        // Meet(true, 0.0) tests a boss whose timer is null. An ordinary encounter has none
        // whatever secondsLeft says.
        encounter->set_Timer(boss && secondsLeft > 0.0 ? EncounterTimer::New(secondsLeft) : nullptr);
        ActiveContent::get_Instance()->SetCurrent(encounter);
        return encounter;
    }
    // Counts finished allies too: after three summons that were each finished it still reads 3, so
    // a fourth object would show up as 4.
    int32_t AlliesInScene() { return m_Parent->get_transform()->get_childCount(); }

    // Held by pointer so that it can be made after the base SetUp and dropped before the base
    // TearDown.
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Prefab = nullptr;
    GameObject* m_Parent = nullptr;
    GameObject* m_Host = nullptr;
    GameObject* m_ClipHost = nullptr;
    kestrum::test::KitLegacyClips m_Clips;
    AllySummoner* m_Summoner = nullptr;
    ShopRoute* m_Shop = nullptr;
};

// Ten tickets pay for more than three summons (10 - 3 leaves 7), so the fourth is refused because
// of the use limit and not for want of a ticket.
TEST_F(AllySummonerTest, ThreeSummonsAnEncounterOneAllyAtATimeEachForOneTicket)
{
    Tickets()->Add(nullptr, 10.0);
    Meet(false, 0.0);
    for (int summon = 0; summon < 3; ++summon)
    {
        SCOPED_TRACE(summon);
        ASSERT_TRUE(m_Summoner->CanSummon());
        m_Summoner->TrySummon();
        ASSERT_NE(m_Summoner->spawned, nullptr);
        EXPECT_FALSE(m_Summoner->CanSummon()) << "one ally at a time";
        EXPECT_EQ(m_Summoner->spawned->get_transform()->get_parent(), m_Parent->get_transform());
        // Finishing clears spawned, which is what lets the next round pass CanSummon.
        m_Summoner->spawned->Finish();
        EXPECT_EQ(m_Summoner->spawned, nullptr);
    }
    EXPECT_EQ(m_Summoner->get_Uses(), 3);
    EXPECT_EQ(Tickets()->get_Balance(), 7.0);
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(AllySummoner::kSummonCount), 3);
    EXPECT_FALSE(m_Summoner->CanSummon()) << "the fourth is refused";
    // Called in spite of the refusal: TrySummon has to check for itself, so neither the ally count
    // nor the balance may move.
    m_Summoner->TrySummon();
    EXPECT_EQ(AlliesInScene(), 3);
    EXPECT_EQ(Tickets()->get_Balance(), 7.0);
    m_Summoner->ResetUses();
    EXPECT_TRUE(m_Summoner->CanSummon());
}

// The comparison is strict: against the 5 s clip, 4 and 5 seconds are refused and 6 is allowed. A
// boss without a timer is refused, an ordinary encounter needs none. No ticket is added in this
// test, so CanSummon answers without regard to the balance.
TEST_F(AllySummonerTest, ABossAllowsASummonOnlyWhileMoreTimeIsLeftThanThePerformanceLasts)
{
    const struct
    {
        bool boss;
        double secondsLeft;
        bool allowed;
    } cases[] = {{true, 4.0, false}, {true, 5.0, false}, {true, 6.0, true}, {true, 0.0, false}, {false, 0.0, true}};
    for (const auto& c : cases)
    {
        Meet(c.boss, c.secondsLeft);
        EXPECT_EQ(m_Summoner->CanSummon(), c.allowed) << c.boss << " " << c.secondsLeft;
    }
    ActiveContent::get_Instance()->SetCurrent(nullptr);
    EXPECT_FALSE(m_Summoner->CanSummon()) << "no encounter";
}

// With no ticket the button is enabled for the sake of the shop, although a boss with 4 s left
// rules out a summon. One ticket changes that: the button then follows CanSummon, which is still
// false.
TEST_F(AllySummonerTest, WithoutATicketTheButtonLeadsToTheTicketShop)
{
    Meet(true, 4.0);
    ASSERT_FALSE(m_Summoner->CanSummon());
    EXPECT_TRUE(m_Summoner->ButtonEnabled()) << "no ticket: the button stays enabled";
    GameObject* buttonHost = GameObject::New(Str("Summon"));
    auto* button = buttonHost->AddComponent<SummonButton>();
    button->summoner = m_Summoner;
    button->button = buttonHost->AddComponent<::Selectable>();
    // Starts switched off, so the true read below can only come from Update.
    button->button->set_interactable(false);
    button->Update();
    EXPECT_TRUE(button->button->get_interactable());
    button->OnClick();
    EXPECT_EQ(m_Shop->Calls(), std::vector<std::string>{"shop offers "});
    EXPECT_EQ(AlliesInScene(), 0);

    Tickets()->Add(nullptr, 1.0);
    button->Update();
    EXPECT_FALSE(button->button->get_interactable()) << "a ticket, but no summon allowed";
    button->OnClick();
    EXPECT_EQ(m_Shop->Calls().size(), 1u) << "a ticket but no summon does nothing";
    KestrumEngine::Object::DestroyImmediate(buttonHost);
}

// The summoner reports an encounter that starts or leaves after it summoned; the reset it names
// gives it its summons back, and a report of another summoner changes nothing.
TEST_F(AllySummonerTest, AnEncounterSeenAfterSummonsGivesTheNamedSummonerItsSummonsBack)
{
    GameObject* otherHost = GameObject::New(Str("Other Summoner"));
    auto* other = otherHost->AddComponent<AllySummoner>();
    // Switched off so that the reset has its summoner before it wakes. The uses are set only after
    // both are awake again.
    m_Host->SetActive(false);
    m_Host->AddComponent<SummonUsesReset>()->summoner = m_Summoner;
    m_Host->SetActive(true);
    Encounter* encounter = Meet(false, 0.0);
    // Set directly, which spends no ticket and leaves no ally standing that would itself make
    // CanSummon false.
    m_Summoner->set_Uses(AllySummoner::MaxUses);
    other->set_Uses(2);
    other->OnEncounter(encounter);
    EXPECT_EQ(m_Summoner->get_Uses(), AllySummoner::MaxUses) << "another summoner's encounter";
    EXPECT_FALSE(m_Summoner->CanSummon());
    m_Summoner->OnEncounter(encounter);
    EXPECT_EQ(m_Summoner->get_Uses(), 0);
    // The other summoner reported the encounter too and still keeps its 2: reporting alone resets
    // nothing. The zero above comes from the SummonUsesReset that names m_Summoner.
    EXPECT_EQ(other->get_Uses(), 2);
    EXPECT_TRUE(m_Summoner->CanSummon());
    KestrumEngine::Object::DestroyImmediate(otherHost);
}

// Hands the summoner a refused payment directly. The ally, the use and the lifetime count all hang
// on a payment that went through, so all three must stay as they were.
TEST_F(AllySummonerTest, ADeclinedPaymentSpawnsNothingAndCountsNoUse)
{
    Meet(false, 0.0);
    m_Summoner->OnPaid(false);
    EXPECT_EQ(m_Summoner->spawned, nullptr);
    EXPECT_EQ(m_Summoner->get_Uses(), 0);
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(AllySummoner::kSummonCount), 0);
}
}

// The counterpart of CORVANE_CLASS in the class body; SetUp creates the route through ClassOf. It
// stands at global scope and so names the class with its namespace.
CORVANE_DEFINE_CLASS(ally_summoner_tests::ShopRoute, GameAssembly, "Tests", "ShopRoute", corvane::kClassPublic)
