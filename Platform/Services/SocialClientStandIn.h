#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace services
{
// The social network's login client of this host. There is no social network here: the client
// answers from what a test or a sample scripted (a JSON reply per graph path, a login outcome, a
// session to restore), each answer after its latency in pumped frames or never, keeps its token in
// memory and sends nothing. Unscripted it knows no user: logins fail, never succeed.
class SocialClientStandIn
{
public:
    struct Token
    {
        std::string text;
        std::string userId;
        std::vector<std::string> permissions;
    };
    struct Result
    {
        std::string error;
        std::string rawReply;
        bool cancelled = false;
    };
    enum class LoginOutcome
    {
        kFails,
        kSucceeds,
        kCancelled,
        kNeverAnswers,
    };
    // What the client will answer; the latency counts Pump calls (0: the next pump).
    struct Script
    {
        // A session the client restores on initialisation.
        std::optional<Token> restored;
        bool initNeverAnswers = false;
        LoginOutcome login = LoginOutcome::kFails;
        Token loginToken;
        std::map<std::string, std::string> graphReplies;
        // Paths whose graph requests are never answered.
        std::vector<std::string> silentPaths;
        int latency = 0;
        // The user the client keeps reporting for this many pumps after a log out.
        int logoutLatency = 0;
    };

    static SocialClientStandIn& Get();

    void SetScript(const Script& script) { m_Script = script; }
    const Script& GetScript() const { return m_Script; }
    // Forgets the script, the session, the calls and every pending answer.
    void Reset();

    std::string Version() const { return "standin-1.0"; }
    bool IsInitialised() const { return m_Initialised; }
    bool IsLoggedIn() const { return m_Token.has_value(); }
    const std::optional<Token>& CurrentToken() const { return m_Token; }

    void Initialise(std::function<void()> completion);
    void LogIn(const std::vector<std::string>& permissions, std::function<void(const Result&)> completion);
    void LogOut();
    void GraphRequest(const std::string& path, const std::map<std::string, std::string>& form,
                      std::function<void(const Result&)> completion);

    // The network's app events and purchase logging; dropped while the client is not initialised.
    void LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters);
    void LogPurchase(float amount, const std::string& currency, const std::map<std::string, std::string>& parameters);

    // A note of what the player did with the network's button ("action <text>").
    void LogAction(const std::string& text);

    // Delivers the answers whose latency has passed; the script side calls it once a frame.
    void Pump();
    // Every call, in order ("init", "login <permissions>", "logout", "graph <path> <form>",
    // "app-event <name> <parameters>", "purchase <amount> <currency> <parameters>", "action <text>").
    const std::vector<std::string>& Calls() const { return m_Calls; }

private:
    void Deliver(int latency, std::function<void()> answer);

    struct Pending
    {
        int pumpsLeft;
        std::function<void()> answer;
    };
    Script m_Script;
    bool m_Initialised = false;
    std::optional<Token> m_Token;
    int m_LogoutPumpsLeft = 0;
    std::deque<Pending> m_Pending;
    std::vector<std::string> m_Calls;
};
}
