/*
 * Drives the popup's static message queue from outside: which messages get in, when the popup
 * scene is asked for, and what a shown popup does to input, time and quitting. The fixture swaps
 * the engine's time-scale and quit calls for recorders and builds the start-up, overlay, settings
 * and listener objects the tests rely on. A test queues messages through the static calls, places
 * the popup the scene would have brought, runs a frame so that it takes up its message, then
 * closes it and runs another. The queue, the counters and the instances are static, so they are
 * reset around the tests.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Views/PlatformServices/ErrorPopup.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Screens/SceneSwitcher.h"
#include "Game/Views/Stats/AppBootstrap.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ScopedCommandLine.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PopupProbe
{
// A root object that hears the fatal broadcast, and the game session's side of the fatal event.
class FatalListener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FatalListener, KestrumEngine::CorvaneBehaviour)
    void OnFatalError() { ++s_Broadcasts; }
    // Static, so the delegate in the fatal test can be built with a null target.
    static void OnFatalShown() { ++s_FatalShown; }
    static inline int s_Broadcasts = 0;
    static inline int s_FatalShown = 0;
};
}

// The fatal test finds OnFatalShown by name through this table and dereferences the result, so a
// method left out here would break it at run time rather than at compile time.
CORVANE_DEFINE_CLASS(PopupProbe::FatalListener, GameAssembly, "Tests", "FatalListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnFatalError), CORVANE_METHOD(OnFatalShown))

namespace
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;
using PopupProbe::FatalListener;

// Keeps the scales in call order rather than just the last one, so a test can also assert that
// time was set exactly once or not at all.
std::vector<float> s_PopupTimeScales;
int s_Quits = 0;

void RecordPopupTimeScale(float scale)
{
    s_PopupTimeScales.push_back(scale);
}

void RecordQuit()
{
    ++s_Quits;
}

corvane::String* Words(const char* text)
{
    return corvane::String::New(text);
}

// The popup scene's loads are asked of the scene switcher (this program has no such scene); the
// test places the popup the scene would hold.
class ErrorPopupTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The cast to const void* drops the function's type, so the compiler cannot check it: the
        // recorder has to take one float and return nothing, as the signature in the string says.
        corvane::ScriptRuntimeAddInternalCall("KestrumEngine.Time::set_timeScale(System.Single)",
                                              reinterpret_cast<const void*>(&RecordPopupTimeScale));
        corvane::ScriptRuntimeAddInternalCall("KestrumEngine.Application::Quit()",
                                              reinterpret_cast<const void*>(&RecordQuit));
        // Comes after both registrations, so that a call bound earlier in the process is looked up
        // again and reaches the recorders.
        KestrumEngine::ForgetBoundInternalCalls();
        s_PopupTimeScales.clear();
        s_Quits = 0;
        FatalListener::s_Broadcasts = FatalListener::s_FatalShown = 0;
        ErrorPopup::Clear();
        // The popup's text starts as this key; $1 is where the message goes, so "first" is shown
        // as "Something went wrong: first".
        auto* texts = Localization::Texts::New();
        texts->Add(Words("error.body"), Words("Something went wrong: $1"));
        kestrum::test::UseLocalizedTexts(texts);
        AppBootstrap::s_Instance = nullptr;
        m_Bootstrap = GameObject::New(Words("Start-up"))->AddComponent<AppBootstrap>();
        m_Overlay = GameObject::New(Words("Busy"))->AddComponent<BusyOverlay>();
        m_Settings = GameObject::New(Words("Settings"))->AddComponent<AppSettings>();
        m_Settings->data = static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
        // Loads() searches the log for this scene name, so the two have to change together.
        m_Settings->data->popupSceneName = Words("ErrorPopup");
        AppSettings::s_Instance = m_Settings;
        m_Made = {m_Bootstrap->get_gameObject(), m_Overlay->get_gameObject(), m_Settings->get_gameObject(),
                  GameObject::New(Words("Session"))};
        m_Made.back()->AddComponent<FatalListener>();
    }
    void TearDown() override
    {
        // An object that a test has already destroyed converts to false and is skipped, as happens
        // to the popups that were closed and to the start-up object.
        for (GameObject* made : m_Made)
            if (Object::op_Implicit(made))
                Object::DestroyImmediate(made);
        // The fixture makes no switcher itself, so there is one to destroy only when something in
        // the test brought it about.
        if (Object::op_Implicit(SceneSwitcher::s_Instance))
            Object::DestroyImmediate(SceneSwitcher::s_Instance->get_gameObject());
        // Cleared after the objects are gone, because destroying a popup itself changes the queue.
        ErrorPopup::Clear();
        AppSettings::s_Instance = nullptr;
        AppBootstrap::s_Instance = nullptr;
        BusyOverlay::instance = nullptr;
        SceneSwitcher::s_Instance = nullptr;
        kestrum::test::ForgetLocalization();
        GameFixture::TearDown();
    }
    int Loads() const { return EntriesContaining("Adding the scene 'ErrorPopup'"); }
    // What the popup scene holds: the popup with its close and quit elements and its text.
    ErrorPopup* PlacePopup()
    {
        // Only the root goes into m_Made: the close, quit and message objects are its children and
        // are destroyed with it.
        GameObject* root = GameObject::New(Words("Error Popup"));
        m_Made.push_back(root);
        auto* popup = root->AddComponent<ErrorPopup>();
        GameObject* close = GameObject::New(Words("Close"));
        close->get_transform()->SetParent(root->get_transform());
        GameObject* quit = GameObject::New(Words("Quit"));
        quit->get_transform()->SetParent(root->get_transform());
        // These fields are filled after AddComponent and before the test's next RunFrame, which is
        // when the popup takes up its message and needs them.
        popup->closeElement = close->get_transform();
        popup->quitElement = quit->get_transform();
        auto* text = GameObject::New(Words("Message"))->AddComponent<Text>();
        text->get_transform()->SetParent(root->get_transform());
        text->set_text(Words("error.body"));
        popup->text = text;
        return popup;
    }
    // The cast is unchecked and holds because PlacePopup puts a Text into this field.
    static std::string TextOf(ErrorPopup* popup) { return static_cast<Text*>(popup->text)->get_text()->ToUtf8(); }

    AppBootstrap* m_Bootstrap = nullptr;
    BusyOverlay* m_Overlay = nullptr;
    AppSettings* m_Settings = nullptr;
    corvane::RootedVector<GameObject*> m_Made;
};

TEST_F(ErrorPopupTest, TwoMessagesShowOneAfterTheOtherTheSecondLoadingAtTheEndOfTheFrameTheFirstWent)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    ErrorPopup::ShowError(Words("first"));
    ErrorPopup::ShowError(Words("second"));
    EXPECT_EQ(Loads(), 1) << "the second waits";
    // The count includes the message whose popup is being loaded, not just the ones waiting behind
    // it.
    EXPECT_EQ(ErrorPopup::get_QueuedCount(), 2);

    ErrorPopup* first = PlacePopup();
    m_Loop->RunFrame();
    EXPECT_EQ(TextOf(first), "Something went wrong: first");
    EXPECT_EQ(m_Overlay->inputBlockCount, 1);
    EXPECT_TRUE(Object::op_Implicit(first->quitElement) && !first->quitElement->get_gameObject()->get_activeSelf())
        << "an ordinary message offers no quitting";

    // Pressing close does not remove the popup at once. The next frame destroys it, and that one
    // frame takes the message off the queue, releases the input block and asks for the second
    // load, so Loads() goes from 1 to 2.
    first->OnClosePressed();
    EXPECT_TRUE(ErrorPopup::IsQueued(Words("first"))) << "queued until its popup is destroyed";
    EXPECT_EQ(Loads(), 1);
    m_Loop->RunFrame();
    EXPECT_FALSE(ErrorPopup::IsQueued(Words("first")));
    EXPECT_EQ(Loads(), 2) << "at the end of the frame the first popup went";
    EXPECT_EQ(m_Overlay->inputBlockCount, 0);

    ErrorPopup* second = PlacePopup();
    m_Loop->RunFrame();
    EXPECT_EQ(TextOf(second), "Something went wrong: second");
    second->OnClosePressed();
    m_Loop->RunFrame();
    EXPECT_FALSE(ErrorPopup::HasPending());
    EXPECT_EQ(Loads(), 2);
    // Two ordinary messages have been shown and closed by now, and neither touched the time scale.
    EXPECT_TRUE(s_PopupTimeScales.empty());
}

TEST_F(ErrorPopupTest, ClosingTwiceReleasesTheInputBlockOnce)
{
    BusyOverlay::Push(BusyOverlay::kBlockInput); // held by someone else
    ErrorPopup::Show(Words("once"), false);
    ErrorPopup* popup = PlacePopup();
    m_Loop->RunFrame();
    // One block is the test's own and one is the popup's. If each Close released a block, the
    // count would end at 0 instead of 1, and input would open under the other holder.
    EXPECT_EQ(m_Overlay->inputBlockCount, 2);
    // No frame runs between the two calls, so the popup still exists when the second one arrives.
    popup->Close();
    popup->Close();
    m_Loop->RunFrame();
    EXPECT_EQ(m_Overlay->inputBlockCount, 1);
}

TEST_F(ErrorPopupTest, AFatalMessageBehindAnOrdinaryOneBroadcastsAtOnceShutsOthersOutAndOnlyQuits)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    // The null is the delegate's target, which a static method does not need, and the 0 is the
    // number of parameters to match.
    System::Action* onFatal = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<FatalListener>().FindMethod("OnFatalShown", 0)));
    ErrorPopup::FatalShown = onFatal;
    ErrorPopup::Show(Words("ordinary"), false);
    ErrorPopup::Show(Words("fatal"), true);
    // No popup has been placed and no frame has run yet: listeners hear of a fatal message when it
    // is queued, even though its popup has to wait behind the ordinary one.
    EXPECT_EQ(FatalListener::s_Broadcasts, 1);
    EXPECT_EQ(FatalListener::s_FatalShown, 1);
    EXPECT_TRUE(ErrorPopup::get_FatalShowing());
    ErrorPopup::Show(Words("later"), false);
    EXPECT_FALSE(ErrorPopup::IsQueued(Words("later"))) << "dropped while a fatal message is up";
    EXPECT_EQ(ErrorPopup::get_QueuedCount(), 2);

    ErrorPopup* ordinary = PlacePopup();
    m_Loop->RunFrame();
    ordinary->OnClosePressed();
    m_Loop->RunFrame();
    EXPECT_EQ(Loads(), 2);
    ErrorPopup* fatal = PlacePopup();
    m_Loop->RunFrame();
    EXPECT_FALSE(Object::op_Implicit(fatal->closeElement)) << "the close element is gone";
    EXPECT_TRUE(fatal->quitElement->get_gameObject()->get_activeSelf());
    // Exactly one entry: the ordinary popup set no scale, and the fatal one stopped time once.
    EXPECT_EQ(s_PopupTimeScales, std::vector<float>{0.0f});
    fatal->OnQuitPressed();
    EXPECT_EQ(s_Quits, 1);
    // No frame has run since the press, so OnQuitPressed releases the block itself instead of
    // leaving it to the popup's destruction.
    EXPECT_EQ(m_Overlay->inputBlockCount, 0);
}

TEST_F(ErrorPopupTest, MessagesWithoutTheStartUpComponentOrWhilePausedAreDropped)
{
    m_Bootstrap->OnApplicationPause(true);
    // Passed as fatal on purpose: even a fatal message is dropped during a pause, and it is
    // dropped before the broadcast.
    ErrorPopup::Show(Words("paused"), true);
    EXPECT_EQ(ErrorPopup::get_QueuedCount(), 0);
    EXPECT_EQ(FatalListener::s_Broadcasts, 0);
    // The pause is lifted first, so that the missing component is the one reason left for the next
    // message to be dropped.
    m_Bootstrap->OnApplicationPause(false);
    Object::DestroyImmediate(m_Bootstrap->get_gameObject());
    ErrorPopup::ShowError(Words("no start-up"));
    EXPECT_EQ(ErrorPopup::get_QueuedCount(), 0);
    EXPECT_EQ(Loads(), 0);
}

TEST_F(ErrorPopupTest, AFailedShowIsLoggedAndDoesNotShutLaterMessagesOut)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    m_Settings->data->popupSceneName = nullptr;
    ErrorPopup::Show(Words("fatal"), true);
    // The broadcast goes out before the scene name is needed, so listeners hear of the fatal
    // message although its popup cannot be shown.
    EXPECT_EQ(FatalListener::s_Broadcasts, 1);
    EXPECT_FALSE(ErrorPopup::get_FatalShowing()) << "nothing is on screen, so nothing is shut out";
    EXPECT_EQ(ErrorsContaining(std::string(ErrorPopup::kShowFailed) + ErrorPopup::kNoSceneName), 1);
    // A message that fails to show leaves the queue; if it stayed at the front, later ones would
    // wait behind it.
    EXPECT_EQ(ErrorPopup::get_QueuedCount(), 0);

    AppSettings::s_Instance = nullptr;
    Object::DestroyImmediate(m_Settings->get_gameObject());
    ErrorPopup::ShowError(Words("no settings"));
    EXPECT_EQ(ErrorsContaining(std::string(ErrorPopup::kShowFailed) + ErrorPopup::kNoSettings), 1);

    m_Settings = GameObject::New(Words("Settings"))->AddComponent<AppSettings>();
    // The first settings object was destroyed above, so its replacement has to be listed for
    // TearDown as well.
    m_Made.push_back(m_Settings->get_gameObject());
    m_Settings->data = static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
    m_Settings->data->popupSceneName = Words("ErrorPopup");
    AppSettings::s_Instance = m_Settings;
    ErrorPopup::ShowError(Words("shown later"));
    EXPECT_TRUE(ErrorPopup::IsQueued(Words("shown later")));
    // The two failed messages asked for no load, so the single line belongs to the last one.
    EXPECT_EQ(Loads(), 1);
}
}
