/*
 * Captures part of the screen and posts text or an image to a social network, by one of two
 * routes: the native share plugin, which is given a temporary PNG file, or the social network
 * bridge, which is given the texture itself. Both routes share one pending callback, and while it
 * is set a further post is refused with false. Starting a post shows the busy spinner; the outcome
 * handler clears the pending state, removes the spinner and only then tells the caller. Captures
 * run as a coroutine and report through a callback some frames later.
 */
#include "Game/Model/Screens/Sharing/ShareService.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/PlatformServices/SharePlugin.h"
#include "Game/Model/PlatformServices/SocialNetworkPosts.h"
#include "Game/Model/Screens/BusyKind.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/Stats/ImageResizer.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/IO/Directory.h"
#include "Platform/Corvane/System/IO/File.h"
#include "Platform/Corvane/System/IO/FileStream.h"
#include "Platform/Corvane/System/IO/Path.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Textures/RenderTexture.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/iOS/Device.h"

#include <sstream>
#include <string>

using KestrumEngine::Rect;
using KestrumEngine::Texture2D;

namespace
{
corvane::String* ShareWords(const char* text)
{
    return corvane::String::New(text);
}

// An exception without an object or a message gives an empty string, so the log lines can join the
// result without testing it.
corvane::String* MessageOf(const corvane::ScriptThrow& thrown)
{
    corvane::Exception* exception = thrown.GetException();
    return exception != nullptr && exception->get_Message() != nullptr ? exception->get_Message()
                                                                       : corvane::String::Empty();
}
}

ShareMessage* ShareMessage::New(corvane::String* text)
{
    auto* message = static_cast<ShareMessage*>(corvane::NewObject(corvane::ClassOf<ShareMessage>()));
    message->Text = text;
    return message;
}

// Asks only whether the device can post; whether the feature is switched on for the session is the
// separate question of IsShareEnabled.
bool ShareService::IsSharingAvailable()
{
    return SharePlugin::CanPostToTwitter();
}

bool ShareService::IsShareEnabled()
{
    return BackendSessionState::HasFeature(ShareWords(kShareFeature));
}

void ShareService::Capture(TextureCallback* callback, Rect rect)
{
    Coroutines::Start(CaptureRoutine(rect, callback));
}

// Enlarges a capture whose shorter side is below kShortSide so that this side becomes exactly
// kShortSide, keeping the proportions. A capture of 300 by 200 with a kShortSide above 200 gets
// the scale kShortSide / 200, and its width becomes 300 times that, with the fraction cut off.
// When both sides are long enough the size is only truncated to whole pixels.
void ShareService::CaptureSize(float width, float height, int32_t& outWidth, int32_t& outHeight)
{
    outWidth = static_cast<int32_t>(width);
    outHeight = static_cast<int32_t>(height);
    if (width >= kShortSide && height >= kShortSide)
        return;
    // The shorter side is the divisor; a square takes the second branch, where both sides come out
    // as kShortSide.
    if (width > height)
    {
        const float scale = kShortSide / height;
        outHeight = kShortSide;
        outWidth = static_cast<int32_t>(scale * width);
    }
    else
    {
        const float scale = kShortSide / width;
        outWidth = kShortSide;
        outHeight = static_cast<int32_t>(scale * height);
    }
}

// Announces the capture to the root objects with true, reads the pixels, hands the texture or null
// to the callback and announces the end with false. Script exceptions are caught at both risky
// steps, so the closing announcement still follows the opening one.
corvane::Enumerator ShareService::CaptureRoutine(Rect rect, TextureCallback* callback)
{
    bool started = true;
    GameLog::BroadcastToRoots(ShareWords(kCaptureMessage), corvane::Box(corvane::ClassOf<bool>(), &started));
    // The first wait can end in the very frame of the announcement; the second gives receivers a
    // whole frame in which their changes are drawn before the pixels are read.
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    Texture2D* texture = nullptr;
    // The size test below is written as a negated "all in range", so a NaN side is refused too:
    // every comparison with NaN is false.
    try
    {
        std::ostringstream size;
        size << kCaptureSizeText << rect.width << kCaptureSizeSeparator << rect.height;
        GameLog::Info(ShareWords(size.str().c_str()));
        // A size outside what a texture can hold is refused before anything is made of it.
        if (!(rect.width >= 1.0f && rect.height >= 1.0f && rect.width < 65536.0f && rect.height < 65536.0f))
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                    "The capture rectangle has no size");
        // With no active render texture, ReadPixels reads from the screen.
        KestrumEngine::RenderTexture::set_active(nullptr);
        texture = Texture2D::New(static_cast<int32_t>(rect.width), static_cast<int32_t>(rect.height),
                                 kCaptureFormatRGB24, false);
        texture->ReadPixels(rect, 0, 0);
        // ReadPixels fills only the copy in main memory; Apply uploads it to the graphics card.
        texture->Apply();
        int32_t outWidth = 0, outHeight = 0;
        CaptureSize(rect.width, rect.height, outWidth, outHeight);
        if (outWidth != texture->get_width() || outHeight != texture->get_height())
            ImageResizer::ResizeNearest(texture, outWidth, outHeight);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::Error(corvane::String::Concat(ShareWords(kCaptureFailed), MessageOf(thrown)));
        // A texture that failed halfway is not handed on; null is the sign of failure that
        // OnCaptured tests for.
        texture = nullptr;
    }
    // The caller hears of a failure too (a null texture), so no one waits for a capture forever.
    if (callback != nullptr)
    {
        // An exception from the callback is logged here, since letting it out would skip the
        // announcement below and leave receivers in their capture state.
        try
        {
            callback->Invoke(texture);
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            GameLog::Error(corvane::String::Concat(ShareWords(kCaptureFailed), MessageOf(thrown)));
        }
    }
    bool finished = false;
    GameLog::BroadcastToRoots(ShareWords(kCaptureMessage), corvane::Box(corvane::ClassOf<bool>(), &finished));
}

// Continues CaptureAndShare once the capture is done: a failed capture is reported as false, a
// good one goes on to be posted with the message and callback kept in this object.
void CaptureToShare::OnCaptured(Texture2D* texture)
{
    if (texture == nullptr)
    {
        if (callback != nullptr)
            callback->Invoke(false);
        return;
    }
    ShareService::ShareTexture(message, texture, callback);
}

void ShareService::CaptureAndShare(ShareMessage* message, ShareCallback* callback, Rect rect)
{
    // The capture outlives this call, so message and callback travel in an object that is the
    // delegate's target.
    auto* pending = static_cast<CaptureToShare*>(corvane::NewObject(corvane::ClassOf<CaptureToShare>()));
    pending->message = message;
    pending->callback = callback;
    Capture(static_cast<TextureCallback*>(
                System::MulticastDelegate::New(corvane::ClassOf<TextureCallback>(), pending,
                                               *corvane::ClassOf<CaptureToShare>().FindMethod("OnCaptured", 1))),
            rect);
}

// The texture must not be null, as it is encoded without a test; OnCaptured filters out failed
// captures beforehand.
void ShareService::ShareTexture(ShareMessage* message, Texture2D* texture, ShareCallback* callback)
{
    Share(message, texture->EncodeToPNG(), callback);
}

void ShareService::ShareText(ShareMessage* message, ShareCallback* callback)
{
    // A null image means a text-only post: PostNative then writes no file and passes a null path.
    Share(message, nullptr, callback);
}

void ShareService::Tell(ShareCallback* callback, bool ok)
{
    if (callback != nullptr)
        callback->Invoke(ok);
}

// The gate in front of the native route: when the device cannot post, the caller is told false at
// once, before any file is written or spinner shown.
void ShareService::Share(ShareMessage* message, corvane::Array<uint8_t>* png, ShareCallback* callback)
{
    if (!IsSharingAvailable())
    {
        GameLog::Info(ShareWords(kUnavailable));
        Tell(callback, false);
        return;
    }
    PostNative(message, png, callback);
}

// Writes the PNG under a random name in the cache folder and returns its path, or null when the
// folder is missing, the error is not worth a retry or all kFileNameAttempts names were used up.
corvane::String* ShareService::WriteImageFile(corvane::Array<uint8_t>* png)
{
    corvane::String* folder = KestrumEngine::Application::get_temporaryCachePath();
    if (corvane::String::IsNullOrEmpty(folder) || !System::IO::Directory::Exists(folder))
    {
        GameLog::Error(ShareWords(kNoCacheFolder));
        return nullptr;
    }
    for (int32_t attempt = 0; attempt < kFileNameAttempts; ++attempt)
    {
        corvane::String* name = corvane::String::Concat(ShareWords(kImagePrefix), System::IO::Path::GetRandomFileName(),
                                                        ShareWords(kImageSuffix));
        corvane::String* path = System::IO::Path::Combine(folder, name);
        try
        {
            // A name that is taken (or a link planted there) is never written through: try another.
            if (System::IO::File::Exists(path))
                continue;
            // The exclusive write also covers a file that appears between the test above and this
            // line: it fails instead of overwriting, and the loop picks a new name.
            System::IO::File::WriteAllBytesExclusive(path, png, kPrivateFileMode);
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            GameLog::Error(corvane::String::Concat(ShareWords(kImageFailed), MessageOf(thrown)));
            // DirectoryNotFoundException is itself an IOException, so it needs its own test: a new
            // name cannot bring back a missing folder. Other I/O errors may come from the name and
            // use up one attempt; anything else ends the search.
            if (dynamic_cast<System::IO::DirectoryNotFoundException*>(thrown.GetException()) != nullptr ||
                dynamic_cast<System::IO::IOException*>(thrown.GetException()) == nullptr)
                return nullptr;
            continue;
        }
        // Keeps the short-lived image out of the device backup.
        KestrumEngine::iOS::Device::SetNoBackupFlag(path);
        return path;
    }
    return nullptr;
}

void ShareService::PostNative(ShareMessage* message, corvane::Array<uint8_t>* png, ShareCallback* callback)
{
    // PendingCallback doubles as the busy mark for both routes, so a native post is also refused
    // while a bridge post is waiting.
    if (PendingCallback != nullptr)
    {
        GameLog::Warning(ShareWords(kAlreadyPending));
        Tell(callback, false);
        return;
    }
    // The sweep runs at most once per run and before the new image is written, so it cannot delete
    // that image.
    if (!leftoversDeleted)
    {
        leftoversDeleted = true;
        DeleteLeftoverImages();
    }
    corvane::String* path = nullptr;
    if (png != nullptr)
    {
        path = WriteImageFile(png);
        // Failing here, before HoldPost, leaves no spinner and no pending state to undo.
        if (path == nullptr)
        {
            Tell(callback, false);
            return;
        }
    }
    // Callback, path and listener are all in place before the plugin is called, so even a result
    // delivered during that call finds them.
    HoldPost(callback);
    PendingImagePath = path;
    // The delegate is made once and kept, so OnNativeResult removes the same one that was added
    // here.
    if (nativeListener == nullptr)
        nativeListener = static_cast<ShareCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ShareCallback>(), nullptr,
                                           *corvane::ClassOf<ShareService>().FindMethod("OnNativeResult", 1)));
    SharePlugin::add_TwitterPostDone(nativeListener);
    SharePlugin::PostToTwitter(message != nullptr ? message->Text : nullptr, path, nullptr);
}

// Marks a post as under way. The spinner pushed here is balanced by one PopBusy in OnNativeResult
// or FinishPluginPost, so each successful start must end in one of them.
void ShareService::HoldPost(ShareCallback* callback)
{
    ViewRequests::PushBusy(BusyKind::Spinner);
    // A caller that gave no callback still holds the post until its outcome.
    PendingCallback = callback != nullptr ? callback
                                          : static_cast<ShareCallback*>(System::MulticastDelegate::New(
                                                corvane::ClassOf<ShareCallback>(), nullptr,
                                                *corvane::ClassOf<ShareService>().FindMethod("IgnoreOutcome", 1)));
}

void ShareService::OnNativeResult(bool posted)
{
    ShareCallback* callback = PendingCallback;
    corvane::String* path = PendingImagePath;
    // Leaves the event before looking at the state, so a result that arrives with nothing pending
    // also drops the listener.
    SharePlugin::remove_TwitterPostDone(nativeListener);
    // With nothing pending there is no spinner to remove; going on would unbalance PopBusy.
    if (callback == nullptr)
        return;
    // The state is cleared before the callback runs, so the callback may start another post
    // without being refused.
    PendingCallback = nullptr;
    PendingImagePath = nullptr;
    ViewRequests::PopBusy(BusyKind::Spinner);
    if (path != nullptr)
    {
        // A file that cannot be deleted is only logged; the caller still hears the outcome of the
        // post.
        try
        {
            System::IO::File::Delete(path);
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            GameLog::Error(corvane::String::Concat(ShareWords(kDeleteFailed), MessageOf(thrown)));
        }
    }
    callback->Invoke(posted);
}

void ShareService::PostViaPlugin(ShareMessage* message, Texture2D* image, ShareCallback* callback)
{
    if (PendingCallback != nullptr)
    {
        GameLog::Warning(ShareWords(kAlreadyPending));
        Tell(callback, false);
        return;
    }
    HoldPost(callback);
    // A destroyed texture counts as no image, and the post goes out as text only.
    const bool withImage = KestrumEngine::Object::op_Implicit(image);
    // Joins the events of the chosen kind before posting, so an outcome raised during the call
    // itself is heard.
    ListenToBridge(true, withImage);
    corvane::String* text = message != nullptr ? message->Text : nullptr;
    if (withImage)
        SocialNetworkPosts::PostImage(image, text);
    else
        SocialNetworkPosts::PostText(text != nullptr ? text : corvane::String::Empty());
}

// Joins or leaves the bridge's outcome events. Joining takes the three events of one kind, image
// or text; leaving ignores the image flag and covers both kinds, because FinishPluginPost does not
// know which kind was posted.
void ShareService::ListenToBridge(bool add, bool image)
{
    using Posts = SocialNetworkPosts;
    const corvane::Class& own = corvane::ClassOf<ShareService>();
    // The three delegates are made together, so testing one is enough; they are reused so that
    // leaving names the same delegates as joining.
    if (pluginSuccess == nullptr)
    {
        pluginSuccess = static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), nullptr, *own.FindMethod("OnPluginSuccess", 0)));
        pluginFailure = static_cast<Posts::Problem*>(System::MulticastDelegate::New(
            corvane::ClassOf<Posts::Problem>(), nullptr, *own.FindMethod("OnPluginFailure", 1)));
        pluginCancel = static_cast<Posts::Problem*>(System::MulticastDelegate::New(
            corvane::ClassOf<Posts::Problem>(), nullptr, *own.FindMethod("OnPluginCancel", 1)));
    }
    if (add)
    {
        EventSubscription::Connect(image ? Posts::ImagePostFailed : Posts::TextPostFailed, pluginFailure);
        EventSubscription::Connect(image ? Posts::ImagePostSucceeded : Posts::TextPostSucceeded, pluginSuccess);
        EventSubscription::Connect(image ? Posts::ImagePostCancelled : Posts::TextPostCancelled, pluginCancel);
        return;
    }
    EventSubscription::Leave(Posts::ImagePostFailed, pluginFailure);
    EventSubscription::Leave(Posts::TextPostFailed, pluginFailure);
    EventSubscription::Leave(Posts::ImagePostSucceeded, pluginSuccess);
    EventSubscription::Leave(Posts::ImagePostCancelled, pluginCancel);
    EventSubscription::Leave(Posts::TextPostSucceeded, pluginSuccess);
    EventSubscription::Leave(Posts::TextPostCancelled, pluginCancel);
}

void ShareService::OnPluginSuccess()
{
    FinishPluginPost(true);
}

void ShareService::OnPluginFailure(corvane::String* error)
{
    GameLog::Error(corvane::String::Concat(ShareWords(kPluginFailed), error));
    FinishPluginPost(false);
}

void ShareService::OnPluginCancel(corvane::String* reason)
{
    // A cancellation without a reason is not logged, but the caller still gets false.
    if (!corvane::String::IsNullOrEmpty(reason))
        GameLog::Error(corvane::String::Concat(ShareWords(kPluginCancelled), reason));
    FinishPluginPost(false);
}

// The common end of the three bridge outcomes. It leaves the events first, ignores an outcome with
// nothing pending, and clears the state before calling back so that a new post can start from the
// callback.
void ShareService::FinishPluginPost(bool ok)
{
    ListenToBridge(false, false);
    ShareCallback* callback = PendingCallback;
    if (callback == nullptr)
        return;
    PendingCallback = nullptr;
    ViewRequests::PopBusy(BusyKind::Spinner);
    callback->Invoke(ok);
}

// Removes share images that earlier runs left in the cache folder, for instance when the game
// ended before the plugin answered.
void ShareService::DeleteLeftoverImages()
{
    corvane::String* folder = KestrumEngine::Application::get_temporaryCachePath();
    if (corvane::String::IsNullOrEmpty(folder) || !System::IO::Directory::Exists(folder))
        return;
    // The whole loop sits in one try, so the first file that cannot be deleted ends the sweep; the
    // post that triggered it still goes ahead.
    try
    {
        for (corvane::String* file : *System::IO::Directory::GetFiles(folder, ShareWords(kImagePattern)))
        {
            // The image of a pending post is still needed by the plugin. GetFiles returns paths
            // that begin with the given folder, so they compare with the path built in
            // WriteImageFile.
            if (PendingImagePath != nullptr && corvane::String::op_Equality(file, PendingImagePath))
                continue;
            System::IO::File::Delete(file);
        }
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::Error(corvane::String::Concat(ShareWords(kDeleteFailed), MessageOf(thrown)));
    }
}

// The delegates above find their handlers by name and parameter count, and the result is
// dereferenced untested. Renaming a handler such as OnNativeResult, IgnoreOutcome or OnCaptured
// therefore means changing its entry here and the FindMethod string together.
CORVANE_DEFINE_CLASS(ShareMessage, GameAssembly, "", "ShareMessage", corvane::kClassPublic,
                     CORVANE_FIELD(Text, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ShareService, GameAssembly, "", "ShareService", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(PendingCallback, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(PendingImagePath, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(nativeListener, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(leftoversDeleted, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(pluginSuccess, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(pluginFailure, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(pluginCancel, corvane::kFieldPrivate), CORVANE_METHOD(IsSharingAvailable),
                     CORVANE_METHOD(IsShareEnabled), CORVANE_METHOD(PostViaPlugin), CORVANE_METHOD(OnPluginSuccess),
                     CORVANE_METHOD(OnPluginFailure), CORVANE_METHOD(OnPluginCancel), CORVANE_METHOD(FinishPluginPost),
                     CORVANE_METHOD(Capture), CORVANE_METHOD(CaptureAndShare), CORVANE_METHOD(ShareTexture),
                     CORVANE_METHOD(ShareText), CORVANE_METHOD(Share), CORVANE_METHOD(PostNative),
                     CORVANE_METHOD(OnNativeResult), CORVANE_METHOD(IgnoreOutcome),
                     CORVANE_METHOD(DeleteLeftoverImages))
CORVANE_DEFINE_CLASS(CaptureToShare, GameAssembly, "", "CaptureToShare", corvane::kClassPublic,
                     CORVANE_FIELD(message, corvane::kFieldPrivate), CORVANE_FIELD(callback, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnCaptured))
