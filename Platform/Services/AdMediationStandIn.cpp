/*
 * Plays a scripted ad client: calls are logged and turned into timed entries of a pending list,
 * and Advance delivers those to the listener in due order. Initialisation and interstitial loading
 * take effect when their event is delivered, not when they are asked for, so a show made before
 * Advance has reached those events is answered with a failure. Start comes before Initialise, and
 * an interstitial needs its type initialised and then a load. Most of the script is read when a
 * call is made, while the number of failing initialisations is read at delivery.
 */
#include "Platform/Services/AdMediationStandIn.h"

#include <algorithm>

namespace services
{
namespace
{
constexpr char kInitFailedText[] = "The ad network could not be reached";
constexpr char kNoFillText[] = "No ad is available to show";
constexpr char kShowFailedText[] = "The ad could not be played";
constexpr char kNotStartedText[] = "The client is not started";

const char* AdTypeName(AdMediationStandIn::AdType type)
{
    return type == AdMediationStandIn::AdType::kRewarded ? "rewarded" : "interstitial";
}
}

AdMediationStandIn& AdMediationStandIn::Get()
{
    static AdMediationStandIn client;
    return client;
}

void AdMediationStandIn::Reset()
{
    *this = AdMediationStandIn();
}

void AdMediationStandIn::Queue(double delay, Event event)
{
    // A negative delay counts as zero, so nothing falls due before the current clock. The order
    // number settles ties: events due at the same time go out in the order they were queued.
    m_Pending.push_back({m_Now + std::max(delay, 0.0), m_NextOrder++, std::move(event)});
}

void AdMediationStandIn::Start()
{
    m_Calls.push_back("start");
    m_Started = true;
}

void AdMediationStandIn::SignalApplicationStart()
{
    m_Calls.push_back("appstart");
}

void AdMediationStandIn::Initialise(AdType type, const std::string& appKey, const std::string& userId)
{
    m_Calls.push_back(std::string("init ") + AdTypeName(type) + " " + appKey + " " + userId);
    if (!m_Started || appKey.empty())
    {
        // Queued as a failure from the outset, this answer passes Resolve unchanged and uses up
        // none of the scripted failures.
        Queue(m_Script.answerSeconds, {EventKind::kInitFailed, type, false, kNotStartedText});
        return;
    }
    // Success is provisional here: Resolve may still turn it into a failure when it falls due.
    Queue(m_Script.answerSeconds, {EventKind::kInitSucceeded, type, false, ""});
}

bool AdMediationStandIn::IsInitialised(AdType type) const
{
    return type == AdType::kRewarded ? m_RewardedInitialised : m_InterstitialInitialised;
}

void AdMediationStandIn::LoadInterstitial()
{
    m_Calls.push_back("load");
    // A load before initialisation or without fill gets no event at all, not even a failure.
    if (m_InterstitialInitialised && m_Script.fill)
        Queue(m_Script.answerSeconds, {EventKind::kInterstitialReady, AdType::kInterstitial, false, ""});
}

void AdMediationStandIn::CountShow(const std::string& placement)
{
    ++m_Shows[placement];
}

bool AdMediationStandIn::IsCapped(const std::string& placement) const
{
    if (m_Script.capped.count(placement) != 0)
        return true;
    const auto limit = m_Script.cappedAfterShows.find(placement);
    if (limit == m_Script.cappedAfterShows.end())
        return false;
    const auto shows = m_Shows.find(placement);
    // With a limit of 2, counts of 0 and 1 are let through and a count of 2 is capped. A limit of
    // 0 caps the placement before its first show.
    return (shows == m_Shows.end() ? 0 : shows->second) >= limit->second;
}

void AdMediationStandIn::ShowRewarded(const std::string& placement)
{
    m_Calls.push_back("show rewarded " + placement);
    const double answer = m_Script.answerSeconds;
    // Rewarded ads have no load step, so the fill is checked at the show itself.
    if (!m_RewardedInitialised || !m_Script.fill)
    {
        Queue(answer, {EventKind::kRewardedShowFailed, AdType::kRewarded, false, kNoFillText});
        return;
    }
    if (m_Script.showFails)
    {
        Queue(answer, {EventKind::kRewardedShowFailed, AdType::kRewarded, false, kShowFailedText});
        return;
    }
    // An ad that never opens sends no event and does not count towards the placement's cap.
    if (!m_Script.openSeconds)
        return;
    CountShow(placement);
    const double opened = *m_Script.openSeconds;
    // Both times are delays from the show. With the default script and a show at clock 10, the ad
    // opens at 11 and closes at 16; a reward set to come after the close arrives at 16.5.
    const double closed = opened + m_Script.watchSeconds;
    Queue(opened, {EventKind::kRewardedOpened, AdType::kRewarded, false, ""});
    const Event reward{EventKind::kRewardGranted, AdType::kRewarded, false, "reward of " + placement};
    // This reward shares its due time with the close, so it must be queued first to be delivered
    // first.
    if (m_Script.reward == RewardTiming::kBeforeClose)
        Queue(closed, reward);
    Queue(closed, {EventKind::kRewardedClosed, AdType::kRewarded, false, ""});
    if (m_Script.reward == RewardTiming::kAfterClose)
        Queue(closed + m_Script.rewardAfterCloseSeconds, reward);
}

void AdMediationStandIn::ShowInterstitial(const std::string& placement)
{
    m_Calls.push_back("show interstitial " + placement);
    const double answer = m_Script.answerSeconds;
    if (!m_InterstitialLoaded)
    {
        Queue(answer, {EventKind::kInterstitialShowFailed, AdType::kInterstitial, false, kNoFillText});
        return;
    }
    if (m_Script.showFails)
    {
        Queue(answer, {EventKind::kInterstitialShowFailed, AdType::kInterstitial, false, kShowFailedText});
        return;
    }
    if (!m_Script.openSeconds)
        return;
    // One load serves one show. A failed show, or one that never opens, returns earlier and leaves
    // the ad loaded.
    m_InterstitialLoaded = false;
    CountShow(placement);
    const double opened = *m_Script.openSeconds;
    if (!m_Script.interstitialSkipsShown)
        Queue(opened, {EventKind::kInterstitialShown, AdType::kInterstitial, false, ""});
    Queue(opened + m_Script.watchSeconds, {EventKind::kInterstitialClosed, AdType::kInterstitial, false, ""});
}

void AdMediationStandIn::SetPaused(bool paused)
{
    m_Calls.push_back(paused ? "pause" : "resume");
}

void AdMediationStandIn::SetFill(bool fill)
{
    m_Script.fill = fill;
    // Even with no delay the report waits in the pending list until Advance delivers it.
    if (m_RewardedInitialised)
        Queue(0.0, {EventKind::kRewardedAvailability, AdType::kRewarded, fill, ""});
}

AdMediationStandIn::Event AdMediationStandIn::Resolve(const Event& event)
{
    if (event.kind != EventKind::kInitSucceeded)
        return event;
    const bool rewarded = event.type == AdType::kRewarded;
    const int attempt = rewarded ? ++m_RewardedAttempts : ++m_InterstitialAttempts;
    const int failures = rewarded ? m_Script.rewardedInitFailures : m_Script.interstitialInitFailures;
    // With 2 scripted failures, attempts 1 and 2 fail and attempt 3 succeeds. Each ad type counts
    // its own attempts.
    if (attempt <= failures)
        return {EventKind::kInitFailed, event.type, false, kInitFailedText};
    return event;
}

// Runs before the listener is called, so a listener that asks IsInitialised or shows the ad
// already finds the new state.
void AdMediationStandIn::Apply(const Event& event)
{
    switch (event.kind)
    {
    case EventKind::kInitSucceeded:
        if (event.type == AdType::kRewarded)
        {
            m_RewardedInitialised = true;
            // An initialised rewarded type reports what it has, fill or none.
            Queue(m_Script.answerSeconds, {EventKind::kRewardedAvailability, AdType::kRewarded, m_Script.fill, ""});
        }
        else
            m_InterstitialInitialised = true;
        break;
    case EventKind::kInterstitialReady: m_InterstitialLoaded = true; break;
    default: break;
    }
}

void AdMediationStandIn::SyncClock(double now)
{
    // Events passed over stay pending; the next Advance delivers them without turning the clock
    // back to their due times.
    m_Now = std::max(m_Now, now);
}

void AdMediationStandIn::Advance(double now)
{
    const double target = std::max(m_Now, now);
    for (;;)
    {
        // The search starts afresh each round because applying an event or calling the listener
        // may queue more; those due by the target go out in this same call.
        auto next = std::min_element(m_Pending.begin(), m_Pending.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_Pending.end() || next->due > target)
        {
            m_Now = target;
            return;
        }
        // The clock stands at the event's own time while it is delivered: what follows from it is
        // timed from then.
        m_Now = std::max(m_Now, next->due);
        const Event event = Resolve(next->event);
        // The entry goes before Apply and the listener run, since either may add to the list and
        // invalidate the iterator.
        m_Pending.erase(next);
        Apply(event);
        // A listener may call the client again (a new load, a show): the copy above is what it got.
        if (m_Listener)
            m_Listener(event);
    }
}
}
