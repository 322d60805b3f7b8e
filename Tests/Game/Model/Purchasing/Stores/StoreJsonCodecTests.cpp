#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Game/Model/Purchasing/Stores/StoreJsonCodec.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace store_json_codec_tests
{
corvane::String* Text(const char* text)
{
    return text != nullptr ? corvane::String::New(text) : nullptr;
}

std::string Shown(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "null";
}

using StoreJsonCodecTest = kestrum::test::ScriptMathTest;

TEST_F(StoreJsonCodecTest, DefinitionsAreWrittenWithIdStoreIdAndTypeInThatOrder)
{
    DefinitionList* definitions = DefinitionList::New();
    definitions->Add(ProductDefinition::New(Text("gems"), Text("com.game.gems"), ProductKind::Consumable));
    definitions->Add(ProductDefinition::New(Text("vip"), ProductKind::Subscription));
    EXPECT_EQ(StoreJsonCodec::EncodeDefinitionList(definitions)->ToUtf8(),
              R"([{"id":"gems","storeSpecificId":"com.game.gems","type":"Consumable"},)"
              R"({"id":"vip","storeSpecificId":"vip","type":"Subscription"}])");
    EXPECT_EQ(StoreJsonCodec::EncodeDefinitionList(DefinitionList::New())->ToUtf8(), "[]");
}

// Each products message, and what decoding it gives: the records as "id|title|currency|price|
// receipt|transaction" or the raised exception's class.
TEST_F(StoreJsonCodecTest, ProductMessagesDecodeToRecordsOrRaiseTheirErrors)
{
    const struct
    {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"([{"storeSpecificId":"a","metadata":{"localizedPrice":0.99,"localizedTitle":"T","isoCurrencyCode":"EUR",)"
         R"("localizedPriceString":"0,99 €","localizedDescription":"D"}}])",
         "a|T|EUR|0.99|null|null;"},
        {R"([{"storeSpecificId":"a","metadata":{"localizedPrice":"2.50"},"receipt":"r","transactionId":7}])",
         "a|null|null|2.50|r|7;"},
        {"[]", ""},
        // A missing or unreadable price costs the product its price, never the other products.
        {R"([{"storeSpecificId":"a","metadata":{"localizedTitle":"T"}}])", "a|T|null|0|null|null;"},
        {R"([{"storeSpecificId":"a","metadata":{"localizedPrice":null}},)"
         R"({"storeSpecificId":"b","metadata":{"localizedPrice":true}},)"
         R"({"storeSpecificId":"c","metadata":{"localizedPrice":123456789012345678901234567890}},)"
         R"({"storeSpecificId":"d","metadata":{"localizedPrice":1.25}}])",
         "a|null|null|0|null|null;b|null|null|0|null|null;c|null|null|0|null|null;d|null|null|1.25|null|null;"},
        {R"([{"storeSpecificId":"a"}])", "KeyNotFoundException"},
        {R"([{"metadata":{"localizedPrice":1}}])", "KeyNotFoundException"},
        {R"([{"storeSpecificId":5,"metadata":{"localizedPrice":1}}])", "InvalidCastException"},
        {R"([{"storeSpecificId":"a","metadata":[1]}])", "InvalidCastException"},
        {R"([{"storeSpecificId":"a","metadata":{"localizedPrice":"cheap"}}])", "a|null|null|0|null|null;"},
        {R"({"storeSpecificId":"a"})", "InvalidCastException"},
        {"[7]", "InvalidCastException"},
        {"not json", "NullReferenceException"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        std::string shown;
        const std::string raised = kestrum::test::RaisedExceptionName([&] {
            for (StoreProductRecord* record : *StoreJsonCodec::DecodeProductRecords(Text(c.json)))
            {
                ProductMetadata* metadata = record->get_metadata();
                shown += Shown(record->get_storeSpecificId()) + "|" + Shown(metadata->get_localizedTitle()) + "|" +
                         Shown(metadata->get_isoCurrencyCode()) + "|" + metadata->get_localizedPrice().ToUtf8() + "|" +
                         Shown(record->get_receipt()) + "|" + Shown(record->get_transactionId()) + ";";
            }
        });
        EXPECT_EQ(raised.empty() ? shown : raised, c.expected);
    }
}

TEST_F(StoreJsonCodecTest, FailureMessagesDecodeWithTheirReasonByExactNameOrRaise)
{
    const struct
    {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"productId":"a","reason":"UserCancelled"})", "a|3|null"},
        {R"({"productId":"a","reason":"Unknown","message":"why"})", "a|5|why"},
        {R"({"productId":"a","reason":"usercancelled"})", "ArgumentException"},
        {R"({"productId":"a","reason":"NoSuchReason"})", "ArgumentException"},
        {R"({"productId":"a"})", "KeyNotFoundException"},
        {R"({"reason":"Unknown"})", "KeyNotFoundException"},
        {R"({"productId":1,"reason":"Unknown"})", "InvalidCastException"},
        {R"(["a"])", "InvalidCastException"},
        {"", "NullReferenceException"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.json);
        std::string shown;
        const std::string raised = kestrum::test::RaisedExceptionName([&] {
            PurchaseFailureRecord* record = StoreJsonCodec::DecodeFailure(Text(c.json));
            shown = Shown(record->get_productId()) + "|" + std::to_string(static_cast<int>(record->get_kind())) + "|" +
                    Shown(record->get_message());
        });
        EXPECT_EQ(raised.empty() ? shown : raised, c.expected);
    }
}
}
