/*
 * Lays a web view and a close button over the key window and shows a failed load as an error page
 * in that same web view. The constructor only prepares the two views; loading attaches them and
 * closing detaches them without destroying them, so one controller can load again. The status bar
 * is visible from loading until closing. Destruction detaches the views too, but neither hides the
 * status bar nor resumes the player.
 */
#include "Classes/UI/WebViewController.h"

#include "Classes/Kestrum/PlayerEntryPoints.h"

namespace
{
// Laid out for a screen 320 points wide.
constexpr shell::Rect kWebViewFrame{0, 16, 320, 432};
// Begins where the web view ends, at 16 + 432 = 448, and reaches down to 480.
constexpr shell::Rect kCloseButtonFrame{0, 448, 320, 32};
constexpr services::Colour kWhite{1, 1, 1, 1};
constexpr services::Colour kClear{0, 0, 0, 0};

// The description comes from the failed load (it can carry parts of the URL or of a server's
// answer), so it is shown as text, never as markup.
std::string EscapeHTML(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // The result is built in a second string in one pass, so the ampersand of an inserted entity
    // isn't escaped again.
    for (char c : text)
    {
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}
}

std::string WebViewErrorPage(const std::string& description)
{
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + EscapeHTML(description) +
           "</font></center></html>";
}

WebViewController::WebViewController(IPlayerEntryPoints& player)
    : m_Player(player),
      m_WebView(std::make_unique<services::WebView>(kWebViewFrame)),
      m_CloseButton(std::make_unique<services::Button>(services::Button::kRoundedRectType, kCloseButtonFrame))
{
    m_WebView->SetBackgroundColour(kWhite);
    m_WebView->SetScalesPageToFit(true);
    m_WebView->SetDelegate(this);
    m_CloseButton->SetTitle("Close");
    m_CloseButton->SetBackgroundColour(kClear);
    m_CloseButton->SetTouchUpInsideAction([this] { Close(); });
}

WebViewController::~WebViewController()
{
    // Cleared first, so that nothing the web view does while it is detached and destroyed calls
    // back into a controller that is going away.
    m_WebView->SetDelegate(nullptr);
    m_WebView->RemoveFromSuperview();
    m_CloseButton->RemoveFromSuperview();
}

void WebViewController::Load(const std::string& url)
{
    // Without a key window the views stay unattached, yet the status bar still appears and the
    // request still starts.
    if (shell::Window* window = shell::Window::GetKeyWindow())
    {
        window->AddSubview(*m_WebView);
        window->AddSubview(*m_CloseButton);
    }
    services::SetApplicationStatusBarHidden(false);
    m_WebView->LoadRequest(url);
}

void WebViewController::Close()
{
    m_WebView->RemoveFromSuperview();
    m_CloseButton->RemoveFromSuperview();
    services::SetApplicationStatusBarHidden(true);
    // Running again, also when the player was not paused.
    m_Player.PlayerSetPaused(false);
}

void WebViewController::WebViewDidStartLoad(services::WebView&) {}

void WebViewController::WebViewDidFinishLoad(services::WebView&) {}

void WebViewController::WebViewDidFailLoad(services::WebView& view, const std::string& description)
{
    view.LoadHTMLString(WebViewErrorPage(description), std::nullopt);
}
