/*
 * Builds shop rows for the tests and a small running game around them, then takes that game down
 * again. The base fixture installs the game data, creates a progress over it and makes its own
 * catalog the running one; the store fixture then starts purchasing over a fake store and pumps it
 * once. Much of what the shop reaches sits in static fields, so the order of set-up matters and
 * tear-down has to null those fields, or one test would see another's objects and listeners.
 */
#include "Tests/Game/Model/Shop/ShopTestSupport.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/WalletAccounts.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/ICurrency.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Purchasing/Core/PurchaseAnalyticsReporter.h"
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/PurchasingEntry.h"
#include "Game/Model/Purchasing/Core/StoreNames.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/ItemDefinitionTable.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/FakeStore.h"
#include "Tests/Support/GameDataTestSupport.h"
#include "Tests/Support/PurchaseListenerRecorder.h"

namespace kestrum::test::shop
{
namespace
{
// Creates an empty row through the runtime's class. A helper sets just the fields it names; the
// others stay as the runtime leaves them.
template<class T>
T* NewShopRow()
{
    return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
}

// Borrowed from the test that listens, and null when none does. Tear-down clears it because the
// vector belongs to the test and may be gone by then.
std::vector<bool>* s_ShopFreeFlagsHeard = nullptr;

// These static lookups outlast a test. They are dropped once a new currency table is in place and
// again at the end, so no definition from another test's table is found.
void ForgetShopCurrencies()
{
    CurrencyDefinition::byKey = nullptr;
    CurrencyDefinition::byCurrencyId = nullptr;
    CurrencyDefinition::byItemId = nullptr;
    CurrencyDefinition::all = nullptr;
}

// One currency row per wallet account, id 100 + kind.
CurrencyTable* ShopCurrencyTable()
{
    auto* currencies = static_cast<CurrencyTable*>(corvane::NewObject(corvane::ClassOf<CurrencyTable>()));
    currencies->rows = corvane::Array<CurrencyRow*>::New(static_cast<int64_t>(std::size(kWalletAccounts)));
    size_t row = 0;
    for (const WalletAccount& account : kWalletAccounts)
    {
        auto* currency = static_cast<CurrencyRow*>(corvane::NewObject(corvane::ClassOf<CurrencyRow>()));
        // Kind 5, for example, gets id 105. The row's position follows the order of the accounts
        // and not the kind, which is why it is counted separately.
        currency->id = static_cast<CurrencyId>(100 + account.kind);
        (*currencies->rows)[row++] = currency;
    }
    return currencies;
}
}

// Hears the catalog's free-flag event for the shop tests.
class ShopFreeFlagProbe : public corvane::Object
{
    CORVANE_CLASS(ShopFreeFlagProbe, corvane::Object)
    static void OnFlag(bool free)
    {
        // The event can be raised while no test listens; the value is then dropped.
        if (s_ShopFreeFlagsHeard != nullptr)
            s_ShopFreeFlagsHeard->push_back(free);
    }
};

corvane::String* ShopText(const char* text)
{
    return corvane::String::New(text);
}

// All packs share one title key, so tests tell them apart by product id.
CoinPackDef* Pack(const char* productId, int32_t kind, int32_t amount, int32_t sortOrder, bool starterOnly)
{
    auto* pack = NewShopRow<CoinPackDef>();
    pack->ProductId = corvane::String::New(productId);
    pack->Kind = kind;
    pack->Amount = amount;
    pack->SortOrder = sortOrder;
    pack->StarterOnly = starterOnly;
    pack->TitleKey = corvane::String::New("shop.pack");
    return pack;
}

// Fixes the row type, so that an empty list can be passed: with Rows({}) the compiler could not
// deduce one. The other empty lists name their type, as in Rows<TimeWarpDef>({}).
corvane::Array<CoinPackDef*>* PackArray(std::initializer_list<CoinPackDef*> packs)
{
    return Rows(packs);
}

CurrencyOfferDef* OfferRow(int32_t kind, int32_t amount, int32_t price)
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

// The prices are stored in the order given, one per level from 0. An empty list makes an array of
// length 0, not null, so a test for null has to set that itself.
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

// Keeps the order of the offers, so a test can check sorting and filtering in one comparison. Each
// offer needs a definition with a product id, as both are dereferenced.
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
    // Cleared before anything is built, so that no manager or listener from an earlier test is
    // picked up.
    PurchaseManager::s_Instance = nullptr;
    PurchaseManager::Initialised = nullptr;
    PurchaseManager::PurchasesChanged = nullptr;
    m_GameData = std::make_unique<InstalledGameData>();
    m_CoinTypes = std::make_unique<InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
    // The table goes in before the lookups are dropped and the progress is created, so what is
    // built from here on finds this test's currencies.
    m_GameData->data->currencyTable = ShopCurrencyTable();
    ForgetShopCurrencies();
    m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    InstalledGameData::Run(m_Progress);
    m_Catalog = KestrumEngine::ScriptableObject::CreateInstance<ShopCatalog>();
    m_Catalog->CoinPacks = PackArray({});
    m_Catalog->CoinPacksAlt = PackArray({});
    m_Catalog->Boosts = Rows({Boost("boost.1", 1)});
    m_Catalog->CurrencyOffers = Rows<CurrencyOfferDef>({});
    m_Catalog->TimeWarps = Rows<TimeWarpDef>({});
    m_Catalog->UpgradeOffers = Rows<UpgradeOfferDef>({});
    m_Catalog->UpgradeOffersAlt = Rows<UpgradeOfferDef>({});
    // Made the running catalog last, when all its lists are set; none of them is ever null for the
    // shop.
    ShopCatalog::instance = m_Catalog;
}

void ShopTest::TearDown()
{
    // Released first, while the progress is still the running one and its game data is still
    // installed.
    m_Progress->get_PurchaseState()->Release();
    ShopCatalog::instance = nullptr;
    // Static events keep their handlers after a test, and a handler left here would be called by
    // the next one.
    ShopCatalog::FirstTimeWarpFreeChanged = nullptr;
    TimeWarpDef::Purchased = nullptr;
    PurchaseFlow::current = nullptr;
    PurchaseFlow::instance = nullptr;
    PurchaseFlow::Succeeded = nullptr;
    PurchaseFlow::Finished = nullptr;
    PurchaseManager::s_Instance = nullptr;
    PurchaseManager::Initialised = nullptr;
    PurchaseManager::PurchasesChanged = nullptr;
    PurchaseStateModel::PurchasesChanged = nullptr;
    ForgetShopCurrencies();
    Currency::AmountSpent = nullptr;
    Currency::TierRaised = nullptr;
    s_ShopFreeFlagsHeard = nullptr;
    GameConfig::instance = nullptr;
    // The progress stops being the running one before the data under it goes. The coin types and
    // the game data are then removed in the reverse order of their installation, and the base
    // fixture comes last.
    InstalledGameData::Run(nullptr);
    m_CoinTypes.reset();
    m_GameData.reset();
    GameFixture::TearDown();
}

double ShopTest::Balance(int32_t kind)
{
    // The account is dereferenced directly, so the kind must be one the wallet holds.
    return m_Progress->get_Wallet()->GetCurrency(kind)->get_Balance();
}

void ShopTest::InstallItemTexts(std::initializer_list<std::pair<const char*, const char*>> texts)
{
    auto* definitions = corvane::Array<ItemDefinition*>::New(texts.size());
    size_t i = 0;
    for (const auto& [name, description] : texts)
    {
        auto* definition = static_cast<ItemDefinition*>(corvane::NewObject(corvane::ClassOf<ItemDefinition>()));
        definition->nameKey = ShopText(name);
        definition->descriptionKey = ShopText(description);
        (*definitions)[i++] = definition;
    }
    auto* table = KestrumEngine::ScriptableObject::CreateInstance<ItemDefinitionTable>();
    table->definitions = definitions;
    // Replaces only the table in the game data; the definitions of the player's own items are not
    // touched.
    m_GameData->data->itemDefinitionTable = table;
}

void ShopTest::SetBoostActive(int32_t id, bool active)
{
    m_Progress->get_PurchaseState()->SetProductActive(id, active);
}

void ShopTest::ListenToFreeFlag(std::vector<bool>& heard)
{
    // Only the address is kept, so the vector has to live as long as the event can be raised. Call
    // this once per test: each further call adds another handler, and all of them write to the
    // vector given last.
    s_ShopFreeFlagsHeard = &heard;
    auto* handler = System::MulticastDelegate::New(corvane::ClassOf<FirstTimeWarpFreeHandler>(), nullptr,
                                                   *corvane::ClassOf<ShopFreeFlagProbe>().FindMethod("OnFlag", 1));
    // Combined with what is there, so a listener set earlier keeps hearing the event.
    ShopCatalog::FirstTimeWarpFreeChanged = static_cast<FirstTimeWarpFreeHandler*>(
        System::MulticastDelegate::Combine(ShopCatalog::FirstTimeWarpFreeChanged, handler));
}

void ShopStoreTest::SetUp()
{
    // Has to run first: it clears the manager's instance, which is asked for again below.
    ShopTest::SetUp();
    m_Store = FakeStore::New(m_Folder.Path() + "/store.json");
    PurchaseCatalogBuilder* builder = PurchaseCatalogBuilder::Create(
        FakeStoreModule::New(StoreNames::kAppStore, m_Store), corvane::Array<StoreModuleBase*>::New(0));
    // Each product is made known on both sides, offered by the store and requested through the
    // builder. "gems.unknown" is on neither, which is how tests get an unavailable product, and
    // "boost.1" matches the boost in the catalog.
    for (const char* id : {"gems.small", "gems.mist", "gems.spark", "boost.1"})
    {
        m_Store->Offer(id, "2.99", "EUR");
        builder->AddProduct(ShopText(id), ProductKind::Consumable);
    }
    PurchaseLogRecorder* log = nullptr;
    PurchasingEntry::Initialize(PurchaseManager::get_Instance(), builder, PurchaseLogRecorder::NewLogger(&log),
                                ShopText(m_Folder.Path().c_str()), TransactionReporter::New());
    // Delivers the store's answer to the start-up, so that tests begin with a manager that is
    // ready and not one still waiting.
    m_Store->Pump();
}

// Adds to the balance and does not set it: funding 40 on top of 100 gives 140.
void ShopStoreTest::Fund(int32_t kind, double amount)
{
    m_Progress->get_Wallet()->Add(CurrencyAmount::New(kind, amount), ShopText("test"));
}
}

// Makes OnFlag known to the runtime by name; ListenToFreeFlag looks it up there with one argument.
CORVANE_DEFINE_CLASS(kestrum::test::shop::ShopFreeFlagProbe, GameAssembly, "Tests", "ShopFreeFlagProbe",
                     corvane::kClassPublic, CORVANE_METHOD(OnFlag))
