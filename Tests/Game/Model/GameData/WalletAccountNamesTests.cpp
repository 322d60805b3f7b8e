// The wallet's account names are the row names of the currency table, and the name of kind 4 is
// also a column name of the ledger table. Built once both tables are part of the game.

#if defined(KESTRUM_HAS_LEDGER_AND_CURRENCY_TABLES)

#include "DataTable09.gen.h"
#include "DataTable15.gen.h"
#include "Game/Model/Creatures/Common/WalletAccounts.h"
#include "Tests/Support/DataTableTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class WalletAccountNamesTest : public kestrum::test::DataTableTest
{
};

TEST_F(WalletAccountNamesTest, EachAccountIsNamedByItsCurrencyRow)
{
    // The currency-table row of each account kind.
    const struct
    {
        int32_t kind;
        int32_t row;
    } rowOfKind[] = {{0, 3}, {1, 4}, {2, 1}, {3, 0}, {4, 2}, {6, 5}};
    ASSERT_EQ(std::size(kWalletAccounts), std::size(rowOfKind));
    corvane::Array<corvane::String*>* rowNames = GameDataTables::DataTable15::get_Instance()->rowNames;
    ASSERT_EQ(rowNames->GetLength(), 6u);
    for (size_t i = 0; i < std::size(rowOfKind); ++i)
    {
        SCOPED_TRACE(rowOfKind[i].kind);
        EXPECT_EQ(kWalletAccounts[i].kind, rowOfKind[i].kind);
        EXPECT_EQ(kWalletAccounts[i].name, Utf8((*rowNames)[static_cast<size_t>(rowOfKind[i].row)]));
    }
}

TEST_F(WalletAccountNamesTest, TheNameOfKindFourIsTheLedgersSecondColumnName)
{
    EXPECT_STREQ(kWalletAccounts[4].name, GameDataTables::DataTable09Row::kColumns[1].name);
    EXPECT_EQ(kWalletAccounts[4].kind, 4);
}
}

#endif
