#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

namespace KestrumEngine
{
class Component;
}

// Shows a doubled reward: an effect made from its prefab under the anchor. It closes with false
// when declined and true when accepted.
class RewardScreen : public SceneScreen
{
    CORVANE_CLASS(RewardScreen, SceneScreen)

public:
    class Args : public ScreenArgs
    {
        CORVANE_CLASS(Args, ScreenArgs)

    public:
        static Args* New(double amount);

        double amount = 0.0;
    };

    static void Open(Args* args);
    static corvane::String* get_StaticSceneName();

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class, or none, leave the screen without arguments.
    void SetArgs(ScreenArgs* received) override { args = dynamic_cast<Args*>(received); }
    // The effect, made from its prefab, placed at the anchor's origin at unit scale; the effect
    // keeps its world position while it moves under the anchor.
    KestrumEngine::Component* ShowReward();
    void CloseDeclined() { CloseNow(false); }
    void CloseAccepted() { CloseNow(true); }

    static constexpr char kSceneName[] = "RewardScreen";

    KestrumEngine::Component* effectPrefab = nullptr;
    KestrumEngine::Component* anchor = nullptr;
    Args* args = nullptr;
};
