/*
 * Builds the rows and the catalog that the shop tests run against. Each builder function makes one
 * definition object and fills its fields, and SetUp installs a catalog of nearly empty lists in
 * ShopCatalog::instance on top of a new player progress. ListenToFreeFlag leads the catalog's
 * static free-flag event through ShopFreeFlagProbe into a vector the test owns. Because the
 * catalog, the configuration and the event are static, TearDown has to clear them before the base
 * fixture goes down.
 */
#include "Tests/Game/Shop/ShopTestSupport.h"

#include "Game/Configuration/GameConfig.h"
#include "Game/GameAssembly.h"
#include "Game/Screens/PurchaseStateModel.h"
#include "Game/Shop/ShopOffers.h"
#include "Game/Shop/ShopRows.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace kestrum::test::shop
{
namespace
{
// The object comes from the runtime's class record for T, so the unchecked cast back to T holds.
template<class T>
T* NewShopRow()
{
    return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
}

// Vector of the listening test, or null while nobody listens. The event handler is static and has
// no target object, so this pointer is its way to the test's vector.
std::vector<bool>* s_ShopFreeFlagsHeard = nullptr;
}

// Hears the catalog's free-flag event for the shop tests.
class ShopFreeFlagProbe : public corvane::Object
{
    CORVANE_CLASS(ShopFreeFlagProbe, corvane::Object)
    static void OnFlag(bool free)
    {
        if (s_ShopFreeFlagsHeard != nullptr)
            s_ShopFreeFlagsHeard->push_back(free);
    }
};

CoinPackDef* Pack(const char* productId, int32_t kind, int32_t amount, int32_t sortOrder, bool starterOnly)
{
    auto* pack = NewShopRow<CoinPackDef>();
    pack->ProductId = corvane::String::New(productId);
    pack->Kind = kind;
    pack->Amount = amount;
    pack->SortOrder = sortOrder;
    pack->StarterOnly = starterOnly;
    // All packs share one title key, so they can be told apart by product id but not by title.
    pack->TitleKey = corvane::String::New("shop.pack");
    return pack;
}

corvane::Array<CoinPackDef*>* PackArray(std::initializer_list<CoinPackDef*> packs)
{
    return Rows(packs);
}

CurrencyOfferDef* CurrencyRow(int32_t kind, int32_t amount, int32_t price)
{
    auto* row = NewShopRow<CurrencyOfferDef>();
    row->Kind = kind;
    row->Amount = amount;
    row->Price = price;
    row->TitleKey = corvane::String::New("shop.currency");
    return row;
}

TimeWarpDef* Warp(int32_t id, int32_t sortOrder, int32_t days, int32_t price)
{
    auto* warp = NewShopRow<TimeWarpDef>();
    warp->Id = id;
    warp->SortOrder = sortOrder;
    warp->Days = days;
    warp->Price = price;
    warp->TitleKey = corvane::String::New("shop.warp");
    return warp;
}

BoostProductDef* Boost(const char* productId, int32_t id, bool enabled, double value)
{
    auto* boost = NewShopRow<BoostProductDef>();
    boost->ProductId = corvane::String::New(productId);
    boost->Id = id;
    boost->Enabled = enabled;
    boost->Value = value;
    return boost;
}

// Prices keep the order of the list: {10, 20} gives Prices[0] = 10 and Prices[1] = 20, and an
// empty list gives an array of length 0.
UpgradeOfferDef* Upgrade(int32_t id, int32_t sortOrder, std::initializer_list<int32_t> prices)
{
    auto* upgrade = NewShopRow<UpgradeOfferDef>();
    upgrade->Id = id;
    upgrade->SortOrder = sortOrder;
    upgrade->Prices = corvane::Array<int32_t>::New(prices.size());
    size_t i = 0;
    for (int32_t price : prices)
        (*upgrade->Prices)[i++] = price;
    return upgrade;
}

// Keeps the order of the offers, so comparing the result also checks their sorting. Each offer
// must have a Def with a ProductId.
std::vector<std::string> ProductIds(ShopCatalog::PackOfferList* offers)
{
    std::vector<std::string> ids;
    for (int32_t i = 0; i < offers->get_Count(); ++i)
        ids.push_back(offers->get_Item(i)->Def->ProductId->ToUtf8());
    return ids;
}

void ShopTest::SetUp()
{
    GameFixture::SetUp();
    m_GameData = std::make_unique<InstalledGameData>();
    m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    InstalledGameData::Run(m_Progress);
    m_Catalog = KestrumEngine::ScriptableObject::CreateInstance<ShopCatalog>();
    // Lists without rows are empty arrays and not null, so code that walks them finds nothing to
    // do. Boosts alone starts with a row, the boost with id 1.
    m_Catalog->CoinPacks = PackArray({});
    m_Catalog->CoinPacksAlt = PackArray({});
    m_Catalog->Boosts = Rows({Boost("boost.1", 1)});
    m_Catalog->CurrencyOffers = Rows<CurrencyOfferDef>({});
    m_Catalog->TimeWarps = Rows<TimeWarpDef>({});
    m_Catalog->UpgradeOffers = Rows<UpgradeOfferDef>({});
    m_Catalog->UpgradeOffersAlt = Rows<UpgradeOfferDef>({});
    ShopCatalog::instance = m_Catalog;
}

void ShopTest::TearDown()
{
    ShopCatalog::instance = nullptr;
    ShopCatalog::FirstTimeWarpFreeChanged = nullptr;
    // The vector belongs to the test that has just ended, so the pointer to it must not stay
    // behind.
    s_ShopFreeFlagsHeard = nullptr;
    GameConfig::instance = nullptr;
    InstalledGameData::Run(nullptr);
    m_GameData.reset();
    GameFixture::TearDown();
}

void ShopTest::SetBoostActive(int32_t id, bool active)
{
    m_Progress->get_PurchaseState()->SetProductActive(id, active);
}

// The vector is held by address and has to live as long as the event can fire. Call this once per
// test, since each call adds another handler.
void ShopTest::ListenToFreeFlag(std::vector<bool>& heard)
{
    s_ShopFreeFlagsHeard = &heard;
    // A null target fits a static method. OnFlag is looked up by its name and its one parameter,
    // so renaming it means changing this string too.
    auto* handler = System::MulticastDelegate::New(corvane::ClassOf<FirstTimeWarpFreeHandler>(), nullptr,
                                                   *corvane::ClassOf<ShopFreeFlagProbe>().FindMethod("OnFlag", 1));
    // Combine appends to the handlers already there instead of replacing them.
    ShopCatalog::FirstTimeWarpFreeChanged = static_cast<FirstTimeWarpFreeHandler*>(
        System::MulticastDelegate::Combine(ShopCatalog::FirstTimeWarpFreeChanged, handler));
}
}

CORVANE_DEFINE_CLASS(kestrum::test::shop::ShopFreeFlagProbe, GameAssembly, "Tests", "ShopFreeFlagProbe",
                     corvane::kClassPublic, CORVANE_METHOD(OnFlag))
