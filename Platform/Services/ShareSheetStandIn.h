#pragma once

#include "Platform/Shell/ViewTree.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace services
{
// The service kinds a share sheet posts to, as the platform names them.
inline constexpr char kShareServiceTwitter[] = "social.service.twitter";
inline constexpr char kShareServiceFacebook[] = "social.service.facebook";
inline constexpr char kShareServiceSinaWeibo[] = "social.service.sinaweibo";
inline constexpr char kShareServiceTencentWeibo[] = "social.service.tencentweibo";

// The share sheet's two results.
inline constexpr int32_t kComposeResultCancelled = 0;
inline constexpr int32_t kComposeResultDone = 1;

// A picture as the sheet holds it: the bytes of the file it was read from.
struct ShareImage
{
    std::vector<uint8_t> bytes;
};

// The platform's compose sheet for one service: the player writes the post in it and sends or
// cancels. It holds what the caller put in (text, pictures, links), refuses what is over the
// stand-in's limits, and tells its completion the result once. Nothing is ever sent anywhere: a
// "sent" result only says that the player pressed send.
class ComposeSheet : public shell::ViewController
{
public:
    ComposeSheet(std::string serviceType, size_t textLimit, size_t imageLimit, size_t urlLimit);

    const std::string& ServiceType() const { return m_ServiceType; }
    // False (and the text left as it was) when the text is longer than the limit, in bytes.
    bool SetInitialText(const std::string& text);
    // False when the picture's bytes together with those added before are over the limit.
    bool AddImage(const ShareImage& image);
    // False when the link is longer than the limit.
    bool AddUrl(const std::string& url);
    void SetCompletionHandler(std::function<void(int32_t result)> handler) { m_Completion = std::move(handler); }

    const std::string& InitialText() const { return m_Text; }
    const std::vector<ShareImage>& Images() const { return m_Images; }
    const std::vector<std::string>& Urls() const { return m_Urls; }
    bool IsPresented() const { return m_Presented; }
    bool IsCompleted() const { return m_Completed; }

    // The player's answer: the completion runs with it, once; later answers do nothing.
    void Complete(int32_t result);

private:
    friend class ShareSheetStandIn;
    std::string m_ServiceType;
    size_t m_TextLimit;
    size_t m_ImageLimit;
    size_t m_UrlLimit;
    size_t m_ImageBytes = 0;
    std::string m_Text;
    std::vector<ShareImage> m_Images;
    std::vector<std::string> m_Urls;
    std::function<void(int32_t)> m_Completion;
    bool m_Presented = false;
    bool m_Completed = false;
};

// The platform's share sheets on this host. No service is available until one is made so; a sheet
// is made only for an available service and is kept here (tests read what it held) until Reset.
// With a scripted result the player answers each presented sheet at once with it; without one the
// sheet waits for Complete. Main thread only, like the platform's views.
class ShareSheetStandIn
{
public:
    static ShareSheetStandIn& Get();

    void SetAvailable(const std::string& serviceType, bool available);
    bool IsAvailableForServiceType(const std::string& serviceType) const;
    // Bytes of text, bytes of all pictures of one sheet, bytes of one link; no limit by default.
    void SetLimits(size_t textBytes, size_t imageBytes, size_t urlBytes);
    void SetScriptedResult(std::optional<int32_t> result);

    // The file's bytes when it holds a PNG or JPEG picture (read now, so the file may go right after);
    // nothing for a missing, unreadable or other file.
    static std::optional<ShareImage> ImageWithContentsOfFile(const std::string& path);

    // A new sheet for the service; null when the service is not available.
    ComposeSheet* CreateSheet(const std::string& serviceType);
    // Shows the sheet over the controller (none: over nothing, as a window without a root would).
    void Present(ComposeSheet& sheet, shell::ViewController* over);

    // The sheets made so far, oldest first.
    std::vector<ComposeSheet*> Sheets() const;
    ComposeSheet* LastSheet() const;

    void Reset();

private:
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Available;
    size_t m_TextLimit = SIZE_MAX;
    size_t m_ImageLimit = SIZE_MAX;
    size_t m_UrlLimit = SIZE_MAX;
    std::optional<int32_t> m_ScriptedResult;
    std::vector<std::unique_ptr<ComposeSheet>> m_Sheets;
};
}
