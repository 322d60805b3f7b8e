/*
 * Builds a currency table and an item table from plain values, hangs them on a game data and
 * clears the four static lookups of CurrencyDefinition, both then and on destruction. Currency and
 * Item go through CurrencyDefinition's own getters, so what they return comes from the code under
 * test. The destructor clears only the lookups; the tables stay on the game data.
 */
#include "Tests/Support/CurrencyTestSupport.h"

#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Platform/Corvane/String.h"

namespace kestrum::test
{
namespace
{
template<class T>
T* NewScript()
{
    return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
}
}

InstalledCurrencies::InstalledCurrencies(GameData* data, std::initializer_list<CurrencyRowValues> currencies,
                                         std::initializer_list<int32_t> items)
{
    auto* currencyTable = NewScript<CurrencyTable>();
    currencyTable->rows = corvane::Array<CurrencyRow*>::New(static_cast<int64_t>(currencies.size()));
    size_t index = 0;
    for (const CurrencyRowValues& values : currencies)
    {
        auto* row = NewScript<CurrencyRow>();
        row->id = static_cast<CurrencyId>(values.id);
        row->keptOnReset = values.keptOnReset;
        row->consumeOnReceive = values.consumeOnReceive;
        // A row given no anchor name keeps a null string, not an empty one.
        row->anchorName = values.anchorName != nullptr ? corvane::String::New(values.anchorName) : nullptr;
        (*currencyTable->rows)[index++] = row;
    }
    auto* itemTable = NewScript<ItemTable>();
    itemTable->rows = corvane::Array<ItemRow*>::New(static_cast<int64_t>(items.size()));
    index = 0;
    for (int32_t id : items)
    {
        auto* row = NewScript<ItemRow>();
        row->id = static_cast<ItemId>(id);
        (*itemTable->rows)[index++] = row;
    }
    data->currencyTable = currencyTable;
    data->itemTable = itemTable;
    // Comes after both tables are in place, so that nothing looked up before this point outlives
    // the change of tables.
    ForgetCatalogue();
}

InstalledCurrencies::~InstalledCurrencies()
{
    ForgetCatalogue();
}

void InstalledCurrencies::ForgetCatalogue()
{
    // The four are cleared together: one left set would still lead to definitions made from
    // earlier tables.
    CurrencyDefinition::byKey = nullptr;
    CurrencyDefinition::byCurrencyId = nullptr;
    CurrencyDefinition::byItemId = nullptr;
    CurrencyDefinition::all = nullptr;
}

CurrencyDefinition* InstalledCurrencies::Currency(int32_t id)
{
    return CurrencyDefinition::GetById(static_cast<CurrencyId>(id));
}

CurrencyDefinition* InstalledCurrencies::Item(int32_t id)
{
    return CurrencyDefinition::GetByItemId(static_cast<ItemId>(id));
}
}
