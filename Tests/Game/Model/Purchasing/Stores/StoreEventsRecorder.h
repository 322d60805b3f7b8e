#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"

#include <string>
#include <vector>

namespace store_test_support
{
// Hears a store as the core would, one line per event.
class StoreEventsRecorder : public corvane::Object, public IStoreEvents
{
    CORVANE_CLASS(StoreEventsRecorder, corvane::Object)

public:
    static StoreEventsRecorder* New();
    ProductCatalog* get_Catalog() override { return nullptr; }
    void OnStoreSetupFailed(SetupFailureKind kind) override;
    // A line per product: store id|title|price text|price.
    void OnProductsRetrieved(StoreProductList* records) override;
    void OnPurchaseSucceeded(corvane::String* id, corvane::String* receipt, corvane::String* transactionId) override;
    void OnPurchaseFailed(PurchaseFailureRecord* record) override;

    static inline std::vector<std::string> s_Lines;
};
}
