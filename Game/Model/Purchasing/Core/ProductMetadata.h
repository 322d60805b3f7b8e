#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Decimal.h"

namespace corvane
{
class String;
}

// What the store tells about a product. The field names are the keys of the store's product
// messages.
class ProductMetadata : public corvane::Object
{
    CORVANE_CLASS(ProductMetadata, corvane::Object)

    static ProductMetadata* New(corvane::String* priceString, corvane::String* title, corvane::String* description,
                                corvane::String* currencyCode, System::Decimal price);
    // Every text null and the price zero.
    static ProductMetadata* New();

    corvane::String* get_localizedPriceString() { return localizedPriceString; }
    void set_localizedPriceString(corvane::String* value) { localizedPriceString = value; }
    corvane::String* get_localizedTitle() { return localizedTitle; }
    void set_localizedTitle(corvane::String* value) { localizedTitle = value; }
    corvane::String* get_localizedDescription() { return localizedDescription; }
    void set_localizedDescription(corvane::String* value) { localizedDescription = value; }
    // The ISO 4217 code; null when the store gave none.
    corvane::String* get_isoCurrencyCode() { return isoCurrencyCode; }
    void set_isoCurrencyCode(corvane::String* value) { isoCurrencyCode = value; }
    System::Decimal get_localizedPrice() { return localizedPrice; }
    void set_localizedPrice(System::Decimal value) { localizedPrice = value; }

    corvane::String* localizedPriceString = nullptr;
    corvane::String* localizedTitle = nullptr;
    corvane::String* localizedDescription = nullptr;
    corvane::String* isoCurrencyCode = nullptr;
    System::Decimal localizedPrice;
};
