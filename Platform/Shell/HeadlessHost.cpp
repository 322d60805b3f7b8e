#include "Platform/Shell/HeadlessHost.h"

#include "Platform/Shell/ApplicationNotifications.h"
#include "Platform/Shell/NotificationCenter.h"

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
volatile std::sig_atomic_t s_StopSignalled = 0;
// A script line repeats its event at most this often (an hour of refreshes).
constexpr long kMaxRepeat = 60L * 60 * 60;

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
};
}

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
    s_Host = this;
}

HeadlessHost::~HeadlessHost()
{
    if (s_Host == this)
        s_Host = nullptr;
}

HeadlessHost* HeadlessHost::Get()
{
    return s_Host;
}

DisplayLink& HeadlessHost::CreateDisplayLink(std::function<void()> target)
{
    m_DisplayLinks.push_back(std::make_unique<DisplayLink>(std::move(target)));
    return *m_DisplayLinks.back();
}

void HeadlessHost::Inject(HostEvent event, std::string argument)
{
    m_Injected.emplace_back(event, std::move(argument));
}

bool HeadlessHost::InjectScript(const std::string& script, std::string& error)
{
    std::vector<std::pair<HostEvent, std::string>> events;
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        std::istringstream words(line);
        std::string name;
        if (!(words >> name) || name[0] == '#')
            continue;
        HostEvent event;
        std::string rest;
        std::getline(words >> std::ws, rest);
        if (!ParseHostEvent(name, event))
        {
            error = "line " + std::to_string(number) + ": unknown event \"" + name + "\"";
            return false;
        }
        if (event == HostEvent::kOpenURL)
        {
            events.emplace_back(event, rest);
            continue;
        }
        long count = 1;
        if (!rest.empty())
        {
            char* end = nullptr;
            count = std::strtol(rest.c_str(), &end, 10);
            if (*end != '\0' || count < 1 || count > kMaxRepeat)
            {
                error = "line " + std::to_string(number) + ": bad repeat count \"" + rest + "\"";
                return false;
            }
        }
        for (long repeat = 0; repeat < count; ++repeat)
            events.emplace_back(event, std::string());
    }
    for (auto& entry : events)
        m_Injected.push_back(std::move(entry));
    return true;
}

int HeadlessHost::RunInjected()
{
    int handled = 0;
    while (!m_Injected.empty())
    {
        const auto [event, argument] = m_Injected.front();
        m_Injected.pop_front();
        Handle(event, argument);
        ++handled;
    }
    return handled;
}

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
            m_Stopped = true;
            m_Terminated = true;
            break;
        case HostEvent::kOpenURL: m_Delegate->OpenURL(argument, std::string(), std::string()); break;
        case HostEvent::kRefresh: break;
        }
    }
    if (posted != nullptr)
        center.Post(posted, m_Delegate);
    if (event == HostEvent::kRefresh)
    {
        for (const std::unique_ptr<DisplayLink>& link : m_DisplayLinks)
            link->OnRefresh();
    }
    m_MainQueue.RunPending();
}

bool HeadlessHost::IsStopped() const
{
    return m_Stopped || s_StopSignalled != 0;
}

void HeadlessHost::StopFromSignal()
{
    s_StopSignalled = 1;
}

void HeadlessHost::ResizeSurface(int32_t width, int32_t height)
{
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
    RunInjected();
}

void HeadlessHost::Finish()
{
    if (!m_Terminated)
        Handle(HostEvent::kTerminate, std::string());
}

void HeadlessHost::Run(int64_t refreshLimit)
{
    Start();
    using Clock = std::chrono::steady_clock;
    const auto refreshPeriod = std::chrono::microseconds(16667);
    auto next = Clock::now();
    for (int64_t refreshes = 0; !IsStopped() && (refreshLimit == 0 || refreshes < refreshLimit); ++refreshes)
    {
        next += refreshPeriod;
        std::this_thread::sleep_until(next);
        Refresh();
    }
    Finish();
}
}
