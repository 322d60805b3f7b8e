#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

class ChallengeContent;
class Text;
namespace KestrumEngine::UI
{
class Image;
}

// What the challenge screen is opened with: the challenge's content.
class ChallengeScreenController : public ScreenArgs
{
    CORVANE_CLASS(ChallengeScreenController, ScreenArgs)

public:
    static ChallengeScreenController* New(ChallengeContent* content);
    static void Open(ChallengeScreenController* controller);
    static corvane::String* get_StaticSceneName();

    static constexpr char kSceneName[] = "ChallengeScreen";

    ChallengeContent* content = nullptr;
};

// Announces a timed challenge: its content's name in the announcement text and its picture.
class ChallengeScreen : public SceneScreen
{
    CORVANE_CLASS(ChallengeScreen, SceneScreen)

public:
    corvane::String* get_SceneName() override { return ChallengeScreenController::get_StaticSceneName(); }
    // Other arguments are not kept. A controller without a content (a restored challenge whose
    // content is gone) leaves the text and the image as they are; so does a content without a
    // picture for the image.
    void SetArgs(ScreenArgs* args) override;

    static constexpr char kAnnouncementKey[] = "challenge.announcement";

    KestrumEngine::UI::Image* image = nullptr;
    ::Text* text = nullptr;
    ChallengeScreenController* controller = nullptr;
};
