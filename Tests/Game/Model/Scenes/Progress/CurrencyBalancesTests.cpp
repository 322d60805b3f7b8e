/*
 * Checks CurrencyBalances and the BalanceEntry objects it holds per currency: rounding, events,
 * the timing of saves, repair on loading, the reset, and listeners that can hold spending back. An
 * entry comes into being with the first add that counts, not by reading a balance.
 * CurrencyEventProbe records the announcements, the saves of m_ProgressStore show when data is
 * saved, and a second model over that store shows what it holds. The last test works on entries
 * alone, without the model.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/BalanceEntry.h"
#include "Game/Model/Scenes/Progress/BalanceListenerRegistry.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Scenes/Progress/CurrencyModelTest.h"
#include "Tests/Support/CurrencyTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CurrencyProbe
{
// Holds the spending of one currency back while it says so and notes what it hears.
class HoldingListener : public IBalanceListener
{
    CORVANE_CLASS(HoldingListener, IBalanceListener)

    static HoldingListener* New(int32_t id, bool allowed)
    {
        auto* listener = static_cast<HoldingListener*>(corvane::NewObject(corvane::ClassOf<HoldingListener>()));
        listener->id = id;
        listener->allowed = allowed;
        return listener;
    }
    // The registry files the listener under this id, so two listeners with the same id compete for
    // one place.
    int32_t get_CurrencyId() override { return id; }
    bool IsSpendAllowed() override { return allowed; }
    void OnSpent(double amount) override
    {
        ++heardCount;
        heardTotal += amount;
    }

    int32_t id = 0;
    // Can be changed while the listener is registered; the model asks anew each time, so the next
    // IsSpendAllowed sees the new value.
    bool allowed = true;
    // Script objects are never destroyed, so what was heard is kept in plain fields.
    int32_t heardCount = 0;
    // Kept next to the count because a spend of 0 would leave the total unchanged and could be
    // noticed in the count alone.
    double heardTotal = 0.0;
};
}

CORVANE_DEFINE_CLASS(CurrencyProbe::HoldingListener, GameAssembly, "Tests", "HoldingListener", corvane::kClassPublic)

namespace
{
using CurrencyProbe::CurrencyEventProbe;
using CurrencyProbe::HoldingListener;
using CurrencyProbe::kNaN;
using kestrum::test::InstalledCurrencies;
using testing::IsEmpty;

class CurrencyBalancesTest : public CurrencyProbe::CurrencyModelTest
{
protected:
    // Returns null when no entry is held, so tests can tell a missing entry from one with a
    // balance of 0. The id is a plain number because some tests use currencies that have no name
    // in CurrencyId.
    BalanceEntry* EntryOf(int32_t id)
    {
        BalanceEntry* entry = nullptr;
        return m_Balances->get_Entries()->CurrencyBalances::Entries::Base::TryGetValue(static_cast<CurrencyId>(id),
                                                                                       &entry)
                   ? entry
                   : nullptr;
    }
};

TEST_F(CurrencyBalancesTest, AddsAndSpendsRoundHalfToEvenAndRaiseTheirEvents)
{
    enum class Operation
    {
        kAdd,
        kSpend
    };
    struct Case
    {
        const char* name;
        int32_t currency;
        double start;
        Operation operation;
        double amount;
        // An add answers with the whole amount it took and a spend with yes or no. The latter is
        // written as 1 or 0 so that both fit one column.
        double answer;
        double balance;
        double spent;
        std::vector<std::string> events;
    };
    // Halves go to the even neighbour, so an add of 2.5 counts as 2. Spends are rounded before
    // they are compared: 2.6 becomes 3 and empties a balance of 3, while 3.6 becomes 4 and is
    // refused. A spend of 0 succeeds and is announced if an entry exists, but fails without one.
    const Case cases[] = {
        {"first add", kPlain, 0.0, Operation::kAdd, 2.5, 2.0, 2.0, 0.0, {"model added EffectBurn new 2"}},
        {"later add", kPlain, 2.0, Operation::kAdd, 5.0, 5.0, 7.0, 0.0, {"model added EffectBurn 5"}},
        {"add rounding to 0", kPlain, 2.0, Operation::kAdd, 0.4, 0.0, 2.0, 0.0, {}},
        {"negative add", kPlain, 2.0, Operation::kAdd, -3.0, 0.0, 2.0, 0.0, {}},
        {"not-a-number add", kPlain, 2.0, Operation::kAdd, kNaN, 0.0, 2.0, 0.0, {}},
        {"consumed on receipt", kConsumed, 0.0, Operation::kAdd, 5.0, 5.0, 0.0, 5.0, {"model spent 102 5"}},
        {"spend rounding down", kPlain, 3.0, Operation::kSpend, 2.6, 1.0, 0.0, 3.0, {"model spent 100 3"}},
        {"spend above the balance", kPlain, 3.0, Operation::kSpend, 3.6, 0.0, 3.0, 0.0, {}},
        {"spend of 0", kPlain, 3.0, Operation::kSpend, 0.0, 1.0, 3.0, 0.0, {"model spent 100 0"}},
        {"negative spend", kPlain, 3.0, Operation::kSpend, -1.0, 0.0, 3.0, 0.0, {}},
        {"not-a-number spend", kPlain, 3.0, Operation::kSpend, kNaN, 0.0, 3.0, 0.0, {}},
        {"spend without an entry", kPlain, 0.0, Operation::kSpend, 0.0, 0.0, 0.0, 0.0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Balances->get_Entries()->Delete();
        // A start of 0 leaves the currency without any entry. The first add needs this to be
        // announced as new, and the spend without an entry needs it to be refused.
        if (c.start > 0.0)
            m_Balances->Add(Currency(c.currency), c.start);
        CurrencyEventProbe::s_Lines.clear();
        const double answer = c.operation == Operation::kAdd
                                  ? m_Balances->Add(Currency(c.currency), c.amount)
                                  : (m_Balances->TrySpend(Currency(c.currency), c.amount) ? 1.0 : 0.0);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(m_Balances->GetBalance(c.currency), c.balance);
        BalanceEntry* entry = EntryOf(c.currency);
        // A currency without an entry has spent nothing, so a null entry is compared as 0.
        EXPECT_EQ(entry != nullptr ? entry->spent : 0.0, c.spent);
        EXPECT_EQ(CurrencyEventProbe::s_Lines, c.events);
    }
}

TEST_F(CurrencyBalancesTest, ItemsAndMissingDefinitionsHoldNothing)
{
    CurrencyDefinition* item = InstalledCurrencies::Item(kItem);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(m_Balances->Add(item, 7.0), 0.0);
    EXPECT_EQ(m_Balances->Add(nullptr, 7.0), 0.0);
    // The amount is 0, which a held currency could spend even when empty, so the refusal comes
    // from the missing definition and not from the balance.
    EXPECT_FALSE(m_Balances->TrySpend(static_cast<CurrencyDefinition*>(nullptr), 0.0));
    EXPECT_EQ(m_Balances->GetBalance(static_cast<CurrencyDefinition*>(nullptr)), 0.0);
    EXPECT_EQ(m_Balances->GetBalance(kPlain), 0.0);
    EXPECT_EQ(m_Balances->get_Entries()->get_Count(), 0) << "reading a balance makes no entry";
    EXPECT_THAT(CurrencyEventProbe::s_Lines, IsEmpty());
    EXPECT_FALSE(m_Balances->IsSpendAllowed(item));
    EXPECT_FALSE(m_Balances->IsSpendAllowed(nullptr));
    // Being allowed to spend says nothing about being able to: this currency has no entry yet, but
    // no listener holds it back.
    EXPECT_TRUE(m_Balances->IsSpendAllowed(Currency(kPlain)));
}

TEST_F(CurrencyBalancesTest, TheFirstTwoSavesAreImmediateAndTheRestWaitForTheEndOfTheFrame)
{
    for (int32_t add = 1; add <= 4; ++add)
    {
        SCOPED_TRACE(add);
        m_Balances->AddOne(Currency(kPlain));
        // Adds 1 and 2 are saved at once. Adds 3 and 4 leave the number of saves at 2 and mark a
        // save as pending instead.
        EXPECT_EQ(SavesOf(m_ProgressStore).size(), static_cast<size_t>(std::min(add, 2)));
        EXPECT_EQ(m_ProgressStore->get_SavePending(), add > 2);
    }
    // The end of the frame writes both waiting adds in a single save, which brings the total from
    // 2 to 3.
    m_Loop->RunFrame();
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), 3u) << "the delayed saves make one";
    EXPECT_TRUE(m_Balances->TrySpend(kPlain, 1.0));
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), 4u) << "a spend saves at once";
}

TEST_F(CurrencyBalancesTest, BalancesComeBackRepairedWithTheirIdsFromTheirKeys)
{
    // Written as a damaged save would hold them, past the model's own repairs.
    auto* raw = CurrencyBalances::Entries::New(m_ProgressStore, corvane::String::New(CurrencyBalances::kStorageKey));
    // The first four values are written to the store, the last two are what loading has to make of
    // them.
    struct Stored
    {
        int32_t key;
        double amount;
        double spent;
        int32_t storedId;
        double loadedAmount;
        double loadedSpent;
    };
    // Loading rounds halves to even, so 12.5 becomes 12 and 13.5 becomes 14. Negative and
    // not-a-number values become 0, while 1e30 is large but valid and stays. The stored id 999 is
    // replaced by the key it was found under.
    const Stored stored[] = {
        {kPlain, 12.5, 3.0, 999, 12.0, 3.0},  {kKept, 13.5, -2.0, kKept, 14.0, 0.0},
        {kConsumed, -4.0, kNaN, 0, 0.0, 0.0}, {3, kNaN, 2.5, 3, 0.0, 2.0},
        {104, 1e30, 0.0, 104, 1e30, 0.0},
    };
    for (const Stored& s : stored)
    {
        BalanceEntry* entry = BalanceEntry::New();
        // The fields are set directly because creating an entry with an amount would already round
        // it, and the damage would not reach the store.
        entry->amount = s.amount;
        entry->spent = s.spent;
        entry->id = s.storedId;
        raw->Set(static_cast<CurrencyId>(s.key), entry);
    }
    raw->Save();

    m_Balances->Load();
    EXPECT_EQ(m_Balances->get_Entries()->get_Count(), static_cast<int32_t>(std::size(stored)));
    for (const Stored& s : stored)
    {
        SCOPED_TRACE(s.key);
        BalanceEntry* entry = EntryOf(s.key);
        ASSERT_NE(entry, nullptr) << "a currency id without a name comes back too";
        EXPECT_EQ(entry->get_Id(), s.key);
        EXPECT_EQ(entry->amount, s.loadedAmount);
        EXPECT_EQ(entry->spent, s.loadedSpent);
    }

    // Delete empties the store as well as the model: no save follows it, yet a new model finds no
    // entries and no keys remain.
    m_Balances->Delete();
    CurrencyBalances* reloaded = CurrencyBalances::New(m_ProgressStore, false);
    reloaded->Load();
    EXPECT_EQ(reloaded->get_Entries()->get_Count(), 0);
    EXPECT_THAT(KeysOf(m_ProgressStore), IsEmpty());
}

TEST_F(CurrencyBalancesTest, ALoadReplacesWhatWasHeld)
{
    // This is the model's first save and therefore immediate. A delayed one would leave the load
    // below with nothing to find.
    m_Balances->Add(Currency(kPlain), 4.0);
    // Changing the entry's field goes past the model, so nothing is saved and the load has to
    // bring back the 4.
    EntryOf(kPlain)->amount = 50.0;
    // Calling the base dictionary's Add puts the entry in memory without writing it to the store.
    m_Balances->get_Entries()->CurrencyBalances::Entries::Base::Add(CurrencyId::EffectGlow,
                                                                    BalanceEntry::New(103, 9.0));
    m_Balances->Load();
    EXPECT_EQ(m_Balances->GetBalance(kPlain), 4.0);
    EXPECT_EQ(m_Balances->GetBalance(103), 0.0) << "a balance never saved is gone";
    EXPECT_EQ(m_Balances->get_Entries()->get_Count(), 1);
}

TEST_F(CurrencyBalancesTest, TheResetZeroesWhatIsNotKeptAndNeverWhatWasSpent)
{
    m_Balances->Add(Currency(kPlain), 10.0);
    m_Balances->Add(Currency(kKept), 6.0);
    ASSERT_TRUE(m_Balances->TrySpend(kPlain, 4.0));
    // A definition made by hand with id 300, which is not among the installed ones. The add works
    // from the object it is given, but the reset starts from the id and finds no definition to say
    // that the balance is kept.
    auto* unknown = static_cast<CurrencyDefinition*>(corvane::NewObject(corvane::ClassOf<CurrencyDefinition>()));
    unknown->currencyId = static_cast<CurrencyId>(300);
    m_Balances->Add(unknown, 8.0);
    const size_t savesBefore = SavesOf(m_ProgressStore).size();

    m_Balances->Reset();
    EXPECT_EQ(m_Balances->GetBalance(kPlain), 0.0);
    // The total received is the balance plus what was spent. Of the 10 added, 4 were spent and the
    // remaining 6 are zeroed, so it reads 0 + 4 = 4.
    EXPECT_EQ(EntryOf(kPlain)->get_TotalReceived(), 4.0);
    EXPECT_EQ(m_Balances->GetBalance(kKept), 6.0);
    EXPECT_EQ(m_Balances->GetBalance(300), 0.0) << "a currency without definition is not kept";
    EXPECT_EQ(SavesOf(m_ProgressStore).size(), savesBefore) << "saving is the progress reset's";
    // Reset puts the new values into the store without asking it to save. A model that reads from
    // the same store object sees them all the same.
    CurrencyBalances* reloaded = CurrencyBalances::New(m_ProgressStore, false);
    reloaded->Load();
    EXPECT_EQ(reloaded->GetBalance(kKept), 6.0);
    EXPECT_EQ(reloaded->GetBalance(kPlain), 0.0) << "the reset was written";
}

TEST_F(CurrencyBalancesTest, OneListenerPerCurrencyHoldsItsSpendingBackAndHearsItsSpends)
{
    // The two listeners give opposite answers, so the result of IsSpendAllowed tells which of them
    // the registry kept.
    HoldingListener* first = HoldingListener::New(kPlain, false);
    HoldingListener* second = HoldingListener::New(kPlain, true);
    m_Balances->get_Listeners()->Register(first);
    m_Balances->get_Listeners()->Register(second);
    EXPECT_EQ(EntriesContaining(std::string(BalanceListenerRegistry::kSecondListenerBefore) + "EffectBurn" +
                                BalanceListenerRegistry::kSecondListenerAfter),
              1);
    EXPECT_FALSE(m_Balances->IsSpendAllowed(Currency(kPlain))) << "the first listener is kept";
    EXPECT_TRUE(m_Balances->IsSpendAllowed(Currency(kKept)));
    first->allowed = true;
    EXPECT_TRUE(m_Balances->IsSpendAllowed(Currency(kPlain)));

    m_Balances->Add(Currency(kPlain), 5.0);
    // The entry exists, so a spend of 0 succeeds, but it is not passed on to the listener. The
    // spend of 2 that follows is the one that is counted.
    ASSERT_TRUE(m_Balances->TrySpend(kPlain, 0.0));
    ASSERT_TRUE(m_Balances->TrySpend(kPlain, 2.0));
    EXPECT_EQ(first->heardCount, 1) << "a spend of 0 is not heard";
    EXPECT_EQ(first->heardTotal, 2.0);
    // The second listener was turned away at registration and must not hear spends either.
    EXPECT_EQ(second->heardCount, 0);
}

TEST_F(CurrencyBalancesTest, EntriesSpendWholeAmountsAndRefuseWhatWouldSpoilThem)
{
    // The amount is rounded on creation, 4.5 to 4, and is 1 when none is given.
    BalanceEntry* entry = BalanceEntry::New(kPlain, 4.5);
    EXPECT_EQ(entry->amount, 4.0);
    EXPECT_EQ(BalanceEntry::New(kPlain)->amount, 1.0);
    // From 4, this leaves 3. The refused spends change nothing, and 2.5 then counts as 2, so the
    // entry ends with 3 - 2 = 1 left and 1 + 2 = 3 spent.
    EXPECT_TRUE(entry->TrySpendOne());
    EXPECT_FALSE(entry->TrySpend(-2.0));
    EXPECT_FALSE(entry->TrySpend(kNaN));
    EXPECT_FALSE(entry->TrySpend(3.5)) << "3.5 rounds to 4";
    EXPECT_TRUE(entry->TrySpend(2.5));
    EXPECT_EQ(entry->amount, 1.0);
    EXPECT_EQ(entry->spent, 3.0);
    // The copy takes over the balance and the spent amount, 1 + 3 = 4 received in all. It is an
    // object of its own, so clearing it leaves the first entry at 1.
    BalanceEntry* copy = BalanceEntry::Copy(entry);
    EXPECT_EQ(copy->get_TotalReceived(), 4.0);
    EXPECT_EQ(copy->get_Definition(), Currency(kPlain));
    copy->Clear();
    EXPECT_EQ(copy->amount, 0.0);
    EXPECT_EQ(entry->amount, 1.0);
}
}
