#include "Game/Model/Purchasing/Stores/StoreBindings.h"

#include "Assets/Plugins/iOS/KestrumPurchasingNative.h"
#include "Assets/Plugins/iOS/ScriptThreadScope.h"
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace
{
// The callback the native half's messages go to. Static data, so the collector sees it; atomic,
// as the store's thread reads it.
std::atomic<StoreBridgeCallback*> s_BridgeCallback{nullptr};

using RetrieveFunction = void (*)(const char*);
using PurchaseFunction = void (*)(const char*, const char*);
using FinishFunction = void (*)(const char*, const char*);
using PlainFunction = void (*)();
using SetCallbackFunction = void (*)(KestrumPurchasingCallback);
using ReceiptFunction = char* (*)();

enum EntryIndex : size_t
{
    kRetrieveEntry,
    kPurchaseEntry,
    kFinishEntry,
    kRestoreEntry,
    kObserverEntry,
    kSetCallbackEntry,
    kReceiptEntry,
};

constexpr const char* kEntryNames[DynamicStoreBinding::kEntryCount] = {
    "kestrumPurchasingRetrieveProducts",       "kestrumPurchasingPurchase",
    "kestrumPurchasingFinishTransaction",      "kestrumPurchasingRestoreTransactions",
    "kestrumPurchasingAddTransactionObserver", "setKestrumPurchasingCallback",
    "getKestrumPurchasingAppReceipt",
};

const StoreEntryPoint kCompiledInEntries[] = {
    {"kestrumPurchasingRetrieveProducts", reinterpret_cast<void*>(&kestrumPurchasingRetrieveProducts)},
    {"kestrumPurchasingPurchase", reinterpret_cast<void*>(&kestrumPurchasingPurchase)},
    {"kestrumPurchasingFinishTransaction", reinterpret_cast<void*>(&kestrumPurchasingFinishTransaction)},
    {"kestrumPurchasingRestoreTransactions", reinterpret_cast<void*>(&kestrumPurchasingRestoreTransactions)},
    {"kestrumPurchasingAddTransactionObserver", reinterpret_cast<void*>(&kestrumPurchasingAddTransactionObserver)},
    {"setKestrumPurchasingCallback", reinterpret_cast<void*>(&setKestrumPurchasingCallback)},
    {"getKestrumPurchasingAppReceipt", reinterpret_cast<void*>(&getKestrumPurchasingAppReceipt)},
};
const StoreEntryTable kCompiledInLibrary = {kCompiledInEntries, sizeof kCompiledInEntries / sizeof *kCompiledInEntries};

// A script string as a UTF-8 buffer for one native call; null stays null.
class NativeText
{
public:
    explicit NativeText(corvane::String* text) : m_Null(text == nullptr)
    {
        if (text != nullptr)
            m_Text = text->ToUtf8();
    }
    const char* Get() const { return m_Null ? nullptr : m_Text.c_str(); }

private:
    bool m_Null;
    std::string m_Text;
};

corvane::String* TakeNativeText(char* text)
{
    if (text == nullptr)
        return nullptr;
    corvane::String* copy = corvane::String::New(text);
    std::free(text);
    return copy;
}

corvane::String* ScriptText(const char* text)
{
    return corvane::String::New(text != nullptr ? text : "");
}

[[noreturn]] void RaiseLookupFailure(const char* exceptionName, const std::string& message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", exceptionName, message.c_str());
}
}

void StoreBridgeCallback::Invoke(corvane::String* subject, corvane::String* payload, corvane::String* receipt,
                                 corvane::String* transactionId)
{
    void* arguments[] = {subject, payload, receipt, transactionId};
    MulticastDelegate::Invoke(arguments);
}

extern "C" void NativePurchaseCallback(const char* subject, const char* payload, const char* receipt,
                                       const char* transactionId)
{
    const ScriptThreadScope attached;
    corvane::String* subjectText = ScriptText(subject);
    corvane::String* payloadText = ScriptText(payload);
    corvane::String* receiptText = ScriptText(receipt);
    corvane::String* idText = ScriptText(transactionId);
    StoreBridgeCallback* callback = s_BridgeCallback.load();
    if (callback == nullptr)
        return;
    try
    {
        callback->Invoke(subjectText, payloadText, receiptText, idText);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // Nothing above this frame is script code: the error ends here, reported.
        corvane::ReportUnhandledException(thrown.GetException(), "store bridge callback");
    }
}

StaticStoreBinding* StaticStoreBinding::New()
{
    return static_cast<StaticStoreBinding*>(corvane::NewObject(corvane::ClassOf<StaticStoreBinding>()));
}

void StaticStoreBinding::RetrieveProducts(corvane::String* productsJson)
{
    kestrumPurchasingRetrieveProducts(NativeText(productsJson).Get());
}

void StaticStoreBinding::Purchase(corvane::String* productJson, corvane::String* developerPayload)
{
    kestrumPurchasingPurchase(NativeText(productJson).Get(), NativeText(developerPayload).Get());
}

void StaticStoreBinding::FinishTransaction(corvane::String* productJson, corvane::String* transactionId)
{
    kestrumPurchasingFinishTransaction(NativeText(productJson).Get(), NativeText(transactionId).Get());
}

void StaticStoreBinding::SetCallback(StoreBridgeCallback* callback)
{
    s_BridgeCallback.store(callback);
    setKestrumPurchasingCallback(&NativePurchaseCallback);
}

void StaticStoreBinding::RestoreTransactions()
{
    kestrumPurchasingRestoreTransactions();
}

void StaticStoreBinding::AddTransactionObserver()
{
    kestrumPurchasingAddTransactionObserver();
}

corvane::String* StaticStoreBinding::get_AppReceipt()
{
    return TakeNativeText(getKestrumPurchasingAppReceipt());
}

DynamicStoreBinding* DynamicStoreBinding::New()
{
    return New(&CompiledInLibrary());
}

DynamicStoreBinding* DynamicStoreBinding::New(const StoreEntryTable* library)
{
    auto* binding = static_cast<DynamicStoreBinding*>(corvane::NewObject(corvane::ClassOf<DynamicStoreBinding>()));
    binding->m_Library = library;
    return binding;
}

const StoreEntryTable& DynamicStoreBinding::CompiledInLibrary()
{
    return kCompiledInLibrary;
}

template<class Function>
Function DynamicStoreBinding::Resolve(size_t index)
{
    if (m_Found[index] != nullptr)
        return reinterpret_cast<Function>(m_Found[index]);
    const std::string name = kEntryNames[index];
    if (m_Library == nullptr)
        RaiseLookupFailure("TypeLoadException", std::string("Unable to load DLL '") + kLibraryName +
                                                    "': The specified module could not be found.");
    const StoreEntryPoint* entry = nullptr;
    for (size_t i = 0; i < m_Library->count && entry == nullptr; ++i)
        if (name == m_Library->entries[i].name)
            entry = &m_Library->entries[i];
    if (entry == nullptr)
        RaiseLookupFailure("TypeLoadException",
                           "Unable to find an entry point named '" + name + "' in '" + kLibraryName + "'.");
    if (entry->address == nullptr)
        RaiseLookupFailure("MissingMethodException", "Unable to find method for p/invoke: '" + name + "'");
    m_Found[index] = entry->address;
    return reinterpret_cast<Function>(entry->address);
}

void DynamicStoreBinding::RetrieveProducts(corvane::String* productsJson)
{
    Resolve<RetrieveFunction>(kRetrieveEntry)(NativeText(productsJson).Get());
}

void DynamicStoreBinding::Purchase(corvane::String* productJson, corvane::String* developerPayload)
{
    Resolve<PurchaseFunction>(kPurchaseEntry)(NativeText(productJson).Get(), NativeText(developerPayload).Get());
}

void DynamicStoreBinding::FinishTransaction(corvane::String* productJson, corvane::String* transactionId)
{
    Resolve<FinishFunction>(kFinishEntry)(NativeText(productJson).Get(), NativeText(transactionId).Get());
}

void DynamicStoreBinding::SetCallback(StoreBridgeCallback* callback)
{
    auto set = Resolve<SetCallbackFunction>(kSetCallbackEntry);
    s_BridgeCallback.store(callback);
    set(&NativePurchaseCallback);
}

void DynamicStoreBinding::RestoreTransactions()
{
    Resolve<PlainFunction>(kRestoreEntry)();
}

void DynamicStoreBinding::AddTransactionObserver()
{
    Resolve<PlainFunction>(kObserverEntry)();
}

corvane::String* DynamicStoreBinding::get_AppReceipt()
{
    return TakeNativeText(Resolve<ReceiptFunction>(kReceiptEntry)());
}

CORVANE_DEFINE_CLASS(
    StoreBridgeCallback, GameAssembly, "", "StoreBridgeCallback", corvane::kClassPublic | corvane::kClassSealed,
    corvane::AbstractMethod<void(corvane::String*, corvane::String*, corvane::String*, corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(StaticStoreBinding, GameAssembly, "", "StaticStoreBinding",
                     corvane::kClassPublic | corvane::kClassSealed)
CORVANE_DEFINE_CLASS(DynamicStoreBinding, GameAssembly, "", "DynamicStoreBinding",
                     corvane::kClassPublic | corvane::kClassSealed)
