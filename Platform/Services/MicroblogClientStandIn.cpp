/*
 * Plays a posting service from a script. A request first notes itself in the call list, signs in
 * if it must, and changes the session and the records at once; only the events that tell of the
 * outcome wait in a queue. Pump counts that queue down once per call and hands due events to the
 * sink. Nothing here locks, so calls and pumps must share one thread.
 */
#include "Platform/Services/MicroblogClientStandIn.h"

#include <algorithm>
#include <utility>

namespace services
{
MicroblogClientStandIn& MicroblogClientStandIn::Get()
{
    static MicroblogClientStandIn client;
    return client;
}

void MicroblogClientStandIn::Reset()
{
    // The assignment below replaces every member, the sink included, so the sink is moved out
    // first and put back afterwards.
    EventSink sink = std::move(m_Sink);
    *this = MicroblogClientStandIn();
    m_Sink = std::move(sink);
}

void MicroblogClientStandIn::Initialize(const std::optional<std::string>& consumerKey,
                                        const std::optional<std::string>& consumerSecret)
{
    // A missing text leaves earlier credentials and the call list untouched. An empty but present
    // text is accepted.
    if (!consumerKey || !consumerSecret)
        return;
    m_Calls.push_back("init");
    m_ConsumerKey = *consumerKey;
    m_ConsumerSecret = *consumerSecret;
    m_Initialized = true;
}

bool MicroblogClientStandIn::HoldsCredentials(const std::string& consumerKey, const std::string& consumerSecret) const
{
    // The initialised flag comes first so that two empty texts do not match the empty members of a
    // client that was never initialised.
    return m_Initialized && m_ConsumerKey == consumerKey && m_ConsumerSecret == consumerSecret;
}

bool MicroblogClientStandIn::IsWebLink(const std::string& link)
{
    const bool http = link.rfind("http://", 0) == 0;
    const bool https = link.rfind("https://", 0) == 0;
    if (!http && !https)
        return false;
    const size_t hostStart = http ? 7 : 8;
    if (link.size() <= hostStart || link[hostStart] == '/')
        return false;
    // No white space or control characters: the link goes into the post as it is.
    return std::none_of(link.begin(), link.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

void MicroblogClientStandIn::Deliver(Event event)
{
    DeliverAll({std::move(event)});
}

void MicroblogClientStandIn::DeliverAll(std::vector<Event> events)
{
    // Only the events are dropped here. The session, posts and follows have already changed by the
    // time a request gets this far.
    if (m_Script.neverAnswers || events.empty())
        return;
    // The latency is read when the request is made, so a later SetScript does not move answers
    // already queued. A negative latency counts as 0.
    m_Pending.push_back({std::max(m_Script.latency, 0), std::move(events)});
}

// Adds an event only when it actually tries to sign in; an existing session returns true silently.
// The caller appends its own outcome to the same list, so the sign-in event always comes first and
// both arrive in the same pump.
bool MicroblogClientStandIn::SignInFor(std::vector<Event>& events)
{
    if (m_SignedIn)
        return true;
    if (!m_Initialized)
    {
        // The braces fill kind, error, account, user and timeline, in that order.
        events.push_back({EventKind::kSignInFailed, kNotInitialised, "", {}, {}});
        return false;
    }
    if (!m_Script.signInSucceeds)
    {
        events.push_back({EventKind::kSignInFailed, m_Script.error, "", {}, {}});
        return false;
    }
    m_SignedIn = true;
    events.push_back({EventKind::kSignedIn, "", "", {}, {}});
    return true;
}

void MicroblogClientStandIn::SignIn()
{
    m_Calls.push_back("sign-in");
    std::vector<Event> events;
    // SignInFor says nothing for an existing session, so the event is added here; otherwise an
    // explicit sign-in would get no answer.
    if (m_SignedIn)
        events.push_back({EventKind::kSignedIn, "", "", {}, {}});
    else
        SignInFor(events);
    DeliverAll(std::move(events));
}

void MicroblogClientStandIn::SignOut()
{
    m_Calls.push_back("sign-out");
    m_SignedIn = false;
    Deliver({EventKind::kSignedOut, "", "", {}, {}});
}

// Decides the outcome of any post. For a text post on an uninitialised client, SignInFor adds
// kSignInFailed with kNotInitialised, then kMessageFailed follows with kNotSignedIn, and the post
// is recorded with sent false.
void MicroblogClientStandIn::AnswerPost(Post post, EventKind posted, EventKind failed)
{
    m_Calls.push_back("post " + post.kind);
    std::vector<Event> events;
    std::string error;
    // The link is checked before signing in, so a refused link neither starts a session nor raises
    // a sign-in event.
    if (!post.link.empty() && !IsWebLink(post.link))
        error = kLinkRefused;
    else if (!SignInFor(events))
        error = kNotSignedIn;
    else if (!m_Script.postsSucceed)
        error = m_Script.error;
    post.sent = error.empty();
    events.push_back({post.sent ? posted : failed, error, "", {}, {}});
    m_Posts.push_back(std::move(post));
    DeliverAll(std::move(events));
}

void MicroblogClientStandIn::PostScreenshot(const std::optional<std::string>& message)
{
    AnswerPost({"screenshot", message.value_or(kDefaultMessage), "", 0, false}, EventKind::kScreenshotPosted,
               EventKind::kScreenshotFailed);
}

void MicroblogClientStandIn::PostImage(const std::vector<uint8_t>& image, const std::optional<std::string>& message)
{
    // An empty image leaves no trace: no call entry, no post and no event.
    if (image.empty())
        return;
    AnswerPost({"image", message.value_or(kDefaultMessage), "", image.size(), false}, EventKind::kImagePosted,
               EventKind::kImageFailed);
}

void MicroblogClientStandIn::PostText(const std::optional<std::string>& message, const std::optional<std::string>& link)
{
    // One of the two is enough; the missing one is stored as an empty text, which skips the link
    // check.
    if (!message && !link)
        return;
    AnswerPost({"text", message.value_or(""), link.value_or(""), 0, false}, EventKind::kMessagePosted,
               EventKind::kMessageFailed);
}

void MicroblogClientStandIn::LoadHomeTimeline()
{
    m_Calls.push_back("timeline");
    std::vector<Event> events;
    if (!SignInFor(events))
        events.push_back({EventKind::kHomeTimelineFailed, kNotSignedIn, "", {}, {}});
    else if (!m_Script.timelineSucceeds)
        events.push_back({EventKind::kHomeTimelineFailed, m_Script.error, "", {}, {}});
    else
        events.push_back({EventKind::kHomeTimelineArrived, "", "", {}, m_Script.timeline});
    DeliverAll(std::move(events));
}

void MicroblogClientStandIn::RequestUserInfo()
{
    m_Calls.push_back("user");
    std::vector<Event> events;
    if (!SignInFor(events))
        events.push_back({EventKind::kUserInfoFailed, kNotSignedIn, "", {}, {}});
    else
        events.push_back({EventKind::kUserInfoArrived, "", "", m_Script.user, {}});
    DeliverAll(std::move(events));
}

void MicroblogClientStandIn::Follow(const std::string& account)
{
    m_Calls.push_back("follow " + account);
    std::vector<Event> events;
    std::string error;
    if (!SignInFor(events))
        error = kNotSignedIn;
    else if (!m_Script.followsSucceed)
        error = m_Script.error;
    // Unlike posts, which are recorded even when they fail, a follow is listed only when it
    // succeeds.
    if (error.empty())
        m_Follows.push_back(account);
    events.push_back({error.empty() ? EventKind::kAccountFollowed : EventKind::kFollowFailed, error, account, {}, {}});
    DeliverAll(std::move(events));
}

void MicroblogClientStandIn::Raise(const Event& event)
{
    Deliver(event);
}

void MicroblogClientStandIn::Pump()
{
    // Due batches are moved out before any handler runs, because a handler that makes a request
    // appends to m_Pending and would invalidate the iterator of the loop below.
    std::vector<std::vector<Event>> due;
    for (auto it = m_Pending.begin(); it != m_Pending.end();)
    {
        // The count is tested before it is lowered. With latency 2 the first pump sees 2, the
        // second sees 1 and the third sees 0 and delivers; with latency 0 the first pump delivers.
        if (it->pumpsLeft-- > 0)
        {
            ++it;
            continue;
        }
        due.push_back(std::move(it->events));
        it = m_Pending.erase(it);
    }
    // A handler may call the client again: what it asks for waits for a later pump.
    for (const std::vector<Event>& events : due)
    {
        for (const Event& event : events)
        {
            if (m_Sink)
                m_Sink(event);
        }
    }
}
}
