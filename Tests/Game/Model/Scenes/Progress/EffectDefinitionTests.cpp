/*
 * Checks how a StatBonusRow turns its numbers into values, durations and localized descriptions,
 * and how stat lookups choose their mode. The fixture starts a game, installs a small language
 * table and hands each test a new row, whose fields the test fills before asking for results.
 * Descriptions go through templates that print their arguments between bars, so one string
 * comparison checks the order, rounding and sign of the arguments together. The running game and
 * the language table are global, and TearDown clears both.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
corvane::String* EffectText(const char* text)
{
    return corvane::String::New(text);
}

std::string EffectUtf8(corvane::String* text)
{
    // A null text becomes a readable mismatch in the failure message instead of a crash.
    return text != nullptr ? text->ToUtf8() : "(null)";
}

// A running game whose language table echoes every argument of the template "echo" in order.
class EffectDefinitionTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // The row takes no player argument when it describes itself, so the stats it scales by
        // must come from the game made current here.
        kestrum::test::InstalledGameData::Run(m_Progress);
        auto* table = Localization::Texts::New();
        // Nine places, one for each argument of Describe; a swapped or missing argument shifts a
        // field between the bars.
        table->Add(EffectText("echo"), EffectText("{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7}|{8}"));
        table->Add(EffectText("value"), EffectText("<{0}>"));
        // Picks four of the same nine arguments by index, which shows that the short texts receive
        // the same argument list as the full ones.
        table->Add(EffectText("short"), EffectText("{0}|{3}|{5}|{6}"));
        table->Add(EffectText("name"), EffectText("Fury"));
        kestrum::test::UseLocalizedTexts(table);
        kestrum::test::UseShortTimeLabels();
        m_Row = static_cast<StatBonusRow*>(corvane::NewObject(corvane::ClassOf<StatBonusRow>()));
    }
    void TearDown() override
    {
        kestrum::test::ForgetLocalization();
        // The running game is withdrawn before the data it was built on is released.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        GameFixture::TearDown();
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    StatBonusRow* m_Row = nullptr;
};

TEST_F(EffectDefinitionTest, LinearAndCompoundValuesGrowByLevel)
{
    m_Row->baseValue = 10.0f;
    m_Row->increment = 5.0f;
    // Level 0 answers like level 1 here, whereas CompoundValue below gives 0 for level 0.
    EXPECT_FLOAT_EQ(m_Row->GetValueAt(0), 10.0f);
    EXPECT_FLOAT_EQ(m_Row->GetValueAt(1), 10.0f);
    // With growth 0 the increment is added once per level past the first: 10, 15, 20. Otherwise
    // growth multiplies: 10 * 1.1234 = 11.234 is expected as 11.2. Digits past the third are lost
    // on the way: at level 12 the plain product 10 * 2^11 is 20480, yet 20400 is expected, so
    // rounding only the final value to 20500 would fail.
    const struct
    {
        float perLevel;
        float growth;
        int32_t level;
        float value;
    } cases[] = {{5.0f, 0.0f, 0, 0.0f},     {5.0f, 0.0f, 1, 10.0f},    {5.0f, 0.0f, 2, 15.0f},
                 {5.0f, 0.0f, 3, 20.0f},    {0.0f, 0.1234f, 2, 11.2f}, {0.0f, 0.1234f, 3, 12.6f},
                 {0.0f, 1.0f, 12, 20400.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        m_Row->increment = c.perLevel;
        m_Row->growth = c.growth;
        EXPECT_FLOAT_EQ(m_Row->CompoundValue(c.level), c.value);
    }
}

TEST_F(EffectDefinitionTest, DurationsScaleWithTheLevelWhenTheRowSaysSo)
{
    m_Row->baseValue = 2.0f;
    m_Row->increment = 1.0f;
    m_Row->durationSeconds = 30.0f;
    EXPECT_FLOAT_EQ(m_Row->DurationAt(3), 30.0f);
    m_Row->durationScalesWithLevel = true;
    // The value at level 3 is 2 + 2 * 1 = 4, and 30 seconds * 4 gives 120.
    EXPECT_FLOAT_EQ(m_Row->DurationAt(3), 120.0f);
    m_Row->effectKind = 4;
    // The row answers with its value only for its own effectKind; another kind gets 0, so a sum
    // over rows can ask each one.
    EXPECT_FLOAT_EQ(m_Row->ValueForKind(4), 2.0f);
    EXPECT_FLOAT_EQ(m_Row->ValueForKind(3), 0.0f);
}

TEST_F(EffectDefinitionTest, DescribePassesItsNineArgumentsInOrder)
{
    m_Row->baseValue = 0.25f;
    m_Row->increment = 0.05f;
    m_Row->firstTextKey = EffectText("echo");
    // The percentage is whole, so the precise flag leaves the text unchanged. A duration of 0
    // prints "0" in the second field but leaves the time label in the fifth empty.
    const struct
    {
        float duration;
        bool scalesWithStat;
        bool precise;
        const char* text;
    } cases[] = {
        {0.0f, false, false, "25%|0|0|+25%||3|0.25|x|+0s"},
        {90.0f, false, true, "25%|90|0|+25%|1m 30s|3|0.25|x|+0s"},
        {90.0f, true, false, "25%|180|0|+25%|3m|3|0.25|x|+0s"},
    };
    // Stat 9 is worth 2, which turns the 90 seconds of the last case into 180, shown as "3m".
    m_Progress->get_Stats()->SetEntry(StatEntry::New(9, 2.0f, 1.0f, false));
    m_Row->statId = 9;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_Row->durationSeconds = c.duration;
        m_Row->durationScalesWithStat = c.scalesWithStat;
        m_Row->precisePercent = c.precise;
        EXPECT_EQ(EffectUtf8(m_Row->DescribeLevel(1, 3, EffectText("x"))), c.text);
    }
    m_Row->precisePercent = true;
    m_Row->durationSeconds = 0.0f;
    // A negative value keeps its own sign where a positive one gets a plus, the whole number is
    // -62 rather than -63, and the last field reads the value as seconds: 62 is 1m 2s. The null
    // text leaves its field empty.
    EXPECT_EQ(EffectUtf8(m_Row->Describe(EffectText("echo"), 1, 0, nullptr, -62.5f)),
              "-6250%|0|-62|-6250%||0|-62.5||-1m 2s");
}

TEST_F(EffectDefinitionTest, OwnedEntriesAreDescribedAtTheCompoundValueOfTheirLevel)
{
    // Both numbers are exact in binary, so 0.125 is exactly 12.5% and the rounding tie really
    // occurs.
    m_Row->baseValue = 0.25f;
    m_Row->increment = 0.125f;
    m_Row->count = 3;
    m_Row->firstTextKey = EffectText("echo");
    m_Row->secondTextKey = EffectText("short");
    // A missing entry and one at level 0 give the same texts. Level 3 is 0.25 + 2 * 0.125 = 0.5.
    // The next step is the difference between two levels, so it is 0.25 from level 0 and 0.125
    // afterwards, and its count field is 0 rather than the row's 3.
    const struct
    {
        bool owned;
        int32_t level;
        float value;
        const char* full;
        const char* brief;
        const char* nextStep;
    } cases[] = {
        // What the next level adds is 12.5%, shown rounded half to even.
        {false, 0, 0.0f, "0%|0|0|+0%||3|0||+0s", "0%|+0%|3|0", "25%|+25%|0|0.25"},
        {true, 0, 0.0f, "0%|0|0|+0%||3|0||+0s", "0%|+0%|3|0", "25%|+25%|0|0.25"},
        {true, 1, 0.25f, "25%|0|0|+25%||3|0.25||+0s", "25%|+25%|3|0.25", "12%|+12%|0|0.125"},
        {true, 3, 0.5f, "50%|0|0|+50%||3|0.5||+0s", "50%|+50%|3|0.5", "12%|+12%|0|0.125"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.full);
        LevelledEntry* entry = nullptr;
        if (c.owned)
        {
            entry = static_cast<LevelledEntry*>(corvane::NewObject(corvane::ClassOf<LevelledEntry>()));
            entry->level = c.level;
        }
        EXPECT_FLOAT_EQ(m_Row->CompoundValueOf(entry), c.value);
        EXPECT_EQ(EffectUtf8(m_Row->DescribeOwned(entry)), c.full);
        EXPECT_EQ(EffectUtf8(m_Row->DescribeOwnedShort(entry)), c.brief);
        EXPECT_EQ(EffectUtf8(m_Row->DescribeNextStep(entry)), c.nextStep);
    }
}

TEST_F(EffectDefinitionTest, ValueNameAndExtraTextsComeFromTheLanguageTable)
{
    m_Row->valueTemplateKey = EffectText("value");
    m_Row->nameKey = EffectText("name");
    EXPECT_EQ(EffectUtf8(m_Row->FormatValue(EffectText("12"))), "<12>");
    EXPECT_EQ(EffectUtf8(m_Row->get_Name()), "Fury");
}

TEST_F(EffectDefinitionTest, UnknownEnumerationNamesAnswerTheirDefaultWithOneWarning)
{
    EXPECT_EQ(StatBonusRow::ParseB(EffectText("SameKind")), 1);
    // A known name must leave the log untouched, so the single entry counted below belongs to the
    // unknown one.
    EXPECT_EQ(EntriesContaining(StatBonusRow::kParseWarningBefore), 0);
    EXPECT_EQ(StatBonusRow::ParseB(EffectText("Everyone")), 2);
    EXPECT_EQ(EntriesContaining(StatBonusRow::kParseWarningBefore), 1);
    EXPECT_EQ(StatBonusRow::ParseA(EffectText("Nowhere")), 0);
    // No expected result is -1, so a value that was never written would show.
    int32_t value = -1;
    EXPECT_TRUE(StatBonusRow::TryParseA(EffectText("Encounter"), value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(StatBonusRow::TryParseC(EffectText("Never"), value));
    EXPECT_TRUE(StatBonusRow::TryParseC(EffectText("OnBoss"), value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(StatBonusRow::TryParseB(nullptr, value));
}

TEST_F(EffectDefinitionTest, TheStatLookupModesReadBaseOrShownValues)
{
    PlayerStats* stats = m_Progress->get_Stats();
    stats->SetEntry(StatEntry::New(9, 2.0f, 1.0f, false));
    stats->SetGlobalFactors(3.0f, 1.0f);
    EXPECT_FLOAT_EQ(stats->GetValue(9, PlayerStats::kBaseMode), stats->GetBaseValue(9));
    EXPECT_FLOAT_EQ(stats->GetValue(9, PlayerStats::kShownMode), stats->GetStat(9));
    // Mode 7 is neither of the named modes: it falls back to the shown value and logs one message.
    // The count of 1 also proves that the two lookups above logged nothing.
    EXPECT_FLOAT_EQ(stats->GetValue(9, 7), stats->GetStat(9));
    EXPECT_EQ(EntriesContaining(PlayerStats::kUnknownModeMessage), 1);
}
}
