#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <string>

class EventBanner;
class HudIndicators;
class MapNotificationBadge;
class PanelVisibility;

namespace Showcase
{
// The timed-event samples' fixture and witness. At start it asks the backend for its time through
// the game's own synchronisation and logs "TimedEventProbe: server time learned" (or "not
// learned"). With refreshesBanner set it plays the heads-up display's periodic refresh, showing the
// timed event model's available event on its banner every half second. A collection item id given marks
// that item's entry started long enough ago to be ready. Buttons of the samples call AddFlagFour
// (the progress gains id flag 4), BeginEncounter (an ordinary encounter of the game data begins,
// logged as "encounter N began")
// and ToggleStageGate (the stage gate blocks or opens again, logged as "stage gate blocked|open"). Every frame it logs what changed: the banner ("banner shown, TITLE, COUNTDOWN" or
// "banner hidden"), the event screen ("event screen open, TITLE, DESCRIPTION", "event screen
// closed"), the link screen it may open ("link screen open, TARGET", "link screen closed"), the indicators ("hud flag|event|encounter shown|hidden") and the badge's flags ("badge
// event on|off, collection on|off").
class TimedEventProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TimedEventProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();
    void OnTimeSynced(bool succeeded);
    void AddFlagFour();
    void BeginEncounter();
    void ToggleStageGate();

    static constexpr float kBannerRefreshSeconds = 0.5f;

    EventBanner* banner = nullptr;
    bool refreshesBanner = false;
    HudIndicators* hud = nullptr;
    PanelVisibility* encounterPanel = nullptr;
    MapNotificationBadge* badge = nullptr;
    corvane::String* readyCollectionItem = nullptr;
    float bannerTimer = 0.0f;
    int32_t askedAtFrame = 0;
    int32_t encountersBegun = 0;

private:
    void RefreshBanner();
    // Logs the state when it differs from the last one logged.
    static void Report(corvane::String*& last, const std::string& now);
    std::string BannerState();
    std::string ScreenState();
    std::string LinkState();
    std::string HudState();
    std::string BadgeState();
    void MarkCollectionItemReady();

    corvane::String* lastBanner = nullptr;
    corvane::String* lastScreen = nullptr;
    corvane::String* lastLink = nullptr;
    corvane::String* lastHud = nullptr;
    corvane::String* lastBadge = nullptr;
};
}
