/*
 * Answers requests from the watch and exchanges two files with it through the app group's
 * container. A request enters through the companion channel's handler, is matched by name in
 * kWatchRequests, and its handler's dictionary goes back as the reply. Scheduled notifications go
 * to the notification service and, once categories are registered, into s_Remembered so that they
 * can be cancelled together; events are also queued in WatchRemovalTimer, whose thread cancels
 * them after their date. s_WatchLock and the timer's own lock guard separate state and are not
 * held together here.
 */
#include "Assets/Plugins/iOS/WatchSupportNative.h"

#include "Platform/Corvane/String.h"
#include "Platform/Services/AppGroupContainer.h"
#include "Platform/Services/CompanionChannelStandIn.h"
#include "Platform/Services/NotificationServiceStandIn.h"
#include "Platform/Services/StepCounterStandIn.h"
#include "Platform/Shell/HeadlessHost.h"
#include "ScriptAPI/Logging/Debug.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using services::LocalNotification;
using services::NotificationServiceStandIn;
using services::PlatformValue;

// The 11323 days from 1 January 1970 to 1 January 2001, times 86400.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
constexpr char kDefaultSoundName[] = "default";
// Written by ScheduleFinish and searched for by CancelFinish, so both must use this one text.
constexpr char kFinishType[] = "watchFinish";

void WatchInfo(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}

void WatchError(const std::string& line)
{
    KestrumEngine::Debug::LogError(corvane::String::New(line.c_str()));
}

// Puts the current time on the scale of the watch's dates, so the two can be subtracted: 978307260
// seconds after 1970 gives 60.
double NowSinceReferenceDate()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() - kSecondsFrom1970To2001;
}

// Guards s_Remembered.
std::mutex s_WatchLock;
// Null before the first registration: adding then does nothing.
std::optional<std::vector<LocalNotification>> s_Remembered;
// Atomic because it is read and set without s_WatchLock.
std::atomic<double> s_PedometerWaitSeconds{kWatchPedometerWaitSeconds};

// Entries stay here after CancelEvents, CancelFinish or the timer has cancelled the notification,
// so the list records what was scheduled, not what is still pending.
void Remember(const LocalNotification& notification)
{
    std::lock_guard<std::mutex> lock(s_WatchLock);
    if (s_Remembered.has_value())
        s_Remembered->push_back(notification);
}

// One-shot cancellations of shown notifications, due at a time of the system clock, run by one
// thread of their own; each due cancellation is posted to the main thread's queue (cancelled at
// once where no host runs one, under the notification service's own lock).
class WatchRemovalTimer
{
public:
    static WatchRemovalTimer& Get()
    {
        static WatchRemovalTimer timer;
        return timer;
    }
    ~WatchRemovalTimer()
    {
        {
            // Set under the lock, so Run cannot miss the change between testing the flag and
            // starting to wait. The lock is released before the join, because Run needs it to wake
            // up and leave.
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Stopping = true;
        }
        m_Changed.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // The delay becomes a steady clock time, so a later change of the wall clock does not move it.
    // A delay of zero or less, from an event already long past, is due at once.
    void Add(double delaySeconds, LocalNotification notification)
    {
        const auto due =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0));
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Pending.push_back({due, std::move(notification)});
        // The thread starts with the first entry. It blocks on the lock in Run until this method
        // returns, by which time the entry is in the list.
        if (!m_Thread.joinable())
            m_Thread = std::thread([this] { Run(); });
        // Wakes a thread that may be sleeping towards a later time than the new entry's.
        m_Changed.notify_all();
    }
    size_t PendingCount()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Pending.size();
    }
    // The thread is not woken: it sleeps on to the old due time, finds the list empty and waits
    // again. An entry that Run has already taken out is still cancelled.
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Pending.clear();
    }

private:
    struct Pending
    {
        std::chrono::steady_clock::time_point due;
        LocalNotification notification;
    };
    // Holds the lock except while waiting or cancelling. Entries still pending when m_Stopping is
    // set are dropped without being cancelled.
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        while (!m_Stopping)
        {
            if (m_Pending.empty())
            {
                m_Changed.wait(lock);
                continue;
            }
            // The list is in order of arrival, so the earliest entry is searched for on each pass.
            // The strict comparison lets the first added win a tie.
            auto next = m_Pending.begin();
            for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it)
                if (it->due < next->due)
                    next = it;
            // A copy: the list may grow, and move its entries, while the lock is released.
            const std::chrono::steady_clock::time_point due = next->due;
            if (std::chrono::steady_clock::now() < due)
            {
                // The wait can end early through Add, the destructor or a spurious wake-up, and
                // the list may have changed meanwhile, so the search starts again and the old
                // iterator is not used.
                m_Changed.wait_until(lock, due);
                continue;
            }
            // Taken out of the list while the lock is still held; after the unlock, Add or Clear
            // could make the iterator invalid.
            LocalNotification notification = std::move(next->notification);
            m_Pending.erase(next);
            // Released so that Add, Clear and PendingCount do not have to wait for the
            // cancellation, which works on its own copy.
            lock.unlock();
            if (shell::HeadlessHost* host = shell::HeadlessHost::Get())
                host->GetMainQueue().Post(
                    [notification] { NotificationServiceStandIn::Get().CancelLocalNotification(notification); });
            else
                NotificationServiceStandIn::Get().CancelLocalNotification(notification);
            lock.lock();
        }
    }

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<Pending> m_Pending;
    bool m_Stopping = false;
    std::thread m_Thread;
};

// Treats a member of the wrong kind like a missing one, so handlers need a single null test. The
// result points into data and must not outlive it.
const PlatformValue* Member(const PlatformValue& data, const char* key, PlatformValue::Kind kind)
{
    const PlatformValue* value = data.Find(key);
    return value != nullptr && value->Is(kind) ? value : nullptr;
}

// Date, description and category are required; the context may be absent but must be a dictionary
// if present. Bad data is logged here, while the watch gets the same empty dictionary as on
// success.
PlatformValue ScheduleEvent(const PlatformValue* data)
{
    const PlatformValue* date = data != nullptr ? Member(*data, "eventDate", PlatformValue::Kind::kDate) : nullptr;
    const PlatformValue* body =
        data != nullptr ? Member(*data, "eventDescription", PlatformValue::Kind::kString) : nullptr;
    const PlatformValue* category =
        data != nullptr ? Member(*data, "eventCategory", PlatformValue::Kind::kString) : nullptr;
    const PlatformValue* context = data != nullptr ? data->Find("eventContext") : nullptr;
    if (date == nullptr || body == nullptr || category == nullptr ||
        (context != nullptr && !context->Is(PlatformValue::Kind::kDictionary)))
    {
        WatchError(std::string(kWrongWatchData) + "scheduleEvent");
        return PlatformValue::Dictionary();
    }
    LocalNotification notification;
    notification.fireDate = date->Seconds();
    notification.alertTitle = kWatchAlertTitle;
    notification.alertBody = body->Text();
    notification.category = category->Text();
    notification.soundName = kDefaultSoundName;
    if (context != nullptr)
        notification.userInfo = *context;
    NotificationServiceStandIn::Get().ScheduleLocalNotification(notification);
    Remember(notification);
    // The event's date plus the removal delay, counted from now: with a date of 1000 and a present
    // time of 940, the entry is due 60 seconds plus kWatchRemovalDelaySeconds from now.
    WatchRemovalTimer::Get().Add(date->Seconds() + kWatchRemovalDelaySeconds - NowSinceReferenceDate(), notification);
    return PlatformValue::Dictionary();
}

// Events carry no identifier, so each string value in the data is compared with the notification
// texts; the keys play no part. The match is by text alone, whatever the category.
PlatformValue CancelEvents(const PlatformValue* data)
{
    if (data == nullptr || !data->Is(PlatformValue::Kind::kDictionary))
    {
        WatchError(std::string(kWrongWatchData) + "cancelEvents");
        return PlatformValue::Dictionary();
    }
    NotificationServiceStandIn& service = NotificationServiceStandIn::Get();
    // Read once: a second value equal to the first finds the same notification again.
    const std::vector<LocalNotification> scheduled = service.ScheduledLocalNotifications();
    for (const PlatformValue::Entry& entry : data->Entries())
    {
        if (!entry.second.Is(PlatformValue::Kind::kString))
            continue;
        for (const LocalNotification& notification : scheduled)
            if (notification.alertBody == entry.second.Text())
            {
                service.CancelLocalNotification(notification);
                // One cancellation per value: of two notifications with the same text, the second
                // stays scheduled.
                break;
            }
    }
    return PlatformValue::Dictionary();
}

// Unlike an event, a finish gets no entry in WatchRemovalTimer. It is marked through its userInfo
// so that CancelFinish can find it without knowing its text.
PlatformValue ScheduleFinish(const PlatformValue* data)
{
    const PlatformValue* date = data != nullptr ? Member(*data, "eventDate", PlatformValue::Kind::kDate) : nullptr;
    const PlatformValue* body =
        data != nullptr ? Member(*data, "eventDescription", PlatformValue::Kind::kString) : nullptr;
    if (date == nullptr || body == nullptr)
    {
        WatchError(std::string(kWrongWatchData) + "scheduleFinish");
        return PlatformValue::Dictionary();
    }
    LocalNotification notification;
    notification.fireDate = date->Seconds();
    // There is no localisation table for the native half on this host: the key is the text.
    notification.alertTitle = kWatchAlertTitle;
    notification.alertBody = body->Text();
    // Must equal the identifier of the finish row in kWatchCategories, which supplies the action
    // button.
    notification.category = "FinishAdventure";
    notification.soundName = kDefaultSoundName;
    PlatformValue info = PlatformValue::Dictionary();
    info.Set(PlatformValue::String("type"), PlatformValue::String(kFinishType));
    notification.userInfo = info;
    NotificationServiceStandIn::Get().ScheduleLocalNotification(notification);
    Remember(notification);
    return PlatformValue::Dictionary();
}

PlatformValue CancelFinish(const PlatformValue*)
{
    NotificationServiceStandIn& service = NotificationServiceStandIn::Get();
    for (const LocalNotification& notification : service.ScheduledLocalNotifications())
    {
        // An event scheduled without a context has no userInfo, so the optional is tested first.
        const PlatformValue* type = notification.userInfo.has_value() ? notification.userInfo->Find("type") : nullptr;
        if (type != nullptr && type->Is(PlatformValue::Kind::kString) && type->Text() == kFinishType)
        {
            service.CancelLocalNotification(notification);
            // Stops at the first match, so two scheduled finishes take two requests to cancel.
            break;
        }
    }
    return PlatformValue::Dictionary();
}

PlatformValue StepsReply(int64_t steps)
{
    PlatformValue reply = PlatformValue::Dictionary();
    reply.Set(PlatformValue::String("steps"), PlatformValue::Int64(steps));
    return reply;
}

// Turns an asynchronous query into a direct answer by blocking the calling thread until the
// handler runs or the wait runs out. A handler that needs this same thread after the query call
// has returned could not run in time.
PlatformValue QueryPedometer(const PlatformValue* data)
{
    const PlatformValue* start = data != nullptr ? Member(*data, "startDate", PlatformValue::Kind::kDate) : nullptr;
    if (start == nullptr)
    {
        WatchError(std::string(kWrongWatchData) + "queryPedometer");
        return PlatformValue::Dictionary();
    }
    struct Answer
    {
        std::mutex lock;
        std::condition_variable done;
        bool answered = false;
        int64_t steps = 0;
    };
    // Shared with the handler: an answer after the wait has ended finds it still alive.
    auto answer = std::make_shared<Answer>();
    services::StepCounterStandIn::Get().QueryPedometerData(start->Seconds(), NowSinceReferenceDate(),
                                                           [answer](int64_t steps, const std::string& error) {
                                                               std::lock_guard<std::mutex> lock(answer->lock);
                                                               // A failed query counts as 0 steps, and so does a
                                                               // timeout below; the reply does not tell them from a
                                                               // true count of 0.
                                                               answer->steps = error.empty() ? steps : 0;
                                                               answer->answered = true;
                                                               answer->done.notify_all();
                                                           });
    // Locked only after the query has been issued: a handler called directly from within it takes
    // the same mutex and would otherwise deadlock.
    std::unique_lock<std::mutex> lock(answer->lock);
    const auto wait = std::chrono::duration<double>(s_PedometerWaitSeconds.load());
    // The predicate covers an answer that came before the wait began, as well as spurious
    // wake-ups.
    if (!answer->done.wait_for(lock, wait, [&] { return answer->answered; }))
    {
        WatchError(kPedometerTimedOut);
        return StepsReply(0);
    }
    return StepsReply(answer->steps);
}

PlatformValue CancelAllNotifications(const PlatformValue*)
{
    std::vector<LocalNotification> remembered;
    {
        std::lock_guard<std::mutex> lock(s_WatchLock);
        // The swap leaves an empty list behind, not a null one, so later notifications are still
        // remembered. The service is then called without s_WatchLock held.
        if (s_Remembered.has_value())
            remembered.swap(*s_Remembered);
    }
    for (const LocalNotification& notification : remembered)
        NotificationServiceStandIn::Get().CancelLocalNotification(notification);
    return PlatformValue::Dictionary();
}

struct WatchRequest
{
    const char* name;
    // The data is null when the request has none, so a handler must test it before use.
    PlatformValue (*handler)(const PlatformValue* data);
};

// The names are the texts the watch sends and are compared exactly; a new request needs a row
// here.
const WatchRequest kWatchRequests[] = {
    {"scheduleEvent", &ScheduleEvent},   {"cancelEvents", &CancelEvents},
    {"scheduleFinish", &ScheduleFinish}, {"cancelFinish", &CancelFinish},
    {"queryPedometer", &QueryPedometer}, {"cancelAllNotifications", &CancelAllNotifications},
};

struct WatchCategoryRow
{
    const char* identifier;
    const char* title;
    const char* action;
};

// A notification picks its button by carrying one of these identifiers as its category.
// ScheduleEvent passes on the watch's category text without checking it against this table.
const WatchCategoryRow kWatchCategories[] = {
    {"Event1H", "Enter +1h", "enter"},           {"Event2H", "Enter +2h", "enter"},
    {"Event3H", "Enter +3h", "enter"},           {"Event4H", "Enter +4h", "enter"},
    {"Event5H", "Enter +5h", "enter"},           {"Event6H", "Enter +6h", "enter"},
    {"Event7H", "Enter +7h", "enter"},           {"Event8H", "Enter +8h", "enter"},
    {"Exploration1H", "Explore +1h", "explore"}, {"Exploration2H", "Explore +2h", "explore"},
    {"Exploration3H", "Explore +3h", "explore"}, {"Exploration4H", "Explore +4h", "explore"},
    {"Exploration5H", "Explore +5h", "explore"}, {"Exploration6H", "Explore +6h", "explore"},
    {"Exploration7H", "Explore +7h", "explore"}, {"Exploration8H", "Explore +8h", "explore"},
    {"FinishAdventure", "Finish", "finish"},
};

std::optional<std::string> WatchFilePath(const char* name)
{
    std::optional<std::string> container = services::ContainerPathForGroup(kWatchGroupId);
    if (!container.has_value())
        return std::nullopt;
    // Joined with nothing in between, so the separator has to come from the container path or the
    // name.
    return *container + name;
}

// Allocated with malloc, terminator included, and owned by the receiver, who must release it with
// free. Null when memory runs out.
char* NewBuffer(const std::string& text)
{
    auto* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (buffer != nullptr)
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

// Once this half is loaded, the application's delegate passes the watch's requests to it.
const bool s_WatchChannelHooked = [] {
    // Runs during static initialisation, so the channel has its handler without any call from the
    // application.
    services::CompanionChannelStandIn::Get().SetRequestHandler(
        [](const PlatformValue& request, const services::CompanionChannelStandIn::Reply& reply) {
            // A named copy gives watchHandleRequest something to point to; it is enough for the
            // length of the call, because the reply is sent before that returns.
            const WatchReply forward = reply;
            watchHandleRequest(request, &forward);
        });
    return true;
}();
}

// Runs the handler on the calling thread and replies once, also for an unknown request, so the
// watch is not left waiting. Both a null reply pointer and an empty function mean that no answer
// is wanted.
void watchHandleRequest(const PlatformValue& request, const WatchReply* reply)
{
    const PlatformValue* name = request.Find("request");
    // A missing name or one that is not a string becomes empty text, which matches no row and is
    // logged as unknown.
    const std::string text = name != nullptr && name->Is(PlatformValue::Kind::kString) ? name->Text() : std::string();
    for (const WatchRequest& entry : kWatchRequests)
    {
        if (text != entry.name)
            continue;
        PlatformValue result = entry.handler(request.Find("data"));
        if (reply != nullptr && *reply)
            (*reply)(result.Is(PlatformValue::Kind::kDictionary) ? result : PlatformValue::Dictionary());
        return;
    }
    WatchError(kUnknownWatchRequest + text);
    if (reply != nullptr && *reply)
        (*reply)(PlatformValue::Dictionary());
}

extern "C" void RegisterWatchNotificationCategories()
{
    NotificationServiceStandIn& service = NotificationServiceStandIn::Get();
    if (!service.SupportsCategories())
    {
        WatchInfo(kNotBeforeIOS8);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s_WatchLock);
        // Starts an empty list on each registration, so notifications remembered earlier are no
        // longer reached by CancelAllNotifications. Where categories are not supported, the list
        // stays null.
        s_Remembered.emplace();
    }
    std::vector<services::NotificationCategory> categories;
    for (const WatchCategoryRow& row : kWatchCategories)
        categories.push_back({row.identifier, {{row.action, row.title, true, false}}});
    service.RegisterUserNotificationSettings(6, std::move(categories));
}

// Gives empty text when there is no container, no file or too much content, so the caller cannot
// tell these from an empty file.
extern "C" char* LoadWatchState()
{
    WatchInfo(kLoadGameStateLine);
    std::string content;
    if (std::optional<std::string> path = WatchFilePath(kWatchStateFile))
    {
        std::ifstream stream(*path, std::ios::binary);
        char chunk[1024];
        while (stream)
        {
            stream.read(chunk, sizeof chunk);
            // The last read usually sets the end-of-file state and still delivers bytes, so the
            // count decides, not the stream: 1500 bytes arrive as 1024 and then 476.
            const std::streamsize got = stream.gcount();
            if (got <= 0)
                break;
            // Tested before appending, so content stays within the limit; a file of exactly that
            // size is accepted. A larger one is dropped whole, since a cut-off state would be
            // incomplete.
            if (content.size() + static_cast<size_t>(got) > kMaxWatchStateBytes)
            {
                WatchError(kWatchStateTooLarge);
                content.clear();
                break;
            }
            content.append(chunk, static_cast<size_t>(got));
        }
    }
    return NewBuffer(content);
}

// Deletes the file that LoadWatchState reads, so the next load gives empty text. A file that is
// already gone is not reported.
extern "C" void ResetWatchRewards()
{
    WatchInfo(kResetRewardsLine);
    if (std::optional<std::string> path = WatchFilePath(kWatchStateFile))
        std::remove(path->c_str());
}

// Writes a temporary file beside the target and renames it over the old one, so a reader finds
// either the previous state or the complete new one. Null text is saved as an empty file.
extern "C" void SaveGameStateForWatch(const char* text)
{
    WatchInfo(kSaveGameStateLine);
    std::optional<std::string> path = WatchFilePath(kGameStateFile);
    if (!path.has_value())
    {
        WatchError(std::string(kGameStateNotWritten) + "the group has no container");
        return;
    }
    const std::string body = text != nullptr ? text : "";
    const std::string temporary = *path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file != nullptr;
    if (written)
    {
        written = std::fwrite(body.data(), 1, body.size(), file) == body.size();
        // The call stands left of the && so that it runs even after an earlier failure; in the
        // fclose line this keeps the file from staying open.
        written = std::fflush(file) == 0 && written;
        // Flushed to the device before the rename, so that the final name does not come to stand
        // for data not yet written.
        written = ::fsync(fileno(file)) == 0 && written;
        written = std::fclose(file) == 0 && written;
    }
    if (!written || std::rename(temporary.c_str(), path->c_str()) != 0)
    {
        // The target has not been replaced at this point, so the previous state stays readable.
        std::remove(temporary.c_str());
        WatchError(std::string(kGameStateNotWritten) + *path);
    }
}

// Gives -1 before the categories are registered and 0 for a registered but empty list.
int WatchRememberedNotificationCount()
{
    std::lock_guard<std::mutex> lock(s_WatchLock);
    return s_Remembered.has_value() ? static_cast<int>(s_Remembered->size()) : -1;
}

// Returns to the state before registration. The channel's handler stays set, and notifications
// already scheduled with the service are not cancelled.
void ResetWatchSupport()
{
    (void)s_WatchChannelHooked;
    {
        std::lock_guard<std::mutex> lock(s_WatchLock);
        s_Remembered.reset();
    }
    WatchRemovalTimer::Get().Clear();
    s_PedometerWaitSeconds = kWatchPedometerWaitSeconds;
}

// Counts from the next query on, as a running one has already read its value. With 0, a query
// succeeds only if its answer is there by the time the wait begins.
void SetWatchPedometerWaitSeconds(double seconds)
{
    s_PedometerWaitSeconds = seconds;
}
