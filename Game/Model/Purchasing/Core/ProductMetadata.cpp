/*
 * Creates the record of a product's store texts and price, either empty or filled from the
 * arguments. The full form starts from the empty one, so a field that it does not assign keeps its
 * default.
 */
#include "Game/Model/Purchasing/Core/ProductMetadata.h"

#include "Game/Base/GameAssembly.h"

ProductMetadata* ProductMetadata::New(corvane::String* priceString, corvane::String* title,
                                      corvane::String* description, corvane::String* currencyCode,
                                      System::Decimal price)
{
    ProductMetadata* made = New();
    made->localizedPriceString = priceString;
    made->localizedTitle = title;
    made->localizedDescription = description;
    // May be null, and that has an effect: PurchaseAnalyticsReporter does not report a purchase
    // whose currency code is null.
    made->isoCurrencyCode = currencyCode;
    made->localizedPrice = price;
    return made;
}

ProductMetadata* ProductMetadata::New()
{
    return static_cast<ProductMetadata*>(corvane::NewObject(corvane::ClassOf<ProductMetadata>()));
}

// These names have to match the keys in the store's messages, so renaming a field breaks the
// match.
CORVANE_DEFINE_CLASS(ProductMetadata, GameAssembly, "", "ProductMetadata", corvane::kClassPublic,
                     CORVANE_FIELD(localizedPriceString, corvane::kFieldPublic),
                     CORVANE_FIELD(localizedTitle, corvane::kFieldPublic),
                     CORVANE_FIELD(localizedDescription, corvane::kFieldPublic),
                     CORVANE_FIELD(isoCurrencyCode, corvane::kFieldPublic),
                     CORVANE_FIELD(localizedPrice, corvane::kFieldPublic))
