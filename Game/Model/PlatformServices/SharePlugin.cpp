/*
 * Bridges script calls to the native share functions of four services. The CanPostTo methods check
 * the platform before they ask the native side, whereas the PostTo methods convert their three
 * texts to UTF-8 and call it without a check. Results come back through Raise, which turns a
 * native message into a bool for the event it is given. Each service has its own static event,
 * which its add and remove methods replace with a newly combined delegate.
 */
#include "Game/Model/PlatformServices/SharePlugin.h"

#include "Assets/Plugins/iOS/SocialShareNative.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"

#include <string>

namespace
{
// Each refusal writes a log line, so asking about all four services on another platform logs four
// times.
bool OnPhonePlayer()
{
    if (KestrumEngine::Application::get_platform() == SharePlugin::kPhonePlayerPlatform)
        return true;
    GameLog::Info(corvane::String::New(SharePlugin::kNotSupported));
    return false;
}

// The marshalled copy of a script text: null stays null.
struct ShareMarshalled
{
    explicit ShareMarshalled(corvane::String* text) : held(text != nullptr), utf8(held ? text->ToUtf8() : "") {}
    // Null and empty text stay distinct: null gives a null pointer, empty text a pointer to an
    // empty string. The pointer belongs to utf8 and is valid only while this object lives.
    const char* get() const { return held ? utf8.c_str() : nullptr; }
    // Must stay declared before utf8: members are initialised in declaration order, and the
    // initialiser of utf8 reads held to avoid calling ToUtf8 on null.
    bool held;
    std::string utf8;
};

// Returns the delegate to keep, so the caller has to store it back in its event field; the cast
// restores the type that Combine gives up.
SharePlugin::ResultEvent* ShareCombine(SharePlugin::ResultEvent* event, SharePlugin::ResultEvent* handler)
{
    return static_cast<SharePlugin::ResultEvent*>(System::MulticastDelegate::Combine(event, handler));
}

SharePlugin::ResultEvent* ShareRemove(SharePlugin::ResultEvent* event, SharePlugin::ResultEvent* handler)
{
    return static_cast<SharePlugin::ResultEvent*>(System::MulticastDelegate::Remove(event, handler));
}
}

// The && stops at a false platform check, so the native function is called only on the phone
// player. The other three checks work the same way.
bool SharePlugin::CanPostToTwitter()
{
    return OnPhonePlayer() && ::SocialShareCanPostToTwitter();
}

bool SharePlugin::CanPostToFacebook()
{
    return OnPhonePlayer() && ::SocialShareCanPostToFacebook();
}

bool SharePlugin::CanPostToSinaWeibo()
{
    return OnPhonePlayer() && ::SocialShareCanPostToSinaWeibo();
}

bool SharePlugin::CanPostToTencentWeibo()
{
    return OnPhonePlayer() && ::SocialShareCanPostToTencentWeibo();
}

// The three temporaries live until the end of the full statement, so their pointers hold for the
// whole native call. Keeping a get() result in a variable for a later statement would leave it
// dangling. The other PostTo methods rely on the same rule.
void SharePlugin::PostToTwitter(corvane::String* text, corvane::String* imagePath, corvane::String* urlString)
{
    ::SocialSharePostToTwitter(ShareMarshalled(text).get(), ShareMarshalled(imagePath).get(),
                               ShareMarshalled(urlString).get());
}

void SharePlugin::PostToFacebook(corvane::String* text, corvane::String* imagePath, corvane::String* urlString)
{
    ::SocialSharePostToFacebook(ShareMarshalled(text).get(), ShareMarshalled(imagePath).get(),
                                ShareMarshalled(urlString).get());
}

void SharePlugin::PostToSinaWeibo(corvane::String* text, corvane::String* imagePath, corvane::String* urlString)
{
    ::SocialSharePostToSinaWeibo(ShareMarshalled(text).get(), ShareMarshalled(imagePath).get(),
                                 ShareMarshalled(urlString).get());
}

void SharePlugin::PostToTencentWeibo(corvane::String* text, corvane::String* imagePath, corvane::String* urlString)
{
    ::SocialSharePostToTencentWeibo(ShareMarshalled(text).get(), ShareMarshalled(imagePath).get(),
                                    ShareMarshalled(urlString).get());
}

// The handler is combined with the current delegate and the result replaces the field. The other
// pairs follow this pattern, each on its own field, so a handler must be removed from the same
// service it was added to.
void SharePlugin::add_TwitterPostDone(ResultEvent* handler)
{
    TwitterPostDone = ShareCombine(TwitterPostDone, handler);
}

void SharePlugin::remove_TwitterPostDone(ResultEvent* handler)
{
    TwitterPostDone = ShareRemove(TwitterPostDone, handler);
}

void SharePlugin::add_FacebookPostDone(ResultEvent* handler)
{
    FacebookPostDone = ShareCombine(FacebookPostDone, handler);
}

void SharePlugin::remove_FacebookPostDone(ResultEvent* handler)
{
    FacebookPostDone = ShareRemove(FacebookPostDone, handler);
}

void SharePlugin::add_SinaWeiboPostDone(ResultEvent* handler)
{
    SinaWeiboPostDone = ShareCombine(SinaWeiboPostDone, handler);
}

void SharePlugin::remove_SinaWeiboPostDone(ResultEvent* handler)
{
    SinaWeiboPostDone = ShareRemove(SinaWeiboPostDone, handler);
}

void SharePlugin::add_TencentWeiboPostDone(ResultEvent* handler)
{
    TencentWeiboPostDone = ShareCombine(TencentWeiboPostDone, handler);
}

void SharePlugin::remove_TencentWeiboPostDone(ResultEvent* handler)
{
    TencentWeiboPostDone = ShareRemove(TencentWeiboPostDone, handler);
}

// Takes the event itself rather than a service name, so one body serves all four services.
void SharePlugin::Raise(ResultEvent* event, corvane::String* message)
{
    // An event field starts null, so a result with no handler registered is dropped here.
    if (event == nullptr)
        return;
    // Made once, on the first result that has a handler, and reused afterwards.
    static corvane::String* const done = corvane::String::New(kPostDone);
    event->Invoke(corvane::String::op_Equality(message, done));
}

// Joins with exactly one slash and does not look at the disk: folder "/data" and name "share.png"
// give "/data/share.png". The name should therefore not begin with a slash.
corvane::String* SharePlugin::PersistentDataFile(corvane::String* fileName)
{
    return corvane::String::Concat(KestrumEngine::Application::get_persistentDataPath(), corvane::String::New("/"),
                                   fileName);
}

bool SharePlugin::CanOpenUrl(corvane::String* url)
{
    // The leading :: selects the native function; without it the name would find this member
    // instead. Unlike the CanPostTo checks, this one makes no platform test.
    return ::CanOpenUrl(ShareMarshalled(url).get());
}

CORVANE_DEFINE_CLASS(SharePlugin, GameAssembly, "", "SharePlugin", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(TwitterPostDone, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(FacebookPostDone, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(SinaWeiboPostDone, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(TencentWeiboPostDone, corvane::kFieldPrivate),
                     CORVANE_METHOD(CanPostToTwitter), CORVANE_METHOD(CanPostToFacebook),
                     CORVANE_METHOD(CanPostToSinaWeibo), CORVANE_METHOD(CanPostToTencentWeibo),
                     CORVANE_METHOD(PostToTwitter), CORVANE_METHOD(PostToFacebook), CORVANE_METHOD(PostToSinaWeibo),
                     CORVANE_METHOD(PostToTencentWeibo), CORVANE_METHOD(PersistentDataFile), CORVANE_METHOD(CanOpenUrl))
