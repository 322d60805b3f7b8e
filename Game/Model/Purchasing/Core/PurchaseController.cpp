/*
 * Drives one store and reports to one listener. Start builds the catalogue and asks the store for
 * products; the answer comes back through OnProductsRetrieved, which updates the products, settles
 * readiness and then delivers the purchases that came with them. Purchases reported later enter
 * through OnPurchaseSucceeded, and both paths meet in DeliverIfNew, where the transaction log
 * decides between delivery and merely finishing. The products in the catalogue are shared state:
 * their transaction id and receipt must be set before delivery, which reads them from the product.
 */
#include "Game/Model/Purchasing/Core/PurchaseController.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductCatalog.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/PurchaseTransactionLog.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Json/ScriptJson.h"
#include "ScriptAPI/Logging/Logger.h"

namespace
{
// Lets log messages be built from script strings that may be null.
std::string TextOf(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string("(null)");
}

corvane::String* OrEmpty(corvane::String* text)
{
    return text != nullptr ? text : corvane::String::New("");
}
}

PurchaseController* PurchaseController::New(PurchaseTransactionLog* transactionLog, KestrumEngine::Logger* logger,
                                            IPurchaseStore* store, corvane::String* storeName)
{
    auto* made = static_cast<PurchaseController*>(corvane::NewObject(corvane::ClassOf<PurchaseController>()));
    made->m_TransactionLog = transactionLog;
    made->m_Logger = logger;
    // A null store, or one that is not a script object, raises here and not at the first store
    // call.
    made->m_Store = &corvane::Required(OwnerOf(store));
    made->m_StoreName = storeName;
    return made;
}

IPurchaseStore* PurchaseController::Store()
{
    // The field holds the object, so the interface is recovered by a cross-cast on each use; New
    // took that object from an IPurchaseStore.
    return dynamic_cast<IPurchaseStore*>(m_Store);
}

IControllerListener* PurchaseController::Listener()
{
    // Start accepts a listener that is null or no script object; the exception then comes here, at
    // the first report to it.
    return &corvane::Required(dynamic_cast<IControllerListener*>(m_Listener));
}

void PurchaseController::Log(const std::string& message)
{
    if (m_Logger != nullptr)
        m_Logger->Log(KestrumEngine::LogType::Log, corvane::String::New(message.data(), message.size()));
}

void PurchaseController::Start(IControllerListener* listener, DefinitionList* definitions)
{
    m_Listener = OwnerOf(listener);
    auto* products = corvane::Array<Product*>::New(definitions->get_Count());
    for (int32_t i = 0; i < definitions->get_Count(); ++i)
        (*products)[static_cast<size_t>(i)] = Product::New(definitions->get_Item(i), ProductMetadata::New());
    // The catalogue must be in place before Initialize, which hands this controller to the store:
    // from then on the store can call get_Catalog and the event methods.
    m_Catalog = ProductCatalog::New(products);
    Store()->Initialize(this);
    // The store gets a list of its own, so adding or removing entries there leaves the caller's
    // list as it was. The definitions themselves are shared.
    DefinitionList* copy = DefinitionList::New();
    for (ProductDefinition* definition : *definitions)
        copy->Add(definition);
    Store()->RetrieveProducts(copy);
}

void PurchaseController::OnProductsRetrieved(StoreProductList* records)
{
    for (StoreProductRecord* record : corvane::Required(records))
    {
        // Records are matched by store-specific id, not by the game's id. One without a match is
        // logged and skipped, and the rest are still applied.
        Product* product = m_Catalog->WithStoreSpecificId(record->get_storeSpecificId());
        if (product == nullptr)
        {
            Log("The store returned a product the catalogue does not hold: " + TextOf(record->get_storeSpecificId()));
            continue;
        }
        product->set_purchasable(true);
        product->set_metadata(record->get_metadata());
        // The id is overwritten even when the record has none, whereas an envelope from earlier
        // stays when the record's receipt is empty.
        product->set_transactionId(record->get_transactionId());
        if (!corvane::String::IsNullOrEmpty(record->get_receipt()))
            product->set_receipt(WrapReceipt(record->get_receipt(), record->get_transactionId()));
    }
    // Readiness is settled before any delivery, so on the first retrieval the listener hears
    // OnReady or OnSetupFailed ahead of HandlePurchase.
    DecideReadiness();
    for (Product* product : *m_Catalog->get_all())
    {
        // Both parts are needed: the log cannot record an empty id, so such a purchase would be
        // delivered again on each retrieval.
        if (product->get_hasReceipt() && !corvane::String::IsNullOrEmpty(product->get_transactionId()))
            DeliverIfNew(product);
    }
}

void PurchaseController::DecideReadiness()
{
    if (m_Ready)
        return;
    // The loop does not stop at the first purchasable product, so that each unavailable one is
    // logged. With three products of which one is purchasable, two are logged and the listener
    // still gets OnReady.
    bool anyPurchasable = false;
    for (Product* product : *m_Catalog->get_all())
    {
        if (product->get_purchasable())
        {
            anyPurchasable = true;
            continue;
        }
        Log("Product not available for purchase: " + TextOf(product->get_definition()->get_id()) + " (" +
            TextOf(product->get_definition()->get_storeSpecificId()) + ")");
    }
    if (anyPurchasable)
        Listener()->OnReady(this);
    else
        Listener()->OnSetupFailed(SetupFailureKind::NoPurchasableProducts);
    // Marks the decision as made, after a failure as well, so true does not mean that setup
    // succeeded. Later retrievals update products and deliver purchases but report no readiness
    // again.
    m_Ready = true;
}

void PurchaseController::BuyProduct(Product* product)
{
    BuyProduct(product, corvane::String::New(""));
}

void PurchaseController::BuyProduct(Product* product, corvane::String* developerPayload)
{
    if (product == nullptr)
    {
        Log("A purchase was asked for without a product; nothing is bought.");
        return;
    }
    if (!product->get_purchasable())
    {
        // The store is not contacted; the listener is told of the failure before this call
        // returns.
        Listener()->OnPurchaseFailed(product, PurchaseFailureKind::ProductNotAvailable);
        return;
    }
    // This only starts the purchase. Its outcome arrives through OnPurchaseSucceeded or
    // OnPurchaseFailed.
    Store()->Purchase(product->get_definition(), developerPayload);
    Log("Purchase started: " + TextOf(product->get_Id()));
}

void PurchaseController::OnPurchaseSucceeded(corvane::String* storeSpecificId, corvane::String* receipt,
                                             corvane::String* transactionId)
{
    // There is no catalogue until Start has run, and a purchase reported before that is treated
    // like one of an unknown product.
    Product* product = m_Catalog != nullptr ? m_Catalog->WithStoreSpecificId(storeSpecificId) : nullptr;
    if (product == nullptr)
    {
        // A purchase the catalogue does not know (an old product, another build's) still reaches
        // the game, as a product of its own outside the catalogue.
        product = Product::New(ProductDefinition::New(storeSpecificId, storeSpecificId, ProductKind::NonConsumable),
                               ProductMetadata::New());
    }
    product->set_transactionId(transactionId);
    product->set_receipt(WrapReceipt(receipt, transactionId));
    DeliverIfNew(product);
}

corvane::String* PurchaseController::WrapReceipt(corvane::String* receipt, corvane::String* transactionId)
{
    using TextMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    // For transaction "T1" and a null receipt, the envelope holds the store's name, "T1" and an
    // empty payload. The keys are shared constants because the receipt is parsed again elsewhere.
    TextMap* envelope = TextMap::New();
    envelope->Add(corvane::String::New(kStoreKey), m_StoreName);
    envelope->Add(corvane::String::New(kTransactionIdKey), OrEmpty(transactionId));
    envelope->Add(corvane::String::New(kPayloadKey), OrEmpty(receipt));
    return KestrumEngine::ScriptJson::ToJsonText(envelope);
}

void PurchaseController::DeliverIfNew(Product* product)
{
    corvane::String* transactionId = product->get_transactionId();
    if (m_TransactionLog->HasRecordOf(transactionId))
    {
        Log("Already recorded transaction, finished without delivery: " +
            PurchaseTransactionLog::ShortForm(transactionId));
        // A recorded transaction that the store still reports was not finished there, for example
        // because the game stopped between recording and finishing. Finishing it again without
        // delivery closes that gap.
        Store()->FinishTransaction(product->get_definition(), transactionId);
        return;
    }
    // Any answer but Complete leaves the transaction unrecorded and unfinished, so if the store
    // reports it again it is delivered again, until ConfirmPurchase is called.
    if (Listener()->HandlePurchase(PurchaseEvent::New(product)) == PurchaseHandling::Complete)
        ConfirmPurchase(product);
}

// Serves both the Complete answer and the game's later confirmation. The store is told even when
// nothing was recorded, be it for an empty id or a failed write, since Record logs script
// exceptions instead of passing them on.
void PurchaseController::ConfirmPurchase(Product* product)
{
    corvane::Required(product);
    // Recorded (durably) before the store is told, so a re-delivery after this is caught.
    m_TransactionLog->Record(product->get_transactionId());
    Store()->FinishTransaction(product->get_definition(), product->get_transactionId());
}

void PurchaseController::OnPurchaseFailed(PurchaseFailureRecord* record)
{
    corvane::Required(record);
    Product* product = m_Catalog != nullptr ? m_Catalog->WithStoreSpecificId(record->get_productId()) : nullptr;
    if (product == nullptr)
    {
        Log("A purchase of a product the catalogue does not hold failed: " + TextOf(record->get_productId()));
        return;
    }
    Log("Purchase failed: " + TextOf(product->get_Id()));
    Listener()->OnPurchaseFailed(product, record->get_kind());
}

void PurchaseController::OnStoreSetupFailed(SetupFailureKind kind)
{
    // Leaves m_Ready alone, so products that arrive afterwards can still lead to a readiness
    // decision.
    Listener()->OnSetupFailed(kind);
}

CORVANE_DEFINE_CLASS(PurchaseController, GameAssembly, "", "PurchaseController",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Store, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Listener, corvane::kFieldPrivate), CORVANE_FIELD(m_Logger, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_TransactionLog, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_StoreName, corvane::kFieldPrivate), CORVANE_FIELD(m_Ready, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Catalog, corvane::kFieldPrivate))
