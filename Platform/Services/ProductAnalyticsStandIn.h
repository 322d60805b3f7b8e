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
    // Records the bag (its JSON) and sets its members on the player, a later value of a key
    // replacing the earlier one. Before the client started it keeps nothing and answers false.
    bool SetUserProperties(const std::string& bagJson, const std::vector<std::pair<std::string, std::string>>& members);

    // A purchase's revenue: the product, how many and the price of one in the reference currency.
    void LogRevenue(const std::string& productId, int quantity, double price);
    struct Revenue
    {
        std::string productId;
        int quantity = 0;
        double price = 0;
    };

    const std::vector<std::pair<std::string, std::string>>& Events() const { return m_Events; }
    const std::vector<Revenue>& Revenues() const { return m_Revenues; }
    const std::map<std::string, std::string>& UserProperties() const { return m_UserProperties; }
    // Every bag it was given, as JSON, in order.
    const std::vector<std::string>& UserPropertyCalls() const { return m_UserPropertyCalls; }
    void Reset() { *this = ProductAnalyticsStandIn(); }

private:
    std::string m_Key;
    std::vector<std::pair<std::string, std::string>> m_Events;
    std::map<std::string, std::string> m_UserProperties;
    std::vector<std::string> m_UserPropertyCalls;
    std::vector<Revenue> m_Revenues;
};
}
