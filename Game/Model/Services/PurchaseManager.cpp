/*
 * Runs the game's store purchases through one manager object. StartPurchasing gathers product ids
 * from the shop catalogue and starts the setup, and OnReady later stores the control that lookups
 * and buys go through; until then no product is found. Buy lets one purchase wait at a time. The
 * store's answer comes back through HandlePurchase or OnPurchaseFailed, which build a result and
 * pass it to Report: the waiting buyer's callback hears it first, then the shared event.
 */
#include "Game/Model/Services/PurchaseManager.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductCatalog.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/PurchasingEntry.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Purchasing/Stores/AppReceipt.h"
#include "Game/Model/Purchasing/Stores/PlatformStoreImpl.h"
#include "Game/Model/Purchasing/Stores/StandardStoreModule.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/EnumServices.h"

#include <string>

// Sets only the outcome and the product; the callers fill in the record, the failure kind and the
// own-request mark before they pass the result on.
PurchaseResult* PurchaseResult::New(bool success, Product* product)
{
    auto* result = static_cast<PurchaseResult*>(corvane::NewObject(corvane::ClassOf<PurchaseResult>()));
    result->m_Success = success;
    result->m_Product = product;
    return result;
}

void PurchaseCompleted::Invoke(PurchaseResult* result)
{
    void* arguments[] = {result};
    MulticastDelegate::Invoke(arguments);
}

void RestoreCompleted::Invoke(bool succeeded)
{
    // A bool travels as its address, while the result object in PurchaseCompleted travels as the
    // pointer itself. The parameter outlives the call, so the address stays valid for the
    // handlers.
    void* arguments[] = {&succeeded};
    MulticastDelegate::Invoke(arguments);
}

PurchaseManager* PurchaseManager::get_Instance()
{
    if (s_Instance == nullptr)
        s_Instance = static_cast<PurchaseManager*>(corvane::NewObject(corvane::ClassOf<PurchaseManager>()));
    return s_Instance;
}

bool PurchaseManager::IsInitialised()
{
    // Reads the field instead of get_Instance, so asking does not create the manager. An existing
    // manager still counts as not initialised until OnReady has given it a control.
    return s_Instance != nullptr && s_Instance->Control() != nullptr;
}

IPurchaseControl* PurchaseManager::Control()
{
    // The control is kept as a plain object and cast back on each use; before OnReady the cast of
    // null gives null, which the callers test for.
    return dynamic_cast<IPurchaseControl*>(m_Control);
}

void PurchaseManager::Initialise(PurchaseCatalogBuilder* builder)
{
    PurchasingEntry::Initialize(get_Instance(), builder);
}

void PurchaseManager::StartPurchasing()
{
    if (s_PurchasingStarted)
        return;
    // Set before the setup runs and not cleared by OnSetupFailed, so later calls do nothing
    // whether or not the setup succeeded.
    s_PurchasingStarted = true;
    StandardStoreModule* module = StandardStoreModule::GetShared();
    module->set_useFakeStoreUIMode(FallbackStoreUiMode::None);
    PurchaseCatalogBuilder* builder = PurchaseCatalogBuilder::Create(module, corvane::Array<StoreModuleBase*>::New(0));
    builder->StoreConfigure<WindowsStoreConfiguration>()->set_useMockBillingSystem(false);
    if (ShopCatalog* catalog = ShopCatalog::get_Instance())
    {
        // Either array may be absent, and an entry that is null or has no product id is passed
        // over, so a partly filled catalogue still registers the rest.
        for (ShopCatalog::PackArray* packs : {catalog->CoinPacks, catalog->CoinPacksAlt})
            if (packs != nullptr)
                for (CoinPackDef* pack : *packs)
                    if (pack != nullptr && !corvane::String::IsNullOrEmpty(pack->ProductId))
                        builder->AddProduct(pack->ProductId, ProductKind::Consumable);
        // Boosts are registered as subscriptions, the kind that ReportCompleted later reads to set
        // the record's isSubscription.
        if (catalog->Boosts != nullptr)
            for (BoostProductDef* boost : *catalog->Boosts)
                if (boost != nullptr && !corvane::String::IsNullOrEmpty(boost->ProductId))
                    builder->AddProduct(boost->ProductId, ProductKind::Subscription);
    }
    Initialise(builder);
}

bool PurchaseManager::IsProductAvailable(corvane::String* productId)
{
    // Goes through get_Instance, so unlike IsInitialised this creates the manager if there is
    // none; the answer is then false, as a new manager has no control.
    Product* product = get_Instance()->GetProduct(productId);
    return product != nullptr && product->get_purchasable();
}

void PurchaseManager::OnSetupFailed(SetupFailureKind)
{
    GameLog::Error(corvane::String::New(kSetupFailedMessage));
}

// A purchase need not belong to the waiting buy: if its id differs, or no buy waits, only the
// shared event hears the result and a waiting buy goes on waiting. PurchasesChanged is raised and
// Complete answered even when the event carries no product.
PurchaseHandling PurchaseManager::HandlePurchase(PurchaseEvent* event)
{
    Product* product = event != nullptr ? event->get_purchasedProduct() : nullptr;
    if (product != nullptr)
    {
        PurchaseResult* result = PurchaseResult::New(true, product);
        result->m_Record = ReportCompleted(product);
        // Has to be read before Report, because Finish clears the pending product that IsPending
        // compares with.
        result->m_AnswersOwnRequest = IsPending(product);
        Report(result);
    }
    if (PurchasesChanged != nullptr)
        PurchasesChanged->Invoke();
    return PurchaseHandling::Complete;
}

PurchaseRecord* PurchaseManager::ReportCompleted(Product* product)
{
    ProductDefinition* definition = product->get_definition();
    PurchaseRecord* record = PurchaseRecord::New(definition->get_id(), corvane::String::Empty());
    // Without metadata the price and currency stay as the new record has them; a missing currency
    // code alone does not hold back the price.
    if (ProductMetadata* metadata = product->get_metadata())
    {
        record->price = metadata->get_localizedPrice();
        if (metadata->get_isoCurrencyCode() != nullptr)
            record->currencyCode = metadata->get_isoCurrencyCode();
    }
    record->extraText = corvane::String::Empty();
    record->isSubscription = definition->get_type() == ProductKind::Subscription;
    AnalyticsDispatcher::ReportPurchase(record);
    AnalyticsDispatcher::LogPurchaseSucceeded(definition->get_id());
    return record;
}

// Either the product or its definition may be missing: the failure is then left out of the
// analytics log, but a result is still built and reported.
void PurchaseManager::OnPurchaseFailed(Product* product, PurchaseFailureKind kind)
{
    if (product != nullptr && product->get_definition() != nullptr)
        AnalyticsDispatcher::LogPurchaseFailed(product->get_definition()->get_id(),
                                               System::EnumServices::ToString(kind));
    PurchaseResult* result = PurchaseResult::New(false, product);
    // No ids are compared here, unlike in HandlePurchase, so a failure that names no product still
    // releases the waiting buy.
    result->m_FailureKind = kind;
    // The store fails only what was asked of it; a failure while a buy waits answers that buy.
    result->m_AnswersOwnRequest = m_PendingProduct != nullptr;
    Report(result);
}

void PurchaseManager::OnReady(IPurchaseControl* control, IExtensionSource* extensions)
{
    m_Control = dynamic_cast<corvane::Object*>(control);
    // Reset first, so that a failed or skipped lookup leaves no device store from an earlier
    // setup. GetSubscriptionExpiry then relies on the product's own receipt.
    m_DeviceStore = nullptr;
    if (extensions != nullptr)
    {
        // A store module that brings no App Store operations registers none: the lookup raises.
        try
        {
            m_DeviceStore =
                dynamic_cast<PlatformStoreImpl*>(extensions->GetExtension(corvane::ClassOf<IAppStoreExtensions>()));
        }
        catch (const corvane::ScriptThrow&)
        {
        }
    }
    // Raised last, so listeners can already look up products and buy.
    if (Initialised != nullptr)
        Initialised->Invoke();
}

bool PurchaseManager::IsPending(Product* product)
{
    // Products are matched by id and not by pointer, so another object for the same product still
    // answers the buy.
    return product != nullptr && m_PendingProduct != nullptr &&
           corvane::String::op_Equality(product->get_definition()->get_id(),
                                        m_PendingProduct->get_definition()->get_id());
}

// Both pending fields are emptied before the callback runs, so the callback may start the next
// purchase at once. Clearing them afterwards would make Buy refuse that purchase as busy, or would
// wipe it out.
void PurchaseManager::Finish(PurchaseResult* result)
{
    PurchaseCompleted* callback = m_PendingCallback;
    m_PendingProduct = nullptr;
    m_PendingCallback = nullptr;
    if (callback != nullptr)
        callback->Invoke(result);
}

void PurchaseManager::Report(PurchaseResult* result)
{
    // The buyer comes before the shared event. When ResultReported is raised for an answered buy,
    // the pending fields are therefore empty or already hold a new buy that the callback started.
    if (result->m_AnswersOwnRequest)
        Finish(result);
    if (ResultReported != nullptr)
        ResultReported->Invoke(result);
}

bool PurchaseManager::CanRestore()
{
    return IsInitialised();
}

void PurchaseManager::RestorePurchases(RestoreCompleted* callback)
{
    if (callback != nullptr)
        callback->Invoke(false);
}

// The minimum date stands for no known expiry: no manager or control, no catalogue, an empty id or
// an unknown product.
System::DateTime PurchaseManager::GetSubscriptionExpiry(corvane::String* storeProductId)
{
    IPurchaseControl* control = s_Instance != nullptr ? s_Instance->Control() : nullptr;
    if (control == nullptr || control->get_Catalog() == nullptr || corvane::String::IsNullOrEmpty(storeProductId))
        return System::DateTime::get_MinValue();
    // Looks up by the store's own id, whereas GetProduct uses the game's id; the two are not
    // interchangeable.
    Product* product = control->get_Catalog()->WithStoreSpecificId(storeProductId);
    if (product == nullptr)
        return System::DateTime::get_MinValue();
    // A product bought in this run carries the receipt of its purchase; else the device store's app
    // receipt still lists what earlier runs bought.
    if (!corvane::String::IsNullOrEmpty(product->get_receipt()) || s_Instance->m_DeviceStore == nullptr)
        return AppReceipt::SubscriptionExpiry(product->get_receipt(), storeProductId);
    return AppReceipt::SubscriptionExpiryIn(s_Instance->m_DeviceStore->get_AppReceipt(), storeProductId);
}

Product* PurchaseManager::GetProduct(corvane::String* productId)
{
    // Products come from the initialised store; without one no id names a product.
    IPurchaseControl* control = Control();
    if (control == nullptr || corvane::String::IsNullOrEmpty(productId) || control->get_Catalog() == nullptr)
        return nullptr;
    return control->get_Catalog()->WithId(productId);
}

// Unlike GetProduct this logs an error for each miss, and it does not create a manager to search
// in.
Product* PurchaseManager::FindProduct(corvane::String* productId)
{
    if (s_Instance == nullptr)
    {
        GameLog::Error(corvane::String::New(kNoManagerMessage));
        return nullptr;
    }
    if (Product* product = s_Instance->GetProduct(productId))
        return product;
    // A null id is written as empty text, since a std::string cannot be built from a null string
    // object.
    const std::string text =
        kUnknownProductFirst + (productId != nullptr ? productId->ToUtf8() : std::string()) + kUnknownProductSecond;
    GameLog::Error(corvane::String::New(text.c_str()));
    return nullptr;
}

void PurchaseManager::Buy(corvane::String* productId, PurchaseCompleted* callback)
{
    const std::string name = productId != nullptr ? productId->ToUtf8() : std::string();
    Product* product = GetProduct(productId);
    // An unknown product or a buy already waiting refuses the call. If A waits and B is asked for,
    // B's callback hears a failure of kind Unknown at once, and A stays pending.
    if (product == nullptr || m_PendingProduct != nullptr)
    {
        const std::string message = product == nullptr
                                        ? "Purchase of '" + name + "' failed: the store does not know the product"
                                        : kBusyMessage + name;
        GameLog::Warning(corvane::String::New(message.c_str(), message.size()));
        PurchaseResult* refused = PurchaseResult::New(false, product);
        refused->m_FailureKind =
            product == nullptr ? PurchaseFailureKind::ProductNotAvailable : PurchaseFailureKind::Unknown;
        // The refused result goes straight to this call's callback and not through Report, which
        // would finish the other, waiting buy with it. ResultReported therefore does not hear of
        // refusals.
        refused->m_AnswersOwnRequest = true;
        if (callback != nullptr)
            callback->Invoke(refused);
        return;
    }
    // Product and callback are stored before the store is asked, so an answer that arrives inside
    // BuyProduct already finds its buy.
    m_PendingProduct = product;
    m_PendingCallback = callback;
    // The control cannot be null here, because GetProduct returns a product only when there is
    // one.
    Control()->BuyProduct(product);
}

// The Invoke signatures declared for the two delegates match the arguments packed by their native
// Invoke methods above; change both together.
CORVANE_DEFINE_CLASS(PurchaseResult, GameAssembly, "", "PurchaseResult", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_Success, corvane::kFieldPublic), CORVANE_FIELD(m_Product, corvane::kFieldPublic),
                     CORVANE_FIELD(m_FailureKind, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Record, corvane::kFieldPublic),
                     CORVANE_FIELD(m_AnswersOwnRequest, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PurchaseCompleted, GameAssembly, "", "PurchaseCompleted",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(PurchaseResult*)>("Invoke"))
CORVANE_DEFINE_CLASS(RestoreCompleted, GameAssembly, "", "RestoreCompleted",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(PurchaseManager, GameAssembly, "", "PurchaseManager",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(Initialised, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(PurchasesChanged, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ResultReported, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_PurchasingStarted, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Control, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_DeviceStore, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_PendingProduct, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_PendingCallback, corvane::kFieldPrivate))
