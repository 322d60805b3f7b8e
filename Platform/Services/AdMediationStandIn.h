#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace services
{
// The ad-mediation client of this host. There are no advertising networks here: the client plays
// what a test or a sample scripted (whether ads fill, how many initialisation attempts fail, when
// an ad opens or whether it never does, the reward before or after the close, a failed show, which
// placements are capped), on a clock the game advances every frame, and delivers its events from
// Advance, so they reach the game on the thread that advances it. It loads and shows nothing and
// sends nothing. Unscripted it has no fill: it never reports an ad shown or a reward it did not play.
class AdMediationStandIn
{
public:
    enum class AdType
    {
        kRewarded,
        kInterstitial,
    };
    enum class EventKind
    {
        kRewardedAvailability,
        kInterstitialReady,
        kInitSucceeded,
        kInitFailed,
        kRewardedOpened,
        kRewardedClosed,
        kRewardGranted,
        kRewardedShowFailed,
        kInterstitialShown,
        kInterstitialClosed,
        kInterstitialShowFailed,
    };
    struct Event
    {
        EventKind kind;
        AdType type = AdType::kRewarded;
        // The availability of a rewarded-availability event.
        bool available = false;
        // The error of a failure, the placement information of a reward.
        std::string text;
    };
    enum class RewardTiming
    {
        kBeforeClose,
        kAfterClose,
        kNever,
    };
    struct Script
    {
        bool fill = false;
        // Initialisation attempts that fail, per ad type, before one succeeds.
        int rewardedInitFailures = 0;
        int interstitialInitFailures = 0;
        // How long an initialisation, a load or a failed show takes to answer.
        double answerSeconds = 0.5;
        // From the show to the opened (or shown) event; none: the ad never opens.
        std::optional<double> openSeconds = 1.0;
        // From the open to the close.
        double watchSeconds = 5.0;
        RewardTiming reward = RewardTiming::kBeforeClose;
        // From the close to the reward when it comes after the close.
        double rewardAfterCloseSeconds = 0.5;
        // An interstitial that closes without having reported itself shown.
        bool interstitialSkipsShown = false;
        bool showFails = false;
        // Placements capped from the start, and placements capped after that many shows.
        std::set<std::string> capped;
        std::map<std::string, int> cappedAfterShows;
    };

    static AdMediationStandIn& Get();

    void SetScript(const Script& script) { m_Script = script; }
    const Script& GetScript() const { return m_Script; }
    // Forgets the script, the clock, every call, every pending event and the listener.
    void Reset();
    // Every event goes to the one listener; none set, events are dropped.
    void SetListener(std::function<void(const Event&)> listener) { m_Listener = std::move(listener); }

    void Start();
    bool IsStarted() const { return m_Started; }
    void SignalApplicationStart();
    void Initialise(AdType type, const std::string& appKey, const std::string& userId);
    bool IsInitialised(AdType type) const;
    void LoadInterstitial();
    void ShowRewarded(const std::string& placement);
    void ShowInterstitial(const std::string& placement);
    bool IsCapped(const std::string& placement) const;
    void SetPaused(bool paused);
    // Changes the fill while running: an initialised rewarded type reports its availability.
    void SetFill(bool fill);

    // Moves the client's clock to the time (seconds, never backwards) and delivers every event due
    // by then, in the order they fell due, each at its own time.
    void Advance(double now);
    // Moves the clock to the time (never backwards) without delivering anything: what is asked next
    // is timed from there.
    void SyncClock(double now);
    double Now() const { return m_Now; }
    // Every call, in order ("start", "appstart", "init rewarded <key> <user>", "load", "show rewarded
    // <placement>", "show interstitial <placement>", "pause", "resume").
    const std::vector<std::string>& Calls() const { return m_Calls; }

private:
    struct Pending
    {
        double due;
        long order;
        Event event;
    };
    void Queue(double delay, Event event);
    // The event as delivered: an initialisation answer becomes a success or a failure here.
    Event Resolve(const Event& event);
    void Apply(const Event& event);
    void CountShow(const std::string& placement);

    Script m_Script;
    std::function<void(const Event&)> m_Listener;
    bool m_Started = false;
    bool m_RewardedInitialised = false;
    bool m_InterstitialInitialised = false;
    bool m_InterstitialLoaded = false;
    // Initialisation attempts answered so far, per ad type: the script is read when each answer
    // falls due, so a script set after the first attempt still decides it.
    int m_RewardedAttempts = 0;
    int m_InterstitialAttempts = 0;
    double m_Now = 0.0;
    long m_NextOrder = 0;
    std::vector<Pending> m_Pending;
    std::map<std::string, int> m_Shows;
    std::vector<std::string> m_Calls;
};
}
