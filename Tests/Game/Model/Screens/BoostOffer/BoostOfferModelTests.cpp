/*
 * Checks an offer of two boosts from the draw of the choices through doubling, choosing and expiry
 * to the next cooldown. The model takes its timing from a state machine and adds its own
 * conditions, such as the stage requirement. Queued draws replace chance, and BoostNotes counts
 * the events the model sends out, so a test can tell how often something was announced. The
 * boost's effect is read back through the player's stats.
 */
#include "Tests/Game/Model/Screens/BoostOffer/BoostOfferTestSupport.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Rewards/BoostOptions.h"
#include "Game/Model/Stats/PlayerStats.h"

#include <gtest/gtest.h>

#include <string>

CORVANE_DEFINE_CLASS(boost_offer_tests::BoostNotes, GameAssembly, "Tests", "BoostOfferTestNotes", corvane::kClassPublic,
                     CORVANE_METHOD(OnReady), CORVANE_METHOD(OnEnded), CORVANE_METHOD(OnRestarted),
                     CORVANE_METHOD(OnChosen), CORVANE_METHOD(OnScreenClosed))

namespace boost_offer_tests
{
using BoostOfferModelTest = BoostOfferFixture;

TEST_F(BoostOfferModelTest, TheTwoChoicesAreDrawnByWeightAndNeverShareAStat)
{
    // Row 0 never qualifies; with the fixture's rows 1 (stat 2), 2 (stat 2), 3 (stat 40) and
    // 4 (stat 8) of weight 1 each, a draw of v picks the candidate at floor(v x count).
    const struct
    {
        const char* name;
        std::vector<BoostRowSpec> rows;
        std::vector<float> draws;
        int32_t a;
        int32_t b;
        // False when there is no second choice. With A at 1 and B at 0 the two numbers are
        // unequal, but 0 stands for no row, so there is nothing to choose between.
        bool differ;
    } cases[] = {
        {"B skips A's stat", {}, {0.0f, 0.0f}, 1, 3, true},
        {"B skips every row of A's stat", {}, {0.3f, 0.0f}, 2, 3, true},
        {"B from the rest", {}, {0.6f, 0.9f}, 3, 4, true},
        {"every other row shares A's stat",
         {{0, 0, 0, 0.0, 0, 0.0f}, {1, 2, 0, 2.0, 60, 1.0f}, {2, 2, 0, 3.0, 60, 1.0f}},
         {0.0f, 0.0f},
         1,
         0,
         false},
        {"an empty draw", {{0, 0, 0, 0.0, 0, 0.0f}, {1, 2, 0, 2.0, 60, 0.0f}}, {0.5f, 0.5f}, 0, 0, false},
        // Row 3 is a count reward, unavailable until id flag 16: neither choice may take it.
        {"an unavailable option",
         {{0, 0, 0, 0.0, 0, 0.0f}, {1, 2, 0, 2.0, 60, 1.0f}, {2, 40, 0, 2.0, 60, 1.0f}, {3, 9, 3, 2.0, 0, 1.0f}},
         {0.99f, 0.99f},
         2,
         1,
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // An empty list leaves the installed rows as they are, and rows set by one case are not
        // put back. The cases that rely on the fixture's rows therefore have to come before those
        // with their own.
        if (!c.rows.empty())
            SetRows(c.rows);
        auto* model = BoostOfferModel::New(m_ProgressStore, true);
        model->Attach(m_Progress);
        // The draws are queued before the choices are first read, because it is that read that
        // uses them. A is read first, and B's candidates depend on it.
        s_BoostDraws.assign(c.draws.begin(), c.draws.end());
        EXPECT_EQ(model->get_ChoiceA(), c.a);
        EXPECT_EQ(model->get_ChoiceB(), c.b);
        EXPECT_EQ(model->get_ChoicesDiffer(), c.differ);
        EXPECT_EQ(model->get_ChoiceA(), c.a) << "kept until the offer is taken";
    }
}

TEST_F(BoostOfferModelTest, BelowTheStageRequirementTheMachineIsReadyButTheOfferIsNot)
{
    const struct
    {
        int32_t highest;
        // The requirement is met at 12 itself. At 11 the cooldown still runs out and the machine
        // turns ready, but the model neither announces the offer nor lets it be chosen.
        bool ready;
    } cases[] = {{11, false}, {12, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.highest);
        // The counters are shared by all cases, so they are cleared before each restart; the
        // expected counts are those of one pass.
        BoostNotes::Clear();
        m_Progress->get_StageProgress()->highestStage = c.highest;
        m_Model->RestartOffer();
        ReachReady();
        EXPECT_TRUE(m_Model->get_Machine()->get_IsReady());
        EXPECT_EQ(m_Model->get_IsReady(), c.ready);
        EXPECT_EQ(BoostNotes::s_Ready, c.ready ? 1 : 0);
        EXPECT_EQ(BoostNotes::s_Restarted, 1);
        EXPECT_EQ(m_Model->Choose(m_Model->get_ChoiceA()), c.ready);
        EXPECT_EQ(m_Model->get_IsActive(), c.ready);
    }
}

TEST_F(BoostOfferModelTest, DoublingOnceCarriesIntoTheChosenBoostAndItsStatFactor)
{
    ReachReady();
    s_BoostDraws.assign({0.6f, 0.0f});
    ASSERT_EQ(m_Model->get_ChoiceA(), 3);
    EXPECT_FLOAT_EQ(m_Progress->get_Stats()->BoostOfferFactor(40), 1.0f) << "nothing is active yet";

    // The argument names the source, true for an ad, and the result tells whether the call changed
    // anything. The second call is refused, so it cannot overwrite that source.
    EXPECT_TRUE(m_Model->SetDoubled(true));
    EXPECT_FALSE(m_Model->SetDoubled(false));
    EXPECT_TRUE(m_Model->get_DoubledByAd()) << "the first doubling's source stays";

    ASSERT_TRUE(m_Model->Choose(3));
    // Choosing moves the doubling from the offer to the running boost, so one doubling is spent on
    // one choice.
    EXPECT_FALSE(m_Model->get_IsDoubled());
    EXPECT_TRUE(m_Model->get_ActiveDoubled());
    EXPECT_EQ(BoostNotes::s_Chosen, (std::vector<BoostNotes::Chosen>{{3, true, true}}));
    EXPECT_FLOAT_EQ(m_Model->get_ActiveRemaining(), 120.0f);
    const float plain = m_Progress->get_Stats()->GetBaseValue(40);
    // Row 3 multiplies its stat by 1.5 and doubling makes that 3. The base value is read from the
    // stats, so the check holds whatever the base happens to be.
    EXPECT_FLOAT_EQ(m_Progress->get_Stats()->GetStat(40), plain * 3.0f) << "row value 1.5, doubled";
    EXPECT_FLOAT_EQ(m_Progress->get_Stats()->BoostOfferFactor(2), 1.0f) << "another stat";
    EXPECT_EQ(m_Model->GetActiveRow()->id, 3);
    EXPECT_FALSE(m_Model->Choose(1)) << "not ready while active";

    // Exactly the boost's 120 seconds pass, so it ends on this tick and the full regular cooldown
    // of 100 seconds is still ahead.
    m_Model->Tick(120.0f);
    EXPECT_EQ(BoostNotes::s_Ended, 1);
    EXPECT_EQ(m_Model->GetActiveRow(), nullptr);
    EXPECT_FLOAT_EQ(m_Progress->get_Stats()->BoostOfferFactor(40), 1.0f);
    EXPECT_TRUE(m_Model->get_ActiveDoubled()) << "kept until the next choice";
    EXPECT_FLOAT_EQ(m_Model->get_CooldownRemaining().get_TotalSeconds(), 100.0);

    m_Model->Tick(100.0f);
    ASSERT_TRUE(m_Model->get_IsReady());
    ASSERT_TRUE(m_Model->Choose(m_Model->get_ChoiceA()));
    // This second boost was chosen without a doubling, so the flag left over from the first must
    // be replaced and not carried along.
    EXPECT_FALSE(m_Model->get_ActiveDoubled());
}

TEST_F(BoostOfferModelTest, OnlyTheDoubledFlagIsStoredAndEveryLoadStartsTheFirstCooldown)
{
    ReachReady();
    m_Model->SetDoubled(false);
    // The offer is ready at this point. The reloaded model is not, which shows that the machine's
    // state is not part of what is saved.
    m_Model->Save();
    auto* reloaded = BoostOfferModel::New(m_ProgressStore, true);
    reloaded->Attach(m_Progress);
    reloaded->Load();
    EXPECT_TRUE(reloaded->get_IsDoubled());
    EXPECT_FALSE(reloaded->get_IsReady());
    EXPECT_FLOAT_EQ(reloaded->get_CooldownRemaining().get_TotalSeconds(), 30.0);

    reloaded->Delete();
    EXPECT_FALSE(reloaded->get_IsDoubled());
    // Delete has already cleared the flag in memory, so loading again is what shows that the
    // stored value went with it.
    reloaded->Load();
    EXPECT_FALSE(reloaded->get_IsDoubled()) << "the key is gone";
}

TEST_F(BoostOfferModelTest, ANegativeDurationGivesABoostThatEndsAtTheNextTick)
{
    ReachReady();
    ASSERT_TRUE(m_Model->Choose(4));
    EXPECT_TRUE(m_Model->get_IsActive());
    // The negative duration of row 4 is raised to 0 and not refused. The boost counts as active
    // until the machine is next updated, and even a tick of no length ends it.
    EXPECT_FLOAT_EQ(m_Model->get_ActiveRemaining(), 0.0f);
    m_Model->Tick(0.0f);
    EXPECT_FALSE(m_Model->get_IsActive());
    EXPECT_EQ(BoostNotes::s_Ended, 1);
}

TEST_F(BoostOfferModelTest, InstantRewardRowsGetOneOptionEachAndADuplicateIdIsAWarning)
{
    // The rows read id, stat, kind, value, duration and weight. Ids 1 and 2 get an option each, id
    // 3 has no weight, the second row of id 2 causes the warning, and id 5 is of a kind without
    // options.
    SetRows({{0, 0, 0, 0.0, 0, 0.0f},
             {1, 8, 2, 3.0, 0, 1.0f},
             {2, 9, 3, 2.0, 0, 1.0f},
             {3, 9, 3, 2.0, 0, 0.0f},
             {2, 9, 3, 4.0, 0, 1.0f},
             {5, 2, 7, 2.0, 0, 1.0f}});
    auto* model = BoostOfferModel::New(m_ProgressStore, true);
    BoostOfferModel::OptionTable* options = model->get_Options();
    EXPECT_EQ(options->get_Count(), 2) << "kinds 2 and 3 of weight above 0; kind 7 gets none";
    BoostOption* count = nullptr;
    ASSERT_TRUE(options->TryGetValue(2, &count));
    EXPECT_EQ(std::string(count->GetClass().GetName()), "CountBoostOption");
    EXPECT_EQ(EntriesContaining(BoostOfferModel::kDuplicateOption + std::string("2")), 1);

    // The flag is added after the option was made, so availability has to be looked up when asked
    // and not fixed when the table is built.
    m_Progress->get_IdFlags()->Add(16);
    EXPECT_TRUE(count->IsAvailable());
}
}
