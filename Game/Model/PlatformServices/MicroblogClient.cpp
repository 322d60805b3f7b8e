/*
 * Puts the game's own events and string types in front of the microblog service client. Calls go
 * straight down through Microblog(), with texts turned into UTF-8, and the client's reports come
 * back through RaiseMicroblogEvent, which raises the matching MicroblogEvents field. The first
 * get_Instance call sets up that way back: it installs the sink with the new instance, and a
 * coroutine pumps the client every frame once there is a runner. The instance, the noted runner
 * and the event fields are static, so all callers share them.
 */
#include "Game/Model/PlatformServices/MicroblogClient.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Platform/Services/MicroblogClientStandIn.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <optional>
#include <string>
#include <vector>

namespace
{
using services::MicroblogClientStandIn;
using Kind = MicroblogClientStandIn::EventKind;

// Null and empty stay apart: null becomes no value, "" a value without characters, so an omitted
// text can be told from an empty one.
std::optional<std::string> MicroblogText(corvane::String* text)
{
    if (text == nullptr)
        return std::nullopt;
    return text->ToUtf8();
}

corvane::String* MicroblogString(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

// An event without listeners is a null field, so this test lets a report pass unheard.
void RaiseNotice(MicroblogEvents::Notice* event)
{
    if (event != nullptr)
        event->Invoke();
}

void RaiseText(System::Action1<corvane::String*>* event, const std::string& text)
{
    if (event != nullptr)
        event->Invoke(MicroblogString(text));
}

// Each kind raises one event, and there is no default: a new kind needs its own case here or it
// raises nothing. Failures pass on the error text, a followed account passes the account, and a
// failed follow passes both.
void RaiseMicroblogEvent(const MicroblogClientStandIn::Event& event)
{
    switch (event.kind)
    {
    case Kind::kSignedIn: return RaiseNotice(MicroblogEvents::SignedIn);
    case Kind::kSignInFailed: return RaiseText(MicroblogEvents::SignInFailed, event.error);
    case Kind::kSignedOut: return RaiseNotice(MicroblogEvents::SignedOut);
    case Kind::kUserInfoArrived:
        if (MicroblogEvents::UserInfoArrived != nullptr)
        {
            auto* user = static_cast<MicroblogUser*>(corvane::NewObject(corvane::ClassOf<MicroblogUser>()));
            user->name = MicroblogString(event.user.name);
            user->screenName = MicroblogString(event.user.screenName);
            MicroblogEvents::UserInfoArrived->Invoke(user);
        }
        return;
    case Kind::kUserInfoFailed: return RaiseText(MicroblogEvents::UserInfoFailed, event.error);
    case Kind::kHomeTimelineArrived:
        if (MicroblogEvents::HomeTimelineArrived != nullptr)
        {
            // Each report gets a fresh list in the order the client gave; an empty timeline still
            // raises the event, with an empty list.
            auto* entries = System::Collections::Generic::List<MicroblogTimelineEntry*>::New();
            for (const MicroblogClientStandIn::TimelineEntry& entry : event.timeline)
            {
                auto* made = static_cast<MicroblogTimelineEntry*>(
                    corvane::NewObject(corvane::ClassOf<MicroblogTimelineEntry>()));
                made->id = MicroblogString(entry.id);
                made->author = MicroblogString(entry.author);
                made->text = MicroblogString(entry.text);
                entries->Add(made);
            }
            MicroblogEvents::HomeTimelineArrived->Invoke(entries);
        }
        return;
    case Kind::kHomeTimelineFailed: return RaiseText(MicroblogEvents::HomeTimelineFailed, event.error);
    case Kind::kMessagePosted: return RaiseNotice(MicroblogEvents::MessagePosted);
    case Kind::kMessageFailed: return RaiseText(MicroblogEvents::MessageFailed, event.error);
    case Kind::kScreenshotPosted: return RaiseNotice(MicroblogEvents::ScreenshotPosted);
    case Kind::kScreenshotFailed: return RaiseText(MicroblogEvents::ScreenshotFailed, event.error);
    case Kind::kImagePosted: return RaiseNotice(MicroblogEvents::ImagePosted);
    case Kind::kImageFailed: return RaiseText(MicroblogEvents::ImageFailed, event.error);
    case Kind::kAccountFollowed: return RaiseText(MicroblogEvents::AccountFollowed, event.account);
    case Kind::kFollowFailed:
        if (MicroblogEvents::FollowFailed != nullptr)
            MicroblogEvents::FollowFailed->Invoke(MicroblogString(event.account), MicroblogString(event.error));
        return;
    }
}

MicroblogClientStandIn& Microblog()
{
    return MicroblogClientStandIn::Get();
}
}

// Drops the listeners of every event but leaves the sink and the pump alone, so later reports
// still come in and find null fields. An event added to the class must be added here too, or its
// listeners outlive the call.
void MicroblogEvents::Clear()
{
    SignedIn = nullptr;
    SignInFailed = nullptr;
    SignedOut = nullptr;
    UserInfoArrived = nullptr;
    UserInfoFailed = nullptr;
    HomeTimelineArrived = nullptr;
    HomeTimelineFailed = nullptr;
    MessagePosted = nullptr;
    MessageFailed = nullptr;
    ScreenshotPosted = nullptr;
    ScreenshotFailed = nullptr;
    ImagePosted = nullptr;
    ImageFailed = nullptr;
    AccountFollowed = nullptr;
    FollowFailed = nullptr;
}

MicroblogClient* MicroblogClient::get_Instance()
{
    if (s_Instance == nullptr)
    {
        s_Instance = static_cast<MicroblogClient*>(corvane::NewObject(corvane::ClassOf<MicroblogClient>()));
        Microblog().SetEventSink(&RaiseMicroblogEvent);
    }
    // Checked on every access, not just the first: the runner may have been missing, or may have
    // been replaced since the pump started.
    EnsurePump();
    return s_Instance;
}

void MicroblogClient::EnsurePump()
{
    KestrumEngine::CorvaneBehaviour* runner = Coroutines::Runner();
    // Without a runner nothing is noted, so a later get_Instance tries again. A runner already
    // noted has its pump, and a second one would pump the client twice a frame.
    if (runner == nullptr || runner == s_PumpRunner)
        return;
    // Noted before the start, so that a get_Instance call from a listener during the coroutine's
    // first step finds the runner known and starts no second pump.
    s_PumpRunner = runner;
    Coroutines::Start(PumpEveryFrame());
}

void MicroblogClient::PumpClient()
{
    Microblog().Pump();
}

corvane::Enumerator MicroblogClient::PumpEveryFrame()
{
    // Never finishes by itself: it pumps, then waits for the next frame, and so lasts as long as
    // its runner keeps resuming it.
    for (;;)
    {
        PumpClient();
        co_yield nullptr;
    }
}

void MicroblogClient::Initialize(corvane::String* consumerKey, corvane::String* consumerSecret)
{
    Microblog().Initialize(MicroblogText(consumerKey), MicroblogText(consumerSecret));
}

void MicroblogClient::SignIn()
{
    Microblog().SignIn();
}

void MicroblogClient::SignOut()
{
    Microblog().SignOut();
}

void MicroblogClient::PostScreenshot()
{
    // No text at all, which is also what the overload below sends for a null message.
    Microblog().PostScreenshot(std::nullopt);
}

void MicroblogClient::PostScreenshot(corvane::String* message)
{
    Microblog().PostScreenshot(MicroblogText(message));
}

void MicroblogClient::PostImage(corvane::Array<uint8_t>* image)
{
    // An image without bytes is dropped here, and no event tells the caller. Otherwise the bytes
    // are copied into a vector, so the client never holds the caller's array.
    if (image == nullptr || image->GetLength() == 0)
        return;
    Microblog().PostImage(std::vector<uint8_t>(image->begin(), image->end()), std::nullopt);
}

void MicroblogClient::PostImage(corvane::Array<uint8_t>* image, corvane::String* message)
{
    if (image == nullptr || image->GetLength() == 0)
        return;
    Microblog().PostImage(std::vector<uint8_t>(image->begin(), image->end()), MicroblogText(message));
}

void MicroblogClient::PostText(corvane::String* message)
{
    PostText(message, nullptr);
}

void MicroblogClient::PostText(corvane::String* message, corvane::String* link)
{
    // Either part alone is enough; only two nulls are refused. An empty text is not null and goes
    // through, and a null message with a link still passes the link on.
    if (message == nullptr && link == nullptr)
        return;
    Microblog().PostText(MicroblogText(message), MicroblogText(link));
}

void MicroblogClient::LoadHomeTimeline()
{
    Microblog().LoadHomeTimeline();
}

void MicroblogClient::FollowAccount(corvane::String* account)
{
    // A null account has no text to convert, so it is dropped before ToUtf8 is called on it.
    if (account == nullptr)
        return;
    Microblog().Follow(account->ToUtf8());
}

bool MicroblogClient::IsSignedIn()
{
    return Microblog().IsSignedIn();
}

CORVANE_DEFINE_CLASS(MicroblogUser, GameAssembly, "", "MicroblogUser", corvane::kClassPublic,
                     CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(screenName, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MicroblogTimelineEntry, GameAssembly, "", "MicroblogTimelineEntry", corvane::kClassPublic,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(author, corvane::kFieldPublic),
                     CORVANE_FIELD(text, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MicroblogEvents, GameAssembly, "", "MicroblogEvents", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(SignedIn, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(SignInFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(SignedOut, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(UserInfoArrived, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(UserInfoFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(HomeTimelineArrived, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(HomeTimelineFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(MessagePosted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(MessageFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ScreenshotPosted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ScreenshotFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ImagePosted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ImageFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(AccountFollowed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(FollowFailed, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MicroblogClient, GameAssembly, "", "MicroblogClient", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_PumpRunner, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance),
                     CORVANE_METHOD(Initialize), CORVANE_METHOD(SignIn), CORVANE_METHOD(SignOut),
                     CORVANE_METHOD(LoadHomeTimeline), CORVANE_METHOD(FollowAccount), CORVANE_METHOD(IsSignedIn),
                     CORVANE_METHOD(Prepare))
