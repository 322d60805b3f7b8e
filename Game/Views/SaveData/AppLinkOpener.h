#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Offers another application of the publisher: opens it through its URL scheme when the system
// says one is installed, else resolves the store link (a redirecting link, asked with redirects
// off) and opens where it points. Only a web address (http or https) found in the redirect is
// opened, and nothing reaches a command line. While the store link is asked, a second Open does
// nothing.
class AppLinkOpener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AppLinkOpener, KestrumEngine::CorvaneBehaviour)

    // Whether an application takes the scheme: only a phone can say (false here).
    static bool IsInstalled(corvane::String* urlScheme);
    bool IsInstalled() { return IsInstalled(urlScheme); }
    void Open();
    void OpenApp();
    void OpenStore();
    // The link with the device's advertising identifier appended, unless the session marks it
    // blank.
    static corvane::String* StoreLinkWithTracking(corvane::String* link);
    corvane::Enumerator StoreLinkRequest(corvane::String* link);

    static constexpr char kWaitName[] = "AppLinkOpener.StoreLink";
    static constexpr char kLaunchSeparator[] = "?";
    static constexpr char kTrackingFormat[] = "{0}{1}{2}";
    static constexpr char kTrackingText[] = "?device_id=";
    static constexpr char kLocationHeader[] = "Location";
    static constexpr int32_t kIPhonePlatform = 8;
    static constexpr char kOpeningLine[] = "App link: ";
    static constexpr char kInstalledLine[] = ", installed: ";
    static constexpr char kOpeningAppLine[] = "App link: opening the application ";
    static constexpr char kOpeningStoreLine[] = "App link: opening the store page of ";
    static constexpr char kUrlLine[] = " at ";
    static constexpr char kAskingLine[] = "App link: asking the store link ";
    static constexpr char kRedirectLine[] = "App link: the store link leads to ";
    static constexpr char kNoLocation[] = "App link: the store link's redirect names no target; status ";
    static constexpr char kNoRedirect[] = "App link: the store link did not redirect; status ";
    static constexpr char kRequestError[] = ", error ";

    static inline corvane::String* s_DefaultName = nullptr;
    static inline corvane::String* s_DefaultScheme = nullptr;
    static inline corvane::String* s_DefaultStoreLink = nullptr;
    static inline corvane::String* s_DefaultFifthText = nullptr;

    corvane::String* appName = nullptr;
    corvane::String* urlScheme = nullptr;
    corvane::String* launchArgument = nullptr;
    corvane::String* storeLink = nullptr;
    corvane::String* fifthText = nullptr;

    AppLinkOpener();
};
