#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Delegate.h"

#include <cstddef>

namespace corvane
{
class String;
}

// Takes (subject, payload, receipt, transaction id): one message of the native store half.
class StoreBridgeCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(StoreBridgeCallback, System::MulticastDelegate)
    void Invoke(corvane::String* subject, corvane::String* payload, corvane::String* receipt,
                corvane::String* transactionId);
};

// A native store object that speaks JSON.
class NativeJsonStore
{
public:
    virtual void RetrieveProducts(corvane::String* productsJson) = 0;
    virtual void Purchase(corvane::String* productJson, corvane::String* developerPayload) = 0;
    // The product JSON may be null.
    virtual void FinishTransaction(corvane::String* productJson, corvane::String* transactionId) = 0;

protected:
    ~NativeJsonStore() = default;
};

// The native App Store half as the script side calls it.
class NativeAppStoreBinding : public NativeJsonStore
{
public:
    // The callback hears every later native message, on whatever thread sends it.
    virtual void SetCallback(StoreBridgeCallback* callback) = 0;
    virtual void RestoreTransactions() = 0;
    virtual void AddTransactionObserver() = 0;
    // Base64 text; the empty text without a receipt.
    virtual corvane::String* get_AppReceipt() = 0;

protected:
    ~NativeAppStoreBinding() = default;
};

// The native-callable form of the bridge's callback: attaches the calling thread to the script
// runtime when it is not (and detaches it again on return only then), copies the four texts into
// script strings before anything else (nothing refers to the caller's buffers afterwards) and
// hands them to the callback the binding was given. Messages before any callback are dropped.
extern "C" void NativePurchaseCallback(const char* subject, const char* payload, const char* receipt,
                                       const char* transactionId);

// Calls the native half's entry points as linked into the program.
class StaticStoreBinding : public corvane::Object, public NativeAppStoreBinding
{
    CORVANE_CLASS(StaticStoreBinding, corvane::Object)

    static StaticStoreBinding* New();

    void RetrieveProducts(corvane::String* productsJson) override;
    void Purchase(corvane::String* productJson, corvane::String* developerPayload) override;
    void FinishTransaction(corvane::String* productJson, corvane::String* transactionId) override;
    void SetCallback(StoreBridgeCallback* callback) override;
    void RestoreTransactions() override;
    void AddTransactionObserver() override;
    corvane::String* get_AppReceipt() override;
};

// One entry point of a native library: its name and address (null: present without an address).
struct StoreEntryPoint
{
    const char* name;
    void* address;
};

// A library of entry points as the program carries it.
struct StoreEntryTable
{
    const StoreEntryPoint* entries;
    size_t count;
};

// Finds each entry point by name on its first call and keeps the address for later calls. Nothing
// is loaded by name from the file system: the libraries are tables compiled into the program.
// An unknown library, a missing name or an entry without an address raises to the caller with
// the runtime's texts, and nothing is kept, so the next call looks again.
class DynamicStoreBinding : public corvane::Object, public NativeAppStoreBinding
{
    CORVANE_CLASS(DynamicStoreBinding, corvane::Object)

    static constexpr char kLibraryName[] = "kestrumpurchasing";
    static constexpr size_t kEntryCount = 7;

    // Over the program's own table of the library.
    static DynamicStoreBinding* New();
    // Over the table given (null: the library cannot be loaded). The table outlives the binding.
    static DynamicStoreBinding* New(const StoreEntryTable* library);
    // The program's table of the store library.
    static const StoreEntryTable& CompiledInLibrary();

    void RetrieveProducts(corvane::String* productsJson) override;
    void Purchase(corvane::String* productJson, corvane::String* developerPayload) override;
    void FinishTransaction(corvane::String* productJson, corvane::String* transactionId) override;
    void SetCallback(StoreBridgeCallback* callback) override;
    void RestoreTransactions() override;
    void AddTransactionObserver() override;
    corvane::String* get_AppReceipt() override;

    const StoreEntryTable* m_Library = nullptr;
    void* m_Found[kEntryCount] = {};

private:
    template<class Function>
    Function Resolve(size_t index);
};
