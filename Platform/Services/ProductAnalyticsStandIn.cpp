/*
 * Records analytics calls in memory behind one gate, a non-empty key. Until Initialise stores one,
 * events and revenues are dropped silently, while SetUserProperties reports the refusal to its
 * caller.
 */
#include "Platform/Services/ProductAnalyticsStandIn.h"

namespace services
{
ProductAnalyticsStandIn& ProductAnalyticsStandIn::Get()
{
    static ProductAnalyticsStandIn client;
    return client;
}

// An empty key closes the gate again but leaves what was already recorded.
void ProductAnalyticsStandIn::Initialise(const std::string& key)
{
    m_Key = key;
}

void ProductAnalyticsStandIn::LogEvent(const std::string& name, const std::string& propertiesJson)
{
    if (IsInitialised())
        m_Events.emplace_back(name, propertiesJson);
}

void ProductAnalyticsStandIn::LogRevenue(const std::string& productId, int quantity, double price)
{
    if (IsInitialised())
        m_Revenues.push_back({productId, quantity, price});
}

bool ProductAnalyticsStandIn::SetUserProperties(const std::string& bagJson,
                                                const std::vector<std::pair<std::string, std::string>>& members)
{
    if (!IsInitialised())
        return false;
    // The bag is kept as given, not parsed; the merged map below is built from the members alone.
    m_UserPropertyCalls.push_back(bagJson);
    for (const auto& [name, value] : members)
        m_UserProperties[name] = value;
    return true;
}
}
