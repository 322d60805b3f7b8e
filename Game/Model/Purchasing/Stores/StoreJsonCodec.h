#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/GenericDictionary.h"

namespace corvane
{
class String;
}
class ProductMetadata;

// The store messages' JSON. Decoding validates by cast and index, as script code reading the tree
// would: a missing required key raises System.Collections.Generic.KeyNotFoundException, a value of
// the wrong type System.InvalidCastException, a reason that names no member
// System.ArgumentException, unreadable text System.NullReferenceException. Nothing is caught
// here: the error goes to whoever handles the message. The price alone is not required.
class StoreJsonCodec : public corvane::Object
{
    CORVANE_CLASS(StoreJsonCodec, corvane::Object)

    using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    // The keys of the members the native half never sends but the script side reads.
    static constexpr char kReceiptKey[] = "receipt";
    static constexpr char kTransactionIdKey[] = "transactionId";
    static constexpr char kMessageKey[] = "message";

    // "id", "storeSpecificId", "type" (the kind's name), in that order.
    static corvane::String* EncodeDefinition(ProductDefinition* definition);
    static corvane::String* EncodeDefinitionList(DefinitionList* definitions);

    static StoreProductList* DecodeProductRecords(corvane::String* json);
    // A missing or unreadable "localizedPrice" leaves the product without a price (zero), with a
    // warning naming the product.
    static ProductMetadata* DecodeMetadata(ValueMap* metadata, corvane::String* storeSpecificId);
    static PurchaseFailureRecord* DecodeFailure(corvane::String* json);
    // The text form of the entry's value; null when the key is absent or its value is null.
    static corvane::String* TextOrNull(ValueMap* members, const char* key);
};
