/*
 * Tests how EnumRowTable finds a row by index or by the name of an enumeration member. A small
 * subclass ties the table to QuestId, and the fixture fills three string rows whose text carries
 * their index, so a returned row shows which one was picked. A name is turned into its member's
 * value, and that value is the row index.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/Screens/EnumRowTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

namespace enum_row_table_tests
{
// A table of three rows addressed by the task ids.
class TaskIdRows : public EnumRowTable
{
    CORVANE_CLASS(TaskIdRows, EnumRowTable)

public:
    const corvane::Class& get_Enumeration() override { return corvane::ClassOf<QuestId>(); }
};
}

CORVANE_DEFINE_CLASS(enum_row_table_tests::TaskIdRows, GameAssembly, "Tests", "TaskIdRows", corvane::kClassPublic)

namespace enum_row_table_tests
{
class EnumRowTableTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Table = KestrumEngine::ScriptableObject::CreateInstance<TaskIdRows>();
        m_Table->rows = corvane::Array<corvane::Object*>::New(3);
        for (int i = 0; i < 3; ++i)
            (*m_Table->rows)[i] = corvane::String::New(("row " + std::to_string(i)).c_str());
    }
    std::string Named(const char* name)
    {
        corvane::Object* row = m_Table->GetByName(name != nullptr ? corvane::String::New(name) : nullptr);
        return row != nullptr ? static_cast<corvane::String*>(row)->ToUtf8() : "(none)";
    }

    TaskIdRows* m_Table = nullptr;
};

// The match is exact: a different case, a leading space, a number as text and null all find
// nothing. UseBoost has the value 2 and so gives the third row.
TEST_F(EnumRowTableTest, AMemberNameFindsTheRowOfItsValueAndAnythingElseWarnsAndFindsNone)
{
    const struct
    {
        const char* name;
        const char* row;
    } cases[] = {{"ReachStage", "row 0"}, {"UseBoost", "row 2"},    {"raisehero", "(none)"},
                 {"1", "(none)"},         {" RaiseHero", "(none)"}, {nullptr, "(none)"}};
    // The log is not cleared between cases, so the expected count is a running total that grows by
    // one with each miss and ends at 4.
    int warnings = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        EXPECT_EQ(Named(c.name), c.row);
        warnings += std::string(c.row) == "(none)" ? 1 : 0;
        EXPECT_EQ(EntriesContaining(EnumRowTable::kUnknownNameAfter), warnings);
    }
}

TEST_F(EnumRowTableTest, AnIndexOrAMemberBeyondTheRowsRaisesTheIndexException)
{
    EXPECT_EQ(m_Table->GetByIndex(1), (*m_Table->rows)[1]);
    for (int32_t index : {3, -1})
    {
        SCOPED_TRACE(index);
        EXPECT_THROW(m_Table->GetByIndex(index), corvane::ScriptThrow);
    }
    // PlayMinutes is a real member, so the name is found, but its value lies past the three rows
    // and raises the exception instead of giving null.
    EXPECT_THROW(m_Table->GetByName(corvane::String::New("PlayMinutes")), corvane::ScriptThrow);
}
}
