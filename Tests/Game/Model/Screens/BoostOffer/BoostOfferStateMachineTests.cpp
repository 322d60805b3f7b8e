/*
 * Drives the timer behind the boost offer on its own, without the stage requirement or the choice
 * of rows. It goes from cooldown to ready, from there to active when activated, and back to
 * cooldown when the active time has run out. Only Update moves time forward, while pausing,
 * skipping and restarting change what the next update finds. The cooldown lengths come from the
 * installed value table, with one for the first wait and one for the later ones.
 */
#include "Tests/Game/Model/Screens/BoostOffer/BoostOfferTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace boost_offer_tests
{
class BoostOfferStateMachineTest : public BoostOfferFixture
{
protected:
    void SetUp() override
    {
        BoostOfferFixture::SetUp();
        m_Machine = BoostOfferStateMachine::New();
        m_Machine->ReadyCallback = BoostNotes::Handler<System::Action>("OnReady", 0);
    }
    void TearDown() override
    {
        m_Machine = nullptr;
        BoostOfferFixture::TearDown();
    }
    // Folds the three state getters into one word for the tables. The word none is expected by no
    // step, so a machine that reports no state at all fails the comparison.
    std::string StateName()
    {
        if (m_Machine->get_IsReady())
            return "ready";
        if (m_Machine->get_IsActive())
            return "active";
        return m_Machine->get_IsCoolingDown() ? "cooldown" : "none";
    }

    BoostOfferStateMachine* m_Machine = nullptr;
};

TEST_F(BoostOfferStateMachineTest, ATimelineOfTicksPausesActivationsAndSkipsMovesThroughTheStates)
{
    enum Op
    {
        Tick,
        Pause,
        Unpause,
        Activate,
        Skip,
    };
    const struct
    {
        Op op;
        float seconds;
        // What Activate returns. The other operations give no answer, so their rows hold true to
        // match the starting value in the loop.
        bool answer;
        const char* state;
        float cooldownLeft;
        float activeLeft;
        int ready;
        int ended;
    } steps[] = {
        // The first cooldown is 30 s.
        {Tick, 10.0f, true, "cooldown", 20.0f, 0.0f, 0, 0},
        {Activate, 50.0f, false, "cooldown", 20.0f, 0.0f, 0, 0},
        {Pause, 0.0f, true, "cooldown", 20.0f, 0.0f, 0, 0},
        {Tick, 100.0f, true, "cooldown", 20.0f, 0.0f, 0, 0},
        {Unpause, 0.0f, true, "cooldown", 20.0f, 0.0f, 0, 0},
        {Tick, 25.0f, true, "ready", 0.0f, 0.0f, 1, 0},
        {Tick, 1000.0f, true, "ready", 0.0f, 0.0f, 1, 0},
        {Activate, 50.0f, true, "active", 0.0f, 50.0f, 1, 0},
        {Activate, 50.0f, false, "active", 0.0f, 50.0f, 1, 0},
        {Tick, 20.0f, true, "active", 0.0f, 30.0f, 1, 0},
        {Pause, 0.0f, true, "active", 0.0f, 30.0f, 1, 0},
        {Tick, 20.0f, true, "active", 0.0f, 30.0f, 1, 0},
        {Unpause, 0.0f, true, "active", 0.0f, 30.0f, 1, 0},
        // The regular cooldown (100 s) follows the boost.
        {Tick, 30.0f, true, "cooldown", 100.0f, 0.0f, 1, 1},
        {Tick, 40.0f, true, "cooldown", 60.0f, 0.0f, 1, 1},
        {Skip, 0.0f, true, "cooldown", 0.0f, 0.0f, 1, 1},
        {Tick, 0.0f, true, "ready", 0.0f, 0.0f, 2, 1},
        // An active state of length 0 (a negative duration) ends at the next tick.
        {Activate, -5.0f, true, "active", 0.0f, 0.0f, 2, 1},
        {Tick, 0.0f, true, "cooldown", 100.0f, 0.0f, 2, 2},
        // Skipping from ready goes back through the cooldown, and ready is announced again.
        {Skip, 0.0f, true, "cooldown", 0.0f, 0.0f, 2, 2},
        {Tick, 0.0f, true, "ready", 0.0f, 0.0f, 3, 2},
        {Skip, 0.0f, true, "cooldown", 0.0f, 0.0f, 3, 2},
    };
    int index = 0;
    for (const auto& step : steps)
    {
        // The step number is added to failure messages, since many rows share the same operation
        // and state and could not be told apart otherwise.
        SCOPED_TRACE("step " + std::to_string(index++));
        bool answer = true;
        switch (step.op)
        {
        case Tick: m_Machine->Update(step.seconds); break;
        case Pause: m_Machine->set_Paused(true); break;
        case Unpause: m_Machine->set_Paused(false); break;
        case Activate: answer = m_Machine->Activate(step.seconds); break;
        case Skip: m_Machine->SkipCooldown(); break;
        }
        EXPECT_EQ(answer, step.answer);
        EXPECT_EQ(StateName(), step.state);
        EXPECT_FLOAT_EQ(m_Machine->get_CooldownRemaining(), step.cooldownLeft);
        EXPECT_FLOAT_EQ(m_Machine->get_ActiveRemaining(), step.activeLeft);
        EXPECT_EQ(BoostNotes::s_Ready, step.ready);
        EXPECT_EQ(BoostNotes::s_Ended, step.ended);
    }
}

TEST_F(BoostOfferStateMachineTest, RestartingTheCooldownUsesTheFirstOrRegularRowAndAPausedRestartCanUnpause)
{
    // The argument picks the row: false the regular cooldown of 100 seconds, true the first one of
    // 30.
    m_Machine->RestartCooldown(false);
    EXPECT_FLOAT_EQ(m_Machine->get_CooldownRemaining(), 100.0f);
    m_Machine->set_Paused(true);
    m_Machine->RestartCooldown(true);
    EXPECT_TRUE(m_Machine->get_Paused()) << "the plain restart keeps the pause";
    EXPECT_FLOAT_EQ(m_Machine->get_CooldownRemaining(), 30.0f);
    m_Machine->RestartCooldownUnpaused(true);
    EXPECT_FALSE(m_Machine->get_Paused());
    // Time stands still while paused, so reaching ready after these 30 seconds also shows that the
    // pause was really lifted.
    m_Machine->Update(30.0f);
    EXPECT_TRUE(m_Machine->get_IsReady());
}

TEST_F(BoostOfferStateMachineTest, AValueTableWithoutTheCooldownRowsLogsOnceAndGivesAnOfferAtOnce)
{
    // The table is emptied after SetUp, whose machine has already taken its cooldown from it. The
    // test therefore builds a new machine, which finds no row and starts with 0 seconds left.
    m_Installed->values->rows = corvane::Array<TuningRow*>::New(0);
    auto* machine = BoostOfferStateMachine::New();
    EXPECT_FLOAT_EQ(machine->get_CooldownRemaining(), 0.0f);
    machine->Update(0.0f);
    EXPECT_TRUE(machine->get_IsReady());
    EXPECT_TRUE(machine->Activate(10.0f)) << "the regular cooldown row is missing too";
    // The first and the regular row are both missing, yet one error is expected in all. The count
    // stays at 1 after the model is built over the same data, so the message is not repeated for
    // each new object.
    EXPECT_EQ(ErrorsContaining(BoostOfferStateMachine::kMissingCooldownRow), 1);

    // A model over that data still builds.
    auto* model = BoostOfferModel::New(m_ProgressStore, true);
    EXPECT_FALSE(model->get_IsActive());
    EXPECT_EQ(ErrorsContaining(BoostOfferStateMachine::kMissingCooldownRow), 1);
}
}
