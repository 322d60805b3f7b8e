#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AttachToAnchor;
class CoinPackOffer;
class ProductRowBase;
class Selectable;
class SoundTrigger;
class Text;
namespace KestrumEngine
{
class GameObject;
}
namespace KestrumEngine::UI
{
class Image;
}

// What a product row reports after a purchase: the row, the outcome and the product's id.
class ProductPurchaseResult : public corvane::Object
{
    CORVANE_CLASS(ProductPurchaseResult, corvane::Object)

public:
    static ProductPurchaseResult* New(ProductRowBase* row, bool success, corvane::String* productId);

    ProductRowBase* row = nullptr;
    bool success = false;
    corvane::String* productId = nullptr;
};

// Takes (the row's purchase result).
class ProductPurchased : public System::MulticastDelegate
{
    CORVANE_CLASS(ProductPurchased, System::MulticastDelegate)
    void Invoke(ProductPurchaseResult* result);
};

// One in-app product (a coin pack of the shop data) as a row: icon, amount, title, description and
// the store's localized price, and a buy button through the purchase flow. A bought product
// plays the row's burst, emitting amount / 100 + 10 particles, and its first sound. The two row
// classes behave alike, each with its own purchase source and purchased event.
class ProductRowBase : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ProductRowBase, KestrumEngine::CorvaneBehaviour)

public:
    // The row class's purchase source is set for every row of the class.
    void Setup(CoinPackOffer* offer, corvane::String* source);
    void Refresh() { Setup(item, GetSource()); }
    void OnEnable() { Refresh(); }
    void OnBuyClicked();
    void OnPurchaseResult(bool success, corvane::String* productId);

    // The particles a bought amount emits.
    static int32_t BurstCount(int32_t amount) { return amount / 100 + 10; }

    KestrumEngine::UI::Image* icon = nullptr;
    ::Text* amountLabel = nullptr;
    ::Text* descriptionLabel = nullptr;
    ::Text* priceLabel = nullptr;
    KestrumEngine::GameObject* titleBadge = nullptr;
    ::Text* titleLabel = nullptr;
    Selectable* buyButton = nullptr;
    AttachToAnchor* burstEffect = nullptr;
    SoundTrigger* sounds = nullptr;
    CoinPackOffer* item = nullptr;

protected:
    virtual corvane::String* GetSource() = 0;
    virtual void SetSource(corvane::String* source) = 0;
    virtual ProductPurchased*& PurchasedEvent() = 0;
};

class ProductRow : public ProductRowBase
{
    CORVANE_CLASS(ProductRow, ProductRowBase)

public:
    static corvane::String* get_Source() { return Source; }
    static void set_Source(corvane::String* value) { Source = value; }

    static inline corvane::String* Source = nullptr;
    static inline ProductPurchased* Purchased = nullptr;

protected:
    corvane::String* GetSource() override { return Source; }
    void SetSource(corvane::String* source) override { Source = source; }
    ProductPurchased*& PurchasedEvent() override { return Purchased; }
};

class SecondaryProductRow : public ProductRowBase
{
    CORVANE_CLASS(SecondaryProductRow, ProductRowBase)

public:
    static corvane::String* get_Source() { return Source; }
    static void set_Source(corvane::String* value) { Source = value; }

    static inline corvane::String* Source = nullptr;
    static inline ProductPurchased* Purchased = nullptr;

protected:
    corvane::String* GetSource() override { return Source; }
    void SetSource(corvane::String* source) override { Source = source; }
    ProductPurchased*& PurchasedEvent() override { return Purchased; }
};
