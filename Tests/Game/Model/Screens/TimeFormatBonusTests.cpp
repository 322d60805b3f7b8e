// The bonus percentage of a multiplier and the kind label keys.

#include "Game/Model/Screens/TimeFormat.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

namespace time_format_bonus_tests
{
class TimeFormatBonusTest : public kestrum::test::CorvaneTest
{
};

TEST_F(TimeFormatBonusTest, TheBonusIsTheMultiplierLessOneAsAPercentage)
{
    // The multiplier less one is taken times a hundred: 1.25 gives 0.25 and so 25%, and 0.5 gives
    // -50%. 1.005f has no exact float value, so its row also shows that the remainder is rounded
    // away.
    const struct
    {
        float multiplier;
        const char* text;
    } cases[] = {{1.25f, "25%"}, {1.0f, "0%"},   {1.005f, "0.5%"},
                 {3.0f, "200%"}, {0.5f, "-50%"}, {200001.0f, "20000000%"}}; // no short form
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormat::FormatBonusPercent(c.multiplier)->ToUtf8(), c.text) << c.multiplier;
    EXPECT_EQ(TimeFormat::FormatPercent(0.125f)->ToUtf8(), "12%") << "12.5 rounds to the even 12";
}

TEST_F(TimeFormatBonusTest, KindTwoAndEveryKindOutsideTheTableShareOneKey)
{
    EXPECT_EQ(TimeFormat::GetKindKey(2)->ToUtf8(), TimeFormat::GetKindKey(7)->ToUtf8());
    EXPECT_EQ(TimeFormat::GetKindKey(-1)->ToUtf8(), TimeFormat::GetKindKey(2)->ToUtf8());
    // Kinds 0, 1, 3 and 4 have entries of their own, so none may fall back to the shared key.
    // Kinds 0 and 1 are also compared with each other.
    for (int32_t kind : {0, 1, 3, 4})
        EXPECT_NE(TimeFormat::GetKindKey(kind)->ToUtf8(), TimeFormat::GetKindKey(2)->ToUtf8()) << kind;
    EXPECT_NE(TimeFormat::GetKindKey(0)->ToUtf8(), TimeFormat::GetKindKey(1)->ToUtf8());
}
}
