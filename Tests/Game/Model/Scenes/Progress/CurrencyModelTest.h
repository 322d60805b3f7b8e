#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

class CurrencyAddedEvent;
class CurrencyBalances;
class CurrencyDefinition;
class CurrencySpentEvent;

namespace CurrencyProbe
{
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Notes every currency event as one line, in the order raised, while it is subscribed.
class CurrencyEventProbe : public corvane::Object
{
    CORVANE_CLASS(CurrencyEventProbe, corvane::Object)

    // Subscribes to the balances model's and the accounts' events; Unsubscribe clears them all.
    static void Subscribe();
    static void Unsubscribe();

    static void OnModelAdded(CurrencyDefinition* definition, bool isNew, double amount);
    static void OnModelSpent(int32_t id, double amount);
    static void OnAccountAdded(CurrencyAddedEvent* added);
    static void OnAccountSpent(CurrencySpentEvent* spent);

    static inline std::vector<std::string> s_Lines;
    // The account's kind and the caller's texts of every account event.
    static inline std::vector<std::string> s_Texts;
};

// A currency model over the progress store with its events noted: currencies 100 (plain), 101
// (kept on reset) and 102 (consumed on receipt) and item 1.
class CurrencyModelTest : public kestrum::test::GameFixture
{
protected:
    static constexpr int32_t kPlain = 100;
    static constexpr int32_t kKept = 101;
    static constexpr int32_t kConsumed = 102;
    static constexpr int32_t kItem = 1;

    void SetUp() override;
    void TearDown() override;
    static CurrencyDefinition* Currency(int32_t id) { return kestrum::test::InstalledCurrencies::Currency(id); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    CurrencyBalances* m_Balances = nullptr;
};
}
