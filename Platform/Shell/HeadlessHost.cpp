/*
 * Drives an application without a window system by turning scripted or injected events into
 * delegate calls, notifications, input sink calls and display refreshes. Script text is parsed
 * line by line into ScriptedEvents, which wait in m_Injected until RunInjected takes them out one
 * repeat at a time; application events and refreshes then go through Handle. Run ties it together:
 * Start launches and activates the application and drains the queue, each timed Refresh drains it
 * again, and Finish terminates the application once. Except for screenshots, every handled event
 * ends by running the main queue.
 */
#include "Platform/Shell/HeadlessHost.h"

#include "Platform/Shell/ApplicationNotifications.h"
#include "Platform/Shell/ClipboardStandIn.h"
#include "Platform/Shell/DispatchTimerSource.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/QuotedText.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace shell
{
namespace
{
HeadlessHost* s_Host = nullptr;
// Set by StopFromSignal and not reset anywhere, so after a stop signal every host in the process
// counts as stopped.
volatile std::sig_atomic_t s_StopSignalled = 0;

// Names whose lines need no parsing of their own beyond a free text or a repeat count. Touch, key,
// clipboard, type, resize and screenshot lines are recognised in ParseHostScriptLine before this
// table is searched.
constexpr struct
{
    const char* name;
    HostEvent event;
} kEventNames[] = {
    {"launch", HostEvent::kLaunch},
    {"activate", HostEvent::kBecomeActive},
    {"resign", HostEvent::kResignActive},
    {"background", HostEvent::kEnterBackground},
    {"foreground", HostEvent::kEnterForeground},
    {"memory-warning", HostEvent::kMemoryWarning},
    {"terminate", HostEvent::kTerminate},
    {"open-url", HostEvent::kOpenURL},
    {"refresh", HostEvent::kRefresh},
    {"local-notification", HostEvent::kLocalNotification},
    {"remote-notification", HostEvent::kRemoteNotification},
};
}

const char kHostScriptLineForms[] =
    "launch, activate, resign, background, foreground, memory-warning, terminate, open-url URL, "
    "local-notification|remote-notification ALERT, "
    "refresh [COUNT], touch-down|touch-move|touch-up|touch-cancel FINGER X Y, key-down|key-up CODE, "
    "clipboard [TEXT], type [TEXT], screenshot PATH, resize WIDTH HEIGHT";

bool ParseHostEvent(const std::string& name, HostEvent& event)
{
    for (const auto& row : kEventNames)
    {
        if (name == row.name)
        {
            event = row.event;
            return true;
        }
    }
    return false;
}

HeadlessHost::HeadlessHost()
{
    // The host constructed last is the one Get returns.
    s_Host = this;
}

HeadlessHost::~HeadlessHost()
{
    // An older host that is destroyed after a newer one was made must not clear the newer one's
    // registration.
    if (s_Host == this)
        s_Host = nullptr;
}

HeadlessHost* HeadlessHost::Get()
{
    return s_Host;
}

DisplayLink& HeadlessHost::CreateDisplayLink(std::function<void()> target)
{
    // The link is a heap object of its own, so the returned reference stays valid when the vector
    // grows.
    m_DisplayLinks.push_back(std::make_unique<DisplayLink>(std::move(target)));
    return *m_DisplayLinks.back();
}

void HeadlessHost::Inject(HostEvent event, std::string argument)
{
    Inject(ScriptedEvent{event, 1, std::move(argument), FingerEvent{}});
}

void HeadlessHost::Inject(const ScriptedEvent& event)
{
    // RunInjected lowers the repeat before it tests for 0, so an entry queued with 0 would go to
    // -1 and not leave the queue.
    if (event.repeat < 1)
        return;
    m_Injected.push_back(event);
    // Counts repeats rather than queue entries: a "refresh 600" line is one entry but adds 600.
    m_InjectedCount += event.repeat;
}

// Forms with their own arguments are tried first, then the names in kEventNames. On kBad the
// reason is set, and the event may already be partly filled in, so callers must not use it.
ScriptLineKind ParseHostScriptLine(const std::string& line, ScriptedEvent& event, std::string& reason)
{
    std::istringstream words(line);
    std::string name;
    if (!(words >> name) || name[0] == '#')
        return ScriptLineKind::kNothing;
    // Takes the remainder of the line after leading blanks, with inner and trailing blanks kept;
    // it stays empty when nothing follows the name.
    std::string rest;
    std::getline(words >> std::ws, rest);
    event.repeat = 1;
    event.argument.clear();
    if (name.rfind("touch-", 0) == 0)
    {
        std::string touchReason;
        // The finger parser gets the whole line, command name included, not just the rest.
        if (ParseFingerEventLine(line, event.finger, touchReason))
        {
            event.event = HostEvent::kTouch;
            return ScriptLineKind::kEvent;
        }
        // A touch command with bad values; other names are unknown events.
        if (touchReason.rfind("expected", 0) == 0)
        {
            reason = touchReason;
            return ScriptLineKind::kBad;
        }
    }
    if (name == "key-down" || name == "key-up")
    {
        char* end = nullptr;
        errno = 0;
        const long code = std::strtol(rest.c_str(), &end, 10);
        // The empty check is needed because strtol turns an empty text into 0 with end at the
        // terminator, which would pass as key 0. "12x" stops at the x and is refused.
        if (rest.empty() || *end != '\0' || errno == ERANGE || code < 0 || code > kMaxScriptKeyCode)
        {
            reason = "bad key code " + QuoteForMessage(rest) + " (0 to " + std::to_string(kMaxScriptKeyCode) + ")";
            return ScriptLineKind::kBad;
        }
        event.event = name == "key-down" ? HostEvent::kKeyDown : HostEvent::kKeyUp;
        event.key = static_cast<int32_t>(code);
        return ScriptLineKind::kEvent;
    }
    if (name == "clipboard" || name == "type")
    {
        event.event = name == "type" ? HostEvent::kText : HostEvent::kClipboard;
        event.argument = rest;
        return ScriptLineKind::kEvent;
    }
    if (name == "resize")
    {
        std::istringstream sides(rest);
        long long width = 0, height = 0;
        std::string extra;
        // Reading a third word must fail, so "resize 640 480 2" is refused rather than cut to two
        // numbers.
        if (!(sides >> width >> height) || (sides >> extra) || width < kMinScriptSurfaceSide ||
            height < kMinScriptSurfaceSide || width > kMaxScriptSurfaceSide || height > kMaxScriptSurfaceSide)
        {
            reason = "bad size " + QuoteForMessage(rest) + " (resize WIDTH HEIGHT, each " +
                     std::to_string(kMinScriptSurfaceSide) + " to " + std::to_string(kMaxScriptSurfaceSide) + ")";
            return ScriptLineKind::kBad;
        }
        event.event = HostEvent::kResize;
        event.width = static_cast<int32_t>(width);
        event.height = static_cast<int32_t>(height);
        return ScriptLineKind::kEvent;
    }
    if (name == "screenshot")
    {
        if (rest.empty())
        {
            reason = "screenshot takes the path of the PNG file to write";
            return ScriptLineKind::kBad;
        }
        event.event = HostEvent::kScreenshot;
        event.argument = rest;
        return ScriptLineKind::kEvent;
    }
    if (!ParseHostEvent(name, event.event))
    {
        reason = "unknown event " + QuoteForMessage(name) + " (a line is one of: " + kHostScriptLineForms + ")";
        return ScriptLineKind::kBad;
    }
    if (event.event == HostEvent::kOpenURL || event.event == HostEvent::kLocalNotification ||
        event.event == HostEvent::kRemoteNotification)
    {
        event.argument = rest;
        return ScriptLineKind::kEvent;
    }
    // Every name that gets this far accepts a count, not only refresh: "activate 2" becomes one
    // event with repeat 2. Without a count the repeat stays 1.
    if (rest.empty())
        return ScriptLineKind::kEvent;
    char* end = nullptr;
    errno = 0;
    const long long count = std::strtoll(rest.c_str(), &end, 10);
    if (end == rest.c_str() || *end != '\0' || errno == ERANGE || count < 1 || count > kMaxScriptRepeat)
    {
        reason = "bad repeat count " + QuoteForMessage(rest) + " (1 to " + std::to_string(kMaxScriptRepeat) + ")";
        return ScriptLineKind::kBad;
    }
    event.repeat = count;
    return ScriptLineKind::kEvent;
}

bool AddToScriptTotal(const ScriptedEvent& event, int64_t& total, std::string& reason)
{
    // The sum is written back even when it passes the limit, so a caller that goes on after a
    // failure needs its own copy of the earlier total.
    total += event.repeat;
    if (total <= kMaxScriptEvents)
        return true;
    reason = "the script holds more than " + std::to_string(kMaxScriptEvents) + " events in all";
    return false;
}

// All or nothing: events are collected first and queued only after the last line has passed, so a
// bad line leaves the queue as it was.
bool HeadlessHost::InjectScript(const std::string& script, std::string& error)
{
    std::vector<ScriptedEvent> events;
    // Events still waiting count towards the limit. With 10 waiting, a script of "refresh 5" and
    // one screenshot brings the total to 16.
    int64_t total = m_InjectedCount;
    std::istringstream lines(script);
    std::string line;
    // Blank and comment lines are numbered too, so the number in an error matches the line in the
    // script's text.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        ScriptedEvent event;
        std::string reason;
        const ScriptLineKind kind = ParseHostScriptLine(line, event, reason);
        if (kind == ScriptLineKind::kNothing)
            continue;
        if (kind == ScriptLineKind::kBad)
        {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        if (!AddToScriptTotal(event, total, reason))
        {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        events.push_back(std::move(event));
    }
    for (const ScriptedEvent& event : events)
        Inject(event);
    return true;
}

// Returns the number of repeats handled, including those for which no sink or delegate was set.
// Events that a handler injects join the end of the queue and are handled in this same loop.
int HeadlessHost::RunInjected()
{
    int handled = 0;
    while (!m_Injected.empty())
    {
        // Checked before each repeat, so a terminate event or a stop signal discards whatever is
        // still queued.
        if (IsStopped())
        {
            m_Injected.clear();
            m_InjectedCount = 0;
            break;
        }
        // The fields are copied out because the entry may be popped before it is handled, and a
        // handler may add to the queue. A "refresh 3" entry is handled with 2, 1 and 0 repeats
        // left, and is gone from the queue during the third.
        ScriptedEvent& front = m_Injected.front();
        const HostEvent event = front.event;
        const std::string argument = front.argument;
        const FingerEvent finger = front.finger;
        const int32_t key = front.key;
        const int32_t width = front.width, height = front.height;
        --m_InjectedCount;
        if (--front.repeat == 0)
            m_Injected.pop_front();
        if (event == HostEvent::kTouch)
        {
            if (m_Touches != nullptr)
                m_Touches->Inject(finger, GetVirtualSeconds());
            m_MainQueue.RunPending();
        }
        else if (event == HostEvent::kKeyDown || event == HostEvent::kKeyUp)
        {
            if (m_KeySink)
                m_KeySink(key, event == HostEvent::kKeyDown);
            m_MainQueue.RunPending();
        }
        else if (event == HostEvent::kClipboard)
        {
            services::ClipboardStandIn::Get().SetText(argument);
            m_MainQueue.RunPending();
        }
        else if (event == HostEvent::kText)
        {
            if (m_TextSink && !argument.empty())
                m_TextSink(argument);
            m_MainQueue.RunPending();
        }
        else if (event == HostEvent::kScreenshot)
        {
            // The main queue is not run here, so a shot does not set off work that is still
            // pending.
            if (m_ShotSink)
                m_ShotSink(argument);
        }
        else if (event == HostEvent::kResize)
        {
            ResizeSurface(width, height);
            m_MainQueue.RunPending();
        }
        else
        {
            Handle(event, argument);
        }
        ++handled;
    }
    return handled;
}

// Adds up the queued refreshes ahead of the first queued screenshot: "refresh 2", a touch,
// "refresh 3" and a screenshot give 5. The result is 0 when a shot comes before any refresh and -1
// when none is queued. A refresh being handled is not counted, since RunInjected has already taken
// it off.
int64_t HeadlessHost::RefreshesBeforeNextShot() const
{
    int64_t refreshes = 0;
    for (const ScriptedEvent& queued : m_Injected)
    {
        if (queued.event == HostEvent::kScreenshot)
            return refreshes;
        if (queued.event == HostEvent::kRefresh)
            refreshes += queued.repeat;
    }
    return -1;
}

// The delegate hears an event first, then observers get the matching notification, then the main
// queue runs whatever either of them queued. Without a delegate the switch is skipped and nothing
// is posted, but refreshes still reach the display links and timers.
void HeadlessHost::Handle(HostEvent event, const std::string& argument)
{
    NotificationCenter& center = DefaultNotificationCenter();
    const char* posted = nullptr;
    if (m_Delegate != nullptr)
    {
        switch (event)
        {
        case HostEvent::kLaunch:
            m_Delegate->WillFinishLaunching({});
            m_Delegate->DidFinishLaunching({});
            posted = kApplicationDidFinishLaunchingNotification;
            break;
        case HostEvent::kBecomeActive:
            m_Delegate->DidBecomeActive();
            posted = kApplicationDidBecomeActiveNotification;
            break;
        case HostEvent::kResignActive:
            m_Delegate->WillResignActive();
            posted = kApplicationWillResignActiveNotification;
            break;
        case HostEvent::kEnterBackground:
            m_Delegate->DidEnterBackground();
            posted = kApplicationDidEnterBackgroundNotification;
            break;
        case HostEvent::kEnterForeground:
            m_Delegate->WillEnterForeground();
            posted = kApplicationWillEnterForegroundNotification;
            break;
        case HostEvent::kMemoryWarning:
            m_Delegate->DidReceiveMemoryWarning();
            posted = kApplicationDidReceiveMemoryWarningNotification;
            break;
        case HostEvent::kTerminate:
            m_Delegate->WillTerminate();
            posted = kApplicationWillTerminateNotification;
            // m_Stopped ends the loops; m_Terminated keeps Finish from sending a second terminate.
            // A stop signal sets neither, so Finish still tells the delegate.
            m_Stopped = true;
            m_Terminated = true;
            break;
        case HostEvent::kOpenURL: m_Delegate->OpenURL(argument, std::string(), std::string()); break;
        case HostEvent::kLocalNotification:
        {
            services::LocalNotification notification;
            notification.alertBody = argument;
            m_Delegate->DidReceiveLocalNotification(notification);
            break;
        }
        case HostEvent::kRemoteNotification:
        {
            // The payload a push service sends: the alert under "aps".
            const services::PlatformValue alert = services::PlatformValue::Dictionary(
                {{services::PlatformValue::String("alert"), services::PlatformValue::String(argument)}});
            // The completion callback writes into this host, so it must not be called after the
            // host is gone.
            m_Delegate->DidReceiveRemoteNotification(
                services::PlatformValue::Dictionary({{services::PlatformValue::String("aps"), alert}}),
                [this](int32_t result) { m_LastBackgroundFetchResult = result; });
            break;
        }
        // Nothing for the delegate here: refreshes are handled below the switch, and RunInjected
        // deals with the others without calling Handle.
        case HostEvent::kRefresh:
        case HostEvent::kTouch:
        case HostEvent::kKeyDown:
        case HostEvent::kKeyUp:
        case HostEvent::kClipboard:
        case HostEvent::kText: break;
        case HostEvent::kScreenshot:
        case HostEvent::kResize: break;
        }
    }
    if (posted != nullptr)
        center.Post(posted, m_Delegate);
    if (event == HostEvent::kRefresh)
    {
        // Raised before the links and timers run, so both see the current refresh counted. Timer
        // time is this count at 60 a second in nanoseconds: refresh 1 gives 16666666 and refresh
        // 60 gives 1000000000. Working from the total keeps rounding from adding up.
        ++m_RefreshesHandled;
        for (const std::unique_ptr<DisplayLink>& link : m_DisplayLinks)
            link->OnRefresh();
        // Timer sources run on the host's virtual time, so a scripted run's timers fire alike.
        DispatchTimerSource::PollAll(static_cast<uint64_t>(m_RefreshesHandled.load()) * 1000000000u / 60u);
    }
    m_MainQueue.RunPending();
}

bool HeadlessHost::IsStopped() const
{
    return m_Stopped || s_StopSignalled != 0;
}

void HeadlessHost::StopFromSignal()
{
    // Setting a sig_atomic_t flag is all a signal handler may portably do here; the loops notice
    // it at their next IsStopped check.
    s_StopSignalled = 1;
}

void HeadlessHost::ResizeSurface(int32_t width, int32_t height)
{
    // The size is stored before the delegate is told, so a delegate that asks the host during the
    // call finds the new one.
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    if (m_Delegate != nullptr)
        m_Delegate->DidResizeSurface(width, height);
}

void HeadlessHost::Start()
{
    Handle(HostEvent::kLaunch, std::string());
    Handle(HostEvent::kBecomeActive, std::string());
    RunInjected();
}

void HeadlessHost::Refresh()
{
    Handle(HostEvent::kRefresh, std::string());
    // Drains the whole queue, so an injected "refresh 100" runs within this one call, without the
    // sleeps of Run and without counting towards its limit.
    RunInjected();
}

void HeadlessHost::Finish()
{
    if (!m_Terminated)
        Handle(HostEvent::kTerminate, std::string());
}

// A refreshLimit of 0 means no limit; the loop then ends only when the host is stopped.
void HeadlessHost::Run(int64_t refreshLimit)
{
    Start();
    using Clock = std::chrono::steady_clock;
    const auto refreshPeriod = std::chrono::microseconds(16667);
    auto next = Clock::now();
    for (int64_t refreshes = 0; !IsStopped() && (refreshLimit == 0 || refreshes < refreshLimit); ++refreshes)
    {
        // Each deadline is built on the previous one, not on the current time, so delays do not
        // add up. After a refresh of 20 ms the next deadline has already passed, and the sleep
        // returns at once to catch up.
        next += refreshPeriod;
        std::this_thread::sleep_until(next);
        Refresh();
    }
    Finish();
}
}
