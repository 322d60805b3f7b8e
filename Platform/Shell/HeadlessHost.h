#pragma once

#include "Platform/Shell/ApplicationDelegate.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/MainQueue.h"
#include "Platform/Shell/TouchInjector.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell
{
// Events the host delivers to the application, injected by a script or the host itself.
enum class HostEvent
{
    kLaunch,
    kBecomeActive,
    kResignActive,
    kEnterBackground,
    kEnterForeground,
    kMemoryWarning,
    kTerminate,
    kOpenURL,
    kRefresh, // one display refresh
    kTouch,   // one finger event, for the host's touch injector
    kKeyDown, // a keyboard key goes down (its code the event's key), for the host's key sink
    kKeyUp,
    kClipboard,         // the clipboard's text becomes the event's argument
    kText,              // the host's keyboard types the event's argument, for the host's text sink
    kScreenshot,        // the last frame drawn is written to the event's argument, a file path, by the host's shot sink
    kResize,            // the main drawable takes the event's size, as a resized window's does
    kLocalNotification, // a local notification with the event's argument as its alert fires
    kRemoteNotification, // a remote notification with the event's argument as its alert arrives
};

// Parses an event name of a life-cycle script ("launch", "activate", "resign", "background",
// "foreground", "memory-warning", "terminate", "open-url", "refresh", "local-notification",
// "remote-notification"). False for other names.
bool ParseHostEvent(const std::string& name, HostEvent& event);

// The lines a script may hold, for usage texts and for the message on a bad line.
extern const char kHostScriptLineForms[];

// One line of a script: an event, how often it repeats, the URL of "open-url" and the finger
// event of a touch line.
struct ScriptedEvent
{
    HostEvent event = HostEvent::kRefresh;
    int64_t repeat = 1;
    std::string argument;
    FingerEvent finger;
    int32_t key = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Key codes a script's key lines may name.
constexpr int32_t kMaxScriptKeyCode = 1023;

// A script line repeats its event at most this often, and a script holds at most this many events
// in all: an hour of refreshes each.
constexpr int64_t kMaxScriptRepeat = 60 * 60 * 60;
constexpr int64_t kMaxScriptEvents = 60 * 60 * 60;
// A resize line's sides, in pixels.
constexpr int32_t kMinScriptSurfaceSide = 16;
constexpr int32_t kMaxScriptSurfaceSide = 8192;

enum class ScriptLineKind
{
    kEvent,
    // A blank line or a comment ("# ...").
    kNothing,
    kBad,
};
// Parses one line of a script: an event name, optionally followed by a repeat count ("refresh 30")
// or, for "open-url", the URL, and for "local-notification" and "remote-notification" the alert text; a touch line ("touch-down 1 160 240", see ParseFingerEventLine); a
// key line ("key-down 306", "key-up 306": a key code from 0 to kMaxScriptKeyCode); "clipboard"
// with the rest of the line as the clipboard's text (none: the empty text); "type" with the
// rest of the line as text typed on the keyboard (none: nothing typed); or "screenshot" with the
// rest of the line as the path of the PNG file to write.
// kBad, with the reason (the bad token quoted; for an unknown name, the lines a script may hold),
// for an unknown name, a bad touch line or a count that is not a number from 1 to kMaxScriptRepeat.
ScriptLineKind ParseHostScriptLine(const std::string& line, ScriptedEvent& event, std::string& reason);
// Adds the event's repeats to a script's running total; false, with the reason, once the total
// passes kMaxScriptEvents.
bool AddToScriptTotal(const ScriptedEvent& event, int64_t& total, std::string& reason);

// The application host without a display: it owns the main queue and the display links, hands
// events to the delegate one at a time, posts the matching life-cycle notification after each,
// and runs the main queue after every event. Display refreshes come from injected refresh events
// (tests and scripts) or, in Run, from a 60 Hz frame clock.
class HeadlessHost
{
public:
    HeadlessHost();
    virtual ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // The process's host; null while none exists.
    static HeadlessHost* Get();

    void SetDelegate(ApplicationDelegate* delegate) { m_Delegate = delegate; }
    // Where the touch lines of a script go, stamped with the host's virtual time (1/60 second per
    // refresh handled so far); without one they are dropped. The caller keeps it alive.
    void SetTouchInjector(TouchInjector* touches) { m_Touches = touches; }
    // Where the key lines of a script go (the key code, true when it goes down); without one they
    // are dropped.
    void SetKeySink(std::function<void(int32_t key, bool down)> sink) { m_KeySink = std::move(sink); }
    // Where the type lines of a script go; without one they are dropped.
    void SetTextSink(std::function<void(const std::string& text)> sink) { m_TextSink = std::move(sink); }
    // Writes the last frame drawn to the path of a script's "screenshot" line; without one the line
    // writes nothing.
    void SetShotSink(std::function<void(const std::string& path)> sink) { m_ShotSink = std::move(sink); }
    ApplicationDelegate* GetDelegate() const { return m_Delegate; }
    // The host's virtual time: 1/60 second per refresh handled so far. A scripted run's player
    // clock reads it, so its frames see the same times on every run; safe on any thread.
    double GetVirtualSeconds() const { return static_cast<double>(m_RefreshesHandled.load()) / 60.0; }
    MainQueue& GetMainQueue() { return m_MainQueue; }
    // What the application answered the last remote notification's completion with; -1 before
    // an answer.
    int32_t GetLastBackgroundFetchResult() const { return m_LastBackgroundFetchResult; }

    // A display link owned by the host, fed every refresh.
    DisplayLink& CreateDisplayLink(std::function<void()> target);

    void Inject(HostEvent event, std::string argument = std::string());
    // Queues the event as often as it repeats (kept as one entry, however often).
    void Inject(const ScriptedEvent& event);
    // Injects the events of a script, one line each (see ParseHostScriptLine). False,
    // with nothing injected, naming the first bad line in the error, or when the script together
    // with the events still queued holds more than kMaxScriptEvents.
    bool InjectScript(const std::string& script, std::string& error);
    // Handles the injected events in order, each followed by the main queue, until none is left or
    // the host is stopped (the rest is then dropped). Returns how many were handled.
    int RunInjected();
    // The refreshes queued before the next screenshot line, which writes the last frame drawn by
    // then; -1 when no shot is queued.
    int64_t RefreshesBeforeNextShot() const;
    // Launches, activates and then refreshes at 60 Hz until Stop, a terminate event or a stop
    // signal; refreshes are counted down when a limit is given (0: none), and the application is
    // terminated at the end unless it was already.
    virtual void Run(int64_t refreshLimit);
    // Ends Run after the current refresh.
    void Stop() { m_Stopped = true; }
    bool IsStopped() const;
    // Stops the running host from a signal handler (async-signal-safe).
    static void StopFromSignal();

    // The pixel size of the main drawable: the window's on a host with a display, else a fixed
    // off-screen size (1024 x 768 unless set).
    int32_t GetSurfaceWidth() const { return m_SurfaceWidth; }
    int32_t GetSurfaceHeight() const { return m_SurfaceHeight; }
    // Takes the new size and tells the delegate.
    void ResizeSurface(int32_t width, int32_t height);

protected:
    void Handle(HostEvent event, const std::string& argument);
    // Launch and first activation, then the events injected so far.
    void Start();
    // One display refresh, then the events injected meanwhile.
    void Refresh();
    // Terminates the application unless it was already.
    void Finish();

private:
    ApplicationDelegate* m_Delegate = nullptr;
    TouchInjector* m_Touches = nullptr;
    std::function<void(int32_t, bool)> m_KeySink;
    std::function<void(const std::string&)> m_TextSink;
    std::function<void(const std::string&)> m_ShotSink;
    std::atomic<int64_t> m_RefreshesHandled = 0;
    MainQueue m_MainQueue;
    std::vector<std::unique_ptr<DisplayLink>> m_DisplayLinks;
    std::deque<ScriptedEvent> m_Injected;
    // The events of m_Injected, repeats counted.
    int64_t m_InjectedCount = 0;
    int32_t m_SurfaceWidth = 1024;
    int32_t m_SurfaceHeight = 768;
    bool m_Stopped = false;
    bool m_Terminated = false;
    int32_t m_LastBackgroundFetchResult = -1;
};
}
