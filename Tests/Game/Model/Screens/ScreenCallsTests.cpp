// The screen loader asks the screens it keeps through the calls their class installs: each open,
// back request and close reaches the installed call with the screen it names.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenCalls.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screen_calls_tests
{
// A behaviour kept as a screen; the calls below note what the loader asks of it by its name.
class KeptBehaviour : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KeptBehaviour, KestrumEngine::CorvaneBehaviour)
};
}

CORVANE_DEFINE_CLASS(screen_calls_tests::KeptBehaviour, GameAssembly, "Tests", "ScreenCallsKeptBehaviour",
                     corvane::kClassPublic)

namespace screen_calls_tests
{
namespace
{
using ::testing::ElementsAre;

// Notes in order what the loader asked for. It is shared by the calls, which are captureless
// lambdas and so can only reach statics.
std::vector<std::string> s_Asked;
// Name of the one screen whose close call answers false.
std::string s_Refusing;

std::string NameOf(KestrumEngine::CorvaneBehaviour* screen)
{
    return screen->get_gameObject()->get_name()->ToUtf8();
}

class ScreenCallsTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The calls are static, so the ones found here are kept and put back in TearDown for
        // whatever runs next.
        m_Installed = ScreenCalls::calls;
        s_Asked.clear();
        s_Refusing.clear();
    }
    void TearDown() override
    {
        ScreenCalls::calls = m_Installed;
        ScreenFixture::TearDown();
    }
    static void InstallNotingCalls()
    {
        // The three entries are in the order show, back and close; the initialiser depends on that
        // order.
        ScreenCalls::calls = {
            [](KestrumEngine::CorvaneBehaviour* screen, bool wasOpen, ScreenArgs* args) {
                s_Asked.push_back(NameOf(screen) + " shown" + (wasOpen ? " again" : "") +
                                  (args != nullptr ? " with args" : ""));
                // Adding the screen to the open list is the job of the show call, not of the
                // loader. Without it the later back request and closes would find no open screen.
                // A screen that is already open must not be listed twice.
                if (!wasOpen)
                    ScreenLoader::get_OpenScreens()->AddLast(screen);
            },
            [](KestrumEngine::CorvaneBehaviour* screen) { s_Asked.push_back(NameOf(screen) + " back"); },
            [](KestrumEngine::CorvaneBehaviour* screen) {
                s_Asked.push_back(NameOf(screen) + " close");
                // The returned value is the screen's consent: false makes CloseAll report a
                // refusal.
                return NameOf(screen) != s_Refusing;
            }};
    }
    // A kept screen registered under its scene name, as a loaded screen registers itself.
    KeptBehaviour* Keep(const char* sceneName)
    {
        // The host carries the scene name, so NameOf yields the same text by which the loader
        // finds the entry.
        auto* host = DestroyedAtTearDown(KestrumEngine::GameObject::New(corvane::String::New(sceneName)));
        auto* screen = host->AddComponent<KeptBehaviour>();
        ScreenLoader::GetEntry(corvane::String::New(sceneName), true)->screen = screen;
        return screen;
    }

    ScreenCalls::Calls m_Installed{};
};

TEST_F(ScreenCallsTest, OpensBackRequestsAndClosesReachTheInstalledCallsWithTheirScreen)
{
    InstallNotingCalls();
    Keep("First");
    Keep("Second");
    ScreenLoader::Open(corvane::String::New("First"), nullptr);
    ScreenLoader::Open(corvane::String::New("Second"), kestrum::test::TaggedArgs::New("a"));
    // Opening First again reports it as already open but does not move it to the top, so the back
    // request below still goes to Second.
    ScreenLoader::Open(corvane::String::New("First"), nullptr);
    EXPECT_TRUE(ScreenLoader::HandleBack());
    s_Refusing = "First";
    // Closing runs from the top down: Second agrees, then First refuses and the whole call returns
    // false.
    EXPECT_FALSE(ScreenLoader::CloseAll()) << "the first screen refuses";
    EXPECT_THAT(s_Asked, ElementsAre("First shown", "Second shown with args", "First shown again", "Second back",
                                     "Second close", "First close"));
}

TEST_F(ScreenCallsTest, WithoutCallsNothingIsAskedAndNoCloseIsRefused)
{
    // All three entries become empty, so the loader has to check each one before using it.
    ScreenCalls::calls = {};
    KeptBehaviour* screen = Keep("Alone");
    ScreenLoader::Open(corvane::String::New("Alone"), nullptr);
    EXPECT_FALSE(ScreenLoader::IsOpen(screen)) << "nothing showed it";
    // Listed by hand, because with no show call nothing else puts the screen among the open ones.
    ScreenLoader::get_OpenScreens()->AddLast(screen);
    EXPECT_TRUE(ScreenLoader::HandleBack()) << "the topmost screen takes the back request";
    // With no close call there is nobody to refuse, so closing counts as agreed.
    EXPECT_TRUE(ScreenLoader::CloseAll());
}
}
}
