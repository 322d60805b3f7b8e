#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace services
{
// The product-analytics client of this host. There is no analytics service here: the client keeps
// what it is given (events with their properties as JSON text, user properties) in memory and
// sends nothing. Before it was initialised with a key it records nothing, as the real client
// would drop calls made before its start.
class ProductAnalyticsStandIn
{
public:
    static ProductAnalyticsStandIn& Get();

    void Initialise(const std::string& key);
    bool IsInitialised() const { return !m_Key.empty(); }
    void LogEvent(const std::string& name, const std::string& propertiesJson);
    void SetUserProperty(const std::string& name, const std::string& value);

    const std::vector<std::pair<std::string, std::string>>& Events() const { return m_Events; }
    const std::map<std::string, std::string>& UserProperties() const { return m_UserProperties; }
    void Reset() { *this = ProductAnalyticsStandIn(); }

private:
    std::string m_Key;
    std::vector<std::pair<std::string, std::string>> m_Events;
    std::map<std::string, std::string> m_UserProperties;
};
}
