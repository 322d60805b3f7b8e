#pragma once

#include "Game/Views/Screens/SceneScreen.h"

class NoticeArgs;
class PlayerProgress;
class ScreenRequest;

// A notice over the stage: the stage's companion pauses while it is open, and it holds the input
// focus so that nothing else can be tapped. An id flag remembers that the player has seen it.
class NoticeScreen : public SceneScreen
{
    CORVANE_CLASS(NoticeScreen, SceneScreen)

public:
    // Pauses the stage, then opens the screen with the arguments; the notice's rule is registered
    // on the first open.
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnShown() override;
    void OnClosed() override;

    void CloseWithResult0() { CloseNow(false); }
    void CloseWithResult1() { CloseNow(true); }
    void PlayHighlight();

    static void Unlock();
    static void MarkSeen();
    static bool IsSeen(PlayerProgress* progress);
    // The screen's arguments for a queued request: mode 0 and the request's value.
    static NoticeArgs* BuildArgs(ScreenRequest* request);

    static constexpr char kSceneName[] = "NoticeScreen";
    static constexpr char kHighlightTrigger[] = "Highlight";
    static constexpr int32_t kSeenFlag = 16;
    static constexpr char kForeignReleaseWarning[] =
        "The notice screen closes while another object holds the input focus; it is released all the same: ";
};
