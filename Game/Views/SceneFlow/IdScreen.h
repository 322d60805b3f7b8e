#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

// A screen about one thing of the game, named by its integer id: the screen of the scene is opened
// with the id and shows what belongs to it.
class IdScreen : public SceneScreen
{
    CORVANE_CLASS(IdScreen, SceneScreen)

public:
    class Args : public ScreenArgs
    {
        CORVANE_CLASS(Args, ScreenArgs)

    public:
        static Args* New(int32_t id, ScreenClosedCallback* onClosed = nullptr);

        int32_t id = 0;
    };

    static void Open(corvane::String* sceneName, int32_t id, ScreenClosedCallback* onClosed = nullptr);

    int32_t get_Id() { return id; }
    // The id of the arguments, then ShowId. Arguments of another class, or none, close the screen
    // at once with false.
    void SetArgs(ScreenArgs* args) override;
    // What the screen shows for the id.
    virtual void ShowId(int32_t shownId) { (void)shownId; }

    static constexpr char kNoIdMessage[] = "A screen for an id was opened without one";

    int32_t id = 0;
};
