// The pausing screen over a running engine: opened by the name the settings give, it stops the
// game's time, runs its one-shot hook, clears what an earlier opening left and wires its resume
// button; closed any way, the time runs again at the scale it had.

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Backend/PausingScreen.h"
#include "Game/Views/SaveData/SettingsRegionApplier.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Services/Time.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Tweens/KitTweenAlpha.h"
#include "WidgetKit/Widgets/KitButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pausing_screen_tests
{
// Notes the screens its hook was called with, and counts clicks of a second entry.
class PauseHookNotes : public KestrumEngine::CorvaneBehaviour
{
    // Both records are static because Heard has no instance to write to; ResetPauseState therefore
    // has to clear them between tests.
    CORVANE_CLASS(PauseHookNotes, KestrumEngine::CorvaneBehaviour)
    static void Heard(PausingScreen* screen) { s_Screens.push_back(screen); }
    void Clicked() { ++s_Clicks; }
    static inline std::vector<PausingScreen*> s_Screens;
    static inline int s_Clicks = 0;
};
}

// Heard and Clicked are looked up by their text names, in FindMethod and in EventDelegate::New, so
// a renamed method must change here and in those strings too.
CORVANE_DEFINE_CLASS(pausing_screen_tests::PauseHookNotes, GameAssembly, "Tests", "PauseHookNotes",
                     corvane::kClassPublic, CORVANE_METHOD(Heard), CORVANE_METHOD(Clicked))

namespace pausing_screen_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Time;

corvane::String* PauseText(const char* text)
{
    return corvane::String::New(text);
}

class PausingScreenTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        // Runs before the scene is filled, so that no screen, settings object or hook from an
        // earlier test is still registered when the new ones are made.
        ResetPauseState();
        GameObject* settings = NewHost("Settings");
        AppSettings::s_Instance = settings->AddComponent<AppSettings>();
        AppSettings::s_Instance->data =
            static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
        // The screen object below bears this same name; Open finds the screen through it.
        AppSettings::s_Instance->data->pausingScreenName = PauseText("Pause Menu");
        m_Notes = NewHost("Notes")->AddComponent<PauseHookNotes>();

        GameObject* object = NewHost("Pause Menu");
        // Kept inactive until resumeButton and closeControl are set, so the screen's first
        // activation finds both references in place.
        object->SetActive(false);
        m_Screen = object->AddComponent<PausingScreen>();
        GameObject* resume = NewHost("Resume");
        resume->get_transform()->SetParent(object->get_transform());
        resume->AddComponent<KestrumEngine::BoxCollider>();
        m_Screen->resumeButton = resume->AddComponent<KitButton>();
        GameObject* close = NewHost("Close");
        close->get_transform()->SetParent(object->get_transform());
        m_Screen->closeControl = close;
        object->SetActive(true);
        // A scale other than the usual 1 shows whether closing restores the earlier value or just
        // sets normal speed.
        Time::set_timeScale(0.5f);
    }
    void TearDown() override
    {
        // The time scale is global to the engine and would otherwise slow down or stop the tests
        // that follow.
        Time::set_timeScale(1.0f);
        ResetPauseState();
        KitSceneTest::TearDown();
    }
    static void ResetPauseState()
    {
        ScreenBase::ResetAll();
        AppSettings::s_Instance = nullptr;
        PausingScreen::onNextActivation = nullptr;
        PauseHookNotes::s_Screens.clear();
        PauseHookNotes::s_Clicks = 0;
    }

    PauseHookNotes* m_Notes = nullptr;
    PausingScreen* m_Screen = nullptr;
};

TEST_F(PausingScreenTest, OpenShowsTheNamedScreenAndStopsTheGamesTime)
{
    PausingScreen::Open();
    EXPECT_TRUE(m_Screen->get_IsOpen());
    EXPECT_EQ(ScreenBase::get_TopScreen(), m_Screen);
    EXPECT_EQ(Time::get_timeScale(), 0.0f);
}

TEST_F(PausingScreenTest, ActivationRunsTheHookOnceAndClearsWhatAnEarlierOpeningLeft)
{
    // Heard is static, hence the null target; the 1 is its parameter count.
    PausingScreen::onNextActivation = static_cast<PausingScreenHook*>(System::MulticastDelegate::New(
        corvane::ClassOf<PausingScreenHook>(), nullptr, *corvane::ClassOf<PauseHookNotes>().FindMethod("Heard", 1)));
    // Here PauseHookNotes merely serves as a component to point keptNotice at. The later check is
    // on its game object, so clearing the field or removing the component alone would not pass.
    GameObject* notice = NewHost("Notice");
    m_Screen->keptNotice = notice->AddComponent<PauseHookNotes>();
    m_Screen->selectedEntry = 3;
    m_Screen->get_gameObject()->AddComponent<KitTweenAlpha>();
    // Foreign entries such as an earlier opening could leave on the button. s_Clicks staying at 0
    // after CallAll shows that none of them survived.
    EventDelegate::Add(m_Screen->resumeButton->onClick, EventDelegate::New(m_Notes, PauseText("Clicked")));
    EventDelegate::Add(m_Screen->resumeButton->onClick, EventDelegate::New(m_Notes, PauseText("Clicked")));

    PausingScreen::Open();
    // One frame passes before the checks, so that objects whose destruction waits for the end of
    // the frame are gone as well.
    m_Loop->RunFrame();

    EXPECT_EQ(PauseHookNotes::s_Screens, std::vector<PausingScreen*>{m_Screen});
    EXPECT_EQ(PausingScreen::onNextActivation, nullptr);
    EXPECT_EQ(m_Screen->selectedEntry, 0);
    EXPECT_EQ(m_Screen->keptNotice, nullptr);
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(notice));
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(m_Screen->GetComponent<KitTweenAlpha>()));
    // One entry, the screen's own: the resume button closes and runs nothing else.
    EXPECT_EQ(m_Screen->resumeButton->onClick->get_Count(), 1);
    EventDelegate::CallAll(m_Screen->resumeButton->onClick);
    EXPECT_EQ(PauseHookNotes::s_Clicks, 0);
    EXPECT_FALSE(m_Screen->get_IsOpen());

    // The hook was for one activation only.
    PausingScreen::Open();
    // The list still holds the call from the first opening; a second run of the hook would make it
    // 2.
    EXPECT_EQ(PauseHookNotes::s_Screens.size(), 1u);
}

TEST_F(PausingScreenTest, ClosedAnyWayTheTimeRunsAgainAtItsEarlierScale)
{
    // Each way is a lambda without captures, so it converts to a plain function pointer and gets
    // the screen as its argument.
    const struct
    {
        const char* how;
        void (*close)(PausingScreen*);
    } ways[] = {
        {"resume button", [](PausingScreen* screen) { EventDelegate::CallAll(screen->resumeButton->onClick); }},
        {"close control", [](PausingScreen* screen) { KitEventListener::Get(screen->closeControl)->OnPointerClick(); }},
        {"back", [](PausingScreen* screen) { screen->OnBack(); }},
        {"leave", [](PausingScreen* screen) { screen->Leave(); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.how);
        PausingScreen::Open();
        // Shown twice while open, the screen still gives back the scale it found first.
        PausingScreen::Open();
        ASSERT_EQ(Time::get_timeScale(), 0.0f);
        way.close(m_Screen);
        EXPECT_FALSE(m_Screen->get_IsOpen());
        EXPECT_FALSE(m_Screen->get_gameObject()->get_activeSelf());
        // Had the second Open saved the scale anew, it would have saved 0, and 0 would come back
        // here instead of 0.5. The restored 0.5 is also what the next way starts from.
        EXPECT_EQ(Time::get_timeScale(), 0.5f);
    }
    // Counted once over all four ways: Leave makes the external call, while the resume button, the
    // close control and back do not.
    EXPECT_EQ(EntriesContaining(std::string("External Call: ") + PausingScreen::kLeaveScript + ";"), 1);
}

TEST_F(PausingScreenTest, TheSettingsRegionGoesToTheWidgetOnItsObject)
{
    AppSettingsData* data = AppSettings::s_Instance->data;
    // Four different values, so that two swapped edges would show. They arrive in the order left,
    // bottom, right, top as the x, y, z and w of the widget's fraction.
    data->regionLeft = 0.1f;
    data->regionBottom = 0.2f;
    data->regionRight = 0.9f;
    data->regionTop = 0.8f;
    GameObject* panel = NewHost("Panel");
    panel->AddComponent<KitPanel>();
    GameObject* object = NewHost("Region");
    object->get_transform()->SetParent(panel->get_transform());
    auto* widget = object->AddComponent<KitWidget>();
    object->AddComponent<SettingsRegionApplier>();
    m_Loop->RunFrame();
    EXPECT_EQ(widget->get_drawFraction(), KestrumEngine::Vector4(0.1f, 0.2f, 0.9f, 0.8f));

    // Without a widget: an error naming the object, nothing raised.
    NewHost("Bare")->AddComponent<SettingsRegionApplier>();
    m_Loop->RunFrame();
    // The message ends with the object's name, so the applier on "Region", which has its widget,
    // cannot be mistaken for this one.
    EXPECT_EQ(ErrorsContaining(std::string(SettingsRegionApplier::kNoWidgetMessage) + "Bare"), 1);
}
}
