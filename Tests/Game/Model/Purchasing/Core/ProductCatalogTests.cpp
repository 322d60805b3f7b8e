/*
 * Pins down how definitions, metadata, products, the catalogue and the per-store id map behave,
 * using in-memory objects and no store. The fixture's helpers build products and the managed array
 * that a catalogue is constructed from, and the tests read the results back through getters and
 * lookups. Refused input is checked by the name of the exception that the call raises.
 */
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductCatalog.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/StoreSpecificIds.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

namespace ProductCatalogTests
{
using kestrum::test::RaisedExceptionName;

// Null stays null, so a test can pass a missing id through the same helper as a real one.
corvane::String* Text(const char* text)
{
    return text != nullptr ? corvane::String::New(text) : nullptr;
}

class ProductCatalogTest : public kestrum::test::ScriptMathTest
{
protected:
    static Product* Make(const char* id, const char* storeSpecificId)
    {
        return Product::New(ProductDefinition::New(Text(id), Text(storeSpecificId), ProductKind::Consumable),
                            ProductMetadata::New());
    }
    // List order becomes index order, which the lookup test relies on when it expects coins at
    // index 1.
    static corvane::Array<Product*>* Products(std::initializer_list<Product*> products)
    {
        auto* array = corvane::Array<Product*>::New(static_cast<int64_t>(products.size()));
        size_t at = 0;
        for (Product* product : products)
            (*array)[at++] = product;
        return array;
    }
};

TEST_F(ProductCatalogTest, DefinitionsAreEqualByIdAlone)
{
    ProductDefinition* plain = ProductDefinition::New(Text("gems"), ProductKind::Subscription);
    // Both sides are pointers, so this checks that the very same string object serves as store id
    // when none is given.
    EXPECT_EQ(plain->get_storeSpecificId(), plain->get_id());
    ProductDefinition* other = ProductDefinition::New(Text("gems"), Text("com.gems"), ProductKind::Consumable);
    EXPECT_TRUE(plain->Equals(other));
    EXPECT_EQ(plain->GetHashCode(), other->GetHashCode());
    EXPECT_FALSE(plain->Equals(ProductDefinition::New(Text("Gems"), ProductKind::Subscription))) << "ordinal";
    // A bare string with the same text as the id is not equal to the definition.
    EXPECT_FALSE(plain->Equals(Text("gems")));
    ProductDefinition* unnamed = ProductDefinition::New(nullptr, ProductKind::Consumable);
    EXPECT_TRUE(unnamed->Equals(ProductDefinition::New(nullptr, Text("x"), ProductKind::Consumable)));
    // Equality copes with a null id, as the line above shows, but hashing needs a real one.
    EXPECT_EQ(RaisedExceptionName([&] { unnamed->GetHashCode(); }), "NullReferenceException");
}

TEST_F(ProductCatalogTest, RecordsStartEmpty)
{
    ProductMetadata* metadata = ProductMetadata::New();
    EXPECT_EQ(metadata->get_localizedPriceString(), nullptr);
    EXPECT_EQ(metadata->get_localizedTitle(), nullptr);
    EXPECT_EQ(metadata->get_localizedDescription(), nullptr);
    EXPECT_EQ(metadata->get_isoCurrencyCode(), nullptr);
    EXPECT_TRUE(metadata->get_localizedPrice() == System::Decimal::FromInt64(0));
    Product* product = Make("gems", "gems");
    EXPECT_FALSE(product->get_purchasable());
    EXPECT_EQ(product->get_transactionId(), nullptr);
    // Null and empty text both count as having no receipt.
    for (const char* receipt : {static_cast<const char*>(nullptr), ""})
    {
        product->set_receipt(Text(receipt));
        EXPECT_FALSE(product->get_hasReceipt());
    }
    product->set_receipt(Text("{}"));
    EXPECT_TRUE(product->get_hasReceipt());
}

TEST_F(ProductCatalogTest, LooksUpByEitherIdAndRefusesDuplicates)
{
    Product* gems = Make("gems", "com.gems");
    Product* coins = Make("coins", "com.coins");
    ProductCatalog* catalog = ProductCatalog::New(Products({gems, coins}));
    EXPECT_EQ(catalog->WithId(Text("gems")), gems);
    EXPECT_EQ(catalog->WithStoreSpecificId(Text("com.coins")), coins);
    // The two lookups do not fall back on each other: a store id given to WithId finds nothing and
    // returns null, whereas a null id raises.
    EXPECT_EQ(catalog->WithId(Text("com.gems")), nullptr);
    EXPECT_EQ((*catalog->get_all())[1], coins);
    EXPECT_EQ(RaisedExceptionName([&] { catalog->WithId(nullptr); }), "ArgumentNullException");
    EXPECT_EQ(RaisedExceptionName([&] {
                  // One clashing id is enough. Here the ids match and the store ids differ; the
                  // next check has it the other way round.
                  ProductCatalog::New(Products({gems, Make("gems", "other")}));
              }),
              "ArgumentException");
    EXPECT_EQ(RaisedExceptionName([&] {
                  ProductCatalog::New(Products({gems, Make("other", "com.gems")}));
              }),
              "ArgumentException");
    EXPECT_EQ(RaisedExceptionName([&] { ProductCatalog::New(Products({Make("x", nullptr)})); }),
              "ArgumentNullException");
}

TEST_F(ProductCatalogTest, StoreSpecificIdsKeepTheLatestIdPerStore)
{
    StoreSpecificIds* ids = StoreSpecificIds::New();
    ids->Add(Text("com.first"), {Text("AppStore"), Text("AndroidStore")});
    // AndroidStore moves on to com.second while AppStore keeps com.first, so the three names given
    // in two calls leave two pairs.
    ids->Add(Text("com.second"), {Text("AndroidStore")});
    EXPECT_EQ(ids->SpecificIdForStore(Text("AppStore"), nullptr)->ToUtf8(), "com.first");
    EXPECT_EQ(ids->SpecificIdForStore(Text("AndroidStore"), nullptr)->ToUtf8(), "com.second");
    EXPECT_EQ(ids->SpecificIdForStore(Text("Elsewhere"), nullptr), nullptr);
    corvane::String* fallback = Text("gems");
    // The fallback comes back as the same object, and only for a store that has no entry.
    EXPECT_EQ(ids->SpecificIdForStore(Text("Elsewhere"), fallback), fallback);
    int pairs = 0;
    for (auto pair : *ids)
        pairs += pair.key != nullptr;
    EXPECT_EQ(pairs, 2);
    EXPECT_EQ(RaisedExceptionName([&] { ids->Add(Text("x"), {nullptr}); }), "ArgumentNullException");
}
}
