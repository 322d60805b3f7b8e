#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

class Text;
class TimedEventRow;
namespace KestrumEngine::UI
{
class Image;
}

// Which event the event screen shows: its index in the event table.
class EventScreenArgs : public ScreenArgs
{
    CORVANE_CLASS(EventScreenArgs, ScreenArgs)

public:
    static EventScreenArgs* New(int32_t eventIndex, ScreenClosedCallback* onClosed = nullptr);

    int32_t eventIndex = 0;
};

// The screen of one timed event: its name, picture and description with the countdown, refreshed
// every second, and a button that follows the event's link.
class EventScreen : public SceneScreen
{
    CORVANE_CLASS(EventScreen, SceneScreen)

public:
    static void Open(EventScreenArgs* args);
    static corvane::String* get_StaticSceneName();

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class, or none, close the screen at once with false. An index without
    // a row leaves the texts empty; the link button then only closes.
    void SetArgs(ScreenArgs* args) override;
    void Update();
    // The time left of the available event when it is this screen's event, else zero.
    void RefreshCountdown();
    // Opens the event's link screen when it has a link; closes with true in every case.
    void FollowLink();

    static constexpr char kSceneName[] = "EventScreen";
    static constexpr char kLinkTagPrefix[] = "event_";
    static constexpr float kRefreshSeconds = 1.0f;

    ::Text* titleText = nullptr;
    ::Text* descriptionText = nullptr;
    KestrumEngine::UI::Image* image = nullptr;
    EventScreenArgs* args = nullptr;
    TimedEventRow* definition = nullptr;
    float refreshTimer = 0.0f;
};
