/*
 * Keeps the install data, the player's identifier and the unread count behind one mutex, and notes
 * each screen asked for. The one path leading out is RequestUnreadCount, which passes a message to
 * the sink. It needs both SetMessageSink and an Install with a receiver name beforehand, in either
 * order.
 */
#include "Platform/Services/SupportClientStandIn.h"

namespace services
{
SupportClientStandIn& SupportClientStandIn::Get()
{
    static SupportClientStandIn instance;
    return instance;
}

// A flag for callers to read: the install, count and screen methods do not test it and work the
// same when it is false.
void SupportClientStandIn::SetAvailable(bool available)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Available = available;
}

bool SupportClientStandIn::IsAvailable() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Available;
}

void SupportClientStandIn::SetMessageSink(MessageSink sink)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Sink = std::move(sink);
}

void SupportClientStandIn::Install(const std::string& apiKey, const std::string& domain,
                                   const std::string& applicationId, const std::string& optionsJson,
                                   const std::string& receiverObject)
{
    // A second install replaces all of these values but keeps the user, the unread count and the
    // screens noted so far.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Installed = true;
    m_ApiKey = apiKey;
    m_Domain = domain;
    m_ApplicationId = applicationId;
    m_Options = optionsJson;
    m_Receiver = receiverObject;
}

bool SupportClientStandIn::IsInstalled() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Installed;
}

void SupportClientStandIn::SetUnreadCount(int count)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Unread = count;
}

// Dropped without an answer when not installed, or when the sink or receiver name is missing. Both
// forms report the same stored count and differ in method name only: with 3 set, a server request
// sends OnUnreadCountFromServer with the text "3".
void SupportClientStandIn::RequestUnreadCount(bool fromServer)
{
    MessageSink sink;
    std::string receiver;
    int count = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Installed || !m_Sink || m_Receiver.empty())
            return;
        // Copied so that the sink runs after the lock is released. It may then call back into this
        // client, which would otherwise deadlock, and a Reset meanwhile does not take the sink
        // away mid-call.
        sink = m_Sink;
        receiver = m_Receiver;
        count = m_Unread;
    }
    sink(receiver, fromServer ? kUnreadCountMethod : kLocalUnreadCountMethod, std::to_string(count));
}

void SupportClientStandIn::SetUserIdentifier(const std::string& identifier)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_User = identifier;
}

void SupportClientStandIn::ShowFaqs(const std::string& optionsJson)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // The identifier is stored as it is at this moment, so a later SetUserIdentifier does not
    // alter screens already noted.
    m_Screens.push_back({"faqs", "", optionsJson, m_User});
}

void SupportClientStandIn::ShowSingleFaq(const std::string& faqId, const std::string& optionsJson)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Screens.push_back({"faq", faqId, optionsJson, m_User});
}

void SupportClientStandIn::ShowConversation(const std::string& optionsJson)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Screens.push_back({"conversation", "", optionsJson, m_User});
}

std::vector<SupportClientStandIn::Screen> SupportClientStandIn::ScreensShown() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Returned by value, so the caller's list is not affected by screens added once the lock is
    // released.
    return m_Screens;
}

std::string SupportClientStandIn::UserIdentifier() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_User;
}

std::string SupportClientStandIn::InstalledDomain() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Domain;
}

void SupportClientStandIn::Reset()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Available = true;
    m_Installed = false;
    m_ApiKey.clear();
    m_Domain.clear();
    m_ApplicationId.clear();
    m_Options.clear();
    m_Receiver.clear();
    m_User.clear();
    m_Unread = 0;
    m_Screens.clear();
    // The sink goes too, so count requests stay unanswered until both a sink and an install are
    // given again.
    m_Sink = nullptr;
}
}
