#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace services
{
// The crash-reporting client of this host. There is no crash-report service here: the client keeps
// what it is given (breadcrumbs, custom keys, the user id, non-fatal exception reports) in memory
// for the process and sends nothing. It reports itself initialised only once it has been started,
// and before that it records nothing, as the real client would drop calls made before its start.
class CrashReporterStandIn
{
public:
    struct ExceptionReport
    {
        std::string name;
        std::string reason;
        std::string stackTrace;
    };

    // The one client of the process.
    static CrashReporterStandIn& Get();

    void Start();
    bool IsInitialised() const;

    // A purchase as the crash reporter's answers dashboard takes it; the item's name and type are
    // optional and empty when not given.
    struct PurchaseEvent
    {
        std::string price;
        std::string currency;
        bool success = false;
        std::string itemName;
        std::string itemType;
        std::string itemId;
    };

    // Each is ignored while the client is not initialised; they answer whether it was recorded.
    bool LeaveBreadcrumb(const std::string& message);
    bool SetCustomKey(const std::string& key, const std::string& value);
    bool SetUserId(const std::string& userId);
    bool RecordCustomException(const ExceptionReport& report);
    bool LogPurchase(const PurchaseEvent& purchase);

    // What was recorded, as copies.
    std::vector<std::string> Breadcrumbs() const;
    std::map<std::string, std::string> CustomKeys() const;
    std::string UserId() const;
    std::vector<ExceptionReport> ExceptionReports() const;
    std::vector<PurchaseEvent> Purchases() const;

    // Back to the state before the start, with nothing recorded (tests, a new session of the host).
    void Reset();

private:
    mutable std::mutex m_Mutex;
    bool m_Started = false;
    std::vector<std::string> m_Breadcrumbs;
    std::map<std::string, std::string> m_CustomKeys;
    std::string m_UserId;
    std::vector<ExceptionReport> m_ExceptionReports;
    std::vector<PurchaseEvent> m_Purchases;
};
}
