#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDelegates.h"

// The calls of the share plugin: whether the platform's share sheet can post to each of four
// services, the post itself (text, the path of a picture file, a link; the picture is read during
// the call) and one result event per service, raised with true when the player sent the post. The
// native half answers through the share component (SocialShare), which raises these events.
class SharePlugin : public corvane::Object
{
    CORVANE_CLASS(SharePlugin, corvane::Object)

    using ResultEvent = System::Action1<bool>;

    // The native answer on the phone's player; elsewhere kNotSupported is logged and false returned.
    static bool CanPostToTwitter();
    static bool CanPostToFacebook();
    static bool CanPostToSinaWeibo();
    static bool CanPostToTencentWeibo();
    // Passed on as they are (null texts arrive as empty ones); ask CanPostTo first.
    static void PostToTwitter(corvane::String* text, corvane::String* imagePath, corvane::String* urlString);
    static void PostToFacebook(corvane::String* text, corvane::String* imagePath, corvane::String* urlString);
    static void PostToSinaWeibo(corvane::String* text, corvane::String* imagePath, corvane::String* urlString);
    static void PostToTencentWeibo(corvane::String* text, corvane::String* imagePath, corvane::String* urlString);

    static void add_TwitterPostDone(ResultEvent* handler);
    static void remove_TwitterPostDone(ResultEvent* handler);
    static void add_FacebookPostDone(ResultEvent* handler);
    static void remove_FacebookPostDone(ResultEvent* handler);
    static void add_SinaWeiboPostDone(ResultEvent* handler);
    static void remove_SinaWeiboPostDone(ResultEvent* handler);
    static void add_TencentWeiboPostDone(ResultEvent* handler);
    static void remove_TencentWeiboPostDone(ResultEvent* handler);
    // The native half's message to the event: true exactly for "DONE".
    static void Raise(ResultEvent* event, corvane::String* message);

    // The persistent data folder joined with the file name.
    static corvane::String* PersistentDataFile(corvane::String* fileName);

    // Whether an application takes the link (the one URL check of the game).
    static bool CanOpenUrl(corvane::String* url);

    static constexpr int32_t kPhonePlayerPlatform = 8;
    static constexpr char kNotSupported[] = "SocialShare: posting is not supported on this platform";

    static inline ResultEvent* TwitterPostDone = nullptr;
    static inline ResultEvent* FacebookPostDone = nullptr;
    static inline ResultEvent* SinaWeiboPostDone = nullptr;
    static inline ResultEvent* TencentWeiboPostDone = nullptr;
};
