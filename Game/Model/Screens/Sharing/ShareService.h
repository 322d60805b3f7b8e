#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "ScriptAPI/Math/Rect.h"

namespace KestrumEngine
{
class Texture2D;
}

// What a share posts: its text.
class ShareMessage : public corvane::Object
{
    CORVANE_CLASS(ShareMessage, corvane::Object)

public:
    static ShareMessage* New(corvane::String* text);

    corvane::String* Text = nullptr;
};

// The game's way to post a text, with or without a screenshot, to the social network: captures a
// part of the screen (every scene root is told while it runs), writes the picture to a private file
// of its own in the application's cache folder (kept out of device backups), hands text and picture
// to the posting plugin, holds the busy overlay while the post runs and tells the one waiting
// caller the outcome.
//
// Every caller hears exactly once: false when sharing is unavailable, when another post is still
// waiting for its outcome (that one is not disturbed), when the capture or the picture file fails,
// and when the player cancels. The picture file stays until the outcome arrives (the plugin reads
// it while the post runs); files an earlier process left behind go at the first post.
class ShareService : public corvane::Object
{
    CORVANE_CLASS(ShareService, corvane::Object)

public:
    using ShareCallback = System::Action1<bool>;
    using TextureCallback = System::Action1<KestrumEngine::Texture2D*>;

    // On the phone's player, whether the plugin can post; elsewhere logged and false.
    static bool IsSharingAvailable();
    // Whether the backend enabled sharing for this session.
    static bool IsShareEnabled();
    // Captures the rectangle into a texture (see the capture rule below) and hands it to the
    // callback, or null when the capture failed.
    static void Capture(TextureCallback* callback, KestrumEngine::Rect rect);
    static void CaptureAndShare(ShareMessage* message, ShareCallback* callback, KestrumEngine::Rect rect);
    static void ShareTexture(ShareMessage* message, KestrumEngine::Texture2D* texture, ShareCallback* callback);
    static void ShareText(ShareMessage* message, ShareCallback* callback);
    static void Share(ShareMessage* message, corvane::Array<uint8_t>* png, ShareCallback* callback);
    static void PostNative(ShareMessage* message, corvane::Array<uint8_t>* png, ShareCallback* callback);
    // The plugin's outcome of the running post.
    static void OnNativeResult(bool posted);
    // Posts through the social network's bridge instead: the picture (none: the text alone) with
    // the message's text. The same one-waiting-post rule holds; failures and a cancel with a
    // reason are logged.
    static void PostViaPlugin(ShareMessage* message, KestrumEngine::Texture2D* image, ShareCallback* callback);
    static void OnPluginSuccess();
    static void OnPluginFailure(corvane::String* error);
    static void OnPluginCancel(corvane::String* reason);
    static void FinishPluginPost(bool ok);
    // Deletes the picture files of this service in the cache folder, but the one of a running post.
    static void DeleteLeftoverImages();
    // The output size of a capture: a rectangle with a side below kShortSide is scaled up until its
    // shorter side is kShortSide; others stay as they are.
    static void CaptureSize(float width, float height, int32_t& outWidth, int32_t& outHeight);

    static bool get_IsPostPending() { return PendingCallback != nullptr; }
    // Stands for the callback of a caller that gave none.
    static void IgnoreOutcome(bool posted) { (void)posted; }

    static constexpr int32_t kShortSide = 512;
    static constexpr int32_t kPhonePlayerPlatform = 8;
    static constexpr int32_t kCaptureFormatRGB24 = 3;
    static constexpr int32_t kPrivateFileMode = 0600;
    static constexpr int32_t kFileNameAttempts = 8;
    static constexpr char kCaptureMessage[] = "OnScreenCapture";
    static constexpr char kImagePrefix[] = "share-";
    static constexpr char kImagePattern[] = "share-*.png";
    static constexpr char kImageSuffix[] = ".png";
    static constexpr char kCaptureSizeText[] = "ShareService: capturing ";
    static constexpr char kCaptureSizeSeparator[] = " x ";
    static constexpr char kCaptureFailed[] = "ShareService: the capture failed: ";
    static constexpr char kUnavailable[] = "ShareService: sharing is not available; nothing is posted";
    static constexpr char kAlreadyPending[] =
        "ShareService: another post is waiting for its outcome; this one is refused";
    static constexpr char kImageFailed[] = "ShareService: the picture could not be written: ";
    static constexpr char kNoCacheFolder[] = "ShareService: there is no cache folder for the picture";
    static constexpr char kDeleteFailed[] = "ShareService: a picture file could not be deleted: ";
    static constexpr char kPluginFailed[] = "ShareService: the post failed: ";
    static constexpr char kPluginCancelled[] = "ShareService: the post was not made: ";
    // The backend's name of the sharing feature.
    static constexpr char kShareFeature[] = "share";

    // The one caller waiting for the outcome of the running post.
    static inline ShareCallback* PendingCallback = nullptr;
    // The picture file of the running post, deleted when its outcome arrives.
    static inline corvane::String* PendingImagePath = nullptr;
    static inline ShareCallback* nativeListener = nullptr;
    static inline bool leftoversDeleted = false;
    // The bridge listeners of a plugin post: success, failure, cancel.
    static inline System::Action* pluginSuccess = nullptr;
    static inline System::Action1<corvane::String*>* pluginFailure = nullptr;
    static inline System::Action1<corvane::String*>* pluginCancel = nullptr;

    static corvane::Enumerator CaptureRoutine(KestrumEngine::Rect rect, TextureCallback* callback);

private:
    // A new private file of the bytes in the cache folder; null (logged) when none could be made.
    static corvane::String* WriteImageFile(corvane::Array<uint8_t>* png);
    static void Tell(ShareCallback* callback, bool ok);
    // Holds the post: the caller's callback (a stand-in for none) waits for the outcome.
    static void HoldPost(ShareCallback* callback);
    static void ListenToBridge(bool add, bool image);
};

// A capture on its way to a post: the message and the caller, until the texture arrives.
class CaptureToShare : public corvane::Object
{
    CORVANE_CLASS(CaptureToShare, corvane::Object)

public:
    void OnCaptured(KestrumEngine::Texture2D* texture);

    ShareMessage* message = nullptr;
    ShareService::ShareCallback* callback = nullptr;
};
