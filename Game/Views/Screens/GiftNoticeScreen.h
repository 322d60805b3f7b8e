#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

class Text;

// What the start-gift notice shows: the amount of the gift.
class GiftNoticeArgs : public ScreenArgs
{
    CORVANE_CLASS(GiftNoticeArgs, ScreenArgs)

public:
    static GiftNoticeArgs* New(int32_t amount, ScreenClosedCallback* onClosed);

    int32_t amount = 0;
};

// Tells a new player of the gift they start with.
class GiftNoticeScreen : public SceneScreen
{
    CORVANE_CLASS(GiftNoticeScreen, SceneScreen)

public:
    static void Open(GiftNoticeArgs* args);
    static corvane::String* get_StaticSceneName();

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class, or none, close the screen at once with false, so the opener
    // always hears of the close.
    void SetArgs(ScreenArgs* args) override;

    static constexpr char kSceneName[] = "GiftNoticeScreen";
    static constexpr char kAmountPrefix[] = "+";
    static constexpr char kForeignArgsMessage[] = "The gift notice was opened without its arguments";

    ::Text* label = nullptr;
    GiftNoticeArgs* args = nullptr;
};
