#pragma once

#include <cstddef>

// The native half of the store bridge, over the platform store. Texts are NUL-terminated UTF-8,
// owned by the caller for the call; a null text counts as the empty one. Answers come through the
// callback as (subject, payload, receipt, transaction id), never null, on the store's own thread
// or on the caller's.
typedef void (*KestrumPurchasingCallback)(const char* subject, const char* payload, const char* receipt,
                                          const char* transactionId);

extern "C"
{
    void kestrumPurchasingRetrieveProducts(const char* productsJson);
    void kestrumPurchasingPurchase(const char* productJson, const char* developerPayload);
    void kestrumPurchasingFinishTransaction(const char* productJson, const char* transactionId);
    void kestrumPurchasingRestoreTransactions();
    void kestrumPurchasingAddTransactionObserver();
    void setKestrumPurchasingCallback(KestrumPurchasingCallback callback);
    // The app receipt as Base64, or the empty text; the caller frees it with free().
    char* getKestrumPurchasingAppReceipt();
}

// Asks the platform store for a fresh app receipt; the answer is "onAppReceiptRefreshed" with the
// receipt or "onAppReceiptRefreshFailed". Not one of the entry points: nothing on the script side
// starts it. On systems below version 7 it only logs.
void RefreshKestrumPurchasingReceipt();

// Where the native half's log lines go (each already under the bridge's prefix); null sends them
// to the standard error, as the platform log. For the host's tools and tests.
typedef void (*KestrumPurchasingLogSink)(const char* line);
void SetKestrumPurchasingLogSink(KestrumPurchasingLogSink sink);
// Forgets the shared instance (callback, tables, retry delay): a new process, for tests.
void ResetKestrumPurchasing();
// The system version the native half acts on ("6.1"); null: the device's. For tests.
void SetKestrumPurchasingSystemVersion(const char* version);

// Receipts larger than this are not read into memory.
inline constexpr size_t kMaxAppReceiptBytes = 4u << 20;
inline constexpr char kNativeLogFormat[] = "KestrumIAP:%s";
