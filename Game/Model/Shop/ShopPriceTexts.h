#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Decimal.h"

// The shop's price texts of store products.
class ShopPriceTexts : public corvane::Object
{
    CORVANE_CLASS(ShopPriceTexts, corvane::Object)

    // The store's localized price, or the fallback text when the store does not know the product.
    static corvane::String* StorePrice(corvane::String* productId);
    // The price over 30 days, rounded half to even to the cent, with the symbol of the currency;
    // empty for a currency code outside the known six.
    static corvane::String* DailyPrice(System::Decimal price, corvane::String* currencyCode);

    static constexpr char kFallbackKey[] = "shop.price.unavailable";
    static constexpr int32_t kDaysPerPeriod = 30;
};
