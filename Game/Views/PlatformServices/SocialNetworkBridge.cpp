/*
 * Counts each follow, picture and text request as waiting before handing it to the client, then
 * turns the client's answers into the events of SocialNetworkPosts. The client's answers name no
 * request, so they are matched by kind through a pair of counters, waiting and cancelled. A failed
 * sign-in moves the waiting count into the cancelled one and raises the cancels at once; the
 * client's own later failures for those requests are then swallowed. Awake subscribes to the
 * client's events and OnDestroy leaves them with the same handler objects. The models reach the
 * bridge through two functions installed before main.
 */
#include "Game/Views/PlatformServices/SocialNetworkBridge.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/PlatformServices/MicroblogClient.h"
#include "Game/Model/PlatformServices/SocialNetworkPosts.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Textures/Texture2D.h"

using KestrumEngine::Object;

namespace
{
// The bridge's handlers of the client's events, in the order Listen adds them.
constexpr struct
{
    // Listen looks the method up by this name and argument count, so both must match a method
    // registered at the end of the file.
    const char* method;
    int32_t arguments;
} kBridgeHandlers[] = {{"OnSignInFailed", 1}, {"OnMessagePosted", 0},   {"OnMessageFailed", 1}, {"OnImagePosted", 0},
                       {"OnImageFailed", 1},  {"OnAccountFollowed", 1}, {"OnFollowFailed", 2}};
constexpr int32_t kBridgeHandlerCount = sizeof kBridgeHandlers / sizeof kBridgeHandlers[0];

// The cast to D is unchecked: the handler at index must have been built as the delegate type of
// the event it is paired with.
template<class D>
void BridgeListen(D*& event, corvane::Array<System::MulticastDelegate*>* handlers, int32_t index, bool add)
{
    auto* handler = static_cast<D*>(handlers->Data()[index]);
    if (add)
        EventSubscription::Connect(event, handler);
    else
        EventSubscription::Leave(event, handler);
}

// An event without listeners is a null pointer, so raising one does nothing.
void RaiseDone(System::Action* event)
{
    if (event != nullptr)
        event->Invoke();
}

// Listeners get an empty string in place of a null text, so they need no null check.
void RaiseProblem(System::Action1<corvane::String*>* event, corvane::String* text)
{
    if (event != nullptr)
        event->Invoke(text != nullptr ? text : corvane::String::Empty());
}

// A failure the client reports: dropped when a failed sign-in already answered its request.
void BridgeFailure(int32_t& waiting, int32_t& cancelled, System::Action1<corvane::String*>* event,
                   corvane::String* error)
{
    // Cancelled requests are settled first. Say two texts wait when the sign-in fails: waiting
    // goes from 2 to 0, cancelled from 0 to 2, and two cancels are raised. The next two failures
    // only bring cancelled back to 0; a third one is raised as a real failure.
    if (cancelled > 0)
    {
        --cancelled;
        return;
    }
    // The count stays at zero when an answer comes with nothing waiting; the event is raised all
    // the same.
    if (waiting > 0)
        --waiting;
    RaiseProblem(event, error);
}

void BridgeSuccess(int32_t& waiting, System::Action* event)
{
    if (waiting > 0)
        --waiting;
    RaiseDone(event);
}

// Every waiting request of one kind hears the sign-in's failure as its cancel.
void BridgeCancelAll(int32_t& waiting, int32_t& cancelled, System::Action1<corvane::String*>* event,
                     corvane::String* error)
{
    // The counters are settled before the first event is raised, because a listener may start a
    // new request of the same kind from its handler. That request then counts as waiting and is
    // not wiped out by this loop.
    const int32_t count = waiting;
    waiting = 0;
    cancelled += count;
    for (int32_t i = 0; i < count; ++i)
        RaiseProblem(event, error);
}
}

SocialNetworkBridge* SocialNetworkBridge::get_Instance()
{
    // This is false for a destroyed bridge as well as for a null pointer, so a stale instance is
    // replaced here.
    if (!Object::op_Implicit(s_Instance))
    {
        s_Instance = nullptr;
        // Awake makes the new bridge the instance.
        KestrumEngine::GameObject::New(corvane::String::New(kObjectName))->AddComponent<SocialNetworkBridge>();
    }
    // Relies on Awake having run inside AddComponent; the component it returns is not used.
    return s_Instance;
}

void SocialNetworkBridge::Awake()
{
    // A second bridge leaves before Listen, so it never subscribes. Otherwise each answer would be
    // counted and raised twice.
    if (Object::op_Implicit(s_Instance) && s_Instance != this)
    {
        Object::Destroy(get_gameObject());
        return;
    }
    s_Instance = this;
    // Only a root is kept across scene loads here; a bridge placed under a parent shares that
    // parent's lifetime.
    if (Object::op_Equality(get_transform()->get_parent(), nullptr))
        Object::DontDestroyOnLoad(get_gameObject());
    // The client is not stored: each request fetches it again.
    MicroblogClient::get_Instance();
    Listen(true);
}

void SocialNetworkBridge::OnDestroy()
{
    // For a duplicate destroyed in Awake this does nothing, as its handlers were never built.
    Listen(false);
    // A duplicate that goes away must not clear the pointer to the live bridge.
    if (s_Instance == this)
        s_Instance = nullptr;
}

// The delegates are built on the first add and kept in the handlers field, so that removing passes
// the very objects that were added.
void SocialNetworkBridge::Listen(bool add)
{
    if (handlers == nullptr)
    {
        if (!add)
            return;
        handlers = corvane::Array<System::MulticastDelegate*>::New(kBridgeHandlerCount);
        const corvane::Class& own = corvane::ClassOf<SocialNetworkBridge>();
        for (int32_t i = 0; i < kBridgeHandlerCount; ++i)
        {
            const auto& row = kBridgeHandlers[i];
            // The argument count picks the delegate type: 0 gives Notice, 1 gives ErrorEvent, 2
            // gives FollowFailedEvent. OnAccountFollowed takes one string, so it shares ErrorEvent
            // although its string is an account.
            const corvane::Class& kind = row.arguments == 0   ? corvane::ClassOf<MicroblogEvents::Notice>()
                                         : row.arguments == 1 ? corvane::ClassOf<MicroblogEvents::ErrorEvent>()
                                                              : corvane::ClassOf<MicroblogEvents::FollowFailedEvent>();
            handlers->Data()[i] =
                System::MulticastDelegate::New(kind, this, *own.FindMethod(row.method, row.arguments));
        }
    }
    // Each index here is a row of kBridgeHandlers. Reordering the table without these lines would
    // connect a handler to the wrong event.
    BridgeListen(MicroblogEvents::SignInFailed, handlers, 0, add);
    BridgeListen(MicroblogEvents::MessagePosted, handlers, 1, add);
    BridgeListen(MicroblogEvents::MessageFailed, handlers, 2, add);
    BridgeListen(MicroblogEvents::ImagePosted, handlers, 3, add);
    BridgeListen(MicroblogEvents::ImageFailed, handlers, 4, add);
    BridgeListen(MicroblogEvents::AccountFollowed, handlers, 5, add);
    BridgeListen(MicroblogEvents::FollowFailed, handlers, 6, add);
}

void SocialNetworkBridge::Follow(corvane::String* account)
{
    // A request refused here is never counted, so its failure leaves the counters alone.
    if (corvane::String::IsNullOrEmpty(account))
    {
        RaiseProblem(SocialNetworkPosts::FollowFailed, corvane::String::New(kNoAccount));
        return;
    }
    // Counted before the call, so an answer given while the call is still running finds its
    // request waiting.
    ++waitingFollows;
    MicroblogClient::get_Instance()->FollowAccount(account);
}

void SocialNetworkBridge::PostImage(KestrumEngine::Texture2D* image, corvane::String* text)
{
    // A null or destroyed picture ends the same way as one that encodes to no bytes. The text is
    // not checked and goes to the client as it is.
    corvane::Array<uint8_t>* png = Object::op_Implicit(image) ? image->EncodeToPNG() : nullptr;
    if (png == nullptr || png->GetLength() == 0)
    {
        RaiseProblem(SocialNetworkPosts::ImagePostFailed, corvane::String::New(kNoImage));
        return;
    }
    ++waitingImages;
    MicroblogClient::get_Instance()->PostImage(png, text);
}

void SocialNetworkBridge::PostText(corvane::String* text)
{
    // Only null is refused; an empty text still goes to the client.
    if (text == nullptr)
    {
        RaiseProblem(SocialNetworkPosts::TextPostFailed, corvane::String::New(kNoText));
        return;
    }
    ++waitingTexts;
    MicroblogClient::get_Instance()->PostText(text);
}

// The error names no request, so the waiting ones of all three kinds are cancelled: follows first,
// then pictures, then texts.
void SocialNetworkBridge::OnSignInFailed(corvane::String* error)
{
    BridgeCancelAll(waitingFollows, cancelledFollows, SocialNetworkPosts::FollowCancelled, error);
    BridgeCancelAll(waitingImages, cancelledImages, SocialNetworkPosts::ImagePostCancelled, error);
    BridgeCancelAll(waitingTexts, cancelledTexts, SocialNetworkPosts::TextPostCancelled, error);
}

void SocialNetworkBridge::OnMessagePosted()
{
    BridgeSuccess(waitingTexts, SocialNetworkPosts::TextPostSucceeded);
}

void SocialNetworkBridge::OnMessageFailed(corvane::String* error)
{
    BridgeFailure(waitingTexts, cancelledTexts, SocialNetworkPosts::TextPostFailed, error);
}

void SocialNetworkBridge::OnImagePosted()
{
    BridgeSuccess(waitingImages, SocialNetworkPosts::ImagePostSucceeded);
}

void SocialNetworkBridge::OnImageFailed(corvane::String* error)
{
    BridgeFailure(waitingImages, cancelledImages, SocialNetworkPosts::ImagePostFailed, error);
}

// The success event carries no data, so the account is dropped.
void SocialNetworkBridge::OnAccountFollowed(corvane::String* account)
{
    (void)account;
    BridgeSuccess(waitingFollows, SocialNetworkPosts::FollowSucceeded);
}

void SocialNetworkBridge::OnFollowFailed(corvane::String* account, corvane::String* error)
{
    (void)account;
    BridgeFailure(waitingFollows, cancelledFollows, SocialNetworkPosts::FollowFailed, error);
}

namespace
{
// The models post through SocialNetworkPosts. Installed before main: the game's layer is linked
// whole, so every program with the models has this file too.
struct SocialNetworkPostsRegistrar
{
    // Only function pointers are set here, and no engine object is made this early. The bridge is
    // looked up at each post, so the first post creates it and a later one finds its replacement
    // if it was destroyed.
    SocialNetworkPostsRegistrar()
    {
        SocialNetworkPosts::postImage = [](KestrumEngine::Texture2D* image, corvane::String* text) {
            SocialNetworkBridge::get_Instance()->PostImage(image, text);
        };
        SocialNetworkPosts::postText = [](corvane::String* text) {
            SocialNetworkBridge::get_Instance()->PostText(text);
        };
    }
} s_SocialNetworkPostsRegistrar;
}

CORVANE_DEFINE_CLASS(
    SocialNetworkBridge, GameAssembly, "", "SocialNetworkBridge", corvane::kClassPublic,
    CORVANE_FIELD(waitingFollows, corvane::kFieldPrivate), CORVANE_FIELD(waitingImages, corvane::kFieldPrivate),
    CORVANE_FIELD(waitingTexts, corvane::kFieldPrivate), CORVANE_FIELD(cancelledFollows, corvane::kFieldPrivate),
    CORVANE_FIELD(cancelledImages, corvane::kFieldPrivate), CORVANE_FIELD(cancelledTexts, corvane::kFieldPrivate),
    CORVANE_FIELD(handlers, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
    CORVANE_METHOD(get_Instance), CORVANE_METHOD(Follow), CORVANE_METHOD(PostImage), CORVANE_METHOD(PostText),
    CORVANE_METHOD(Awake), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnSignInFailed), CORVANE_METHOD(OnMessagePosted),
    CORVANE_METHOD(OnMessageFailed), CORVANE_METHOD(OnImagePosted), CORVANE_METHOD(OnImageFailed),
    CORVANE_METHOD(OnAccountFollowed), CORVANE_METHOD(OnFollowFailed))
