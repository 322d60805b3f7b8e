#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Decimal.h"

namespace corvane
{
class String;
}
namespace System::Reflection
{
class MethodInfo;
}
class Product;

// Where a revenue transaction goes.
class ITransactionSink
{
public:
    virtual void ReportTransaction(corvane::String* productId, System::Decimal amount, corvane::String* currency,
                                   corvane::String* receiptData, corvane::String* signature) = 0;

protected:
    ~ITransactionSink() = default;
};

// Hands transactions to the engine's analytics transaction method, found by name among the
// compiled-in types only (nothing is ever loaded). Builds without analytics drop every report.
class TransactionReporter : public corvane::Object, public ITransactionSink
{
    CORVANE_CLASS(TransactionReporter, corvane::Object)

    static constexpr const char* kTypeName = "KestrumEngine.Analytics.RevenueAnalytics";
    static constexpr const char* kMethodName = "Transaction";
    static constexpr const char* kPackageAssembly =
        "KestrumEngine.Purchasing, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    static TransactionReporter* New();
    // The public static method of (String, Decimal, String, String, String); null when none.
    static System::Reflection::MethodInfo* FindTransactionMethod();

    void ReportTransaction(corvane::String* productId, System::Decimal amount, corvane::String* currency,
                           corvane::String* receiptData, corvane::String* signature) override;

    System::Reflection::MethodInfo* m_Target = nullptr;
};

// Reports every purchase the game is handed, with the receipt data and signature taken back out
// of the product's receipt envelope.
class PurchaseAnalyticsReporter : public corvane::Object
{
    CORVANE_CLASS(PurchaseAnalyticsReporter, corvane::Object)

    // The second store's payload members.
    static constexpr const char* kReceiptDataKey = "receiptData";
    static constexpr const char* kSignatureKey = "signature";

    struct ReceiptParts
    {
        corvane::String* receiptData = nullptr;
        corvane::String* signature = nullptr;
    };

    static PurchaseAnalyticsReporter* New(ITransactionSink* sink);

    // Nothing without a currency code. A malformed envelope raises System.InvalidCastException.
    void OnPurchaseSucceeded(Product* product);
    static ReceiptParts ExtractReceiptParts(Product* product);

    corvane::Object* m_Sink = nullptr;
};
