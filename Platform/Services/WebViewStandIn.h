#pragma once

#include "Platform/Shell/ViewTree.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A web view and a push button for the host's in-application browser. There is no page renderer
// here: a web view keeps the HTML it was given or read, and loads only local files ("file:" URLs);
// any other page fails to load with a description, as a page without a network would.
namespace services
{
struct Colour
{
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
    bool operator==(const Colour&) const = default;
};

class WebView;

class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    virtual void WebViewDidStartLoad(WebView& view) = 0;
    virtual void WebViewDidFinishLoad(WebView& view) = 0;
    virtual void WebViewDidFailLoad(WebView& view, const std::string& description) = 0;
};

class WebView : public shell::View
{
public:
    using shell::View::View;

    void SetBackgroundColour(const Colour& colour) { m_Background = colour; }
    const Colour& GetBackgroundColour() const { return m_Background; }
    void SetScalesPageToFit(bool scales) { m_ScalesPageToFit = scales; }
    bool ScalesPageToFit() const { return m_ScalesPageToFit; }
    void SetDelegate(WebViewDelegate* delegate) { m_Delegate = delegate; }

    // Loads the page at the URL; the delegate hears the start, then the finish or the failure.
    void LoadRequest(const std::string& url);
    void LoadHTMLString(const std::string& html, const std::optional<std::string>& baseURL);
    const std::string& GetHTML() const { return m_HTML; }
    const std::string& GetURL() const { return m_URL; }

    static constexpr const char* kNoNetworkDescription = "Web pages cannot be loaded on this host.";

private:
    Colour m_Background;
    bool m_ScalesPageToFit = false;
    WebViewDelegate* m_Delegate = nullptr;
    std::string m_HTML;
    std::string m_URL;
};

// A push button with a title; its action runs when a touch ends inside it.
class Button : public shell::View
{
public:
    static constexpr int32_t kRoundedRectType = 1;
    static constexpr uint32_t kControlStateNormal = 0;
    static constexpr uint32_t kControlEventTouchUpInside = 64;

    Button(int32_t buttonType, const shell::Rect& frame) : shell::View(frame), m_Type(buttonType) {}

    int32_t GetButtonType() const { return m_Type; }
    void SetTitle(const std::string& title) { m_Title = title; }
    const std::string& GetTitle() const { return m_Title; }
    void SetBackgroundColour(const Colour& colour) { m_Background = colour; }
    const Colour& GetBackgroundColour() const { return m_Background; }
    void SetTouchUpInsideAction(std::function<void()> action) { m_Action = std::move(action); }
    // A touch that ends inside the button.
    void Tap();

private:
    int32_t m_Type;
    std::string m_Title;
    Colour m_Background;
    std::function<void()> m_Action;
};

// The application's status bar (shown unless hidden).
void SetApplicationStatusBarHidden(bool hidden);
bool IsApplicationStatusBarHidden();
}
