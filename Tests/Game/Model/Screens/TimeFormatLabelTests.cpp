// Durations with the unit labels of the selected language: which units are written, the singular
// and plural labels, the three label styles and the space flag, the labels rebuilt on a change of
// language, the clock's days, the count decoration and the second percent forms.

#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace time_format_label_tests
{
using Texts = Localization::Texts;

// Every label of the three styles, told apart by the style's letter and the singular's "1".
Texts* StyleTexts(const char* language)
{
    // Builds texts that name their own origin: language, then style letter, then unit. With "de-",
    // style 0 and index 4 the text is "de-Shr", so a wrong style, unit or language shows in the
    // failing string itself.
    Texts* texts = Texts::New();
    const char* const* tables[] = {TimeFormat::kShortKeys, TimeFormat::kMediumKeys, TimeFormat::kLongKeys};
    // The order must match the key tables index for index, seconds first and the plural before the
    // singular. The loop reads this array up to kLabelCount, so both have to grow together.
    static constexpr const char* kUnits[] = {"sec", "sec1", "min", "min1", "hr", "hr1", "day", "day1"};
    for (int32_t style = 0; style < 3; ++style)
        for (int32_t i = 0; i < TimeFormat::kLabelCount; ++i)
            texts->set_Item(corvane::String::New(tables[style][i]),
                            corvane::String::New((std::string(language) + "SML"[style] + kUnits[i]).c_str()));
    return texts;
}

// Installs the marked labels before every test. The label table is static and outlives a test, so
// without the reset in SetUp a test could read labels built from another test's texts.
class TimeFormatLabelTest : public kestrum::test::CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        kestrum::test::UseLocalizedTexts(StyleTexts(""));
        // The tables are made again on first use, subscribed to this test's language event.
        TimeFormat::labelTable1 = nullptr;
    }

    // The last argument picks the smallest unit written, from 0 for days to 3 for seconds, and
    // parts limits how many units appear.
    static std::string Short(double seconds, int32_t last, int32_t parts, bool space = false)
    {
        return TimeFormat::FormatDuration(System::TimeSpan::FromSeconds(seconds), last, parts, space)->ToUtf8();
    }
};

TEST_F(TimeFormatLabelTest, UnitsAreWrittenDownToTheLastUnitWithTheirSingularOrPluralLabel)
{
    // 93784 seconds are 1 day, 2 hours, 3 minutes and 4 seconds. With last unit 2 the 4 seconds
    // are dropped, not rounded into the minutes. A zero result takes the singular label, as in
    // "0Smin1", and a negative span counts as zero. Left out units do not use up a part: two days
    // and two seconds fit into two parts.
    const struct
    {
        double seconds;
        int32_t last;
        int32_t parts;
        const char* text;
    } cases[] = {
        {93784.0, 2, 3, "1Sday1 2Shr 3Smin"}, // the seconds lie beyond the last unit
        {59.0, 2, 3, "0Smin1"},               // nothing reaches the last unit: zero of it
        {10800.0, 2, 3, "3Shr"},
        {0.0, 3, 3, "0Ssec1"},
        {0.0, 1, 3, "0Shr1"},
        {93784.0, 2, 0, "1Sday1"}, // no parts count as one
        {82800.0, 0, 3, "0Sday1"}, // 23 hours in days
        {-30.0, 3, 3, "0Ssec1"},
        {61.0, 3, 3, "1Smin1 1Ssec1"},
        {2 * 86400.0 + 2.0, 3, 2, "2Sday 2Ssec"}, // zero units between are left out
    };
    for (const auto& c : cases)
        EXPECT_EQ(Short(c.seconds, c.last, c.parts), c.text) << c.seconds << " s, last " << c.last;
}

TEST_F(TimeFormatLabelTest, EachStyleHasItsOwnLabelsAndTheSpaceFlagSeparatesNumberAndLabel)
{
    // One hour and two minutes put a singular and a plural label into the same text, so each style
    // is checked for both.
    const System::TimeSpan span = System::TimeSpan::FromSeconds(3600.0 + 2 * 60.0);
    EXPECT_EQ(TimeFormat::FormatDuration(span, 3, 3, true)->ToUtf8(), "1 Shr1 2 Smin");
    EXPECT_EQ(TimeFormat::FormatDurationMedium(span, 3, 3, false)->ToUtf8(), "1Mhr1 2Mmin");
    EXPECT_EQ(TimeFormat::FormatDurationLong(span, 3, 3, true)->ToUtf8(), "1 Lhr1 2 Lmin");
}

TEST_F(TimeFormatLabelTest, ALanguageChangeRebuildsTheLabels)
{
    EXPECT_EQ(Short(7200.0, 3, 2), "2Shr");
    // Swaps the texts without raising the event. The labels built by the first call are still
    // cached, so the old text must come back.
    Localization::oneLanguageTexts = StyleTexts("de-");
    EXPECT_EQ(Short(7200.0, 3, 2), "2Shr") << "the labels stay until the language changes";
    ASSERT_NE(Localization::LanguageChanged, nullptr) << "the time texts listen for the language";
    Localization::LanguageChanged->Invoke();
    EXPECT_EQ(Short(7200.0, 3, 2), "2de-Shr");
    // The long style was not used before the change, so this shows that the rebuild covers more
    // than the labels already read.
    EXPECT_EQ(TimeFormat::FormatDurationLong(System::TimeSpan::FromSeconds(60.0), 3, 2, false)->ToUtf8(), "1de-Lmin1");
}

TEST_F(TimeFormatLabelTest, AMissingLabelShowsItsKey)
{
    kestrum::test::UseLocalizedTexts(Texts::New());
    // Calls the handler directly, so the labels are built from the empty texts and each lookup
    // falls back to its key. Index 0 is the plural label of seconds, which 5 seconds use.
    TimeFormat::OnLanguageChanged();
    EXPECT_EQ(Short(5.0, 3, 1), std::string("5") + TimeFormat::kShortKeys[0]);
}

TEST_F(TimeFormatLabelTest, FromADayOnTheClockShowsTheDaysBeforeTwoDigitHours)
{
    // Rounding up comes before the split into units: 86399.5 becomes 86400, which is one day and
    // no hours, not 23:59:60. 86399 stays below a day and gets no day part.
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {{26 * 3600.0, "1Sday 02:00:00"},
                 {86399.5, "1Sday 00:00:00"}, // rounded up to a whole day
                 {3 * 86400.0 + 3725.0, "3Sday 01:02:05"},
                 {86399.0, "23:59:59"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormat::FormatClock(System::TimeSpan::FromSeconds(c.seconds))->ToUtf8(), c.text) << c.seconds;
}

TEST_F(TimeFormatLabelTest, ACountStandsBeforeTheTextOnlyWhenPositiveOrForced)
{
    corvane::String* text = corvane::String::New("Quests");
    const struct
    {
        int32_t count;
        bool force;
        const char* text;
    } cases[] = {{3, false, "(3) Quests"}, {0, false, "Quests"}, {-2, false, "Quests"}, {0, true, "(0) Quests"}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeFormat::WithCount(text, c.count, c.force)->ToUtf8(), c.text) << c.count << " " << c.force;
    // Compares pointers, not contents: with nothing to add, no new string is made.
    EXPECT_EQ(TimeFormat::WithCount(text, 0, false), text) << "the text itself comes back";
}

TEST_F(TimeFormatLabelTest, LocalizeAllGivesEveryKeysTextAndNoneForNone)
{
    EXPECT_EQ(TimeFormat::LocalizeAll(nullptr), nullptr);
    // One key has a text and one has none. Index 4 of the long keys is the plural of hours, so the
    // first becomes "Lhr" while the unknown key stands for itself.
    auto* keys = TimeFormat::Labels::New(2);
    (*keys)[0] = corvane::String::New(TimeFormat::kLongKeys[4]);
    (*keys)[1] = corvane::String::New("no.such.key");
    TimeFormat::Labels* texts = TimeFormat::LocalizeAll(keys);
    ASSERT_EQ(texts->get_Length(), 2);
    EXPECT_EQ((*texts)[0]->ToUtf8(), "Lhr");
    EXPECT_EQ((*texts)[1]->ToUtf8(), "no.such.key");
}

TEST_F(TimeFormatLabelTest, TheSecondPercentFormsGroupThousandsAndKeepOneDecimal)
{
    // 0.125 is 12.5 percent: the first two forms round it to 12, the third keeps the decimal.
    // Below one percent the first form still shows 0.04, where both others have at most one
    // decimal and end at 0.
    const struct
    {
        float x;
        const char* percent;
        const char* alt;
        const char* plainAlt;
    } cases[] = {{12.345f, "1235%", "1,235%", "1,234.5%"},
                 {0.125f, "12%", "12%", "12.5%"},
                 {0.004f, "0.4%", "0.4%", "0.4%"},
                 {0.0004f, "0.04%", "0%", "0%"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(TimeFormat::FormatPercent(c.x)->ToUtf8(), c.percent) << c.x;
        EXPECT_EQ(TimeFormat::FormatPercentAlt(c.x)->ToUtf8(), c.alt) << c.x;
        EXPECT_EQ(TimeFormat::FormatPercentPlainAlt(c.x)->ToUtf8(), c.plainAlt) << c.x;
    }
    // 200000 times a hundred is 2e7, large enough for the short number form. The expected text
    // comes from the number formatter, so this checks that both forms use it and add the sign, not
    // how the short form looks.
    const std::string huge =
        NumberFormat::FormatShort(corvane::String::New(TimeFormat::kShortFormat), 2e7)->ToUtf8() + "%";
    EXPECT_EQ(TimeFormat::FormatPercentAlt(200000.0f)->ToUtf8(), huge);
    EXPECT_EQ(TimeFormat::FormatPercentPlainAlt(200000.0f)->ToUtf8(), huge);
}
}
