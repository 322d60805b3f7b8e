#include "Tests/Game/Model/Purchasing/Stores/StoreEventsRecorder.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Platform/Corvane/String.h"

namespace store_test_support
{
StoreEventsRecorder* StoreEventsRecorder::New()
{
    return static_cast<StoreEventsRecorder*>(corvane::NewObject(corvane::ClassOf<StoreEventsRecorder>()));
}

void StoreEventsRecorder::OnStoreSetupFailed(SetupFailureKind kind)
{
    s_Lines.push_back("setup failed " + std::to_string(static_cast<int>(kind)));
}

void StoreEventsRecorder::OnProductsRetrieved(StoreProductList* records)
{
    for (StoreProductRecord* record : *records)
    {
        ProductMetadata* metadata = record->get_metadata();
        s_Lines.push_back(record->get_storeSpecificId()->ToUtf8() + "|" + metadata->get_localizedTitle()->ToUtf8() +
                          "|" + metadata->get_localizedPriceString()->ToUtf8() + "|" +
                          metadata->get_localizedPrice().ToUtf8());
    }
}

void StoreEventsRecorder::OnPurchaseSucceeded(corvane::String* id, corvane::String* receipt,
                                              corvane::String* transactionId)
{
    s_Lines.push_back("bought " + id->ToUtf8() + " " + receipt->ToUtf8() + " " + transactionId->ToUtf8());
}

void StoreEventsRecorder::OnPurchaseFailed(PurchaseFailureRecord* record)
{
    s_Lines.push_back("failed " + record->get_productId()->ToUtf8());
}
}

CORVANE_DEFINE_CLASS(store_test_support::StoreEventsRecorder, GameAssembly, "Tests", "StoreEventsRecorder",
                     corvane::kClassPublic)
