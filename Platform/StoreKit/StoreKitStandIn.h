#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace storekit
{
enum class ProductType : int32_t
{
    Consumable = 0,
    NonConsumable = 1,
    Subscription = 2,
};

// A product as the store describes it. The price is decimal text ("0.99"); an empty price or
// currency means the store gives none.
struct Product
{
    std::string identifier;
    std::string title;
    std::string description;
    std::string price;
    std::string currencyCode;
    ProductType type = ProductType::Consumable;
};

enum class TransactionState : int32_t
{
    Purchasing = 0,
    Purchased = 1,
    Failed = 2,
    Restored = 3,
    Deferred = 4,
};

// Error codes of a failed payment.
inline constexpr long kErrorUnknown = 0;
inline constexpr long kErrorPaymentCancelled = 2;
inline constexpr long kErrorPaymentInvalid = 3;
inline constexpr long kErrorPaymentNotAllowed = 4;

struct StoreError
{
    long code = 0;
    std::string description;
};

// One transaction of the payment queue. The identifier may be empty (the store gave none); the
// serial tells transactions apart whatever their identifier.
struct Transaction
{
    std::string identifier;
    std::string productIdentifier;
    TransactionState state = TransactionState::Purchasing;
    StoreError error;
    uint64_t serial = 0;
    // The transaction's own receipt data (its line of the app receipt); empty when it has none.
    std::string receipt;
};

// What a payment the store is asked for ends with.
struct PaymentOutcome
{
    enum class Kind
    {
        Purchase,
        Fail,
        Defer,
        // Purchased, but the store reports no transaction identifier.
        PurchaseWithoutIdentifier,
    };
    Kind kind = Kind::Purchase;
    long errorCode = kErrorUnknown;
};

// Hears the payment queue; calls come on the stand-in's worker thread.
class PaymentQueueObserver
{
public:
    virtual void UpdatedTransactions(const std::vector<Transaction>& transactions) = 0;
    virtual void RestoreCompletedTransactionsFinished() = 0;
    virtual void RestoreCompletedTransactionsFailed(const StoreError& error) = 0;

protected:
    ~PaymentQueueObserver() = default;
};

// The platform store on this host. Products are the table it is given; without one every product
// request fails, so no product is ever invented. Every answer comes on one worker thread, as the store answers on a
// queue of its own; delayed work waits on the stand-in's clock (real time unless a test sets one).
//
// Purchases really keep: every completed purchase is appended to the app receipt in the app
// container, and each transaction stays in the container's pending file (mode 0600) until it is
// finished, so a purchase left open by a killed process is on the queue again at the next start.
// The account (another folder, the store's side) remembers the non-consumables and subscriptions
// it bought, which a restore replays. Files are written whole: temporary file, fsync, rename.
class StoreKitStandIn
{
public:
    using Task = std::function<void()>;
    using Clock = std::function<double()>;

    static StoreKitStandIn& Get();
    ~StoreKitStandIn();

    // The app container (receipt, pending transactions) and the account folder; reads what an
    // earlier run left there. An empty account folder keeps the account in the container.
    void SetContainer(const std::string& containerDirectory, const std::string& accountDirectory = std::string());
    void SetProducts(std::vector<Product> products);
    // The next product requests fail with the error.
    void FailNextProductRequests(int count, StoreError error);
    // The outcomes of the next payments, in order; afterwards payments are purchased.
    void ScriptPayments(std::vector<PaymentOutcome> outcomes);
    void SetCanMakePayments(bool allowed);
    // The next restore fails with the error.
    void FailNextRestore(StoreError error);
    // The next receipt refresh fails.
    void FailNextReceiptRefresh();
    void SetClock(Clock clock);

    // Runs the task on the worker thread once the clock has passed the delay.
    void DispatchAfter(double seconds, Task task);
    // Waits until no task is due now and none is running.
    void WaitIdle();

    // Product request: the products of the ids the store knows, or the error, on the worker.
    void StartProductRequest(const std::set<std::string>& identifiers,
                             std::function<void(const std::vector<Product>&)> answered,
                             std::function<void(const StoreError&)> failed);

    bool CanMakePayments();
    void AddPayment(const std::string& productIdentifier);
    // Starts delivering queue updates to the observer (one; a later one replaces it).
    void AddObserver(PaymentQueueObserver* observer);
    // The unfinished transactions of the queue, in order.
    std::vector<Transaction> QueuedTransactions();
    // Removes the transaction from the queue; false when the queue does not hold it.
    bool FinishTransaction(const Transaction& transaction);
    void RestoreCompletedTransactions();
    // Asks the store for the app receipt, on the worker: a container without one gets a receipt of
    // no purchases. The completion hears whether the refresh succeeded; without a container it
    // fails.
    void RefreshReceipt(std::function<void(bool succeeded)> completed);

    // The receipt file's path; empty before a container is set.
    std::string ReceiptPath();
    // The account's owned product ids, for tests and tools.
    std::vector<std::string> OwnedProducts();

    // Waits for the worker, then forgets products, scripts, queue, observer and container.
    void Reset();
    // The end of the store's clients: waits for the task running now, stops the worker and drops
    // every task still waiting and the observer, so nothing calls into a client after it is gone;
    // later dispatches are dropped too. Reset opens the store again.
    void Shutdown();

    static constexpr char kReceiptFileName[] = "StoreReceipt";
    static constexpr char kPendingFileName[] = "StorePendingTransactions";
    static constexpr char kAccountFileName[] = "StoreAccount";
    // The receipt: this header line, then one line per completed purchase or restore, fields apart
    // by tabs: transaction id, product id, type (0-2), purchase time in Unix seconds and, for a
    // subscription, its expiry in Unix seconds.
    static constexpr char kReceiptHeader[] = "KestrumReceipt 1";
    static constexpr int64_t kSubscriptionPeriodSeconds = 30 * 24 * 60 * 60;

private:
    struct Scheduled
    {
        double due;
        uint64_t order;
        Task task;
    };

    StoreKitStandIn() = default;
    void StartWorkerLocked();
    // Stops the worker once the task running now has returned; never called on the worker.
    void StopWorker();
    void WorkerLoop();
    double NowLocked() const;
    void Notify(std::function<void(PaymentQueueObserver&)> call);
    void CompletePayment(const std::string& productIdentifier, const PaymentOutcome& outcome);
    std::string NewTransactionIdentifierLocked();
    std::optional<Product> FindProductLocked(const std::string& identifier) const;
    void LoadLocked();
    void SavePendingLocked();
    void SaveAccountLocked();
    // Appends the transaction's line to the app receipt and returns the line.
    std::string AppendReceiptLocked(const Transaction& transaction, ProductType type, int64_t expiry);

    mutable std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::thread m_Worker;
    bool m_Stopping = false;
    bool m_Running = false;
    bool m_ShutDown = false;
    std::vector<Scheduled> m_Scheduled;
    uint64_t m_NextOrder = 0;
    Clock m_Clock;

    std::vector<Product> m_Products;
    bool m_HasProducts = false;
    int m_FailRequests = 0;
    StoreError m_RequestError;
    std::vector<PaymentOutcome> m_Outcomes;
    bool m_CanMakePayments = true;
    std::optional<StoreError> m_RestoreError;
    bool m_FailReceiptRefresh = false;
    PaymentQueueObserver* m_Observer = nullptr;
    std::vector<Transaction> m_Queue;
    uint64_t m_NextSerial = 1;
    std::string m_Container;
    std::string m_AccountDirectory;
    // What the account owns: product id to type and, for a subscription, its expiry.
    struct Owned
    {
        ProductType type = ProductType::NonConsumable;
        int64_t expiry = 0;
    };
    std::map<std::string, Owned> m_Owned;
};

// The file written whole: temporary file beside it (with the mode), fsync, rename, fsync of the
// folder. False when any step fails; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode);
}
