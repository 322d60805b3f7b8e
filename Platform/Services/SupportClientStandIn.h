#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace services
{
// The customer-support client on this host: it keeps what the game installs it with (never
// logging any of it), records each screen the game asks for, and answers a count request with
// the unread count it was given, as a plugin message to the receiver named at install. It sends
// nothing anywhere and never claims a reply or a count it was not given. Main thread only.
class SupportClientStandIn
{
public:
    // Object name, method name, text.
    using MessageSink = std::function<void(const std::string&, const std::string&, const std::string&)>;
    struct Screen
    {
        std::string kind; // "faqs", "faq" or "conversation"
        std::string faqId;
        std::string optionsJson;
        std::string userIdentifier;
    };

    static SupportClientStandIn& Get();

    // Whether the client's shared instance exists (it does unless set otherwise).
    void SetAvailable(bool available);
    bool IsAvailable() const;
    void SetMessageSink(MessageSink sink);

    void Install(const std::string& apiKey, const std::string& domain, const std::string& applicationId,
                 const std::string& optionsJson, const std::string& receiverObject);
    bool IsInstalled() const;
    // The count the service holds for the player (0 unless set).
    void SetUnreadCount(int count);
    // Answers with kUnreadCountMethod (from the server) or kLocalUnreadCountMethod.
    void RequestUnreadCount(bool fromServer);
    void SetUserIdentifier(const std::string& identifier);
    void ShowFaqs(const std::string& optionsJson);
    void ShowSingleFaq(const std::string& faqId, const std::string& optionsJson);
    void ShowConversation(const std::string& optionsJson);

    std::vector<Screen> ScreensShown() const;
    std::string UserIdentifier() const;
    std::string InstalledDomain() const;
    void Reset();

    static constexpr char kUnreadCountMethod[] = "OnUnreadCountFromServer";
    static constexpr char kLocalUnreadCountMethod[] = "OnUnreadCount";

private:
    mutable std::mutex m_Lock;
    bool m_Available = true;
    bool m_Installed = false;
    std::string m_ApiKey;
    std::string m_Domain;
    std::string m_ApplicationId;
    std::string m_Options;
    std::string m_Receiver;
    std::string m_User;
    int m_Unread = 0;
    std::vector<Screen> m_Screens;
    MessageSink m_Sink;
};
}
