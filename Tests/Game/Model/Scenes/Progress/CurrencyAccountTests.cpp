/*
 * Checks CurrencyAccount, which gives access to one currency of a CurrencyBalances through a text
 * key. An account hands adds and spends to the model, which works in whole amounts, and then
 * announces the change itself with the amount as it was asked for. CurrencyEventProbe collects the
 * lines of both levels in one list, so their order is checked along with their content.
 */
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/CurrencyAccountEvents.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Scenes/Progress/CurrencyModelTest.h"
#include "Tests/Support/CurrencyTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using CurrencyProbe::CurrencyEventProbe;
using testing::IsEmpty;

using CurrencyProbe::kNaN;

class CurrencyAccountTest : public CurrencyProbe::CurrencyModelTest
{
protected:
    // The key selects the currency definition, and a key without one still gives an account. The 1
    // is the account's kind, which appears in the event texts.
    CurrencyAccount* Account(const char* key) { return CurrencyAccount::New(m_Balances, 1, corvane::String::New(key)); }
};

TEST_F(CurrencyAccountTest, ChangesThroughAnAccountAreAnnouncedAfterTheModelsWithBothBalances)
{
    enum class Operation
    {
        kAdd,
        kSpend
    };
    struct Case
    {
        const char* name;
        double start;
        Operation operation;
        double amount;
        // Compared for spends alone, since the test takes no answer from Add; the value in the add
        // rows has no effect.
        bool answer;
        double balance;
        std::vector<std::string> events;
    };
    // The balance before is worked back from the balance after and the unrounded amount. Adding
    // 2.5 to 2 really adds 2 and gives 4, so the line says from 4 - 2.5 = 1.5. Spending 2.4 takes
    // 2 and leaves 0, so it says from 0 + 2.4 = 2.4.
    const Case cases[] = {
        {"add", 2.0, Operation::kAdd, 5.0, true, 7.0, {"model added EffectBurn 5", "account added 5 from 2 to 7"}},
        {"add of 0", 2.0, Operation::kAdd, 0.0, true, 2.0, {}},
        {"negative add", 2.0, Operation::kAdd, -1.0, true, 2.0, {}},
        {"fractional add",
         2.0,
         Operation::kAdd,
         2.5,
         true,
         4.0,
         {"model added EffectBurn 2", "account added 2.5 from 1.5 to 4"}},
        {"spend of 0", 2.0, Operation::kSpend, 0.0, true, 2.0, {"account spent 0 from 2 to 2"}},
        {"fractional spend",
         2.0,
         Operation::kSpend,
         2.4,
         true,
         0.0,
         {"model spent 100 2", "account spent 2.4 from 2.4 to 0"}},
        {"spend above the balance", 2.0, Operation::kSpend, 3.0, false, 2.0, {}},
        {"negative spend", 2.0, Operation::kSpend, -1.0, false, 2.0, {}},
        {"not-a-number spend", 2.0, Operation::kSpend, kNaN, false, 2.0, {}},
    };
    CurrencyAccount* account = Account("EffectBurn");
    ASSERT_NE(account->get_Definition(), nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from emptied entries. The starting amount is added through the model,
        // and the lines are cleared after it, so the events of this preparation are not compared.
        m_Balances->get_Entries()->Delete();
        m_Balances->Add(account->GetCurrencyDefinition(), c.start);
        CurrencyEventProbe::s_Lines.clear();
        if (c.operation == Operation::kAdd)
            account->Add(corvane::String::New("test"), c.amount);
        else
            EXPECT_EQ(account->TrySpend(nullptr, nullptr, c.amount), c.answer);
        EXPECT_EQ(account->get_Balance(), c.balance);
        EXPECT_EQ(CurrencyEventProbe::s_Lines, c.events);
    }
}

TEST_F(CurrencyAccountTest, AffordingComparesTheAmountAsGiven)
{
    CurrencyAccount* account = Account("EffectBurn");
    account->Add(nullptr, 2.0);
    // The balance is 2 and CanAfford compares it with 2.4 unrounded. TrySpend rounds 2.4 to 2
    // first, which the balance covers, so a refusal here does not predict a failed spend.
    EXPECT_FALSE(account->CanAfford(2.4)) << "although a spend of 2.4 would succeed";
    EXPECT_TRUE(account->CanAfford(2.0));
    EXPECT_TRUE(account->TrySpend(nullptr, nullptr, 2.4));
}

TEST_F(CurrencyAccountTest, TheRecordsCarryTheAccountAndTheCallersTexts)
{
    // A kind other than the 1 used by Account() shows that the records carry the account's own
    // value.
    CurrencyAccount* account = CurrencyAccount::New(m_Balances, 4, corvane::String::New("EffectBurn"));
    account->Add(corvane::String::New("chest"), 3.0);
    account->TrySpend(corvane::String::New("upgrade"), corvane::String::New("hero 3"), 1.0);
    EXPECT_EQ(CurrencyEventProbe::s_Texts,
              (std::vector<std::string>{"kind 4 source chest", "kind 4 purpose upgrade context hero 3"}));
}

TEST_F(CurrencyAccountTest, AConsumedCurrencyShowsItsAddAsSpentAtOnce)
{
    // This currency is spent in the moment it is received. The model reports a spend and no add,
    // and the account works back from the final balance: 0 - 5 = -5.
    CurrencyAccount* account = Account("EffectSpark");
    account->Add(nullptr, 5.0);
    EXPECT_EQ(account->get_Balance(), 0.0);
    EXPECT_EQ(CurrencyEventProbe::s_Lines,
              (std::vector<std::string>{"model spent 102 5", "account added 5 from -5 to 0"}));
}

TEST_F(CurrencyAccountTest, AnAccountWithoutADefinitionHoldsAndSpendsNothing)
{
    CurrencyAccount* account = Account("NoSuchCurrency");
    EXPECT_EQ(account->get_Definition(), nullptr);
    EXPECT_EQ(account->get_Icon(), nullptr);
    // Nothing is stored, yet the account still announces the add, again with 0 - 5 = -5 as the
    // balance before. The model itself raises no line.
    account->Add(nullptr, 5.0);
    EXPECT_EQ(account->get_Balance(), 0.0);
    EXPECT_EQ(CurrencyEventProbe::s_Lines, (std::vector<std::string>{"account added 5 from -5 to 0"}));
    CurrencyEventProbe::s_Lines.clear();
    // A refused spend is silent, and neither call has left an entry behind.
    EXPECT_FALSE(account->TrySpend(nullptr, nullptr, 1.0));
    EXPECT_THAT(CurrencyEventProbe::s_Lines, IsEmpty());
    EXPECT_EQ(m_Balances->get_Entries()->get_Count(), 0);
}
}
