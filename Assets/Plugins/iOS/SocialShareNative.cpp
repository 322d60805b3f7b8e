/*
 * Posts a text, a picture and a link through the platform's share sheets and reports the outcome
 * to a game object. The C functions at the end turn their pointers into strings and call the one
 * DUD_Social instance, whose per-service methods all lead to postToService. That method fills and
 * presents a sheet, and the sheet's handler later calls completed, which sends the plugin message.
 * The receiver's name must be set before a sheet completes, or its result is only logged.
 */
#include "Assets/Plugins/iOS/SocialShareNative.h"

#include "Platform/Corvane/String.h"
#include "Platform/Services/ShareSheetStandIn.h"
#include "Platform/Shell/DeviceProfile.h"
#include "Platform/Shell/UrlOpener.h"
#include "Platform/Shell/ViewTree.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

extern "C" void PluginSendMessage(const char* objectName, const char* methodName, const char* message);

namespace
{
// Guards the version override below, which ShareSystemVersion copies out under the lock and parses
// after releasing it.
std::mutex s_ShareVersionLock;
std::string s_ShareSystemVersion;

constexpr double kFirstTencentWeiboVersion = 7.0;

double ShareSystemVersion()
{
    std::string version;
    {
        std::lock_guard<std::mutex> hold(s_ShareVersionLock);
        version = s_ShareSystemVersion;
    }
    // An empty override means the device's own version.
    if (version.empty())
        version = shell::GetDeviceProfile().systemVersion;
    // strtod stops at the second dot, so "7.1.2" counts as 7.1. Comparing numbers also puts "10.3"
    // above 7.0, where a comparison of texts would put it below.
    return std::strtod(version.c_str(), nullptr);
}

void ShareLog(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}

// The application delegate's root view controller, on which plugins present their views.
shell::ViewController* ShareRootViewController()
{
    // Without a key window the answer is null, and postToService hands that null to Present as it
    // is.
    shell::Window* window = shell::Window::GetKeyWindow();
    return window != nullptr ? window->GetRootViewController() : nullptr;
}
}

std::string DUD_Utility::CreateNSString(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

char* DUD_Utility::CStringCopy(const std::string& text)
{
    // One byte more than the size, so that the copy takes the terminating NUL along.
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

DUD_Social& DUD_Social::sharedInstance()
{
    // Never deleted, so the instance pointer that a sheet's handler captures stays valid until the
    // process ends.
    static DUD_Social* instance = new DUD_Social();
    return *instance;
}

void DUD_Social::setGameObjectName(const std::string* name)
{
    // free accepts null, so the first call needs no check. If the new copy cannot be allocated the
    // name becomes null, which completed treats as having no receiver.
    std::free(m_GameObjectName);
    m_GameObjectName = name != nullptr ? DUD_Utility::CStringCopy(*name) : nullptr;
}

bool DUD_Social::canPostTo(const std::string& serviceType)
{
    return services::ShareSheetStandIn::Get().IsAvailableForServiceType(serviceType);
}

bool DUD_Social::canPostToTwitter()
{
    return canPostTo(services::kShareServiceTwitter);
}

bool DUD_Social::canPostToFacebook()
{
    return canPostTo(services::kShareServiceFacebook);
}

bool DUD_Social::canPostToSinaWeibo()
{
    return canPostTo(services::kShareServiceSinaWeibo);
}

bool DUD_Social::canPostToTencentWeibo()
{
    // Tested before the service is asked, so an older system gets false whatever the share sheets
    // would answer.
    if (ShareSystemVersion() < kFirstTencentWeiboVersion)
        return false;
    return canPostTo(services::kShareServiceTencentWeibo);
}

void DUD_Social::postToTwitter(const std::string& text, const std::string& urlString, const std::string& imagePath)
{
    postToService(services::kShareServiceTwitter, text, urlString, imagePath);
}

void DUD_Social::postToFacebook(const std::string& text, const std::string& urlString, const std::string& imagePath)
{
    postToService(services::kShareServiceFacebook, text, urlString, imagePath);
}

void DUD_Social::postToSinaWeibo(const std::string& text, const std::string& urlString, const std::string& imagePath)
{
    postToService(services::kShareServiceSinaWeibo, text, urlString, imagePath);
}

void DUD_Social::postToTencentWeibo(const std::string& text, const std::string& urlString, const std::string& imagePath)
{
    // Tested here as well, because a caller may post without asking canPostToTencentWeibo first.
    // No sheet is made in this case, so no result message follows.
    if (ShareSystemVersion() < kFirstTencentWeiboVersion)
    {
        ShareLog(kTencentWeiboTooOld);
        return;
    }
    postToService(services::kShareServiceTencentWeibo, text, urlString, imagePath);
}

void DUD_Social::postToService(const std::string& serviceType, const std::string& text, const std::string& urlString,
                               const std::string& imagePath)
{
    services::ShareSheetStandIn& sheets = services::ShareSheetStandIn::Get();
    if (!sheets.IsAvailableForServiceType(serviceType))
        return;
    services::ComposeSheet* sheet = sheets.CreateSheet(serviceType);
    if (sheet == nullptr)
        return;
    // Set before the sheet is presented, so that no result can arrive without a handler. The
    // service type is captured by value because the player answers after this call's reference may
    // be gone.
    sheet->SetCompletionHandler([this, serviceType](int32_t result) { completed(serviceType, result); });
    // A text, picture or link the sheet refuses is logged and left out, and the sheet is still
    // shown with the rest.
    if (!sheet->SetInitialText(text))
        ShareLog(kTextTooLarge);
    if (!imagePath.empty())
    {
        ShareLog(kImagePathLine + imagePath);
        // Read now: the caller may delete the file as soon as this returns.
        if (std::optional<services::ShareImage> image = services::ShareSheetStandIn::ImageWithContentsOfFile(imagePath))
            if (!sheet->AddImage(*image))
                ShareLog(kImageTooLarge);
    }
    if (!urlString.empty())
    {
        ShareLog(kUrlStringLine + urlString);
        // The size message is logged only for a well-formed link that the sheet refuses; a
        // malformed one is skipped after its URL line.
        if (shell::IsWellFormedUrl(urlString) && !sheet->AddUrl(urlString))
            ShareLog(kUrlTooLarge);
    }
    sheets.Present(*sheet, ShareRootViewController());
}

// The answers are string literals, so the pointer needs no freeing and stays valid for the whole
// process.
const char* DUD_Social::methodNameForService(const std::string& serviceType)
{
    if (serviceType == services::kShareServiceFacebook)
        return "FacebookPostResult";
    if (serviceType == services::kShareServiceTwitter)
        return "TwitterPostResult";
    if (serviceType == services::kShareServiceSinaWeibo)
        return "SinaWeiboPostResult";
    if (serviceType == services::kShareServiceTencentWeibo)
        return "TencentWeiboPostResult";
    return nullptr;
}

void DUD_Social::completed(const std::string& serviceType, int result)
{
    // Logged before the checks, so the result shows in the log even when there is nobody to tell.
    ShareLog(kCompletionResultLine + std::to_string(result));
    const char* method = methodNameForService(serviceType);
    // A message needs a receiver with a non-empty name and a method for the service; lacking
    // either, the result stops here.
    if (m_GameObjectName == nullptr || m_GameObjectName[0] == '\0' || method == nullptr)
        return;
    // Whatever differs from kComposeResultDone is reported as "CANCELLED", so the game sees just
    // two outcomes.
    PluginSendMessage(m_GameObjectName, method, result == services::kComposeResultDone ? kPostDone : kPostCancelled);
}

void DUD_Social::reset()
{
    setGameObjectName(nullptr);
}

void SetSocialShareSystemVersion(const char* version)
{
    std::lock_guard<std::mutex> hold(s_ShareVersionLock);
    // Null becomes the empty text, which ShareSystemVersion reads as no override.
    s_ShareSystemVersion = version != nullptr ? version : "";
}

extern "C" void SocialShareSetGameObjectName(const char* name)
{
    // A null name becomes the empty text here, so the instance then holds an empty copy instead of
    // a null pointer. The check in completed covers both.
    const std::string text = DUD_Utility::CreateNSString(name);
    DUD_Social::sharedInstance().setGameObjectName(&text);
}

extern "C" bool SocialShareCanPostToTwitter()
{
    return DUD_Social::sharedInstance().canPostToTwitter();
}

extern "C" void SocialSharePostToTwitter(const char* text, const char* imagePath, const char* urlString)
{
    // The C functions take the picture's path before the link, while the methods take the link
    // first, so the last two arguments change places. The other three post functions below do the
    // same; keep this in mind when adding a service, as the compiler cannot notice two swapped
    // strings.
    DUD_Social::sharedInstance().postToTwitter(DUD_Utility::CreateNSString(text),
                                               DUD_Utility::CreateNSString(urlString),
                                               DUD_Utility::CreateNSString(imagePath));
}

extern "C" bool SocialShareCanPostToFacebook()
{
    return DUD_Social::sharedInstance().canPostToFacebook();
}

extern "C" void SocialSharePostToFacebook(const char* text, const char* imagePath, const char* urlString)
{
    DUD_Social::sharedInstance().postToFacebook(DUD_Utility::CreateNSString(text),
                                                DUD_Utility::CreateNSString(urlString),
                                                DUD_Utility::CreateNSString(imagePath));
}

extern "C" bool SocialShareCanPostToSinaWeibo()
{
    return DUD_Social::sharedInstance().canPostToSinaWeibo();
}

extern "C" void SocialSharePostToSinaWeibo(const char* text, const char* imagePath, const char* urlString)
{
    DUD_Social::sharedInstance().postToSinaWeibo(DUD_Utility::CreateNSString(text),
                                                 DUD_Utility::CreateNSString(urlString),
                                                 DUD_Utility::CreateNSString(imagePath));
}

extern "C" bool SocialShareCanPostToTencentWeibo()
{
    return DUD_Social::sharedInstance().canPostToTencentWeibo();
}

extern "C" void SocialSharePostToTencentWeibo(const char* text, const char* imagePath, const char* urlString)
{
    DUD_Social::sharedInstance().postToTencentWeibo(DUD_Utility::CreateNSString(text),
                                                    DUD_Utility::CreateNSString(urlString),
                                                    DUD_Utility::CreateNSString(imagePath));
}

extern "C" bool CanOpenUrl(const char* url)
{
    return shell::CanOpenUrl(url != nullptr ? std::string(url) : std::string());
}
