#pragma once

#include <cstdint>
#include <initializer_list>

class CurrencyDefinition;
class GameData;

namespace kestrum::test
{
// One row of a test currency table.
struct CurrencyRowValues
{
    int32_t id;
    bool keptOnReset = false;
    bool consumeOnReceive = false;
    const char* anchorName = nullptr;
};

// A currency table and an item table installed on a game data, with the catalogue of currency
// definitions forgotten before and after, so that it is built from these tables.
class InstalledCurrencies
{
public:
    InstalledCurrencies(GameData* data, std::initializer_list<CurrencyRowValues> currencies,
                        std::initializer_list<int32_t> items = {});
    ~InstalledCurrencies();
    InstalledCurrencies(const InstalledCurrencies&) = delete;
    InstalledCurrencies& operator=(const InstalledCurrencies&) = delete;

    static void ForgetCatalogue();
    static CurrencyDefinition* Currency(int32_t id);
    static CurrencyDefinition* Item(int32_t id);
};
}
