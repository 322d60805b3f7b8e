#include "Platform/StoreKit/StoreKitStandIn.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace storekit
{
namespace
{
constexpr unsigned kPrivateFileMode = 0600;
constexpr unsigned kReceiptFileMode = 0644;

std::string ReadWholeFile(const std::string& path, bool* found)
{
    std::ifstream in(path, std::ios::binary);
    *found = static_cast<bool>(in);
    std::ostringstream bytes;
    if (in)
        bytes << in.rdbuf();
    return bytes.str();
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

// Purchase times are the wall clock's, as the store's are.
int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, unsigned mode)
{
    const std::string temporary = path + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes);
    written = written && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        fsync(folder);
        close(folder);
    }
    return true;
}

StoreKitStandIn& StoreKitStandIn::Get()
{
    static StoreKitStandIn instance;
    return instance;
}

StoreKitStandIn::~StoreKitStandIn()
{
    StopWorker();
}

void StoreKitStandIn::SetContainer(const std::string& containerDirectory, const std::string& accountDirectory)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Container = containerDirectory;
    m_AccountDirectory = accountDirectory.empty() ? containerDirectory : accountDirectory;
    m_Queue.clear();
    m_Owned.clear();
    LoadLocked();
}

void StoreKitStandIn::SetProducts(std::vector<Product> products)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Products = std::move(products);
    m_HasProducts = true;
}

void StoreKitStandIn::FailNextProductRequests(int count, StoreError error)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_FailRequests = count;
    m_RequestError = std::move(error);
}

void StoreKitStandIn::ScriptPayments(std::vector<PaymentOutcome> outcomes)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Outcomes = std::move(outcomes);
}

void StoreKitStandIn::SetCanMakePayments(bool allowed)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_CanMakePayments = allowed;
}

void StoreKitStandIn::FailNextRestore(StoreError error)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_RestoreError = std::move(error);
}

void StoreKitStandIn::FailNextReceiptRefresh()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_FailReceiptRefresh = true;
}

void StoreKitStandIn::SetClock(Clock clock)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Clock = std::move(clock);
    }
    m_Wake.notify_all();
}

double StoreKitStandIn::NowLocked() const
{
    if (m_Clock)
        return m_Clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void StoreKitStandIn::DispatchAfter(double seconds, Task task)
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_ShutDown)
            return;
        StartWorkerLocked();
        m_Scheduled.push_back({NowLocked() + std::max(0.0, seconds), m_NextOrder++, std::move(task)});
    }
    m_Wake.notify_all();
}

void StoreKitStandIn::StartWorkerLocked()
{
    if (!m_Worker.joinable())
    {
        m_Stopping = false;
        m_Worker = std::thread([this] { WorkerLoop(); });
    }
}

void StoreKitStandIn::WorkerLoop()
{
    std::unique_lock<std::mutex> hold(m_Lock);
    while (!m_Stopping)
    {
        const double now = NowLocked();
        auto due = m_Scheduled.end();
        double nextDue = std::numeric_limits<double>::infinity();
        for (auto it = m_Scheduled.begin(); it != m_Scheduled.end(); ++it)
        {
            nextDue = std::min(nextDue, it->due);
            if (it->due <= now && (due == m_Scheduled.end() || it->order < due->order))
                due = it;
        }
        if (due == m_Scheduled.end())
        {
            m_Idle.notify_all();
            if (m_Scheduled.empty())
                m_Wake.wait(hold);
            else if (m_Clock)
                m_Wake.wait_for(hold, std::chrono::milliseconds(2)); // a test's clock moves without telling
            else // a retry minutes away was looked at fifty times a second
                m_Wake.wait_for(hold, std::chrono::duration<double>(nextDue - now));
            continue;
        }
        Task task = std::move(due->task);
        m_Scheduled.erase(due);
        m_Running = true;
        hold.unlock();
        task();
        hold.lock();
        m_Running = false;
    }
    m_Idle.notify_all();
}

void StoreKitStandIn::WaitIdle()
{
    std::unique_lock<std::mutex> hold(m_Lock);
    const auto idle = [this] {
        if (m_Running)
            return false;
        const double now = NowLocked();
        return std::none_of(m_Scheduled.begin(), m_Scheduled.end(), [now](const Scheduled& s) { return s.due <= now; });
    };
    // A scripted run waits every frame: an idle worker is left asleep rather than woken to look.
    if (idle())
        return;
    // A task came due by a clock that moved without telling: the worker looks at once.
    m_Wake.notify_all();
    m_Idle.wait(hold, idle);
}

std::optional<Product> StoreKitStandIn::FindProductLocked(const std::string& identifier) const
{
    for (const Product& product : m_Products)
        if (product.identifier == identifier)
            return product;
    return std::nullopt;
}

void StoreKitStandIn::StartProductRequest(const std::set<std::string>& identifiers,
                                          std::function<void(const std::vector<Product>&)> answered,
                                          std::function<void(const StoreError&)> failed)
{
    DispatchAfter(0, [this, identifiers, answered = std::move(answered), failed = std::move(failed)] {
        std::optional<StoreError> error;
        std::vector<Product> found;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            if (m_FailRequests > 0)
            {
                --m_FailRequests;
                error = m_RequestError;
            }
            else if (!m_HasProducts)
                error = StoreError{kErrorUnknown, "Cannot connect to the store: no product table"};
            else
                for (const Product& product : m_Products)
                    if (identifiers.count(product.identifier) != 0)
                        found.push_back(product);
        }
        if (error)
            failed(*error);
        else
            answered(found);
    });
}

bool StoreKitStandIn::CanMakePayments()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_CanMakePayments;
}

std::string StoreKitStandIn::NewTransactionIdentifierLocked()
{
    static std::mt19937_64 generator{std::random_device{}()};
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

void StoreKitStandIn::AddPayment(const std::string& productIdentifier)
{
    PaymentOutcome outcome;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!m_Outcomes.empty())
        {
            outcome = m_Outcomes.front();
            m_Outcomes.erase(m_Outcomes.begin());
        }
    }
    DispatchAfter(0, [this, productIdentifier, outcome] { CompletePayment(productIdentifier, outcome); });
}

void StoreKitStandIn::CompletePayment(const std::string& productIdentifier, const PaymentOutcome& outcome)
{
    Transaction transaction;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        transaction.productIdentifier = productIdentifier;
        transaction.serial = m_NextSerial++;
        switch (outcome.kind)
        {
        case PaymentOutcome::Kind::Purchase:
        case PaymentOutcome::Kind::PurchaseWithoutIdentifier:
        {
            transaction.state = TransactionState::Purchased;
            const std::string identifier = NewTransactionIdentifierLocked();
            if (outcome.kind == PaymentOutcome::Kind::Purchase)
                transaction.identifier = identifier;
            const ProductType type = FindProductLocked(productIdentifier).value_or(Product{}).type;
            const int64_t expiry = type == ProductType::Subscription ? NowSeconds() + kSubscriptionPeriodSeconds : 0;
            Transaction kept = transaction;
            kept.identifier = identifier;
            transaction.receipt = AppendReceiptLocked(kept, type, expiry);
            if (type != ProductType::Consumable)
            {
                m_Owned[productIdentifier] = {type, expiry};
                SaveAccountLocked();
            }
            break;
        }
        case PaymentOutcome::Kind::Fail:
            transaction.state = TransactionState::Failed;
            transaction.error = {outcome.errorCode, "The payment failed"};
            break;
        case PaymentOutcome::Kind::Defer: transaction.state = TransactionState::Deferred; break;
        }
        m_Queue.push_back(transaction);
        SavePendingLocked();
    }
    Notify([&](PaymentQueueObserver& observer) { observer.UpdatedTransactions({transaction}); });
}

void StoreKitStandIn::Notify(std::function<void(PaymentQueueObserver&)> call)
{
    PaymentQueueObserver* observer = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        observer = m_Observer;
    }
    if (observer != nullptr)
        call(*observer);
}

void StoreKitStandIn::AddObserver(PaymentQueueObserver* observer)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Observer = observer;
}

std::vector<Transaction> StoreKitStandIn::QueuedTransactions()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Queue;
}

bool StoreKitStandIn::FinishTransaction(const Transaction& transaction)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    const auto found = std::find_if(m_Queue.begin(), m_Queue.end(),
                                    [&](const Transaction& queued) { return queued.serial == transaction.serial; });
    if (found == m_Queue.end())
        return false;
    m_Queue.erase(found);
    SavePendingLocked();
    return true;
}

void StoreKitStandIn::RestoreCompletedTransactions()
{
    DispatchAfter(0, [this] {
        std::optional<StoreError> error;
        std::vector<Transaction> restored;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            error = m_RestoreError;
            m_RestoreError.reset();
            if (!error)
                for (const auto& [identifier, owned] : m_Owned)
                {
                    Transaction transaction;
                    transaction.identifier = NewTransactionIdentifierLocked();
                    transaction.productIdentifier = identifier;
                    transaction.state = TransactionState::Restored;
                    transaction.serial = m_NextSerial++;
                    transaction.receipt = AppendReceiptLocked(transaction, owned.type, owned.expiry);
                    m_Queue.push_back(transaction);
                    restored.push_back(transaction);
                }
            if (!restored.empty())
                SavePendingLocked();
        }
        if (error)
        {
            Notify([&](PaymentQueueObserver& observer) { observer.RestoreCompletedTransactionsFailed(*error); });
            return;
        }
        if (!restored.empty())
            Notify([&](PaymentQueueObserver& observer) { observer.UpdatedTransactions(restored); });
        Notify([](PaymentQueueObserver& observer) { observer.RestoreCompletedTransactionsFinished(); });
    });
}

void StoreKitStandIn::RefreshReceipt(std::function<void(bool succeeded)> completed)
{
    DispatchAfter(0, [this, completed] {
        bool succeeded = false;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            succeeded = !m_FailReceiptRefresh && !m_Container.empty();
            m_FailReceiptRefresh = false;
            const std::string path = m_Container + "/" + kReceiptFileName;
            static const std::string kReceiptOfNoPurchases = std::string(kReceiptHeader) + '\n';
            if (succeeded && !std::ifstream(path))
                succeeded = WriteFileAtomically(path, kReceiptOfNoPurchases, kReceiptFileMode);
        }
        completed(succeeded);
    });
}

std::string StoreKitStandIn::ReceiptPath()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Container.empty() ? std::string() : m_Container + "/" + kReceiptFileName;
}

std::vector<std::string> StoreKitStandIn::OwnedProducts()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    std::vector<std::string> owned;
    for (const auto& entry : m_Owned)
        owned.push_back(entry.first);
    return owned;
}

std::string StoreKitStandIn::AppendReceiptLocked(const Transaction& transaction, ProductType type, int64_t expiry)
{
    if (m_Container.empty())
        return std::string();
    const std::string path = m_Container + "/" + kReceiptFileName;
    bool found = false;
    std::string receipt = ReadWholeFile(path, &found);
    if (!found || receipt.rfind(kReceiptHeader, 0) != 0)
        receipt = std::string(kReceiptHeader) + "\n";
    const std::string line = transaction.identifier + "\t" + transaction.productIdentifier + "\t" +
                             std::to_string(static_cast<int>(type)) + "\t" + std::to_string(NowSeconds()) +
                             (type == ProductType::Subscription ? "\t" + std::to_string(expiry) : std::string());
    receipt += line + "\n";
    if (!WriteFileAtomically(path, receipt, kReceiptFileMode))
        std::fprintf(stderr, "StoreKit: the receipt could not be written to %s\n", path.c_str());
    return line;
}

void StoreKitStandIn::SavePendingLocked()
{
    if (m_Container.empty())
        return;
    std::string text;
    for (const Transaction& transaction : m_Queue)
        text += std::to_string(static_cast<int>(transaction.state)) + "\t" + std::to_string(transaction.error.code) +
                "\t" + transaction.productIdentifier + "\t" + transaction.identifier + "\n";
    const std::string path = m_Container + "/" + kPendingFileName;
    if (!WriteFileAtomically(path, text, kPrivateFileMode))
        std::fprintf(stderr, "StoreKit: the pending transactions could not be written to %s\n", path.c_str());
}

void StoreKitStandIn::SaveAccountLocked()
{
    if (m_AccountDirectory.empty())
        return;
    std::string text;
    for (const auto& [identifier, owned] : m_Owned)
        text += identifier + "\t" + std::to_string(static_cast<int>(owned.type)) + "\t" + std::to_string(owned.expiry) +
                "\n";
    const std::string path = m_AccountDirectory + "/" + kAccountFileName;
    if (!WriteFileAtomically(path, text, kPrivateFileMode))
        std::fprintf(stderr, "StoreKit: the account could not be written to %s\n", path.c_str());
}

void StoreKitStandIn::LoadLocked()
{
    bool found = false;
    // A transaction's receipt data is its line of the app receipt, found by its identifier.
    std::map<std::string, std::string> receiptLines;
    std::istringstream receipt(ReadWholeFile(m_Container + "/" + kReceiptFileName, &found));
    for (std::string line; std::getline(receipt, line);)
        receiptLines.emplace(line.substr(0, line.find('\t')), line);
    std::istringstream pending(ReadWholeFile(m_Container + "/" + kPendingFileName, &found));
    for (std::string line; std::getline(pending, line);)
    {
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() < 3 || fields[0].size() != 1 || fields[0][0] < '1' || fields[0][0] > '4')
            continue;
        Transaction transaction;
        transaction.state = static_cast<TransactionState>(fields[0][0] - '0');
        transaction.error.code = std::strtol(fields[1].c_str(), nullptr, 10);
        transaction.productIdentifier = fields[2];
        transaction.identifier = fields.size() > 3 ? fields[3] : std::string();
        transaction.serial = m_NextSerial++;
        if (const auto line = receiptLines.find(transaction.identifier);
            !transaction.identifier.empty() && line != receiptLines.end())
            transaction.receipt = line->second;
        m_Queue.push_back(transaction);
    }
    std::istringstream account(ReadWholeFile(m_AccountDirectory + "/" + kAccountFileName, &found));
    for (std::string line; std::getline(account, line);)
    {
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() >= 2 && !fields[0].empty() && (fields[1] == "1" || fields[1] == "2"))
            m_Owned[fields[0]] = {static_cast<ProductType>(fields[1][0] - '0'),
                                  fields.size() > 2 ? std::strtoll(fields[2].c_str(), nullptr, 10) : 0};
    }
}

void StoreKitStandIn::StopWorker()
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    if (m_Worker.joinable())
        m_Worker.join();
}

void StoreKitStandIn::Shutdown()
{
    StopWorker();
    std::lock_guard<std::mutex> hold(m_Lock);
    m_ShutDown = true;
    m_Stopping = false;
    m_Running = false;
    m_Scheduled.clear();
    m_Observer = nullptr;
    m_Idle.notify_all();
}

void StoreKitStandIn::Reset()
{
    StopWorker();
    std::lock_guard<std::mutex> hold(m_Lock);
    m_ShutDown = false;
    m_Stopping = false;
    m_Running = false;
    m_Scheduled.clear();
    m_Clock = nullptr;
    m_Products.clear();
    m_HasProducts = false;
    m_FailRequests = 0;
    m_Outcomes.clear();
    m_CanMakePayments = true;
    m_RestoreError.reset();
    m_FailReceiptRefresh = false;
    m_Observer = nullptr;
    m_Queue.clear();
    m_Container.clear();
    m_AccountDirectory.clear();
    m_Owned.clear();
}
}
