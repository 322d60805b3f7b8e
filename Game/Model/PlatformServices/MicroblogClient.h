#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

namespace KestrumEngine
{
class CorvaneBehaviour;
}

// The signed-in user as the microblog client reports it.
class MicroblogUser : public corvane::Object
{
    CORVANE_CLASS(MicroblogUser, corvane::Object)
    corvane::String* name = nullptr;
    corvane::String* screenName = nullptr;
};

// One entry of the home timeline.
class MicroblogTimelineEntry : public corvane::Object
{
    CORVANE_CLASS(MicroblogTimelineEntry, corvane::Object)
    corvane::String* id = nullptr;
    corvane::String* author = nullptr;
    corvane::String* text = nullptr;
};

// The fifteen events of the microblog client. They start empty; handlers are added and removed
// with Add and Remove, and the client raises them from its answers once a frame.
class MicroblogEvents : public corvane::Object
{
    CORVANE_CLASS(MicroblogEvents, corvane::Object)

    using Notice = System::Action;
    using ErrorEvent = System::Action1<corvane::String*>;
    using UserEvent = System::Action1<MicroblogUser*>;
    using TimelineEvent = System::Action1<System::Collections::Generic::List<MicroblogTimelineEntry*>*>;
    using AccountEvent = System::Action1<corvane::String*>;
    using FollowFailedEvent = System::Action2<corvane::String*, corvane::String*>;

    // Every handler gone.
    static void Clear();

    static inline Notice* SignedIn = nullptr;
    static inline ErrorEvent* SignInFailed = nullptr;
    static inline Notice* SignedOut = nullptr;
    static inline UserEvent* UserInfoArrived = nullptr;
    static inline ErrorEvent* UserInfoFailed = nullptr;
    static inline TimelineEvent* HomeTimelineArrived = nullptr;
    static inline ErrorEvent* HomeTimelineFailed = nullptr;
    static inline Notice* MessagePosted = nullptr;
    static inline ErrorEvent* MessageFailed = nullptr;
    static inline Notice* ScreenshotPosted = nullptr;
    static inline ErrorEvent* ScreenshotFailed = nullptr;
    static inline Notice* ImagePosted = nullptr;
    static inline ErrorEvent* ImageFailed = nullptr;
    static inline AccountEvent* AccountFollowed = nullptr;
    static inline FollowFailedEvent* FollowFailed = nullptr;
};

// The game's wrapper of the microblog posting client, call for call. Creating it obtains the
// client and has its answers delivered once a frame (on the coroutine runner, when there is one).
class MicroblogClient : public corvane::Object
{
    CORVANE_CLASS(MicroblogClient, corvane::Object)

    static MicroblogClient* get_Instance();

    // The client ignores the call when either text is null.
    void Initialize(corvane::String* consumerKey, corvane::String* consumerSecret);
    void SignIn();
    void SignOut();
    void PostScreenshot();
    void PostScreenshot(corvane::String* message);
    // Nothing is posted for null or empty bytes.
    void PostImage(corvane::Array<uint8_t>* image);
    void PostImage(corvane::Array<uint8_t>* image, corvane::String* message);
    // Nothing happens when both are null.
    void PostText(corvane::String* message);
    void PostText(corvane::String* message, corvane::String* link);
    void LoadHomeTimeline();
    // Nothing happens for null.
    void FollowAccount(corvane::String* account);
    bool IsSignedIn();
    void Prepare() {}

    // Delivers the client's due answers as events; the pump coroutine calls it once a frame.
    static void PumpClient();
    static corvane::Enumerator PumpEveryFrame();

    static inline MicroblogClient* s_Instance = nullptr;
    static inline KestrumEngine::CorvaneBehaviour* s_PumpRunner = nullptr;

private:
    static void EnsurePump();
};
