/*
 * Plays back scripted answers through a queue that moves only when Pump is called. Initialise,
 * LogIn and GraphRequest note the call and hand Deliver a closure, which reads the script and
 * touches the token when it is delivered, not when the call is made. Completions therefore run
 * inside Pump, not inside the request. Nothing here is locked, so the calls and Pump belong on one
 * thread.
 */
#include "Platform/Services/SocialClientStandIn.h"

#include <algorithm>
#include <cstdio>

namespace services
{
namespace
{
constexpr char kNotLoggedIn[] = "The user is not logged in";
constexpr char kLoginFailed[] = "The login was refused";

// The map is sorted, so the note does not depend on the order of filling: "graph me" with b=2 and
// a=1 becomes "graph me a=1 b=2".
std::string JoinParameters(std::string call, const std::map<std::string, std::string>& parameters)
{
    for (const auto& [key, value] : parameters)
        call += " " + key + "=" + value;
    return call;
}
}

SocialClientStandIn& SocialClientStandIn::Get()
{
    static SocialClientStandIn client;
    return client;
}

void SocialClientStandIn::Reset()
{
    *this = SocialClientStandIn();
}

void SocialClientStandIn::Deliver(int latency, std::function<void()> answer)
{
    // A negative latency counts as 0, the next pump.
    m_Pending.push_back({std::max(latency, 0), std::move(answer)});
}

void SocialClientStandIn::Initialise(std::function<void()> completion)
{
    m_Calls.push_back("init");
    // Silence is decided at the call: nothing is queued, so a script set later cannot bring this
    // answer back.
    if (m_Script.initNeverAnswers)
        return;
    Deliver(m_Script.latency, [this, completion] {
        m_Initialised = true;
        // Replaces whatever token was held; with no session to restore, the client ends up logged
        // out.
        m_Token = m_Script.restored;
        completion();
    });
}

void SocialClientStandIn::LogIn(const std::vector<std::string>& permissions,
                                std::function<void(const Result&)> completion)
{
    std::string call = "login";
    for (const std::string& permission : permissions)
        call += " " + permission;
    m_Calls.push_back(call);
    if (m_Script.login == LoginOutcome::kNeverAnswers)
        return;
    Deliver(m_Script.latency, [this, completion] {
        Result result;
        // The outcome is read at delivery, so a script set while the login was waiting decides it.
        switch (m_Script.login)
        {
        case LoginOutcome::kSucceeds:
            m_Token = m_Script.loginToken;
            result.rawReply = "{\"user_id\":\"" + m_Script.loginToken.userId + "\"}";
            break;
        case LoginOutcome::kCancelled: result.cancelled = true; break;
        default: result.error = kLoginFailed; break;
        }
        completion(result);
    });
}

void SocialClientStandIn::LogOut()
{
    m_Calls.push_back("logout");
    // With a latency of 2 the user is still reported after the first Pump and gone in the second.
    if (m_Script.logoutLatency <= 0)
        m_Token.reset();
    else
        m_LogoutPumpsLeft = m_Script.logoutLatency;
}

void SocialClientStandIn::GraphRequest(const std::string& path, const std::map<std::string, std::string>& form,
                                       std::function<void(const Result&)> completion)
{
    m_Calls.push_back(JoinParameters("graph " + path, form));
    if (std::find(m_Script.silentPaths.begin(), m_Script.silentPaths.end(), path) != m_Script.silentPaths.end())
        return;
    Deliver(m_Script.latency, [this, path, completion] {
        Result result;
        auto reply = m_Script.graphReplies.find(path);
        // The session is tested at delivery, so a log out that takes effect while the request
        // waits makes it fail. A path without a scripted reply gives the same error.
        if (!m_Token.has_value() || reply == m_Script.graphReplies.end())
            result.error = kNotLoggedIn;
        else
            result.rawReply = reply->second;
        completion(result);
    });
}

void SocialClientStandIn::LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters)
{
    if (m_Initialised)
        m_Calls.push_back(JoinParameters("app-event " + name, parameters));
}

void SocialClientStandIn::LogPurchase(float amount, const std::string& currency,
                                      const std::map<std::string, std::string>& parameters)
{
    char amountText[32];
    // %g keeps six significant digits and drops trailing zeros, so 4.99 is noted as "4.99" and 10
    // as "10".
    std::snprintf(amountText, sizeof amountText, "%g", static_cast<double>(amount));
    if (m_Initialised)
        m_Calls.push_back(JoinParameters("purchase " + std::string(amountText) + " " + currency, parameters));
}

// Noted even before initialisation, unlike app events and purchases.
void SocialClientStandIn::LogAction(const std::string& text)
{
    m_Calls.push_back("action " + text);
}

void SocialClientStandIn::Pump()
{
    // Runs ahead of the answers, so graph requests delivered in this same pump already find the
    // token gone.
    if (m_LogoutPumpsLeft > 0 && --m_LogoutPumpsLeft == 0)
        m_Token.reset();
    // Answers queued while delivering wait for the next pump.
    std::deque<Pending> due;
    for (auto it = m_Pending.begin(); it != m_Pending.end();)
    {
        // The old value is tested, then lowered: latency 0 is due in the first pump, while latency
        // 2 reads 2, 1, 0 and is due in the third.
        if (it->pumpsLeft-- <= 0)
        {
            due.push_back(std::move(*it));
            it = m_Pending.erase(it);
        }
        else
            ++it;
    }
    // Run only after the scan, since an answer may queue another and so invalidate iterators into
    // m_Pending. Answers due together keep their queue order.
    for (Pending& pending : due)
        pending.answer();
}
}
