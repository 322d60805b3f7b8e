/*
 * Writes small tab-separated texts to a temporary folder and reads them back through the table
 * reader, checking what it accepts and why it refuses the rest. A table is read in two steps: the
 * column texts give each column name its label and failure prefix, then the table's header is
 * matched against them. Refusals arrive as a TableTextError, whose message the malformed cases
 * search for their reason.
 */
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/TableGen/TableText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
class TableTextTest : public ::testing::Test
{
protected:
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = m_Folder.Path() + "/" + name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a reader gets the path. Writing the same name again replaces the
        // earlier text.
        std::ofstream(path) << text;
        return path;
    }
    // The error the table text is refused with, "" when it is accepted.
    std::string Refusal(const std::string& tableText)
    {
        // These column texts are well formed and define just name and size, so a refusal comes
        // from the table under test.
        const std::string columns = Write("Columns.tsv", "name\tName: \tBad name '\nsize\tSize: \tBad size '\n");
        try
        {
            tablegen::ReadTable(Write("Table.tsv", tableText), "Table", tablegen::ReadColumnTexts(columns));
        }
        catch (const tablegen::TableTextError& error)
        {
            return error.message;
        }
        // An accepted table cannot pass as a refused one: searching "" for a non-empty reason
        // gives npos.
        return "";
    }

    kestrum::test::TemporaryFolder m_Folder;
};

TEST_F(TableTextTest, AWellFormedTableIsReadWithItsEscapesResolved)
{
    const std::string columns = Write("Columns.tsv", "name\tName: \tBad name '\nsize\tSize: \tBad size '\n");
    // After the C++ literal is resolved, the first cell still holds backslash sequences for a tab,
    // a newline and a backslash, which the reader turns into single characters. The second row
    // ends in two tabs, which make two empty cells, not a short row.
    const tablegen::Table table =
        tablegen::ReadTable(Write("Table.tsv", "2x2\tname:text\tsize:float\nFirst\ta\\tb\\nc\\\\\t1.5\nSecond\t\t\n"),
                            "Table", tablegen::ReadColumnTexts(columns));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].cells, (std::vector<std::string>{"a\tb\nc\\", "1.5"}));
    EXPECT_EQ(table.rows[1].cells, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(table.columns[1].kind, "float");
    EXPECT_EQ(table.columns[1].texts.failurePrefix, "Bad size '");
}

TEST_F(TableTextTest, MalformedTablesAreRefusedWithTheReason)
{
    struct Case
    {
        const char* text;
        const char* reason;
    };
    // Each text breaks one rule and keeps the rest, its declared size included unless the size is
    // what is tested, so that the expected reason is the one reported.
    const Case cases[] = {
        {"1x2\tname:text\tsize:float\nFirst\tonly one\n", "has 1 cells, not 2"},
        {"2x1\tname:text\nFirst\ta\nFirst\tb\n", "row name used twice"},
        {"1x2\tname:text\tname:float\nFirst\ta\t1\n", "column name used twice"},
        {"1x1\tname:text\nTwo words\ta\n", "not a member name"},
        {"1x1\tname:text\nA,B\ta\n", "not a member name"},
        {"1x1\tname:text\n7th\ta\n", "not a member name"},
        {"1x1\tname:text\n-One\ta\n", "not a member name"},
        {"2x1\tname:text\nFirst\ta\n", "declares 2 rows but holds 1"},
        {"1x2\tname:text\nFirst\ta\n", "declares 2 columns but names 1"},
        {"1x1\tweight:float\nFirst\t1\n", "column name without label and prefix"},
        {"1x1\tname:number\nFirst\t1\n", "needs name:kind"},
        {"one\tname:text\nFirst\ta\n", "<rows>x<columns>"},
        {"1x1\tname:text\nFirst\ta\\q\n", "unknown escape"},
    };
    for (const Case& each : cases)
    {
        const std::string refusal = Refusal(each.text);
        EXPECT_NE(refusal.find(each.reason), std::string::npos) << each.text << " -> " << refusal;
    }
}

TEST_F(TableTextTest, ColumnNamesKeepTheirLabelsAndPrefixesToThemselves)
{
    // In turn: a name used twice, a label shared by two names, a prefix shared by two names, and a
    // line without its prefix.
    for (const char* text : {"a\tA\tpa\na\tB\tpb\n", "a\tA\tpa\nb\tA\tpb\n", "a\tA\tpa\nb\tB\tpa\n", "a\tA\n"})
        EXPECT_THROW(tablegen::ReadColumnTexts(Write("Columns.tsv", text)), tablegen::TableTextError) << text;
}
}
