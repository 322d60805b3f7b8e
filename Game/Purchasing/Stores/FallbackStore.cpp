#include "Game/Purchasing/Stores/FallbackStore.h"

#include "Game/GameAssembly.h"
#include "Game/Purchasing/Core/ProductDefinition.h"
#include "Game/Purchasing/Core/ProductMetadata.h"
#include "Game/Purchasing/Core/StoreRecords.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Guid.h"

#include <string>

FallbackStore* FallbackStore::New()
{
    auto* store = static_cast<FallbackStore*>(corvane::NewObject(corvane::ClassOf<FallbackStore>()));
    store->m_PurchasedIds = TextList::New();
    return store;
}

IStoreEvents* FallbackStore::Events()
{
    return &corvane::Required(dynamic_cast<IStoreEvents*>(m_Events));
}

void FallbackStore::Initialize(IStoreEvents* events)
{
    m_Events = OwnerOf(events);
}

void FallbackStore::RetrieveProducts(DefinitionList* definitions)
{
    StoreProductList* retrieved = StoreProductList::New();
    System::Decimal price;
    System::Decimal::TryParse(corvane::String::New("0.01"), price);
    for (ProductDefinition* definition : corvane::Required(definitions))
    {
        if (corvane::String::op_Equality(definition->get_id(), m_UnavailableProductId))
            continue;
        const std::string title = kTitlePrefix + definition->get_id()->ToUtf8();
        ProductMetadata* metadata =
            ProductMetadata::New(corvane::String::New(kPriceText), corvane::String::New(title.c_str(), title.size()),
                                 corvane::String::New(kDescription), corvane::String::New(kCurrencyCode), price);
        retrieved->Add(StoreProductRecord::New(definition->get_storeSpecificId(), metadata));
    }
    Events()->OnProductsRetrieved(retrieved);
}

void FallbackStore::Purchase(ProductDefinition* definition, corvane::String*)
{
    ProductDefinition& product = corvane::Required(definition);
    m_PurchaseStarted = true;
    if (product.get_type() != ProductKind::Consumable)
        m_PurchasedIds->Add(product.get_storeSpecificId());
    Events()->OnPurchaseSucceeded(product.get_storeSpecificId(), corvane::String::New(kReceipt),
                                  System::Guid::NewGuid().ToString());
}

void FallbackStore::FinishTransaction(ProductDefinition*, corvane::String*) {}

CORVANE_DEFINE_ENUM(FallbackStoreUiMode, GameAssembly, "", "FallbackStoreUiMode", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(None), CORVANE_ENUM_VALUE(ConfirmOrCancel), CORVANE_ENUM_VALUE(ChooseOutcome))
CORVANE_DEFINE_CLASS(FallbackStore, GameAssembly, "", "FallbackStore", corvane::kClassPublic,
                     CORVANE_FIELD(m_Events, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_PurchasedIds, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_PurchaseStarted, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_UnavailableProductId, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_UiMode, corvane::kFieldPrivate))
