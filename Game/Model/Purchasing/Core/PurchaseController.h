#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Platform/Corvane/Object.h"

#include <string>

namespace KestrumEngine
{
class Logger;
}
class PurchaseTransactionLog;

// Between one store and the game: decides once whether purchasing is ready, turns every store
// purchase into a product carrying a receipt envelope, keeps a transaction from reaching the game
// twice through the transaction log, and finishes transactions once the game has taken them.
// Main thread only.
class PurchaseController : public corvane::Object, public IStoreEvents, public IPurchaseControl
{
    CORVANE_CLASS(PurchaseController, corvane::Object)

    // The receipt envelope's members, read back by the analytics reporter.
    static constexpr const char* kStoreKey = "Store";
    static constexpr const char* kTransactionIdKey = "TransactionID";
    static constexpr const char* kPayloadKey = "Payload";

    static PurchaseController* New(PurchaseTransactionLog* transactionLog, KestrumEngine::Logger* logger,
                                   IPurchaseStore* store, corvane::String* storeName);

    // Builds the catalogue from the definitions (in the set's order, none purchasable yet), then
    // starts the store and asks it for the products.
    template<class DefinitionSet>
    void Start(IControllerListener* listener, DefinitionSet* definitions)
    {
        DefinitionList* ordered = DefinitionList::New();
        for (ProductDefinition* definition : *definitions)
            ordered->Add(definition);
        Start(listener, ordered);
    }
    void Start(IControllerListener* listener, DefinitionList* definitions);

    ProductCatalog* get_Catalog() override { return m_Catalog; }
    void set_Catalog(ProductCatalog* catalog) { m_Catalog = catalog; }
    bool get_Ready() { return m_Ready; }

    // IStoreEvents
    void OnStoreSetupFailed(SetupFailureKind kind) override;
    void OnProductsRetrieved(StoreProductList* records) override;
    void OnPurchaseSucceeded(corvane::String* storeSpecificId, corvane::String* receipt,
                             corvane::String* transactionId) override;
    void OnPurchaseFailed(PurchaseFailureRecord* record) override;

    // IPurchaseControl
    void BuyProduct(Product* product) override;
    void BuyProduct(Product* product, corvane::String* developerPayload) override;
    void ConfirmPurchase(Product* product) override;

    // The envelope: store name, transaction id ("" for none) and the store's receipt ("" for none).
    corvane::String* WrapReceipt(corvane::String* receipt, corvane::String* transactionId);

    corvane::Object* m_Store = nullptr;
    corvane::Object* m_Listener = nullptr;
    KestrumEngine::Logger* m_Logger = nullptr;
    PurchaseTransactionLog* m_TransactionLog = nullptr;
    corvane::String* m_StoreName = nullptr;
    bool m_Ready = false;
    ProductCatalog* m_Catalog = nullptr;

private:
    IPurchaseStore* Store();
    IControllerListener* Listener();
    void DecideReadiness();
    void DeliverIfNew(Product* product);
    void Log(const std::string& message);
};
