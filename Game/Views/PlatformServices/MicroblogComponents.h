#pragma once

#include "Game/Model/PlatformServices/MicroblogClient.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Initialises the microblog client with the application's consumer key and secret, which come
// with the scene. They are handed to the client only: no log line carries them.
class MicroblogInitializer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MicroblogInitializer, KestrumEngine::CorvaneBehaviour)

    static constexpr char kInitializingLine[] = "Initialising the microblog client";
    static constexpr char kMissingLine[] =
        "The microblog client is not initialised: its consumer key or secret is missing";

    void Start();

    corvane::String* consumerKey = nullptr;
    corvane::String* consumerSecret = nullptr;
};

// Logs every event of the microblog client. One lives at a time, across scene loads: a second one
// brought in by a scene destroys its object when it wakes.
class MicroblogLogListener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MicroblogLogListener, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void Prepare() {}

    void OnSignedIn();
    void OnSignInFailed(corvane::String* error);
    void OnSignedOut();
    void OnUserInfoArrived(MicroblogUser* user);
    void OnUserInfoFailed(corvane::String* error);
    void OnHomeTimelineArrived(System::Collections::Generic::List<MicroblogTimelineEntry*>* entries);
    void OnHomeTimelineFailed(corvane::String* error);
    void OnMessagePosted();
    void OnMessageFailed(corvane::String* error);
    void OnScreenshotPosted();
    void OnScreenshotFailed(corvane::String* error);
    void OnImagePosted();
    void OnImageFailed(corvane::String* error);
    void OnAccountFollowed(corvane::String* account);
    void OnFollowFailed(corvane::String* account, corvane::String* error);

    bool loggingEnabled = true;
    // One listener is alive.
    static inline bool s_Alive = false;

private:
    void Subscribe(bool add);
    void Note(const char* what, corvane::String* detail = nullptr, corvane::String* more = nullptr);

    bool m_IsTheLiveOne = false;
    corvane::Array<System::MulticastDelegate*>* m_Handlers = nullptr;
};
