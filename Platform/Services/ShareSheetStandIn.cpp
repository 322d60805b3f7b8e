/*
 * Lends out compose sheets that the singleton owns and callers drive through raw pointers. A
 * service is made available, a sheet is created and filled under its limits, its completion
 * handler is set, and then it is presented. The handler has to be in place before Present, because
 * a scripted result completes the sheet inside that call. The lock covers the singleton's settings
 * and its list, not the contents of a sheet. Sheet pointers last until Reset, which destroys the
 * sheets.
 */
#include "Platform/Services/ShareSheetStandIn.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace services
{
namespace
{
// Looks at the leading bytes only: the eight-byte PNG signature, or the FF D8 FF that starts a
// JPEG. The size is tested first so that a short or empty file is not read past its end.
bool HoldsPicture(const std::vector<uint8_t>& bytes)
{
    static const uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return true;
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}
}

ComposeSheet::ComposeSheet(std::string serviceType, size_t textLimit, size_t imageLimit, size_t urlLimit)
    : m_ServiceType(std::move(serviceType)),
      m_TextLimit(textLimit),
      m_ImageLimit(imageLimit),
      m_UrlLimit(urlLimit)
{
}

bool ComposeSheet::SetInitialText(const std::string& text)
{
    if (text.size() > m_TextLimit)
        return false;
    m_Text = text;
    return true;
}

bool ComposeSheet::AddImage(const ShareImage& image)
{
    // Written as a subtraction so that adding the sizes cannot overflow, and the first test keeps
    // the subtraction from wrapping. With a limit of 100 and 60 bytes held, 40 more fit (60 > 60
    // is false) and 41 do not (60 > 59).
    if (image.bytes.size() > m_ImageLimit || m_ImageBytes > m_ImageLimit - image.bytes.size())
        return false;
    m_ImageBytes += image.bytes.size();
    m_Images.push_back(image);
    return true;
}

bool ComposeSheet::AddUrl(const std::string& url)
{
    if (url.size() > m_UrlLimit)
        return false;
    m_Urls.push_back(url);
    return true;
}

void ComposeSheet::Complete(int32_t result)
{
    // An answer before Present is ignored too, and does not use up the single completion.
    if (m_Completed || !m_Presented)
        return;
    // Set before the handler runs, so a handler that calls Complete again returns at once.
    m_Completed = true;
    if (m_Completion)
        m_Completion(result);
}

ShareSheetStandIn& ShareSheetStandIn::Get()
{
    static ShareSheetStandIn instance;
    return instance;
}

void ShareSheetStandIn::SetAvailable(const std::string& serviceType, bool available)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    auto found = std::find(m_Available.begin(), m_Available.end(), serviceType);
    if (available && found == m_Available.end())
        m_Available.push_back(serviceType);
    else if (!available && found != m_Available.end())
        m_Available.erase(found);
}

bool ShareSheetStandIn::IsAvailableForServiceType(const std::string& serviceType) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return std::find(m_Available.begin(), m_Available.end(), serviceType) != m_Available.end();
}

void ShareSheetStandIn::SetLimits(size_t textBytes, size_t imageBytes, size_t urlBytes)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_TextLimit = textBytes;
    m_ImageLimit = imageBytes;
    m_UrlLimit = urlBytes;
}

void ShareSheetStandIn::SetScriptedResult(std::optional<int32_t> result)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ScriptedResult = result;
}

std::optional<ShareImage> ShareSheetStandIn::ImageWithContentsOfFile(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    ShareImage image;
    image.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad() || !HoldsPicture(image.bytes))
        return std::nullopt;
    return image;
}

ComposeSheet* ShareSheetStandIn::CreateSheet(const std::string& serviceType)
{
    // This check takes the lock itself, and std::mutex is not recursive, so it has to finish
    // before the lock below is taken.
    if (!IsAvailableForServiceType(serviceType))
        return nullptr;
    std::lock_guard<std::mutex> lock(m_Lock);
    // The limits are copied into the sheet, so a later SetLimits affects new sheets only. Holding
    // sheets by unique_ptr keeps their addresses fixed when the vector grows.
    m_Sheets.push_back(std::make_unique<ComposeSheet>(serviceType, m_TextLimit, m_ImageLimit, m_UrlLimit));
    return m_Sheets.back().get();
}

void ShareSheetStandIn::Present(ComposeSheet& sheet, shell::ViewController* over)
{
    // Has to come before Complete, which ignores a sheet that was not presented.
    sheet.m_Presented = true;
    if (over != nullptr)
        over->SetPresentedViewController(&sheet);
    // The result is copied under the lock and used after its release, so the completion handler
    // may call back into this class.
    std::optional<int32_t> result;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        result = m_ScriptedResult;
    }
    if (result.has_value())
        sheet.Complete(*result);
}

std::vector<ComposeSheet*> ShareSheetStandIn::Sheets() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<ComposeSheet*> sheets;
    for (const auto& sheet : m_Sheets)
        sheets.push_back(sheet.get());
    return sheets;
}

ComposeSheet* ShareSheetStandIn::LastSheet() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Sheets.empty() ? nullptr : m_Sheets.back().get();
}

void ShareSheetStandIn::Reset()
{
    // Receives the sheets under the lock and destroys them when the function ends, after the
    // controller below has let go of them.
    std::vector<std::unique_ptr<ComposeSheet>> sheets;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Available.clear();
        m_TextLimit = m_ImageLimit = m_UrlLimit = SIZE_MAX;
        m_ScriptedResult.reset();
        sheets.swap(m_Sheets);
    }
    // A sheet still shown is taken off the controller that shows it before it goes.
    if (shell::Window* window = shell::Window::GetKeyWindow())
        if (shell::ViewController* root = window->GetRootViewController())
            for (const auto& sheet : sheets)
                if (root->GetPresentedViewController() == sheet.get())
                    root->SetPresentedViewController(nullptr);
}
}
