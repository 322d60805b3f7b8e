/*
 * Turns a successful purchase into one transaction report. PurchaseAnalyticsReporter takes price
 * and currency from the product's metadata, unpacks the receipt envelope and hands the result to
 * its sink. TransactionReporter carries such a report to a static method that it looks up by name
 * through reflection, so this code has no direct call to that package. If the method is not found,
 * reports to it are dropped without an error.
 */
#include "Game/Model/Purchasing/Core/PurchaseAnalyticsReporter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/PurchaseController.h"
#include "Game/Model/Purchasing/Core/StoreNames.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Reflection.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Json/ScriptJson.h"
#include "ScriptAPI/Json/ScriptJsonMap.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <string>

namespace
{
using KestrumEngine::ScriptJsonMap;

// The engine's JSON reading of the text; null for a null text, malformed text or a JSON null.
corvane::Object* Parsed(corvane::String* text)
{
    corvane::Object* value = nullptr;
    return KestrumEngine::ScriptJson::TryParse(text, value) ? value : nullptr;
}

corvane::Object* Member(ScriptJsonMap* members, const char* key)
{
    // Stays null for a missing key, so callers test the result and not the lookup.
    corvane::Object* found = nullptr;
    members->TryGetValue(corvane::String::New(key), &found);
    return found;
}

// 0: the payload is the receipt data; 1: the payload holds the data and its signature; -1: other.
int StoreKindOf(corvane::String* storeName)
{
    // The caller has already ruled out a null name. The match is exact, so a name in different
    // case counts as another store.
    const std::string name = storeName->ToUtf8();
    if (name == StoreNames::kAppStore)
        return 0;
    if (name == StoreNames::kAndroidStore)
        return 1;
    return -1;
}
}

TransactionReporter* TransactionReporter::New()
{
    auto* made = static_cast<TransactionReporter*>(corvane::NewObject(corvane::ClassOf<TransactionReporter>()));
    // Looked up once, here; the result, even a null one, is kept for the life of the reporter.
    made->m_Target = FindTransactionMethod();
    return made;
}

System::Reflection::MethodInfo* TransactionReporter::FindTransactionMethod()
{
    // The name qualified with its assembly, in the form "Type, Assembly", is tried first; the bare
    // type name is the fallback.
    std::string qualified(kTypeName);
    qualified.append(", ").append(kPackageAssembly);
    System::Type* type = System::Type::GetType(corvane::String::New(qualified.c_str()));
    if (type == nullptr)
        type = System::Type::GetType(corvane::String::New(kTypeName));
    if (type == nullptr)
        return nullptr;
    // These types select the overload, and their order must match the arguments that
    // ReportTransaction fills in: text, decimal, text, text, text.
    auto* parameters = corvane::Array<System::Type*>::New(5);
    System::Type* text = System::Type::From(corvane::ClassOf<corvane::String>());
    (*parameters)[0] = text;
    (*parameters)[1] = System::Type::From(corvane::ClassOf<System::Decimal>());
    (*parameters)[2] = text;
    (*parameters)[3] = text;
    (*parameters)[4] = text;
    System::Reflection::MethodInfo* method = type->GetMethod(corvane::String::New(kMethodName), parameters);
    // Only a static method will do, because ReportTransaction invokes it with a null target.
    return method != nullptr && method->get_IsStatic() ? method : nullptr;
}

void TransactionReporter::ReportTransaction(corvane::String* productId, System::Decimal amount,
                                            corvane::String* currency, corvane::String* receiptData,
                                            corvane::String* signature)
{
    // The invocation takes objects, so the decimal amount has to be boxed while the texts go in as
    // they are.
    auto* arguments = corvane::Array<corvane::Object*>::New(5);
    (*arguments)[0] = productId;
    (*arguments)[1] = corvane::Box(corvane::ClassOf<System::Decimal>(), &amount);
    (*arguments)[2] = currency;
    (*arguments)[3] = receiptData;
    (*arguments)[4] = signature;
    if (m_Target != nullptr)
        m_Target->Invoke(nullptr, arguments);
}

PurchaseAnalyticsReporter* PurchaseAnalyticsReporter::New(ITransactionSink* sink)
{
    auto* made =
        static_cast<PurchaseAnalyticsReporter*>(corvane::NewObject(corvane::ClassOf<PurchaseAnalyticsReporter>()));
    // Held as a plain object and cast back to ITransactionSink for each report; a null sink raises
    // only then.
    made->m_Sink = OwnerOf(sink);
    return made;
}

void PurchaseAnalyticsReporter::OnPurchaseSucceeded(Product* product)
{
    ProductMetadata& metadata = corvane::Required(corvane::Required(product).get_metadata());
    // Without a currency the price means nothing, so the purchase is skipped silently and the
    // receipt is not even parsed.
    if (metadata.get_isoCurrencyCode() == nullptr)
        return;
    const ReceiptParts parts = ExtractReceiptParts(product);
    auto& sink = corvane::Required(dynamic_cast<ITransactionSink*>(m_Sink));
    // The product is named by the store's id, not the game's. The report goes out even when no
    // receipt data could be extracted.
    sink.ReportTransaction(product->get_definition()->get_storeSpecificId(), metadata.get_localizedPrice(),
                           metadata.get_isoCurrencyCode(), parts.receiptData, parts.signature);
}

// Unpacks the envelope in one or two steps, depending on the store. For the App Store name, a
// payload "abc" becomes the receipt data itself and the signature keeps its default. For the
// Android store name, the payload is a text that holds JSON again, and data and signature are both
// read from it. A missing or unreadable receipt, a missing store name or another store returns the
// parts unfilled.
PurchaseAnalyticsReporter::ReceiptParts PurchaseAnalyticsReporter::ExtractReceiptParts(Product* product)
{
    ReceiptParts parts;
    corvane::Object* parsed = Parsed(corvane::Required(product).get_receipt());
    if (parsed == nullptr)
        return parts;
    auto* envelope = KestrumEngine::StrictCast<ScriptJsonMap>(parsed);
    corvane::Object* storeName = Member(envelope, PurchaseController::kStoreKey);
    corvane::Object* payload = Member(envelope, PurchaseController::kPayloadKey);
    if (storeName == nullptr)
        return parts;
    const int kind = StoreKindOf(KestrumEngine::StrictCast<corvane::String>(storeName));
    if (kind == 0)
    {
        parts.receiptData = KestrumEngine::StrictCast<corvane::String>(payload);
        return parts;
    }
    if (kind != 1)
        return parts;
    // The second parse. A payload that is not JSON, or is JSON but not an object, gives null here
    // and ends with the parts unfilled.
    auto* signed_ = KestrumEngine::SoftCast<ScriptJsonMap>(Parsed(KestrumEngine::StrictCast<corvane::String>(payload)));
    if (signed_ == nullptr)
        return parts;
    parts.receiptData = KestrumEngine::StrictCast<corvane::String>(Member(signed_, kReceiptDataKey));
    parts.signature = KestrumEngine::StrictCast<corvane::String>(Member(signed_, kSignatureKey));
    return parts;
}

CORVANE_DEFINE_CLASS(TransactionReporter, GameAssembly, "", "TransactionReporter",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Target, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(PurchaseAnalyticsReporter, GameAssembly, "", "PurchaseAnalyticsReporter",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Sink, corvane::kFieldPrivate))
