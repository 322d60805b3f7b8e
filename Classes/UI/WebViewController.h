#pragma once

#include "Platform/Services/WebViewStandIn.h"

#include <memory>
#include <string>

class IPlayerEntryPoints;

// A small in-application browser: a web view and a "Close" button laid over the key window. A page
// that fails to load is replaced by an error page naming the failure; "Close" removes both views
// and lets the player run again.
class WebViewController : public shell::ViewController, public services::WebViewDelegate
{
public:
    explicit WebViewController(IPlayerEntryPoints& player);
    ~WebViewController() override;

    void Load(const std::string& url);
    // The "Close" button's action.
    void Close();

    services::WebView& webView() { return *m_WebView; }
    services::Button& closeButton() { return *m_CloseButton; }

    void WebViewDidStartLoad(services::WebView& view) override;
    void WebViewDidFinishLoad(services::WebView& view) override;
    void WebViewDidFailLoad(services::WebView& view, const std::string& description) override;

private:
    IPlayerEntryPoints& m_Player;
    std::unique_ptr<services::WebView> m_WebView;
    std::unique_ptr<services::Button> m_CloseButton;
};

// The page shown when loading fails, with the description escaped for HTML.
std::string WebViewErrorPage(const std::string& description);
