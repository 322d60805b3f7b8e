#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services
{
// The microblog posting client of this host. There is no microblog service here: the client
// answers from what a test or a sample scripted (whether sign-in, posts, follows, the user record
// and the home timeline succeed, and their error texts), each answer after its latency in pumped
// frames, records every post and follow it was asked for, and sends nothing. Unscripted, no account
// exists: sign-in fails and every post or follow ends in its failure event, never in a success.
// The consumer key and secret are kept in memory only; no call record, event or error text carries
// them. Main thread only.
class MicroblogClientStandIn
{
public:
    enum class EventKind
    {
        kSignedIn,
        kSignInFailed,
        kSignedOut,
        kUserInfoArrived,
        kUserInfoFailed,
        kHomeTimelineArrived,
        kHomeTimelineFailed,
        kMessagePosted,
        kMessageFailed,
        kScreenshotPosted,
        kScreenshotFailed,
        kImagePosted,
        kImageFailed,
        kAccountFollowed,
        kFollowFailed,
    };
    static constexpr int kEventKindCount = 15;

    struct UserInfo
    {
        std::string name;
        std::string screenName;
    };
    struct TimelineEntry
    {
        std::string id;
        std::string author;
        std::string text;
    };
    struct Event
    {
        EventKind kind;
        std::string error;
        std::string account;
        UserInfo user;
        std::vector<TimelineEntry> timeline;
    };
    using EventSink = std::function<void(const Event&)>;

    // What the client will answer; the latency counts Pump calls (0: the next pump).
    struct Script
    {
        bool signInSucceeds = false;
        bool postsSucceed = false;
        bool followsSucceed = false;
        bool timelineSucceeds = false;
        std::string error = "The service refused the request";
        UserInfo user;
        std::vector<TimelineEntry> timeline;
        int latency = 0;
        // Nothing is ever answered.
        bool neverAnswers = false;
    };
    // One post the client was asked for; sent is true only when the script let it through.
    struct Post
    {
        std::string kind; // "screenshot", "image" or "text"
        std::string message;
        std::string link;
        size_t imageBytes = 0;
        bool sent = false;
    };

    static constexpr char kDefaultMessage[] = "Shared from the game";
    static constexpr char kNotInitialised[] = "The client is not initialised";
    static constexpr char kNotSignedIn[] = "Not signed in";
    static constexpr char kLinkRefused[] = "The link is not an http or https address";

    static MicroblogClientStandIn& Get();

    void SetScript(const Script& script) { m_Script = script; }
    // Forgets the script, the credentials, the session, the records and every pending answer; the
    // event sink stays.
    void Reset();
    void SetEventSink(EventSink sink) { m_Sink = std::move(sink); }

    // Ignored when either text is missing.
    void Initialize(const std::optional<std::string>& consumerKey, const std::optional<std::string>& consumerSecret);
    bool IsInitialized() const { return m_Initialized; }
    // Whether these were the credentials given, without handing them out.
    bool HoldsCredentials(const std::string& consumerKey, const std::string& consumerSecret) const;

    void SignIn();
    void SignOut();
    bool IsSignedIn() const { return m_SignedIn; }
    // A post or a follow signs the player in first when needed.
    void PostScreenshot(const std::optional<std::string>& message);
    void PostImage(const std::vector<uint8_t>& image, const std::optional<std::string>& message);
    void PostText(const std::optional<std::string>& message, const std::optional<std::string>& link);
    void LoadHomeTimeline();
    void Follow(const std::string& account);
    void RequestUserInfo();
    // Raises an event as the service would, after the latency.
    void Raise(const Event& event);

    // Delivers the answers whose latency has passed; the script side calls it once a frame.
    void Pump();
    bool HasPending() const { return !m_Pending.empty(); }

    // Every call, in order ("init", "sign-in", "sign-out", "post <kind>", "timeline", "follow <account>",
    // "user"); the credentials never appear.
    const std::vector<std::string>& Calls() const { return m_Calls; }
    const std::vector<Post>& Posts() const { return m_Posts; }
    const std::vector<std::string>& Follows() const { return m_Follows; }

    static bool IsWebLink(const std::string& link);

private:
    void Deliver(Event event);
    void DeliverAll(std::vector<Event> events);
    // Signs in for a request: the events the sign-in raises, and whether it succeeded.
    bool SignInFor(std::vector<Event>& events);
    void AnswerPost(Post post, EventKind posted, EventKind failed);

    struct Pending
    {
        int pumpsLeft;
        std::vector<Event> events;
    };
    Script m_Script;
    EventSink m_Sink;
    bool m_Initialized = false;
    std::string m_ConsumerKey;
    std::string m_ConsumerSecret;
    bool m_SignedIn = false;
    std::deque<Pending> m_Pending;
    std::vector<std::string> m_Calls;
    std::vector<Post> m_Posts;
    std::vector<std::string> m_Follows;
};
}
