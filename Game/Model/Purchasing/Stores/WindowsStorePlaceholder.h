#pragma once

#include "Game/Model/Purchasing/Stores/StoreBindings.h"
#include "Platform/Corvane/System/Decimal.h"
#include "Platform/Corvane/System/GenericList.h"

// The native-callable form of the Windows store's callback: (subject, payload, receipt,
// transaction id) as UTF-8 texts.
using WindowsStoreCallback = void (*)(const char* subject, const char* payload, const char* receipt,
                                      const char* transactionId);

// What the Windows store needs of its back end. The only back end on this host is the placeholder.
class IWindowsStoreBackend : public NativeJsonStore
{
public:
    // The back end's messages go to the callback from then on.
    virtual void Initialize(WindowsStoreCallback callback) = 0;
    virtual void SetMockBilling(bool useMockBilling) = 0;

protected:
    ~IWindowsStoreBackend() = default;
};

// Stands where the Windows store's native back end would be: it exists so the Windows paths build,
// and every operation raises the not-implemented error, as no Windows store runs here.
class WindowsStorePlaceholder : public corvane::Object, public IWindowsStoreBackend
{
    CORVANE_CLASS(WindowsStorePlaceholder, corvane::Object)

    static constexpr char kNotImplementedMessage[] = "The method or operation is not implemented.";

    static WindowsStorePlaceholder* New();

    void Initialize(WindowsStoreCallback callback) override;
    void SetMockBilling(bool useMockBilling) override;
    void RetrieveProducts(corvane::String* productsJson) override;
    void Purchase(corvane::String* productJson, corvane::String* developerPayload) override;
    void FinishTransaction(corvane::String* productJson, corvane::String* transactionId) override;
};

// One product as the Windows billing simulator takes it.
class WindowsProductRecord : public corvane::Object
{
    CORVANE_CLASS(WindowsProductRecord, corvane::Object)

    static WindowsProductRecord* New();
    // Where the Windows billing back end would be made: not on this host, so it raises the
    // not-implemented error.
    static corvane::Object* CreateBillingBackend(bool useMockBilling);

    void set_StoreSpecificId(corvane::String* value) { m_StoreSpecificId = value; }
    void set_PriceText(corvane::String* value) { m_PriceText = value; }
    void set_Title(corvane::String* value) { m_Title = value; }
    void set_Description(corvane::String* value) { m_Description = value; }
    void set_CurrencyCode(corvane::String* value) { m_CurrencyCode = value; }
    void set_Price(System::Decimal value) { m_Price = value; }
    void set_Receipt(corvane::String* value) { m_Receipt = value; }
    void set_TransactionId(corvane::String* value) { m_TransactionId = value; }
    void set_Consumable(bool value) { m_Consumable = value; }

    corvane::String* m_StoreSpecificId = nullptr;
    corvane::String* m_PriceText = nullptr;
    corvane::String* m_Title = nullptr;
    corvane::String* m_Description = nullptr;
    corvane::String* m_CurrencyCode = nullptr;
    System::Decimal m_Price{};
    corvane::String* m_Receipt = nullptr;
    corvane::String* m_TransactionId = nullptr;
    bool m_Consumable = false;
};

using WindowsProductList = System::Collections::Generic::List<WindowsProductRecord*>;

// Raises System.NotImplementedException with the message.
[[noreturn]] void RaiseNotImplemented(const char* message);
