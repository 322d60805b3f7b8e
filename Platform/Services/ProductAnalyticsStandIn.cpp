#include "Platform/Services/ProductAnalyticsStandIn.h"

namespace services
{
ProductAnalyticsStandIn& ProductAnalyticsStandIn::Get()
{
    static ProductAnalyticsStandIn client;
    return client;
}

void ProductAnalyticsStandIn::Initialise(const std::string& key)
{
    m_Key = key;
}

void ProductAnalyticsStandIn::LogEvent(const std::string& name, const std::string& propertiesJson)
{
    if (IsInitialised())
        m_Events.emplace_back(name, propertiesJson);
}

void ProductAnalyticsStandIn::SetUserProperty(const std::string& name, const std::string& value)
{
    if (IsInitialised())
        m_UserProperties[name] = value;
}
}
