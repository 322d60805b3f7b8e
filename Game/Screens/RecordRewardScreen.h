#pragma once

#include "Game/Screens/SceneScreen.h"

// Announces the reward of a record run: the battle opens it, without arguments, when the stage
// progress has a record notice pending. Only its opening is built so far.
class RecordRewardScreen : public SceneScreen
{
    CORVANE_CLASS(RecordRewardScreen, SceneScreen)

public:
    static void Open();
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    static constexpr char kSceneName[] = "RecordRewardScreen";
};
