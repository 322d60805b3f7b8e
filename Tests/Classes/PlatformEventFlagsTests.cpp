// Platform events raised between frames are served once per frame, in a fixed order.

#include "Classes/PlatformEventFlags.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
std::vector<PlatformEvent> ServeFrame()
{
    std::vector<PlatformEvent> served;
    ServePlatformEventFlags([&](PlatformEvent event) { served.push_back(event); });
    return served;
}

TEST(PlatformEventFlags, RaisedEventsAreServedOncePerFrameInTableOrder)
{
    ServeFrame();
    MarkPendingResumeEvent();
    MarkPendingPauseEvent();
    MarkBannerFailedToLoad();
    MarkBannerWasLoaded();
    MarkDisplaysChanged();
    MarkDisplaysChanged();
    EXPECT_TRUE(IsPlatformEventRaised(PlatformEvent::kDisplaysChanged));
    EXPECT_EQ(ServeFrame(),
              (std::vector<PlatformEvent>{PlatformEvent::kDisplaysChanged, PlatformEvent::kBannerWasLoaded,
                                          PlatformEvent::kBannerFailedToLoad, PlatformEvent::kPendingPause,
                                          PlatformEvent::kPendingResume}));
    EXPECT_TRUE(ServeFrame().empty());

    MarkBannerWasClicked();
    MarkInterstitialWasLoaded();
    MarkInterstitialWasViewed();
    EXPECT_EQ(ServeFrame(),
              (std::vector<PlatformEvent>{PlatformEvent::kBannerWasClicked, PlatformEvent::kInterstitialWasLoaded,
                                          PlatformEvent::kInterstitialWasViewed}));
}

TEST(PlatformEventFlags, AFailingHandlerDoesNotStopTheOthers)
{
    ServeFrame();
    kestrum::test::LogEntryRecorder log;
    MarkDisplaysChanged();
    MarkBannerWasLoaded();
    MarkPendingPauseEvent();
    std::vector<PlatformEvent> served;
    ServePlatformEventFlags([&](PlatformEvent event) {
        served.push_back(event);
        if (event == PlatformEvent::kDisplaysChanged)
            throw std::runtime_error("script failed");
    });
    EXPECT_EQ(served, (std::vector<PlatformEvent>{PlatformEvent::kDisplaysChanged, PlatformEvent::kBannerWasLoaded,
                                                  PlatformEvent::kPendingPause}));
    EXPECT_EQ(log.Count(), 1);
    EXPECT_FALSE(IsPlatformEventRaised(PlatformEvent::kDisplaysChanged));
}

TEST(PlatformEventFlags, AFlagRaisedByItsOwnHandlerIsClearedWithIt)
{
    ServeFrame();
    MarkBannerWasLoaded();
    ServePlatformEventFlags([](PlatformEvent) { MarkBannerWasLoaded(); });
    EXPECT_FALSE(IsPlatformEventRaised(PlatformEvent::kBannerWasLoaded));
}

TEST(PlatformEventFlags, ProcessingWithoutScriptsOrScenesClearsTheFlags)
{
    MarkDisplaysChanged();
    MarkInterstitialWasViewed();
    ProcessPlatformEventFlags();
    EXPECT_FALSE(IsPlatformEventRaised(PlatformEvent::kDisplaysChanged));
    EXPECT_FALSE(IsPlatformEventRaised(PlatformEvent::kInterstitialWasViewed));
}
}
