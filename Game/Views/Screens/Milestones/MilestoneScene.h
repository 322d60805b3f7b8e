#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class NamedParameterText;
class ScreenClosedCallback;
class Text;
namespace KestrumEngine
{
class Animator;
}
namespace System
{
class MulticastDelegate;
}

// What a milestone shows: the content it celebrates and the keys of its two body texts.
class MilestoneContent : public corvane::Object
{
    CORVANE_CLASS(MilestoneContent, corvane::Object)

public:
    corvane::String* id = nullptr;
    corvane::String* firstTextKey = nullptr;
    corvane::String* secondTextKey = nullptr;
};

// A milestone to show: the scene to switch to, its content and who hears that it ended (false
// when the scene cannot be loaded or when the milestone closes).
class MilestoneRequest : public corvane::Object
{
    CORVANE_CLASS(MilestoneRequest, corvane::Object)

public:
    static MilestoneRequest* New(corvane::String* sceneName, MilestoneContent* content, ScreenClosedCallback* callback);
    // Tells the callback false once: it is cleared before the call.
    void TellEnded();

    corvane::String* sceneName = nullptr;
    MilestoneContent* content = nullptr;
    ScreenClosedCallback* callback = nullptr;
};

// The labels of a milestone scene.
class MilestoneTexts : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MilestoneTexts, KestrumEngine::CorvaneBehaviour)

public:
    ::Text* title = nullptr;
    ::Text* firstBody = nullptr;
    ::Text* secondBody = nullptr;
    NamedParameterText* formatted = nullptr;
};

// The root behaviour of a milestone scene: the scene replaces the current one, takes the pending
// request when it wakes, fills its texts from the request's content and plays its opening.
class MilestoneScene : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MilestoneScene, KestrumEngine::CorvaneBehaviour)

public:
    // Starts switching to the request's scene; whether the load started. A request without a scene
    // name, or a load that cannot start, tells its callback false.
    static bool Show(MilestoneRequest* request);
    static void OnLoadDone(bool loaded);
    void Awake();
    // The close button, and the scene going away: the request's callback hears false once.
    void Close();
    void Freeze();
    void Unfreeze();
    void OnDisable() { Unsubscribe(); }
    void OnDestroy();

    static constexpr char kOpeningState[] = "Open";
    static constexpr char kTitleParameter[] = "title";
    static constexpr char kLoadFailedStart[] = "The milestone scene '";
    static constexpr char kLoadFailedEnd[] = "' could not be loaded";
    static constexpr char kNoTextsMessage[] = "A milestone scene has no milestone texts";
    static constexpr char kNoContentMessage[] = "A milestone scene woke without a request to show";

    static inline MilestoneRequest* pending = nullptr;

    MilestoneTexts* texts = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    MilestoneRequest* request = nullptr;

private:
    void FillTexts();
    void Unsubscribe();
    System::MulticastDelegate* closeHandler = nullptr;
};
