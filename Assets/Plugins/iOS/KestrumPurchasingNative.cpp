/*
 * Connects the script side's purchasing calls to the platform store and reports back through one
 * callback. The C entry points turn their text into strings and pass them to a single shared
 * object, which is also the store's payment observer. Products must be retrieved before they can
 * be bought, because a purchase is checked against the products the store returned. A successful
 * transaction stays pending until the script side finishes it by the identifier it was sent, while
 * a failed one is finished at once. Calls arrive on different threads, so the object's state is
 * held under one lock, which is released before the store or the callback is called.
 */
#include "Assets/Plugins/iOS/KestrumPurchasingNative.h"

#include "Assets/Plugins/iOS/StoreProductTable.h"

#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/String.h"
#include "Platform/Shell/ApplicationNotifications.h"
#include "Platform/Shell/DeviceProfile.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/StoreKit/StoreKitStandIn.h"
#include "ScriptAPI/Application/Application.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
constexpr int kFirstRetryDelay = 2;
constexpr int kLongestRetryDelay = 60;
constexpr char kProductsEnvironment[] = "KESTRUM_STORE_PRODUCTS";
constexpr char kProductTableName[] = "StoreProducts.json";
constexpr char kAccountEnvironment[] = "KESTRUM_STORE_ACCOUNT";

// Atomic because lines may be logged on any thread while the sink is being changed.
std::atomic<KestrumPurchasingLogSink> s_LogSink{nullptr};
// The system version set by a test, else empty.
std::mutex s_VersionLock;
std::string s_SystemVersion;

// The system version as a number: app receipts exist from version 7 on.
double SystemVersion()
{
    // The text is copied under the lock and parsed outside it. The parse stops at the second dot,
    // so "12.4.1" gives 12.4, which is enough for a comparison with a major version.
    std::string version;
    {
        std::lock_guard<std::mutex> hold(s_VersionLock);
        version = s_SystemVersion;
    }
    if (version.empty())
        version = shell::GetDeviceProfile().systemVersion;
    return std::strtod(version.c_str(), nullptr);
}

constexpr double kFirstVersionWithAppReceipt = 7.0;

// Every line of the native half goes through here, under the bridge's prefix: to the sink when one
// is set, else as the platform's own log, one whole line from any thread, a problem to standard
// error and information to standard output.
void NativeLine(FILE* stream, const char* format, va_list arguments)
{
    // A message longer than 1023 characters is cut off here, not written past the buffer.
    char message[1024];
    std::vsnprintf(message, sizeof message, format, arguments);
    char line[1100];
    std::snprintf(line, sizeof line, kNativeLogFormat, message);
    // Loaded once into a local, so the pointer tested is the pointer called even if another thread
    // clears the sink in between.
    if (KestrumPurchasingLogSink sink = s_LogSink.load())
    {
        sink(line);
        return;
    }
    std::fprintf(stream, "%s\n", line);
    std::fflush(stream);
}

// The format attribute lets the compiler check the arguments against the format string, as it does
// for printf.
__attribute__((format(printf, 1, 2))) void NativeLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    NativeLine(stdout, format, arguments);
    va_end(arguments);
}

// A line about something that failed or is missing.
__attribute__((format(printf, 1, 2))) void NativeProblem(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    NativeLine(stderr, format, arguments);
    va_end(arguments);
}

// A null C string becomes the empty text, since building a std::string from null is undefined.
std::string TextOf(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// Encodes three bytes at a time as four characters of six bits each, filling a short last group
// with zero bits and '='. The single byte 0x4D makes the word 0x4D0000, whose first two digits are
// 19 and 16, so the text is "TQ==".
std::string Base64(const std::string& bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        const size_t count = std::min<size_t>(3, bytes.size() - i);
        uint32_t word = 0;
        for (size_t k = 0; k < 3; ++k)
            word = (word << 8) | (k < count ? static_cast<uint8_t>(bytes[i + k]) : 0);
        // A group of count bytes needs count + 1 characters, hence k <= count; the remaining
        // places are padding.
        for (size_t k = 0; k < 4; ++k)
            text += k <= count ? kAlphabet[(word >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

// Makes a random version 4 UUID in upper-case hexadecimal. The generator is shared by all callers,
// so it is used under a lock.
std::string NewUuidText()
{
    static std::mutex lock;
    static std::mt19937_64 generator{std::random_device{}()};
    uint64_t high = 0;
    uint64_t low = 0;
    {
        std::lock_guard<std::mutex> hold(lock);
        high = generator();
        low = generator();
    }
    // The version digit 4 opens the third group. Below, the top two bits of the low half become
    // 10, so the fourth group opens with 8, 9, A or B.
    high = (high & ~0xF000ull) | 0x4000ull;
    low = (low & ~(3ull << 62)) | (2ull << 62);
    // The text has 32 digits and 4 hyphens, so 36 characters and the NUL fit.
    char text[40];
    std::snprintf(text, sizeof text, "%08llX-%04llX-%04llX-%04llX-%012llX", (unsigned long long)(high >> 32),
                  (unsigned long long)((high >> 16) & 0xFFFF), (unsigned long long)(high & 0xFFFF),
                  (unsigned long long)(low >> 48), (unsigned long long)(low & 0xFFFFFFFFFFFFull));
    return text;
}

// Both tests are needed. The strtod check refuses "1.2.3" and "-", which it cannot read to the
// end; the character check refuses forms strtod does accept, such as "1e5", "inf", "0x10" or a
// leading space.
bool IsDecimalText(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && text.find_first_not_of("0123456789.-") == std::string::npos;
}

// Whether the decimal text is a number in JSON's own form: an optional '-', "0" or digits without a
// leading zero, and an optional '.' with digits after it. ".5", "5." and "007" are decimals that are
// no JSON number.
bool IsJsonNumberText(const std::string& text)
{
    // For "-0.50" the scan starts at 1, finds one integer digit, then a '.' with only digits after
    // it, so it is accepted. A lone "-" has no integer digit and is refused.
    size_t at = text.starts_with('-') ? 1 : 0;
    const size_t integerStart = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    const size_t integerDigits = at - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0'))
        return false;
    if (at == text.size())
        return true;
    if (text[at] != '.' || at + 1 == text.size())
        return false;
    return text.find_first_not_of("0123456789", at + 1) == std::string::npos;
}

// The price as a JSON value: a number where the text is one, else the text as a string, which the
// script side reads as the same decimal, so that a price never makes the message unreadable.
std::string JsonPrice(const std::string& price)
{
    return IsJsonNumberText(price) ? price : JsonString(price);
}

// The price as money in the currency: its symbol where the currency has a well-known one.
std::string FormattedPrice(const storekit::Product& product)
{
    // The empty text tells ProductJson that there is no price to show. Otherwise "4.99" becomes
    // "$4.99" with USD, "4.99 CHF" with CHF and plain "4.99" without a currency.
    if (!IsDecimalText(product.price))
        return std::string();
    static const std::map<std::string, std::string> kSymbols = {
        {"USD", "$"}, {"EUR", "\u20AC"}, {"GBP", "\u00A3"}, {"JPY", "\u00A5"}};
    const auto symbol = kSymbols.find(product.currencyCode);
    if (symbol != kSymbols.end())
        return symbol->second + product.price;
    return product.currencyCode.empty() ? product.price : product.price + " " + product.currencyCode;
}

// The shared instance of the native half: the callback, the products the store returned and the
// transactions waiting to be finished.
class KestrumPurchasing final : public storekit::PaymentQueueObserver
{
public:
    static KestrumPurchasing& Shared()
    {
        // Built on the first call from any entry point; the language makes that initialisation
        // happen once even when threads race for it.
        static KestrumPurchasing instance;
        return instance;
    }

    // The store's tasks hold this client: they go with it. The store itself was made first (the
    // constructor asks for it), so it outlives the client.
    ~KestrumPurchasing()
    {
        shell::DefaultNotificationCenter().RemoveObserver(this, shell::kApplicationWillTerminateNotification);
        storekit::StoreKitStandIn::Get().Shutdown();
    }

    // The platform store of a player run keeps its files in the app's data folder; its products
    // come from the file the environment names, else from the data folder's product table.
    KestrumPurchasing()
    {
        storekit::StoreKitStandIn& store = storekit::StoreKitStandIn::Get();
        // At the application's end the store stops answering, before any object of the process goes.
        shell::DefaultNotificationCenter().AddObserver(
            this, shell::kApplicationWillTerminateNotification,
            [](const shell::Notification&) { storekit::StoreKitStandIn::Get().Shutdown(); });
        // A store that already has a receipt path has been given its place, so its container and
        // products are left alone. The termination observer above is registered in either case.
        if (!store.ReceiptPath().empty())
            return;
        corvane::String* container = KestrumEngine::Application::get_persistentDataPath();
        if (corvane::String::IsNullOrEmpty(container))
            return;
        const char* account = std::getenv(kAccountEnvironment);
        store.SetContainer(container->ToUtf8(), account != nullptr ? account : "");
        const char* named = std::getenv(kProductsEnvironment);
        // The environment variable wins whenever it is set, even to the empty text; that leaves
        // the path empty, and no table is read and no problem logged.
        std::string fixture = named != nullptr                   ? std::string(named)
                              : corvane::GetDataFolder().empty() ? std::string()
                                                                 : corvane::GetDataFolder() + "/" + kProductTableName;
        std::vector<storekit::Product> products;
        if (fixture.empty())
            return;
        if (ReadStoreProductTable(fixture, products))
            store.SetProducts(products);
        else
            NativeProblem("No product table at %s: product requests will fail", fixture.c_str());
    }

    void SetCallback(KestrumPurchasingCallback callback)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Callback = callback;
    }

    // Remembers the wanted identifiers, without empty ones or duplicates, and lets the store start
    // the request through its dispatcher. The result reaches the script side later as
    // OnProductsRetrieved.
    void RetrieveProducts(const std::string& json)
    {
        std::set<std::string> identifiers;
        for (const std::string& identifier : StoreSpecificIdsOf(json))
            if (!identifier.empty())
                identifiers.insert(identifier);
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            // Replaces the earlier list. RequestProducts reads it when it runs, so a retry that is
            // already scheduled asks for the new list.
            m_ProductIds = identifiers;
        }
        NativeLog("Requesting %lu products", static_cast<unsigned long>(identifiers.size()));
        storekit::StoreKitStandIn::Get().DispatchAfter(0, [this] { RequestProducts(); });
    }

    void Purchase(const std::string& json)
    {
        const std::vector<std::string> identifiers = StoreSpecificIdsOf(json);
        // Exactly one identifier is accepted. None or several give the empty text, which is never
        // a key of m_ValidProducts because ProductsReceived skips products without an identifier,
        // so the purchase fails as ItemUnavailable.
        const std::string identifier = identifiers.size() == 1 ? identifiers[0] : std::string();
        bool known = false;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            known = m_ValidProducts.count(identifier) != 0;
        }
        storekit::StoreKitStandIn& store = storekit::StoreKitStandIn::Get();
        if (!known)
        {
            SendFailure(identifier, "ItemUnavailable");
            return;
        }
        if (!store.CanMakePayments())
        {
            NativeProblem("PurchaseProduct: IAP Disabled");
            SendFailure(identifier, "PurchasingUnavailable");
            return;
        }
        NativeLog("PurchaseProduct: %s", identifier.c_str());
        // Only queues the payment; its outcome arrives through UpdatedTransactions.
        store.AddPayment(identifier);
    }

    // Completes a purchase the script side has dealt with. The identifier is the one sent with
    // OnPurchaseSucceeded, which may be a generated one.
    void FinishTransaction(const std::string& transactionId)
    {
        storekit::Transaction transaction;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            const auto found = m_Pending.find(transactionId);
            if (found == m_Pending.end())
            {
                NativeProblem("Transaction %s not found!", transactionId.c_str());
                return;
            }
            transaction = found->second;
            // Erased under the same lock as the lookup, so when two calls name the same
            // transaction only one of them finishes it.
            m_Pending.erase(found);
        }
        NativeLog("Finishing transaction %s", transactionId.c_str());
        storekit::StoreKitStandIn::Get().FinishTransaction(transaction);
    }

    void RestoreTransactions()
    {
        NativeLog("RestorePurchase");
        storekit::StoreKitStandIn::Get().RestoreCompletedTransactions();
    }

    void AddTransactionObserver()
    {
        storekit::StoreKitStandIn& store = storekit::StoreKitStandIn::Get();
        store.AddObserver(this);
        // Transactions already in the queue are handled right here, on the calling thread, so the
        // callback should be set before this call; Send drops messages while there is none.
        const std::vector<storekit::Transaction> queued = store.QueuedTransactions();
        if (!queued.empty())
            UpdatedTransactions(queued);
    }

    // The app receipt from system version 7; below it, the transaction's own receipt data, or the
    // empty text without a transaction.
    std::string ChosenReceipt(const storekit::Transaction* transaction)
    {
        if (SystemVersion() >= kFirstVersionWithAppReceipt)
            return AppReceipt();
        return transaction != nullptr ? transaction->receipt : std::string();
    }

    // Asks the store for a new receipt and reports the outcome later: the success message carries
    // the receipt as its payload, not in the receipt argument.
    void RefreshReceipt()
    {
        if (SystemVersion() < kFirstVersionWithAppReceipt)
        {
            NativeProblem("RefreshReceipt not supported on iOS < 7!");
            return;
        }
        storekit::StoreKitStandIn::Get().RefreshReceipt([this](bool succeeded) {
            NativeLog("RefreshReceipt status %d", succeeded ? 1 : 0);
            if (succeeded)
                Send("onAppReceiptRefreshed", AppReceipt(), "", "");
            else
                Send("onAppReceiptRefreshFailed", "", "", "");
        });
    }

    // Reads the receipt file and returns it in Base64. A missing path, a path that is no regular
    // file, an unreadable file and one over the limit all give the empty text.
    std::string AppReceipt()
    {
        const std::string path = storekit::StoreKitStandIn::Get().ReceiptPath();
        struct stat status = {};
        if (path.empty() || stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        {
            NativeLog("No App Receipt found");
            return std::string();
        }
        if (static_cast<size_t>(status.st_size) > kMaxAppReceiptBytes)
        {
            NativeProblem("App receipt of %lld bytes is larger than the limit; not read",
                          static_cast<long long>(status.st_size));
            return std::string();
        }
        std::ifstream in(path, std::ios::binary);
        // One byte more than the limit is requested, so a file that grew after the size check
        // shows itself by filling the buffer past the limit. The read stays bounded whatever the
        // file does meanwhile.
        std::string bytes(kMaxAppReceiptBytes + 1, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A short read is the normal case; gcount says how many bytes really came, and the rest of
        // the buffer is dropped.
        bytes.resize(static_cast<size_t>(in.gcount()));
        if (bytes.size() > kMaxAppReceiptBytes)
        {
            NativeProblem("App receipt grew past the limit while read; not read");
            return std::string();
        }
        return Base64(bytes);
    }

    // Payment queue, on the store's thread (or the caller's, for the queue at observer start).
    void UpdatedTransactions(const std::vector<storekit::Transaction>& transactions) override
    {
        NativeLog("UpdatedTransactions");
        for (const storekit::Transaction& transaction : transactions)
            switch (transaction.state)
            {
            case storekit::TransactionState::Purchased:
            case storekit::TransactionState::Restored: Succeeded(transaction); break;
            case storekit::TransactionState::Failed:
                NativeProblem("PurchaseFailed: %ld", transaction.error.code);
                SendFailure(transaction.productIdentifier, FailureReasonOf(transaction.error.code));
                // A failed transaction never enters m_Pending, so the script side could not finish
                // it; it is finished here after the failure is reported.
                storekit::StoreKitStandIn::Get().FinishTransaction(transaction);
                break;
            case storekit::TransactionState::Deferred:
                NativeLog("PurchaseDeferred");
                // A deferred purchase is only announced. It is neither pending nor finished, as
                // its final state comes in a later update.
                Send("onProductPurchaseDeferred", transaction.productIdentifier, "", "");
                break;
            case storekit::TransactionState::Purchasing: break;
            }
    }

    void RestoreCompletedTransactionsFinished() override
    {
        NativeLog("PaymentQueueRestoreCompletedTransactionsFinished");
        Send("onTransactionsRestoredSuccess", "", "", "");
    }

    void RestoreCompletedTransactionsFailed(const storekit::StoreError& error) override
    {
        NativeProblem("restoreCompletedTransactionsFailedWithError");
        Send("onTransactionsRestoredFail", error.description, "", "");
    }

    // Forgets the callback, products and pending transactions and restores the starting delay. The
    // store and its observer registration are untouched, and a transaction reported before the
    // reset can no longer be finished by its identifier.
    void Reset()
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Callback = nullptr;
        m_ProductIds.clear();
        m_ValidProducts.clear();
        m_Pending.clear();
        m_RetryDelay = kFirstRetryDelay;
    }

private:
    // Maps the store's error codes to the reason names sent to the script side; any code not
    // listed becomes "Unknown".
    static const char* FailureReasonOf(long code)
    {
        switch (code)
        {
        case storekit::kErrorPaymentCancelled: return "UserCancelled";
        case storekit::kErrorPaymentInvalid: return "PaymentDeclined";
        case storekit::kErrorPaymentNotAllowed: return "PurchasingUnavailable";
        default: return "Unknown";
        }
    }

    // Runs for the first request and for each retry. It works on a copy of the identifiers, so the
    // lock is not held while the store is called.
    void RequestProducts()
    {
        NativeLog("Requesting product data...");
        std::set<std::string> identifiers;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            identifiers = m_ProductIds;
        }
        storekit::StoreKitStandIn::Get().StartProductRequest(
            identifiers, [this](const std::vector<storekit::Product>& products) { ProductsReceived(products); },
            [this](const storekit::StoreError& error) { RequestFailed(error); });
    }

    void RequestFailed(const storekit::StoreError& error)
    {
        int delay = 0;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            // The delay is doubled before it is used, so from the starting value of 2 the waits
            // are 4, 8, 16, 32 and then 60 seconds, where the cap holds. There is no limit on the
            // number of retries.
            m_RetryDelay = std::min(m_RetryDelay * 2, kLongestRetryDelay);
            delay = m_RetryDelay;
        }
        NativeProblem("SKProductRequest::didFailWithError: %ld, %s. Kestrum Purchasing will retry in %i seconds",
                      error.code, error.description.c_str(), delay);
        storekit::StoreKitStandIn::Get().DispatchAfter(delay, [this] { RequestProducts(); });
    }

    // Records what can be bought and sends the whole list as one JSON array; an empty answer is
    // sent as "[]".
    void ProductsReceived(const std::vector<storekit::Product>& products)
    {
        NativeLog("Received %lu products", static_cast<unsigned long>(products.size()));
        std::string json = "[";
        for (const storekit::Product& product : products)
        {
            if (product.identifier.empty())
            {
                NativeProblem("Product is missing an identifier!");
                continue;
            }
            {
                std::lock_guard<std::mutex> hold(m_Lock);
                // A product seen again replaces its older entry, and products from earlier answers
                // stay buyable. The entries are in place before the message goes out, so the
                // callback may start a purchase straight away.
                m_ValidProducts[product.identifier] = product;
            }
            // A size above 1 means an element already follows the '[', so a skipped product never
            // leaves a stray comma.
            json += (json.size() > 1 ? "," : "") + ProductJson(product);
        }
        Send("OnProductsRetrieved", json + "]", ChosenReceipt(nullptr), "");
    }

    // A missing price, currency, title or description is no reason to drop the product. The
    // numeric price and the currency code are left out when they are unusable, while the three
    // display texts are always present, possibly empty.
    static std::string ProductJson(const storekit::Product& product)
    {
        std::string metadata;
        if (IsDecimalText(product.price))
            metadata += "\"localizedPrice\":" + JsonPrice(product.price) + ",";
        if (!product.currencyCode.empty())
            metadata += "\"isoCurrencyCode\":" + JsonString(product.currencyCode) + ",";
        const std::string price = FormattedPrice(product);
        if (price.empty())
            NativeProblem("Unable to format a localized price");
        if (product.title.empty())
            NativeProblem("No localized title for: %s. Have your products been disapproved in itunes connect?",
                          product.identifier.c_str());
        if (product.description.empty())
            NativeProblem("No localized description for: %s. Have your products been disapproved in itunes connect?",
                          product.identifier.c_str());
        metadata += "\"localizedPriceString\":" + JsonString(price) +
                    ",\"localizedTitle\":" + JsonString(product.title) +
                    ",\"localizedDescription\":" + JsonString(product.description);
        return "{\"storeSpecificId\":" + JsonString(product.identifier) + ",\"metadata\":{" + metadata + "}}";
    }

    void Succeeded(const storekit::Transaction& transaction)
    {
        // The script side needs some identifier to finish the transaction with, so one is
        // generated when the store gave none. It serves only as the key in m_Pending; the stored
        // transaction is unchanged.
        std::string identifier = transaction.identifier;
        if (identifier.empty())
        {
            identifier = NewUuidText();
            NativeProblem("Missing transaction Identifier!");
        }
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            // Stored before the message is sent, so the callback can finish the transaction at
            // once. If the identifier is already pending, emplace keeps the first entry, but the
            // message still goes out again.
            m_Pending.emplace(identifier, transaction);
        }
        Send("OnPurchaseSucceeded", transaction.productIdentifier, ChosenReceipt(&transaction), identifier);
    }

    void SendFailure(const std::string& productId, const char* reason)
    {
        Send("OnPurchaseFailed", "{\"productId\":" + JsonString(productId) + ",\"reason\":" + JsonString(reason) + "}",
             "", "");
    }

    // Delivers one message to the script side, or drops it when no callback is set. The text
    // pointers are valid only during the call, so a receiver that needs them longer must copy
    // them.
    void Send(const char* subject, const std::string& payload, const std::string& receipt, const std::string& id)
    {
        KestrumPurchasingCallback callback = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            callback = m_Callback;
        }
        // Called after the lock is released: the callback may re-enter methods such as
        // FinishTransaction, which take the same non-recursive mutex and would otherwise deadlock.
        if (callback != nullptr)
            callback(subject, payload.c_str(), receipt.c_str(), id.c_str());
    }

    // Guards all the fields below it.
    std::mutex m_Lock;
    KestrumPurchasingCallback m_Callback = nullptr;
    std::set<std::string> m_ProductIds;
    std::map<std::string, storekit::Product> m_ValidProducts;
    // Successful transactions not yet finished, keyed by the identifier sent to the script side.
    std::map<std::string, storekit::Transaction> m_Pending;
    int m_RetryDelay = kFirstRetryDelay;
};
}

extern "C" void kestrumPurchasingRetrieveProducts(const char* productsJson)
{
    KestrumPurchasing::Shared().RetrieveProducts(TextOf(productsJson));
}

// The second argument is ignored.
extern "C" void kestrumPurchasingPurchase(const char* productJson, const char*)
{
    KestrumPurchasing::Shared().Purchase(TextOf(productJson));
}

// The first argument is ignored; the transaction's identifier alone finds it.
extern "C" void kestrumPurchasingFinishTransaction(const char*, const char* transactionId)
{
    KestrumPurchasing::Shared().FinishTransaction(TextOf(transactionId));
}

extern "C" void kestrumPurchasingRestoreTransactions()
{
    KestrumPurchasing::Shared().RestoreTransactions();
}

extern "C" void kestrumPurchasingAddTransactionObserver()
{
    KestrumPurchasing::Shared().AddTransactionObserver();
}

extern "C" void setKestrumPurchasingCallback(KestrumPurchasingCallback callback)
{
    KestrumPurchasing::Shared().SetCallback(callback);
}

// Returns a malloc copy that the caller must free: the empty text without a receipt, null only
// when memory runs out. Unlike ChosenReceipt, it does not look at the system version.
extern "C" char* getKestrumPurchasingAppReceipt()
{
    const std::string receipt = KestrumPurchasing::Shared().AppReceipt();
    auto* copy = static_cast<char*>(std::malloc(receipt.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, receipt.c_str(), receipt.size() + 1);
    return copy;
}

// A null sink sends the lines to the standard streams again.
void SetKestrumPurchasingLogSink(KestrumPurchasingLogSink sink)
{
    s_LogSink.store(sink);
}

void RefreshKestrumPurchasingReceipt()
{
    KestrumPurchasing::Shared().RefreshReceipt();
}

// Also drops a set system version, so the device profile's version counts again. The log sink
// stays as it is.
void ResetKestrumPurchasing()
{
    KestrumPurchasing::Shared().Reset();
    SetKestrumPurchasingSystemVersion(nullptr);
}

void SetKestrumPurchasingSystemVersion(const char* version)
{
    std::lock_guard<std::mutex> hold(s_VersionLock);
    // Null is stored as the empty text, which SystemVersion takes to mean the device profile's
    // version.
    s_SystemVersion = version != nullptr ? version : "";
}
