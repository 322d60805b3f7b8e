/*
 * Checks when an encounter is picked for a stage and which row it is. A pick passes through
 * several gates: the stage must be in group 0, a first random value must lie within the scaled
 * chance, a second value chooses a row by weight, and that row must be fit to appear. The fixture
 * replaces the services that supply the player's stat and stored stage numbers with lambdas over
 * file-level variables, and scripts the random values, so the outcomes are fixed.
 */
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Tests/Support/GameDataTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// The player as the pick sees it: one stat value and the stage numbers kept by key.
float s_ChanceStat = 1.0f;
// -1 until the pick asks for a stat.
int32_t s_StatAsked = -1;
std::map<std::string, int32_t> s_Progress;

class EncounterTableTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        s_ChanceStat = 1.0f;
        s_StatAsked = -1;
        s_Progress.clear();
        // The lambdas capture nothing, so the values they read and write live at file level and
        // must be reset above for each setup.
        const EncounterPickServices previous = SetEncounterPickServices(EncounterPickServices{
            [](int32_t stat) {
                s_StatAsked = stat;
                return s_ChanceStat;
            },
            [](corvane::String* key) {
                auto found = s_Progress.find(key->ToUtf8());
                // A key never stored reads as stage 0.
                return found != s_Progress.end() ? found->second : 0;
            },
            [](corvane::String* key, int32_t value) { s_Progress[key->ToUtf8()] = value; },
        });
        // A case table sets up again: the game's own services are the ones kept.
        if (!m_Saved)
            m_Previous = previous;
        m_Saved = true;
        m_Table = New<EncounterTable>();
        m_Table->rows = NewRows<EncounterDefinition>(2);
        // Equal weights split the draw in half: 0.25 * 2 = 0.5 falls in row 0 and 0.75 * 2 = 1.5
        // in row 1.
        m_Table->weights = ArrayOf<float>({1.0f, 1.0f});
        m_Table->chance = 0.5f;
        for (int32_t i = 0; i < 2; ++i)
        {
            EncounterDefinition* row = (*m_Table->rows)[static_cast<size_t>(i)];
            row->id = static_cast<EncounterId>(i);
            row->enabled = true;
            row->spawnValue = 1.0f;
            row->firstStage = 3;
        }
    }
    void TearDown() override
    {
        SetEncounterPickServices(m_Previous);
        GameDataTest::TearDown();
    }

    // Draws the chance value, then the weighted value (0.25 picks row 0, 0.75 row 1).
    EncounterDefinition* Pick(int32_t group, int32_t number, float chanceValue, float pickValue)
    {
        ScriptRandomValues({chanceValue, pickValue});
        return m_Table->PickFor(StageRef::New(group, number));
    }
    EncounterDefinition* Row(size_t i) { return (*m_Table->rows)[i]; }

    EncounterTable* m_Table = nullptr;
    EncounterPickServices m_Previous{};
    bool m_Saved = false;
};

TEST_F(EncounterTableTest, TheDrawMustBeWithinTheChanceScaledByThePlayersStat)
{
    // The limit is inclusive: 0.5 passes against 0.5 * 1, while 0.51 does not. With the stat at 2
    // the limit becomes 1, so 0.99 passes.
    EXPECT_EQ(Pick(0, 5, 0.5f, 0.25f), Row(0));
    EXPECT_EQ(s_StatAsked, EncounterTable::kChanceStat);
    EXPECT_EQ(Pick(0, 5, 0.51f, 0.25f), nullptr);
    s_ChanceStat = 2.0f;
    EXPECT_EQ(Pick(0, 5, 0.99f, 0.75f), Row(1));
    // Only main-sequence stages draw at all.
    EXPECT_EQ(Pick(1, 5, 0.0f, 0.25f), nullptr);
    // The other group must be refused before any random value is used, not after a draw.
    EXPECT_EQ(RandomValuesDrawn(), 0);
}

TEST_F(EncounterTableTest, ThePickedRowMustBeEnabledAbleToSpawnReachedAndInsideTheRows)
{
    const struct
    {
        const char* what;
        void (*change)(EncounterTable&);
        int32_t stage;
    } cases[] = {
        {"disabled", [](EncounterTable& t) { (*t.rows)[0]->enabled = false; }, 5},
        {"no spawn value", [](EncounterTable& t) { (*t.rows)[0]->spawnValue = 0.0f; }, 5},
        {"stage before the first", [](EncounterTable&) {}, 2},
        {"weight past the rows",
         [](EncounterTable& t) {
             // All the weight is on index 2, but there are only two rows, so the pick has to give
             // null instead of reading past them.
             t.weights = ArrayOf<float>({0.0f, 0.0f, 1.0f});
         },
         5},
    };
    for (const auto& rule : cases)
    {
        SCOPED_TRACE(rule.what);
        // A fresh table keeps one case's change from reaching the next.
        SetUp();
        rule.change(*m_Table);
        // A chance value of 0 passes the draw, so null can only come from the rule under test.
        EXPECT_EQ(Pick(0, rule.stage, 0.0f, 0.25f), nullptr);
    }
}

TEST_F(EncounterTableTest, ARowWithARepeatGapStaysAwayForThatManyStagesAfterItLastAppeared)
{
    Row(0)->repeatGap = 3;
    // The key holds the id as a decimal number.
    std::string key = EncounterTable::kLastStageKeyPrefix;
    key += "0";
    EXPECT_EQ(Pick(0, 10, 0.0f, 0.25f), Row(0));
    EXPECT_EQ(s_Progress[key], 10);
    // The distances 0, 1 and 2 are below the gap of 3. These refusals must not store their stage:
    // 13 passes next because 13 - 10 = 3, but measured from 12 it would be refused.
    for (int32_t stage : {10, 11, 12})
        EXPECT_EQ(Pick(0, stage, 0.0f, 0.25f), nullptr) << stage;
    EXPECT_EQ(Pick(0, 13, 0.0f, 0.25f), Row(0));
    EXPECT_EQ(s_Progress[key], 13);
    // A stage below the one kept is outside the gap.
    EXPECT_EQ(Pick(0, 9, 0.0f, 0.25f), Row(0));
    // The stored stage moves back too, from 13 to 9, so later gaps count from 9.
    EXPECT_EQ(s_Progress[key], 9);
    // A row without a gap keeps nothing.
    EXPECT_EQ(Pick(0, 9, 0.0f, 0.75f), Row(1));
    EXPECT_EQ(s_Progress.size(), 1u);
}
}
