#include "Game/Model/Purchasing/Stores/StoreJsonCodec.h"

#include "Assets/Plugins/iOS/StoreJson.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/ObjectText.h"

#include <string>

namespace
{
using ValueList = System::Collections::Generic::List<corvane::Object*>;

corvane::String* Key(const char* key)
{
    return corvane::String::New(key);
}

StoreJsonCodec::ValueMap* EncodedDefinition(ProductDefinition* definition)
{
    ProductDefinition& known = corvane::Required(definition);
    auto* members = StoreJsonCodec::ValueMap::New();
    members->Add(Key("id"), known.get_id());
    members->Add(Key("storeSpecificId"), known.get_storeSpecificId());
    members->Add(Key("type"), System::EnumServices::ToString(known.get_type()));
    return members;
}

// The required member, as the indexer reads it: a missing key raises.
corvane::Object* Required(StoreJsonCodec::ValueMap* members, const char* key)
{
    return corvane::Required(members).get_Item(Key(key));
}

// The value's text as the runtime writes it (numbers under the invariant culture).
corvane::String* TextForm(corvane::Object* value)
{
    std::u16string text;
    corvane::AppendObjectText(text, value, u"");
    return corvane::String::NewUtf16(text.data(), text.size());
}

corvane::String* RequiredText(StoreJsonCodec::ValueMap* members, const char* key)
{
    return KestrumEngine::StrictCast<corvane::String>(Required(members, key));
}
}

corvane::String* StoreJsonCodec::EncodeDefinition(ProductDefinition* definition)
{
    return StoreJson::Serialize(EncodedDefinition(definition));
}

corvane::String* StoreJsonCodec::EncodeDefinitionList(DefinitionList* definitions)
{
    ValueList* list = ValueList::New();
    for (ProductDefinition* definition : corvane::Required(definitions))
        list->Add(EncodedDefinition(definition));
    return StoreJson::Serialize(list);
}

StoreProductList* StoreJsonCodec::DecodeProductRecords(corvane::String* json)
{
    auto* items = KestrumEngine::StrictCast<ValueList>(StoreJson::Deserialize(json));
    StoreProductList* records = StoreProductList::New();
    for (corvane::Object* item : corvane::Required(items))
    {
        auto* members = KestrumEngine::StrictCast<ValueMap>(item);
        auto* metadataMembers = KestrumEngine::StrictCast<ValueMap>(Required(members, "metadata"));
        corvane::String* storeSpecificId = RequiredText(members, "storeSpecificId");
        ProductMetadata* metadata = DecodeMetadata(metadataMembers, storeSpecificId);
        records->Add(StoreProductRecord::New(storeSpecificId, metadata, TextOrNull(members, kReceiptKey),
                                             TextOrNull(members, kTransactionIdKey)));
    }
    return records;
}

ProductMetadata* StoreJsonCodec::DecodeMetadata(ValueMap* metadata, corvane::String* storeSpecificId)
{
    corvane::String* priceText = TextOrNull(metadata, "localizedPriceString");
    corvane::String* title = TextOrNull(metadata, "localizedTitle");
    corvane::String* description = TextOrNull(metadata, "localizedDescription");
    corvane::String* currency = TextOrNull(metadata, "isoCurrencyCode");
    // One product's price the store gave badly costs only that price, never the other products.
    corvane::String* priceValue = TextOrNull(metadata, "localizedPrice");
    System::Decimal price = System::Decimal::FromInt64(0);
    if (!System::Decimal::TryParse(priceValue, price))
    {
        price = System::Decimal::FromInt64(0);
        const std::string warning =
            "The store's product \"" + storeSpecificId->ToUtf8() + "\" has " +
            (priceValue == nullptr ? std::string("no price")
                                   : "a price that cannot be read, \"" + priceValue->ToUtf8() + "\"") +
            "; it is kept without one";
        GameLog::Warning(corvane::String::New(warning.c_str()));
    }
    return ProductMetadata::New(priceText, title, description, currency, price);
}

PurchaseFailureRecord* StoreJsonCodec::DecodeFailure(corvane::String* json)
{
    auto* members = KestrumEngine::StrictCast<ValueMap>(StoreJson::Deserialize(json));
    const auto reason = System::EnumServices::Parse<PurchaseFailureKind>(RequiredText(members, "reason"));
    corvane::String* productId = RequiredText(members, "productId");
    return PurchaseFailureRecord::New(productId, reason, TextOrNull(members, kMessageKey));
}

corvane::String* StoreJsonCodec::TextOrNull(ValueMap* members, const char* key)
{
    corvane::Object* value = nullptr;
    if (!corvane::Required(members).TryGetValue(Key(key), &value) || value == nullptr)
        return nullptr;
    return TextForm(value);
}

CORVANE_DEFINE_CLASS(StoreJsonCodec, GameAssembly, "", "StoreJsonCodec", corvane::kClassPublic | corvane::kClassSealed)
