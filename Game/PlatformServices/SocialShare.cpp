/*
 * Connects scripts to the native share functions of four social networks. Script strings cross
 * over as temporary UTF-8 copies made by ShareMarshalled. Outcomes arrive as text in the
 * PostResult methods, and ShareRaise turns that text into a true or false for the network's
 * listeners. The listeners sit in static fields, so they are shared by every instance of the
 * component. On the phone platform, Start also gives the native side the name of its game object.
 */
#include "Game/PlatformServices/SocialShare.h"

#include "Assets/Plugins/iOS/SocialShareNative.h"
#include "Game/GameAssembly.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

namespace
{
// Stands on the left of && in the CanPost methods, so on other platforms the native query is
// skipped, the answer is false and a log line says why.
bool OnPhonePlayer()
{
    if (KestrumEngine::Application::get_platform() == SocialShare::kPhonePlayerPlatform)
        return true;
    GameLog::Info(corvane::String::New(SocialShare::kNotSupported));
    return false;
}

// The marshalled copy of a script text: null stays null.
struct ShareMarshalled
{
    // Null and empty stay distinct: a null text yields a null pointer, while an empty one yields a
    // pointer to an empty C string.
    explicit ShareMarshalled(corvane::String* text) : held(text != nullptr), utf8(held ? text->ToUtf8() : "") {}
    // The pointer leads into utf8, so it must not be kept after this object is gone.
    const char* get() const { return held ? utf8.c_str() : nullptr; }
    // Must stay declared before utf8: members are initialised in declaration order, and the
    // initialiser of utf8 reads held.
    bool held;
    std::string utf8;
};

// Combine returns the joined delegate and leaves event as it was, so the caller has to store the
// result back in its field.
SocialShare::ResultEvent* ShareCombine(SocialShare::ResultEvent* event, SocialShare::ResultEvent* handler)
{
    return static_cast<SocialShare::ResultEvent*>(System::MulticastDelegate::Combine(event, handler));
}

SocialShare::ResultEvent* ShareRemove(SocialShare::ResultEvent* event, SocialShare::ResultEvent* handler)
{
    return static_cast<SocialShare::ResultEvent*>(System::MulticastDelegate::Remove(event, handler));
}

// Only a message equal to kPostDone reports true; a different text reports false. The text itself
// is not passed on, so listeners cannot tell one failure from another.
void ShareRaise(SocialShare::ResultEvent* event, corvane::String* message)
{
    if (event == nullptr)
        return;
    // Built once, on the first raise that has a listener, and reused by all four networks.
    static corvane::String* const done = corvane::String::New(kPostDone);
    event->Invoke(corvane::String::op_Equality(message, done));
}
}

bool SocialShare::CanPostToTwitter()
{
    return OnPhonePlayer() && ::SocialShareCanPostToTwitter();
}

bool SocialShare::CanPostToFacebook()
{
    return OnPhonePlayer() && ::SocialShareCanPostToFacebook();
}

bool SocialShare::CanPostToSinaWeibo()
{
    return OnPhonePlayer() && ::SocialShareCanPostToSinaWeibo();
}

bool SocialShare::CanPostToTencentWeibo()
{
    return OnPhonePlayer() && ::SocialShareCanPostToTencentWeibo();
}

// The three marshalled copies are temporaries that live until the end of the whole call
// expression, so their pointers hold while the native function runs. Storing get() in a variable
// first would leave it dangling. The other Post methods rely on the same lifetime.
void SocialShare::PostToTwitter(corvane::String* text, corvane::String* imagePath, corvane::String* urlString)
{
    ::SocialSharePostToTwitter(ShareMarshalled(text).get(), ShareMarshalled(imagePath).get(),
                               ShareMarshalled(urlString).get());
}

void SocialShare::PostToFacebook(corvane::String* text, corvane::String* imagePath, corvane::String* urlString)
{
    ::SocialSharePostToFacebook(ShareMarshalled(text).get(), ShareMarshalled(imagePath).get(),
                                ShareMarshalled(urlString).get());
}

void SocialShare::PostToSinaWeibo(corvane::String* text, corvane::String* imagePath, corvane::String* urlString)
{
    ::SocialSharePostToSinaWeibo(ShareMarshalled(text).get(), ShareMarshalled(imagePath).get(),
                                 ShareMarshalled(urlString).get());
}

void SocialShare::PostToTencentWeibo(corvane::String* text, corvane::String* imagePath, corvane::String* urlString)
{
    ::SocialSharePostToTencentWeibo(ShareMarshalled(text).get(), ShareMarshalled(imagePath).get(),
                                    ShareMarshalled(urlString).get());
}

// The field is replaced by the combined delegate, so handlers added earlier stay subscribed. The
// other networks' add and remove methods work alike, each on its own field.
void SocialShare::add_TwitterPostDone(ResultEvent* handler)
{
    TwitterPostDone = ShareCombine(TwitterPostDone, handler);
}

void SocialShare::remove_TwitterPostDone(ResultEvent* handler)
{
    TwitterPostDone = ShareRemove(TwitterPostDone, handler);
}

void SocialShare::add_FacebookPostDone(ResultEvent* handler)
{
    FacebookPostDone = ShareCombine(FacebookPostDone, handler);
}

void SocialShare::remove_FacebookPostDone(ResultEvent* handler)
{
    FacebookPostDone = ShareRemove(FacebookPostDone, handler);
}

void SocialShare::add_SinaWeiboPostDone(ResultEvent* handler)
{
    SinaWeiboPostDone = ShareCombine(SinaWeiboPostDone, handler);
}

void SocialShare::remove_SinaWeiboPostDone(ResultEvent* handler)
{
    SinaWeiboPostDone = ShareRemove(SinaWeiboPostDone, handler);
}

void SocialShare::add_TencentWeiboPostDone(ResultEvent* handler)
{
    TencentWeiboPostDone = ShareCombine(TencentWeiboPostDone, handler);
}

void SocialShare::remove_TencentWeiboPostDone(ResultEvent* handler)
{
    TencentWeiboPostDone = ShareRemove(TencentWeiboPostDone, handler);
}

// The four result methods differ only in the event they raise, so the success test stays in one
// place, ShareRaise.
void SocialShare::FacebookPostResult(corvane::String* message)
{
    ShareRaise(FacebookPostDone, message);
}

void SocialShare::TwitterPostResult(corvane::String* message)
{
    ShareRaise(TwitterPostDone, message);
}

void SocialShare::SinaWeiboPostResult(corvane::String* message)
{
    ShareRaise(SinaWeiboPostDone, message);
}

void SocialShare::TencentWeiboPostResult(corvane::String* message)
{
    ShareRaise(TencentWeiboPostDone, message);
}

void SocialShare::Start()
{
    // Compares the platform directly instead of calling OnPhonePlayer, which would log the
    // not-supported message each time the component starts elsewhere.
    if (KestrumEngine::Application::get_platform() != kPhonePlayerPlatform)
        return;
    // The name is sent as it stands at this moment; renaming the game object later does not send
    // it again.
    GameLog::Info(corvane::String::New(kStarted));
    ::SocialShareSetGameObjectName(ShareMarshalled(get_gameObject()->get_name()).get());
}

corvane::String* SocialShare::PersistentDataFile(corvane::String* fileName)
{
    // The slash is added here, so fileName comes without a leading one: "a.png" gives the data
    // path followed by "/a.png". Nothing checks that the file exists.
    return corvane::String::Concat(KestrumEngine::Application::get_persistentDataPath(), corvane::String::New("/"),
                                   fileName);
}

bool SocialShare::CanOpenUrl(corvane::String* url)
{
    // The leading :: selects the global native function; without it the name would resolve to this
    // method.
    return ::CanOpenUrl(ShareMarshalled(url).get());
}

CORVANE_DEFINE_CLASS(SocialShare, GameAssembly, "", "SocialShare", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(TwitterPostDone, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(FacebookPostDone, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(SinaWeiboPostDone, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(TencentWeiboPostDone, corvane::kFieldPrivate),
                     CORVANE_METHOD(CanPostToTwitter), CORVANE_METHOD(CanPostToFacebook),
                     CORVANE_METHOD(CanPostToSinaWeibo), CORVANE_METHOD(CanPostToTencentWeibo),
                     CORVANE_METHOD(PostToTwitter), CORVANE_METHOD(PostToFacebook), CORVANE_METHOD(PostToSinaWeibo),
                     CORVANE_METHOD(PostToTencentWeibo), CORVANE_METHOD(FacebookPostResult),
                     CORVANE_METHOD(TwitterPostResult), CORVANE_METHOD(SinaWeiboPostResult),
                     CORVANE_METHOD(TencentWeiboPostResult), CORVANE_METHOD(Start), CORVANE_METHOD(PersistentDataFile),
                     CORVANE_METHOD(CanOpenUrl))
