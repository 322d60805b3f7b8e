#pragma once

#include "Game/Screens/SceneScreen.h"

class PlayerProgress;

// A notice over the stage: the stage's companion pauses while it is open, and it holds the input
// focus so that nothing else can be tapped. An id flag remembers that the player has seen it.
class NoticeScreen : public SceneScreen
{
    CORVANE_CLASS(NoticeScreen, SceneScreen)

public:
    // Pauses the stage, then opens the screen with the arguments.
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

    static constexpr char kSceneName[] = "NoticeScreen";
    static constexpr char kHighlightTrigger[] = "Highlight";
    static constexpr int32_t kSeenFlag = 16;
    static constexpr char kForeignReleaseWarning[] =
        "The notice screen closes while another object holds the input focus; it is released all the same: ";
};
