// The in-application browser: its views over the key window, the error page and "Close".

#include "Classes/UI/WebViewController.h"
#include "PauseRecordingPlayer.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
// Loads pages in the browser controller and checks what the key window, the status bar and the
// player see of it. The controller takes its layout from the key window, so SetUp makes the window
// key before a test constructs one. Load puts the web view and the button into the window, also
// when the page fails; tapping the button removes both and resumes the player, which records the
// calls it gets.
class WebViewControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Window.MakeKeyAndVisible(); }

    kestrum::test::PauseRecordingPlayer m_Player;
    shell::Window m_Window{shell::Rect{0, 0, 320, 480}};
};

TEST_F(WebViewControllerTest, ViewsAreLaidOverTheKeyWindowAndCloseAlwaysResumes)
{
    WebViewController controller(m_Player);
    // The parts join without a gap: 16 + 432 is 448, where the button starts, and 448 + 32 is the
    // window's 480.
    EXPECT_EQ(controller.webView().GetFrame(), (shell::Rect{0, 16, 320, 432}));
    EXPECT_EQ(controller.closeButton().GetFrame(), (shell::Rect{0, 448, 320, 32}));
    EXPECT_EQ(controller.closeButton().GetTitle(), "Close");
    EXPECT_TRUE(controller.webView().ScalesPageToFit());

    kestrum::test::TemporaryFolder folder;
    const std::string page = folder.Path() + "/help.html";
    // The temporary stream closes at the end of this statement, so the page is fully written
    // before Load reads it.
    std::ofstream(page) << "<html>Help</html>";
    // Hidden beforehand, so that Load showing the bar and the button hiding it again are both
    // visible changes.
    services::SetApplicationStatusBarHidden(true);
    controller.Load("file://" + page);
    EXPECT_EQ(controller.webView().GetHTML(), "<html>Help</html>");
    EXPECT_FALSE(services::IsApplicationStatusBarHidden());
    EXPECT_EQ(m_Window.GetSubviews(), (std::vector<shell::View*>{&controller.webView(), &controller.closeButton()}));

    // The player was never paused: "Close" resumes it all the same.
    controller.closeButton().Tap();
    EXPECT_TRUE(m_Window.GetSubviews().empty());
    EXPECT_TRUE(services::IsApplicationStatusBarHidden());
    EXPECT_EQ(m_Player.pauses, std::vector<std::string>{"Resume"});
}

TEST_F(WebViewControllerTest, AFailedLoadShowsTheErrorPageWithTheDescriptionAsText)
{
    WebViewController controller(m_Player);
    // The .invalid domain is reserved and never resolves.
    controller.Load("https://example.invalid/news");
    EXPECT_EQ(controller.webView().GetHTML(),
              std::string("<html><center><font size=+5 color='red'>An error occurred:<br>") +
                  services::WebView::kNoNetworkDescription + "</font></center></html>");
    EXPECT_EQ(m_Window.GetSubviews().size(), 2u);

    // Markup in a description is shown, never run.
    EXPECT_EQ(WebViewErrorPage("<script>alert('x')</script> & \"more\""),
              "<html><center><font size=+5 color='red'>An error occurred:<br>"
              "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;more&quot;</font></center></html>");

    controller.closeButton().Tap();
    EXPECT_EQ(m_Player.pauses, std::vector<std::string>{"Resume"});
}
}
