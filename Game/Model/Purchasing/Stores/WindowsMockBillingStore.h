#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Game/Model/Purchasing/Core/StoreModuleBase.h"
#include "Game/Model/Purchasing/Stores/WindowsStorePlaceholder.h"

// The Windows billing simulator as the mock-billing store drives it.
class IWindowsBillingSimulator
{
public:
    virtual void LoadProducts(WindowsProductList* products) = 0;
    virtual void SetListener(corvane::Object* store) = 0;
    virtual void SetBillingAvailable(bool available) = 0;
    virtual void Purchase(corvane::String* storeSpecificId) = 0;
    virtual void FinishTransaction(corvane::String* transactionId) = 0;

protected:
    ~IWindowsBillingSimulator() = default;
};

// A Windows store that sells through the billing simulator: every product but the subscriptions
// is offered at a fixed test price.
class WindowsMockBillingStore : public StoreBase, public IPurchaseStore
{
    CORVANE_CLASS(WindowsMockBillingStore, StoreBase)

    static constexpr char kPriceText[] = "$0.01";
    static constexpr char kTitlePrefix[] = "Test title for ";
    static constexpr char kDescriptionPrefix[] = "Test description for ";
    static constexpr char kCurrencyCode[] = "USD";

    // The simulator is an IWindowsBillingSimulator.
    static WindowsMockBillingStore* New(corvane::Object* simulator);

    void Initialize(IStoreEvents* events) override;
    void RetrieveProducts(DefinitionList* definitions) override;
    void Purchase(ProductDefinition* definition, corvane::String* developerPayload) override;
    void FinishTransaction(ProductDefinition* definition, corvane::String* transactionId) override;
    // Switching billing off tells the simulator; switching it on waits for the next retrieval.
    void SetBillingEnabled(bool enabled);

    corvane::Object* m_Simulator = nullptr;
    corvane::Object* m_Events = nullptr;

private:
    IWindowsBillingSimulator& Simulator();
};
