#pragma once

#include <string>

// The native half of the share plugin: the game posts a text, a picture file and a link to a
// social service through the platform's share sheet, shown on the app shell's root view
// controller; the player's result comes back as a plugin message ("DONE" or "CANCELLED") to the
// game object whose name the script half set. Main thread only.

// Text conversions of the plugin: a null text is the empty text.
class DUD_Utility
{
public:
    static std::string CreateNSString(const char* text);
    // A copy in a new malloc block (the caller frees it).
    static char* CStringCopy(const std::string& text);
};

class DUD_Social
{
public:
    // One instance for the life of the process, made on first use.
    static DUD_Social& sharedInstance();

    // Keeps a private copy of the name; null forgets the name.
    void setGameObjectName(const std::string* name);
    const char* gameObjectName() const { return m_GameObjectName; }

    bool canPostTo(const std::string& serviceType);
    bool canPostToTwitter();
    bool canPostToFacebook();
    bool canPostToSinaWeibo();
    // Never below system version 7.0.
    bool canPostToTencentWeibo();

    void postToTwitter(const std::string& text, const std::string& urlString, const std::string& imagePath);
    void postToFacebook(const std::string& text, const std::string& urlString, const std::string& imagePath);
    void postToSinaWeibo(const std::string& text, const std::string& urlString, const std::string& imagePath);
    // Below system version 7.0 it only logs kTencentWeiboTooOld.
    void postToTencentWeibo(const std::string& text, const std::string& urlString, const std::string& imagePath);
    // Shows the sheet with what it takes of the text, the picture and the link; nothing when the
    // service is not available (and then no result will come).
    void postToService(const std::string& serviceType, const std::string& text, const std::string& urlString,
                       const std::string& imagePath);

    // The script half's receiver for the service's result; null for another service type.
    static const char* methodNameForService(const std::string& serviceType);

    // The completion of a sheet of the service.
    void completed(const std::string& serviceType, int result);

    // Forgets the name (a new process, for tests).
    void reset();

private:
    char* m_GameObjectName = nullptr;
};

extern "C" void SocialShareSetGameObjectName(const char* name);
extern "C" bool SocialShareCanPostToTwitter();
extern "C" void SocialSharePostToTwitter(const char* text, const char* imagePath, const char* urlString);
extern "C" bool SocialShareCanPostToFacebook();
extern "C" void SocialSharePostToFacebook(const char* text, const char* imagePath, const char* urlString);
extern "C" bool SocialShareCanPostToSinaWeibo();
extern "C" void SocialSharePostToSinaWeibo(const char* text, const char* imagePath, const char* urlString);
extern "C" bool SocialShareCanPostToTencentWeibo();
extern "C" void SocialSharePostToTencentWeibo(const char* text, const char* imagePath, const char* urlString);
// Whether asking the system to open the link would reach an application; false for a text that
// is no URL.
extern "C" bool CanOpenUrl(const char* url);

// The system version the plugin acts on ("6.1"); null: the device's. For tests.
void SetSocialShareSystemVersion(const char* version);

inline constexpr char kTencentWeiboTooOld[] = "TencentWeibo available in iOS 7.0+ only.";
inline constexpr char kTextTooLarge[] = "Text too large to fit. Consult social service documentation for limits.";
inline constexpr char kImageTooLarge[] = "Image too large to fit. Consult social service documentation for limits.";
inline constexpr char kUrlTooLarge[] = "URL too large to fit. Consult social service documentation for limits.";
inline constexpr char kImagePathLine[] = "Image path: ";
inline constexpr char kUrlStringLine[] = "URL string: ";
inline constexpr char kCompletionResultLine[] = "Completion Result: ";
inline constexpr char kPostDone[] = "DONE";
inline constexpr char kPostCancelled[] = "CANCELLED";
