/*
 * Stores five currency amounts as two parallel arrays, ids and amounts, and checks that loading
 * turns a negative amount and a NaN into 0 and keeps the others.
 */
#include "Game/Creatures/Progress/FeatureModel.h"
#include "Game/SaveData/KeyValueStore.h"
#include "Game/Scenes/Progress/CurrencyBalances.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class CurrencyBalancesTest : public kestrum::test::GameFixture
{
};

TEST_F(CurrencyBalancesTest, DamagedStoredAmountsLoadAsNone)
{
    const double stored[] = {-4.0, std::numeric_limits<double>::quiet_NaN(), 7.0, 0.0, 12.5};
    // Matches the stored amounts by position: -4 and NaN become 0, while 7, 0 and the fraction
    // 12.5 come back unchanged.
    const double loaded[] = {0.0, 0.0, 7.0, 0.0, 12.5};
    auto* ids = System::Collections::Generic::List<int32_t>::New();
    auto* amounts = System::Collections::Generic::List<double>::New();
    for (int32_t i = 0; i < 5; ++i)
    {
        // Entry i of one list belongs to entry i of the other, so both must grow together. The ids
        // run from 100 to 104.
        ids->Add(100 + i);
        amounts->Add(stored[i]);
    }
    m_ProgressStore->SetArray(corvane::String::New(CurrencyBalances::kIdsKey), ids);
    m_ProgressStore->SetArray(corvane::String::New(CurrencyBalances::kAmountsKey), amounts);

    auto* balances = FeatureModel::Create<CurrencyBalances>(m_ProgressStore, false);
    balances->Load();
    for (int32_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(stored[i]);
        const double amount = balances->Get(100 + i);
        // NaN equals nothing, so the comparison below would fail for it as well; this line names
        // the cause.
        EXPECT_FALSE(std::isnan(amount));
        EXPECT_EQ(amount, loaded[i]);
    }
}
}
