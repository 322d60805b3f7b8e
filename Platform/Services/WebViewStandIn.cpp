#include "Platform/Services/WebViewStandIn.h"

#include <atomic>
#include <fstream>
#include <sstream>

namespace services
{
namespace
{
constexpr const char kFileScheme[] = "file://";

std::atomic<bool> s_StatusBarHidden{false};

bool ReadLocalPage(const std::string& url, std::string& html)
{
    if (url.rfind(kFileScheme, 0) != 0)
        return false;
    std::ifstream file(url.substr(sizeof(kFileScheme) - 1), std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    html = text.str();
    return true;
}
}

void WebView::LoadRequest(const std::string& url)
{
    m_URL = url;
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidStartLoad(*this);
    std::string html;
    if (!ReadLocalPage(url, html))
    {
        const std::string description =
            url.rfind(kFileScheme, 0) == 0 ? "The file could not be read." : kNoNetworkDescription;
        if (m_Delegate != nullptr)
            m_Delegate->WebViewDidFailLoad(*this, description);
        return;
    }
    m_HTML = std::move(html);
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidFinishLoad(*this);
}

void WebView::LoadHTMLString(const std::string& html, const std::optional<std::string>& baseURL)
{
    m_HTML = html;
    m_URL = baseURL.value_or("about:blank");
}

void Button::Tap()
{
    if (m_Action)
        m_Action();
}

void SetApplicationStatusBarHidden(bool hidden)
{
    s_StatusBarHidden = hidden;
}

bool IsApplicationStatusBarHidden()
{
    return s_StatusBarHidden;
}
}
