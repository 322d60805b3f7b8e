/*
 * Keeps crash-reporting data in memory behind a single started flag. Start opens the gate, the
 * recording calls check it and either store their argument or return false, and the readers hand
 * back copies. One mutex guards the flag and all the records, so a caller on another thread sees
 * them change together.
 */
#include "Platform/Services/CrashReporterStandIn.h"

namespace services
{
CrashReporterStandIn& CrashReporterStandIn::Get()
{
    static CrashReporterStandIn s_Client;
    return s_Client;
}

// A repeated Start changes nothing: records already kept stay, since only Reset clears them.
void CrashReporterStandIn::Start()
{
    std::lock_guard lock(m_Mutex);
    m_Started = true;
}

bool CrashReporterStandIn::IsInitialised() const
{
    std::lock_guard lock(m_Mutex);
    return m_Started;
}

bool CrashReporterStandIn::LeaveBreadcrumb(const std::string& message)
{
    std::lock_guard lock(m_Mutex);
    // The flag is tested under the same lock that guards the write, so a Reset on another thread
    // cannot fall between the two and leave a record in a stopped client.
    if (!m_Started)
        return false;
    m_Breadcrumbs.push_back(message);
    return true;
}

bool CrashReporterStandIn::SetCustomKey(const std::string& key, const std::string& value)
{
    std::lock_guard lock(m_Mutex);
    if (!m_Started)
        return false;
    // A repeated key overwrites its earlier value, so the map holds the latest value per key,
    // unlike breadcrumbs, which keep duplicates in order.
    m_CustomKeys[key] = value;
    return true;
}

bool CrashReporterStandIn::SetUserId(const std::string& userId)
{
    std::lock_guard lock(m_Mutex);
    if (!m_Started)
        return false;
    m_UserId = userId;
    return true;
}

bool CrashReporterStandIn::RecordCustomException(const ExceptionReport& report)
{
    std::lock_guard lock(m_Mutex);
    if (!m_Started)
        return false;
    m_ExceptionReports.push_back(report);
    return true;
}

std::vector<std::string> CrashReporterStandIn::Breadcrumbs() const
{
    std::lock_guard lock(m_Mutex);
    return m_Breadcrumbs;
}

std::map<std::string, std::string> CrashReporterStandIn::CustomKeys() const
{
    std::lock_guard lock(m_Mutex);
    return m_CustomKeys;
}

std::string CrashReporterStandIn::UserId() const
{
    std::lock_guard lock(m_Mutex);
    return m_UserId;
}

std::vector<CrashReporterStandIn::ExceptionReport> CrashReporterStandIn::ExceptionReports() const
{
    std::lock_guard lock(m_Mutex);
    return m_ExceptionReports;
}

bool CrashReporterStandIn::LogPurchase(const PurchaseEvent& purchase)
{
    std::lock_guard lock(m_Mutex);
    if (!m_Started)
        return false;
    m_Purchases.push_back(purchase);
    return true;
}

std::vector<CrashReporterStandIn::PurchaseEvent> CrashReporterStandIn::Purchases() const
{
    std::lock_guard lock(m_Mutex);
    return m_Purchases;
}

void CrashReporterStandIn::Reset()
{
    // Held over the whole reset, so no reader sees a stopped client with old records.
    std::lock_guard lock(m_Mutex);
    m_Started = false;
    m_Breadcrumbs.clear();
    m_CustomKeys.clear();
    m_UserId.clear();
    m_ExceptionReports.clear();
    m_Purchases.clear();
}
}
