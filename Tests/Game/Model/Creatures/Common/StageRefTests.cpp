/*
 * Checks how a stage, given as a group and a number, is placed in a world and turned into text.
 * The fixture publishes a world table, a stage table and localized texts through static state, and
 * StageRef reads them from there, so they must be set before a stage is asked about its place and
 * dropped afterwards. Group 0 is the main sequence and the one with worlds and stage rows; other
 * groups get fallback values. Place, progress, name and formatted texts all follow from the world
 * found for the number.
 */
#include "Game/Base/Generics/StringUtil.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/Screens/StageTable.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
corvane::String* StageText(const char* text)
{
    return corvane::String::New(text);
}

// Three worlds: stages 1-5, 6-15 and the one-stage world 16; a stage table of 16 main rows with
// stage 4 not a regular stage.
class StageRefTest : public kestrum::test::GameDataTest
{
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        m_Data = New<GameData>();
        m_Data->m_InstanceID = 8211;
        // The pointer is to a fixture member, so it stays valid as long as the fixture does;
        // TearDown clears GameData::instance before that.
        m_Data->m_CachedPtr = &m_NativeStandIn;
        m_Data->stageRangeTable = New<StageRangeTable>();
        m_Data->stageRangeTable->rows = NewRows<StageRange>(3);
        // The worlds must follow on without gaps: 1 + 5 = 6 and 6 + 10 = 16 are the first stages
        // of the next worlds. Changing a count shifts the expected values in several tests.
        const struct
        {
            int32_t first;
            int32_t count;
            const char* key;
        } worlds[] = {{1, 5, "world.meadow"}, {6, 10, "world.forest"}, {16, 1, ""}};
        for (int32_t i = 0; i < 3; ++i)
        {
            StageRange* world = (*m_Data->stageRangeTable->rows)[static_cast<size_t>(i)];
            world->index = i;
            world->firstStage = worlds[i].first;
            world->stageCount = worlds[i].count;
            world->nameKey = StageText(worlds[i].key);
        }
        m_Data->stageTable = New<StageTable>();
        // Row i describes stage i + 1, so the row at index 3 is stage 4.
        m_Data->stageTable->rows = NewRows<StageRow>(16);
        (*m_Data->stageTable->rows)[3]->kind = StageRow::kIrregularKind;
        GameData::instance = m_Data;
        auto* texts = Localization::Texts::New();
        texts->set_Item(StageText("world.meadow"), StageText("Meadow"));
        texts->set_Item(StageText("world.forest"), StageText("Forest"));
        // The placeholders are world name, place in the world and stage count, which gives "Forest
        // 2/10" for stage 7.
        texts->set_Item(StageText(StageRef::kDescribeKey), StageText("{3} {1}/{2}"));
        kestrum::test::UseLocalizedTexts(texts);
    }
    void TearDown() override
    {
        kestrum::test::ForgetLocalization();
        GameData::instance = nullptr;
        GameDataTest::TearDown();
    }

    int m_NativeStandIn = 0;
    GameData* m_Data = nullptr;
};

TEST_F(StageRefTest, TheDefaultAndTheFirstStageAreStageOneOfTheMainSequence)
{
    for (StageRef* stage : {StageRef::New(), StageRef::First()})
    {
        EXPECT_EQ(stage->get_Group(), 0);
        EXPECT_EQ(stage->get_Number(), 1);
    }
    StageRef* run = StageRef::New(1, 7);
    // Copying keeps group and number, copying with a new number keeps only the group, and a number
    // alone means group 0.
    EXPECT_EQ(StageRef::New(run)->get_Group(), 1);
    EXPECT_EQ(StageRef::New(run)->get_Number(), 7);
    EXPECT_EQ(StageRef::New(run, 3)->get_Group(), 1);
    EXPECT_EQ(StageRef::New(run, 3)->get_Number(), 3);
    EXPECT_EQ(StageRef::New(9)->get_Group(), 0);
}

TEST_F(StageRefTest, AStageKnowsItsPlaceInItsWorld)
{
    // The index is number - first stage + 1, and progress is index / count: stage 6 gives 6 - 6 +
    // 1 = 1 and 1 / 10 = 0.1. Stage 40 would give 40 - 16 + 1 = 25 and is cut to the count of 1.
    // Outside group 0 the index is the number itself, and the count of 0 must not be divided by,
    // so progress is 1.
    const struct
    {
        int32_t group;
        int32_t number;
        int32_t world; // -1: none
        int32_t index;
        int32_t count;
        bool first;
        bool last;
        float progress;
        const char* name;
    } cases[] = {
        {0, 1, 0, 1, 5, true, false, 0.2f, "Meadow"},  {0, 5, 0, 5, 5, false, true, 1.0f, "Meadow"},
        {0, 6, 1, 1, 10, true, false, 0.1f, "Forest"}, {0, 16, 2, 1, 1, true, true, 1.0f, ""},
        {0, 40, 2, 1, 1, true, true, 1.0f, ""},        // past the last world: clamped to its count
        {0, 0, 0, 0, 5, false, false, 0.0f, "Meadow"}, // before the first world: its first row
        {1, 3, -1, 3, 0, false, false, 1.0f, ""},      // another group: no world, progress 1
    };
    for (const auto& expected : cases)
    {
        SCOPED_TRACE(::testing::Message() << "group " << expected.group << " stage " << expected.number);
        StageRef* stage = StageRef::New(expected.group, expected.number);
        StageInfo* info = stage->get_Info();
        // Both calls must return the same object, not just equal values.
        EXPECT_EQ(stage->get_Info(), info) << "worked out once";
        EXPECT_EQ(stage->get_World(), expected.world >= 0 ? (*m_Data->stageRangeTable->rows)[expected.world] : nullptr);
        EXPECT_EQ(stage->get_Index(), expected.index);
        EXPECT_EQ(stage->get_Count(), expected.count);
        EXPECT_EQ(info->IsFirstInWorld(), expected.first);
        EXPECT_EQ(info->IsLastInWorld(), expected.last);
        EXPECT_FLOAT_EQ(stage->get_WorldProgress(), expected.progress);
        EXPECT_EQ(stage->get_WorldName()->ToUtf8(), expected.name);
    }
}

TEST_F(StageRefTest, SetChangesTheStageAndItsPlace)
{
    StageRef* stage = StageRef::New(3);
    // Reading the index first makes the stage work out its info before Set, so the checks below
    // fail if Set keeps the old info.
    EXPECT_EQ(stage->get_Index(), 3);
    stage->Set(0, 8);
    EXPECT_EQ(stage->get_Number(), 8);
    // The index is 3 both before (3 - 1 + 1) and after (8 - 6 + 1), so it is the world name below
    // that proves the place was worked out again.
    EXPECT_EQ(stage->get_Index(), 3) << "stage 8 is the third of the second world";
    EXPECT_EQ(stage->get_WorldName()->ToUtf8(), "Forest");
}

TEST_F(StageRefTest, WorldsArePassedAfterTheirLastStageAndReachedAtTheirFirst)
{
    // A world is reached when number >= first stage and passed when number >= first stage + count.
    // Stage 6 has passed world 0 (6 >= 1 + 5) and reached world 1 (6 >= 6); stage 16 has not
    // passed world 2 (16 < 16 + 1).
    const struct
    {
        int32_t number;
        int32_t world;
        bool passed;
        bool reached;
    } cases[] = {{5, 0, false, true}, {6, 0, true, true},  {5, 1, false, false},
                 {6, 1, false, true}, {16, 1, true, true}, {16, 2, false, true}};
    for (const auto& expected : cases)
    {
        SCOPED_TRACE(::testing::Message() << "stage " << expected.number << " world " << expected.world);
        EXPECT_EQ(StageRef::New(expected.number)->HasPassedWorld(expected.world), expected.passed);
        EXPECT_EQ(StageRef::New(expected.number)->HasReachedWorld(expected.world), expected.reached);
    }
    // Index 3 is one past the three worlds. It must raise a script exception, whereas a stage
    // number past the last world is clamped.
    EXPECT_FALSE(kestrum::test::ScriptExceptionRaisedBy([] { StageRef::New(2)->HasPassedWorld(3); }).empty())
        << "an index outside the world table";
}

TEST_F(StageRefTest, RegularStagesAreThoseWhoseRowIsOfARegularKind)
{
    EXPECT_TRUE(StageRef::New(3)->IsRegularStage());
    EXPECT_FALSE(StageRef::New(4)->IsRegularStage());
    EXPECT_TRUE(StageRef::New(99)->IsRegularStage()) << "past the table: the last row";
    EXPECT_FALSE(StageRef::New(2, 1)->IsRegularStage()) << "a group without rows";
}

TEST_F(StageRefTest, TextsFormatTheStageAndABadFormatComesBackUnchangedWithAnError)
{
    // For stage 8, {0} is the number, {1} the place (8 - 6 + 1 = 3), {2} the stage count and {3}
    // the world name. {4} is the world's index plus one, and {5} its last stage, 6 + 10 - 1 = 15.
    EXPECT_EQ(StageRef::New(8)->Format(StageText("{0}|{1}|{2}|{3}|{4}|{5}"))->ToUtf8(), "8|3|10|Forest|2|15");
    // Without a world the place falls back to the number, the name is empty and the other values
    // are 0.
    EXPECT_EQ(StageRef::New(2, 4)->Format(StageText("{0}|{1}|{2}|{3}|{4}|{5}"))->ToUtf8(), "4|4|0||0|0");
    EXPECT_EQ(StageRef::New(7)->Describe()->ToUtf8(), "Forest 2/10");
    EXPECT_EQ(StageRef::New(7)->ToString()->ToUtf8(), "Main 7");
    EXPECT_EQ(StageRef::New(1, 2)->ToString()->ToUtf8(), "Run 2");
    // The arguments run from {0} to {5}, so {6} has no value; the second text lacks its closing
    // brace.
    for (const char* bad : {"stage {6}", "stage {0"})
    {
        SCOPED_TRACE(bad);
        // A recorder for each text keeps the count of one separate from the error logged for the
        // previous text.
        kestrum::test::LogEntryRecorder log;
        EXPECT_EQ(StageRef::New(7)->Format(StageText(bad))->ToUtf8(), bad);
        // This has to stop the test on failure, because the next line reads the first entry.
        ASSERT_EQ(log.Count(), 1);
        const std::string message = log.Entries()[0].message;
        EXPECT_NE(message.find(StringUtil::kFormatErrorStart), std::string::npos) << message;
        EXPECT_NE(message.find(bad), std::string::npos) << message;
    }
}
}
