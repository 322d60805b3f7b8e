#pragma once

#include <map>
#include <string>
#include <vector>

namespace services
{
// The two install-attribution trackers of this host. There is no attribution service here: each
// keeps what it is given in memory for the process and sends nothing.

// The first tracker measures events with their revenue, currency and item lines.
class MeasurementTrackerStandIn
{
public:
    struct Item
    {
        std::string name;
        double unitPrice = 0;
        int quantity = 0;
        double revenue = 0;
    };
    struct Event
    {
        std::string name;
        double revenue = 0;
        std::string currency;
        std::vector<Item> items;
        // A level event's level; 0 for the others.
        int level = 0;
    };

    static MeasurementTrackerStandIn& Get();

    void Measure(const Event& event) { m_Events.push_back(event); }
    const std::vector<Event>& Events() const { return m_Events; }
    void Reset()
    {
        m_Events.clear();
        m_Initialised = false;
    }
    // Whether the tracker was started; events that wait for a started tracker ask this.
    void SetInitialised(bool initialised) { m_Initialised = initialised; }
    bool IsInitialised() const { return m_Initialised; }

private:
    std::vector<Event> m_Events;
    bool m_Initialised = false;
};

// The second tracker keeps a currency code and takes rich events with a text dictionary.
class RichEventTrackerStandIn
{
public:
    struct Event
    {
        std::string name;
        // The currency code set when the event was sent.
        std::string currency;
        std::map<std::string, std::string> values;
    };

    static RichEventTrackerStandIn& Get();

    void SetCurrencyCode(const std::string& code) { m_Currency = code; }
    void SendRichEvent(const std::string& name, const std::map<std::string, std::string>& values)
    {
        m_Events.push_back({name, m_Currency, values});
    }
    const std::vector<Event>& Events() const { return m_Events; }
    void Reset() { *this = RichEventTrackerStandIn(); }

private:
    std::string m_Currency;
    std::vector<Event> m_Events;
};
}
