// The windowed host on SDL's off-screen video driver: window events become the application's
// life-cycle events, other events reach the one input handler, and refreshes drive the display
// links and the window's context.

#include "Platform/Shell/SdlHost.h"
#include "Tests/Support/RecordingApplicationDelegate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using RecordingDelegate = kestrum::test::RecordingApplicationDelegate;

// Pushes hand-made events into SDL's queue, lets Run or PumpEvents drain it, and compares what
// reached the delegate, the input handler and the display links. The fixture opens the window and
// attaches a delegate that records its callbacks as text; Join turns that record into one line, so
// a single string states both the events and their order. The input handler is set through a free
// function rather than on the host, so it has to be cleared separately after each test.
std::string Join(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

class SdlHostTest : public testing::Test
{
protected:
    // The drivers are chosen before Open because SDL reads these variables when a subsystem
    // starts. GTEST_SKIP returns from SetUp, so a null host is never given the delegate, and the
    // test body does not run.
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        m_Host = shell::SdlHost::Open("test", 320, 200, error);
        if (m_Host == nullptr)
            GTEST_SKIP() << "SDL cannot open a video driver here: " << error;
        m_Host->SetDelegate(&m_Delegate);
    }

    // Handlers set by the tests capture locals of the test body by reference, so none may stay
    // installed once that body has returned.
    void TearDown() override { shell::SetInputEventHandler(nullptr); }

    // Only queues the event; nothing reaches the delegate until the host pumps or runs. The two
    // data values matter for size changes and stay zero otherwise. A failed ASSERT here leaves
    // this helper, not the calling test.
    void PushWindowEvent(uint8_t windowEvent, int32_t data1 = 0, int32_t data2 = 0)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(m_Host->GetWindow());
        event.window.event = windowEvent;
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Declared before the host, so it is destroyed after it: the host is given a pointer to this
    // delegate and must not outlive it.
    RecordingDelegate m_Delegate;
    std::unique_ptr<shell::SdlHost> m_Host;
};

TEST_F(SdlHostTest, WindowEventsBecomeLifeCycleEventsEachOnce)
{
    // Takes the host through launch and activation first, so that the first row starts from a
    // known foreground state.
    m_Host->Run(1);
    m_Delegate.events.clear();
    // Run ended with termination; the window events after it still map one to one.
    const struct
    {
        const char* name;
        std::vector<uint8_t> windowEvents;
        const char* expected;
    } rows[] = {
        {"focus lost and gained while visible",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST},
         ""},
        {"minimised and restored",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         "resign, background, foreground, activate"},
        {"minimised twice, the focus going and coming meanwhile",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         "resign, background"},
        {"restored", {SDL_WINDOWEVENT_RESTORED}, "foreground, activate"},
        {"restored while in the foreground", {SDL_WINDOWEVENT_RESTORED}, ""},
        {"hidden and shown",
         {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
         "resign, background, foreground, activate"},
        {"closed", {SDL_WINDOWEVENT_CLOSE}, "terminate"},
    };
    // The rows share one host and depend on their order. The third leaves the window minimised,
    // which is what lets the next one, a lone restore, report foreground and activate; the same
    // event in the row after it reports nothing.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_Delegate.events.clear();
        for (uint8_t windowEvent : row.windowEvents)
            PushWindowEvent(windowEvent);
        EXPECT_EQ(m_Host->PumpEvents(), 0);
        EXPECT_EQ(Join(m_Delegate.events), row.expected);
    }
}

TEST_F(SdlHostTest, OtherEventsReachTheInputHandlerOnly)
{
    std::vector<uint32_t> received;
    shell::SetInputEventHandler([&](const SDL_Event& event) { received.push_back(event.type); });
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.x = 10;
    button.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&button), 1);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    // Queued among the input events to show the split: the handler's list must hold the button and
    // the key, but not this one.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    m_Host->Run(1);
    EXPECT_EQ(received, (std::vector<uint32_t>{SDL_MOUSEBUTTONDOWN, SDL_KEYDOWN}));

    // Without a handler the events are dropped, not kept for later.
    shell::SetInputEventHandler(nullptr);
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    EXPECT_EQ(m_Host->PumpEvents(), 0);
    // Appends to the same list as the first handler, so a key held back from the previous pump
    // would make the count three instead of two.
    shell::SetInputEventHandler([&](const SDL_Event& event) { received.push_back(event.type); });
    EXPECT_EQ(m_Host->PumpEvents(), 0);
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(SdlHostTest, StartsAudioOnceForTheSystemsDeviceAndStopsItWithTheWindow)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    std::string error;
    ASSERT_TRUE(m_Host->StartAudio(error)) << error;
    // SDL counts the starts of each subsystem. If this call started audio again without a matching
    // stop, the flag would still be set after the host is destroyed below.
    EXPECT_TRUE(m_Host->StartAudio(error)) << "a second start is the first";
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_GE(SDL_GetNumAudioDevices(0), 1);
    m_Host.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // Without an audio driver the window stays, silent, with SDL's reason.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Opening the window does not depend on the audio driver, so the unusable name shows up only
    // when audio is started.
    m_Host = shell::SdlHost::Open("test", 320, 200, error);
    ASSERT_NE(m_Host, nullptr) << error;
    // Emptied so that any text found afterwards must come from the failed StartAudio.
    error.clear();
    EXPECT_FALSE(m_Host->StartAudio(error));
    EXPECT_FALSE(error.empty());
    m_Host.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(SdlHostTest, RunsLaunchRefreshesAndTermination)
{
    int calls = 0;
    m_Host->CreateDisplayLink([&] { ++calls; });
    // With the link's interval left as created, three refreshes mean three calls.
    m_Host->Run(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Join(m_Delegate.events), "launch, activate, terminate");
}

TEST_F(SdlHostTest, AQuitFromTheWindowSystemEndsTheRunBeforeTheNextRefresh)
{
    int calls = 0;
    m_Host->CreateDisplayLink([&] { ++calls; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The quit is already waiting when Run begins. Launch and activation are still reported, but
    // the run ends before the first of its 100 refreshes, so the link is never called.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    m_Host->Run(100);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Join(m_Delegate.events), "launch, activate, terminate");
}

TEST_F(SdlHostTest, MakesOpenGLESContextsAndReportsTheDrawableSize)
{
    EXPECT_EQ(m_Host->GetSurfaceWidth(), 320);
    EXPECT_EQ(m_Host->GetSurfaceHeight(), 200);
    bool made = false;
    // Either version is enough for the rest of the test, which is skipped only when both fail.
    for (int32_t version : {3, 2})
    {
        if (m_Host->CreateGLESContext(version))
        {
            made = true;
            EXPECT_EQ(m_Host->GetGLESContextVersion(), version);
            EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
        }
    }
    if (!made)
        GTEST_SKIP() << "no OpenGL ES context on the off-screen driver: " << SDL_GetError();

    // The window really changes size, because the surface size is expected to follow it. Whatever
    // size events SDL queues for this call besides the pushed one, the delegate must see a single
    // resize.
    SDL_SetWindowSize(m_Host->GetWindow(), 400, 300);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300);
    m_Host->PumpEvents();
    EXPECT_EQ(m_Host->GetSurfaceWidth(), 400);
    EXPECT_EQ(m_Host->GetSurfaceHeight(), 300);
    EXPECT_EQ(Join(m_Delegate.events), "resize 400x300");
}
}
