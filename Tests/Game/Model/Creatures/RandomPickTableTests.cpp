/*
 * Checks how a table of weighted rows picks one at random and how a row words its duration and
 * bonus. The fixture builds five rows with one weight each, and scripted random values, used up in
 * order, stand in for chance so that a pick has one right answer. The text test works on row 1
 * alone and installs its own localized texts, which it forgets at the end.
 */
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class RandomPickTableTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        // Id, flag and pick value of each row; row 0 is never picked.
        const struct
        {
            int32_t id;
            bool flag;
            float pickValue;
        } rows[] = {{0, false, 0.0f}, {1, false, 1.0f}, {2, true, 1.0f}, {3, false, 0.5f}, {4, true, -1.0f}};
        m_Table = New<RandomPickTable>();
        m_Table->rows = NewRows<RandomPickRow>(static_cast<int32_t>(std::size(rows)));
        for (size_t i = 0; i < std::size(rows); ++i)
        {
            (*m_Table->rows)[i]->id = rows[i].id;
            (*m_Table->rows)[i]->flag = rows[i].flag;
            (*m_Table->rows)[i]->pickValue = rows[i].pickValue;
        }
        // Weights line up with rows by index. Rows 0 and 4 weigh 9 but have pick values of 0 and
        // -1, so counting either by mistake would shift the picks below.
        m_Table->weights = ArrayOf<float>({9.0f, 1.0f, 2.0f, 3.0f, 9.0f});
    }

    RandomPickTable::IdSet* Excluding(std::initializer_list<int32_t> ids)
    {
        auto* set = RandomPickTable::IdSet::New();
        for (int32_t id : ids)
            set->Add(id);
        return set;
    }

    RandomPickTable* m_Table = nullptr;
};

TEST_F(RandomPickTableTest, PickExcludingWeighsThePickableRowsThatAreNotExcluded)
{
    // Rows 1, 2 and 3 qualify with weights 1, 2, 3 (sum 6).
    const struct
    {
        // Scaled by the sum 6, 0.16 gives 0.96, still within row 1's weight of 1, while 0.17 gives
        // 1.02 and lands in row 2. 0.5 gives exactly 3.0, which already belongs to row 3, and the
        // top value 1.0 still finds the last row.
        float value;
        int32_t id;
    } cases[] = {{0.0f, 1}, {0.16f, 1}, {0.17f, 2}, {0.49f, 2}, {0.5f, 3}, {1.0f, 3}};
    for (const auto& pick : cases)
    {
        SCOPED_TRACE(pick.value);
        ScriptRandomValues({pick.value});
        EXPECT_EQ(m_Table->PickExcluding(nullptr), pick.id);
    }
    ScriptRandomValues({0.0f});
    EXPECT_EQ(m_Table->PickExcluding(Excluding({1})), 2);
    ScriptRandomValues({0.0f});
    EXPECT_EQ(m_Table->PickExcluding(Excluding({1, 2, 3})), 0);
    // With no candidate left the answer is 0 and no random value is drawn.
    EXPECT_EQ(RandomValuesDrawn(), 0);
}

TEST_F(RandomPickTableTest, PickWithFlagWeighsThePickableRowsOfThatFlag)
{
    // Row 4 has the flag too, but its negative pick value leaves row 2 as the sole candidate.
    ScriptRandomValues({0.9f});
    EXPECT_EQ(m_Table->PickWithFlag(true), 2);
    // Rows 1 and 3 weigh 1 and 3, sum 4: 0.2 gives 0.8 and stays in row 1, 0.3 gives 1.2 and
    // reaches row 3.
    ScriptRandomValues({0.2f, 0.3f});
    EXPECT_EQ(m_Table->PickWithFlag(false), 1);
    EXPECT_EQ(m_Table->PickWithFlag(false), 3);
    for (RandomPickRow* row : *m_Table->rows)
        row->flag = false;
    EXPECT_EQ(m_Table->PickWithFlag(true), 0);
}

TEST_F(RandomPickTableTest, AnEffectsTextsStyleTheBonusAndShowATimedDurationInUpToThreeUnits)
{
    auto* texts = Localization::Texts::New();
    texts->Add(corvane::String::New(RandomPickRow::kDurationKey), corvane::String::New("For {0}"));
    texts->Add(corvane::String::New(RandomPickRow::kPermanentKey), corvane::String::New("Permanent"));
    texts->Add(corvane::String::New("bonus.damage"), corvane::String::New("+{0} damage"));
    kestrum::test::UseLocalizedTexts(texts);
    kestrum::test::UseShortTimeLabels();
    RandomPickRow* row = (*m_Table->rows)[1];
    const struct
    {
        bool permanent;
        int32_t seconds;
        int32_t style;
        const char* text;
    } cases[] = {{false, 5400, 0, "For 1H 30M"},     {false, 90061, 0, "For 1D 1H 1M"},
                 {false, 45, 1, "For [b]45S[/b]"},   {true, 600, 0, "Permanent"},
                 {true, 600, 2, "[b]Permanent[/b]"}, {false, 0, 0, "Permanent"},
                 {false, -30, 1, "[b]Permanent[/b]"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The flag wins over the seconds in group, and zero or negative seconds count as permanent
        // as well. 90061 seconds are 1 day, 1 hour, 1 minute and 1 second, and the fourth unit is
        // dropped.
        row->flag = c.permanent;
        row->group = c.seconds;
        EXPECT_EQ(row->GetDurationText(c.style)->ToUtf8(), c.text);
    }
    row->nameKey = corvane::String::New("bonus.damage");
    row->amount = 0.25;
    EXPECT_EQ(row->GetBonusText(false, 0)->ToUtf8(), "+25% damage");
    // The first argument doubles the amount: 0.25 reads 25% without it and 50% with it.
    EXPECT_EQ(row->GetBonusText(true, 1)->ToUtf8(), "+[b]50%[/b] damage") << "only the percentage is styled";
    kestrum::test::ForgetLocalization();
}
}
