#pragma once

#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BoostProductDef;
class CoinPackDef;
class CurrencyOfferDef;
class TimeWarpDef;
class UpgradeOfferDef;
namespace kestrum::test
{
class FakeStore;
}

namespace kestrum::test::shop
{
CoinPackDef* Pack(const char* productId, int32_t kind, int32_t amount, int32_t sortOrder, bool starterOnly = false);
corvane::Array<CoinPackDef*>* PackArray(std::initializer_list<CoinPackDef*> packs);
CurrencyOfferDef* OfferRow(int32_t kind, int32_t amount, int32_t price);
TimeWarpDef* Warp(int32_t id, int32_t sortOrder, int32_t days, int32_t price = 10);
BoostProductDef* Boost(const char* productId, int32_t id, bool enabled = true, double value = 0.5);
UpgradeOfferDef* Upgrade(int32_t id, int32_t sortOrder, std::initializer_list<int32_t> prices);
corvane::String* ShopText(const char* text);
std::vector<std::string> ProductIds(ShopCatalog::PackOfferList* offers);
// An array of the rows.
template<class T>
corvane::Array<T*>* Rows(std::initializer_list<T*> rows)
{
    auto* array = corvane::Array<T*>::New(rows.size());
    size_t i = 0;
    for (T* row : rows)
        (*array)[i++] = row;
    return array;
}

// A running game over a fresh progress whose wallet holds every account, with a shop catalog of its
// own as the running one: boost 1 ("boost.1", enabled, value 0.5) and empty lists otherwise.
class ShopTest : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Boost product `id` runs (for a day) or not.
    void SetBoostActive(int32_t id, bool active);
    // Notes every value the catalog's free-flag event is raised with, until the test ends.
    void ListenToFreeFlag(std::vector<bool>& heard);

    // The account of the kind.
    double Balance(int32_t kind);
    // The game data's item definitions: one per (name key, description key), its id its index.
    void InstallItemTexts(std::initializer_list<std::pair<const char*, const char*>> texts);

    std::unique_ptr<InstalledGameData> m_GameData;
    std::unique_ptr<InstalledCoinTypes> m_CoinTypes;
    PlayerProgress* m_Progress = nullptr;
    ShopCatalog* m_Catalog = nullptr;
};

// The shop with purchasing started over a fake store that sells "gems.small", "gems.mist",
// "gems.spark" and "boost.1" at 2.99 EUR, each answered on the store's next frame (Pump).
class ShopStoreTest : public ShopTest
{
protected:
    void SetUp() override;
    void Fund(int32_t kind, double amount);

    TemporaryFolder m_Folder;
    FakeStore* m_Store = nullptr;
};
}
