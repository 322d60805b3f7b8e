// The kit's screen base: showing screens by name with an argument, the stack of open screens,
// closing, the close control's wiring; the button container's row layout; the panel's depth setter
// and the widget's region setter.

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Screens/KitButtonContainer.h"
#include "WidgetKit/Screens/ScreenBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screen_base_tests
{
// A screen that notes its activations and closes.
class NotingScreen : public ScreenBase
{
    // Close and Activate are overridden and both pass on to the base, so the screen behaves as an
    // ordinary one while the counters record the calls.
    CORVANE_CLASS(NotingScreen, ScreenBase)
    void Activate() override
    {
        ++activations;
        ScreenBase::Activate();
    }
    void Close() override
    {
        // Counted before the base runs, so a call is noted even if the base then finds nothing to
        // close. The close control test relies on this to prove that Close was never reached.
        ++closes;
        ScreenBase::Close();
    }
    int activations = 0;
    int closes = 0;
};

// A widget that counts the changes it is told of.
class ChangeCountingWidget : public KitWidget
{
    CORVANE_CLASS(ChangeCountingWidget, KitWidget)
    void NoteChange(bool alphaChanged) override
    {
        ++changes;
        KitWidget::NoteChange(alphaChanged);
    }
    int changes = 0;
};
}

CORVANE_DEFINE_CLASS(screen_base_tests::NotingScreen, GameAssembly, "Tests.Kit", "NotingScreen", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(screen_base_tests::ChangeCountingWidget, GameAssembly, "Tests.Kit", "ChangeCountingWidget",
                     corvane::kClassPublic)

namespace screen_base_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

corvane::String* ScreenText(const char* text)
{
    return corvane::String::New(text);
}

// Screens are shown and listed through static calls on ScreenBase, so that state belongs to no
// single test. The fixture resets it on both sides of each test.
class ScreenBaseTest : public kestrum::test::KitPanelScene
{
protected:
    void SetUp() override
    {
        KitPanelScene::SetUp();
        // Without the reset, a screen left open by an earlier test would be counted in this one's
        // stack.
        ScreenBase::ResetAll();
    }
    void TearDown() override
    {
        // The static state is dropped first, while the scene's objects still exist; the base tears
        // the scene down after it.
        ScreenBase::ResetAll();
        KitPanelScene::TearDown();
    }
    // Builds a host named after the screen and puts the component on it. The host stays inactive
    // until closeControl is set, so the screen becomes active with its fields already filled in.
    NotingScreen* NewScreen(const char* name, bool withCloseControl)
    {
        GameObject* object = NewHost(name);
        object->SetActive(false);
        auto* screen = object->AddComponent<NotingScreen>();
        if (withCloseControl)
        {
            // The control is a child of the screen's host, so it hides with the screen. The joined
            // name is a temporary that lives until the end of this statement, long enough for the
            // call.
            GameObject* close = NewHost((std::string(name) + " Close").c_str());
            close->get_transform()->SetParent(object->get_transform());
            screen->closeControl = close;
        }
        object->SetActive(true);
        return screen;
    }
    // Counts the handlers joined in the control's click delegate. A delegate that holds no handler
    // is null rather than an empty list, so null has to be answered as 0 before the invocation
    // list is read.
    static int ClickHandlers(GameObject* control)
    {
        ObjectCallback* list = KitEventListener::Get(control)->whenClicked;
        return list == nullptr ? 0 : list->GetInvocationList()->get_Length();
    }
};

TEST_F(ScreenBaseTest, ShowActivatesTheNamedScreenWithTheArgumentAsTheTopmost)
{
    NotingScreen* first = NewScreen("First", false);
    NotingScreen* second = NewScreen("Second", false);
    // The name is set after the screen has been activated, so the search by name has to follow the
    // field as it now stands. The first screen gets no screenName and is found by the name of its
    // host.
    second->screenName = ScreenText("Options");
    corvane::String* argument = ScreenText("from the map");

    ScreenBase::Show(ScreenText("First"), nullptr);
    ScreenBase::Show(ScreenText("Options"), argument);

    // One activation each, although NewScreen has already made the hosts active: Activate belongs
    // to Show, not to the object being switched on.
    EXPECT_EQ(first->activations, 1);
    EXPECT_EQ(second->activations, 1);
    // Compares pointers, so the screen must hand back the very string object it was given, not an
    // equal copy.
    EXPECT_EQ(second->get_Argument(), argument);
    EXPECT_TRUE(second->get_IsOpen());
    EXPECT_EQ(ScreenBase::get_TopScreen(), second);
    EXPECT_EQ(ScreenBase::get_OpenScreens()->count, 2);
    // The log names the screen by its screenName, "Options", and not by its host, "Second".
    EXPECT_EQ(EntriesContaining("Showing screen 'Options'"), 1);
    EXPECT_EQ(EntriesContaining("Screen activated: 'Options'"), 1);

    // Shown again, the first comes back on top, listed once.
    ScreenBase::Show(ScreenText("First"), nullptr);
    EXPECT_EQ(ScreenBase::get_TopScreen(), first);
    EXPECT_EQ(ScreenBase::get_OpenScreens()->count, 2);
}

TEST_F(ScreenBaseTest, CloseHidesTheScreenAndTakesItOffTheStack)
{
    NotingScreen* first = NewScreen("First", false);
    NotingScreen* second = NewScreen("Second", false);
    ScreenBase::Show(ScreenText("First"), nullptr);
    ScreenBase::Show(ScreenText("Second"), nullptr);

    // Close is called straight on the top screen. The stack then has to fall back to the screen
    // shown before it, which was never closed.
    second->Close();

    EXPECT_FALSE(second->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(second->get_IsOpen());
    EXPECT_EQ(ScreenBase::get_TopScreen(), first);
    // A hidden screen is still known by name and shows again.
    ScreenBase::Show(ScreenText("Second"), nullptr);
    EXPECT_TRUE(second->get_gameObject()->get_activeSelf());
    EXPECT_EQ(ScreenBase::get_TopScreen(), second);
}

TEST_F(ScreenBaseTest, AnUnknownNameIsLoggedAsAnErrorAndNothingOpens)
{
    // One real screen exists, so the failures below come from the names and not from having no
    // screens to search.
    NewScreen("First", false);
    for (const char* name : {"Nowhere", ""})
    {
        SCOPED_TRACE(name);
        ScreenBase::Show(ScreenText(name), nullptr);
        EXPECT_EQ(ScreenBase::get_TopScreen(), nullptr);
    }
    // A null name takes the same path as an unknown one. With the two names of the loop it makes
    // the three errors expected below.
    ScreenBase::Show(nullptr, nullptr);
    EXPECT_EQ(ErrorsContaining(ScreenBase::kNotFoundMessage), 3);
    EXPECT_EQ(ScreenBase::get_OpenScreens()->count, 0);
}

TEST_F(ScreenBaseTest, ADestroyedScreenIsNeitherFoundNorListed)
{
    NotingScreen* screen = NewScreen("Gone", false);
    ScreenBase::Show(ScreenText("Gone"), nullptr);
    // The screen is destroyed while open and without a Close, so both the search by name and the
    // open list must drop it by themselves. No frame is run in between.
    KestrumEngine::Object::DestroyImmediate(screen->get_gameObject());
    EXPECT_EQ(ScreenBase::Find(ScreenText("Gone")), nullptr);
    EXPECT_EQ(ScreenBase::get_OpenScreens()->count, 0);
}

TEST_F(ScreenBaseTest, TheCloseControlClosesOnlyWhileTheScreenIsClosable)
{
    NotingScreen* screen = NewScreen("Closable", true);
    GameObject* control = screen->closeControl;
    ScreenBase::Show(ScreenText("Closable"), nullptr);
    EXPECT_EQ(ClickHandlers(control), 1);

    // Wiring again keeps one handler; unwired, a click leaves the screen open.
    screen->set_Closable(true);
    // The screen was closable and wired already, so a second handler here would mean that the
    // setter adds without looking.
    EXPECT_EQ(ClickHandlers(control), 1);
    screen->set_Closable(false);
    EXPECT_EQ(ClickHandlers(control), 0);
    KitEventListener::Get(control)->OnPointerClick();
    EXPECT_TRUE(screen->get_IsOpen());
    // The back action obeys the same flag as the control: while the screen is not closable it
    // leaves it open.
    screen->OnBack();
    EXPECT_TRUE(screen->get_IsOpen());

    screen->set_Closable(true);
    KitEventListener::Get(control)->OnPointerClick();
    EXPECT_FALSE(screen->get_IsOpen());
    // Exactly one call in the whole test: neither the click on the unwired control nor OnBack got
    // as far as Close.
    EXPECT_EQ(screen->closes, 1);
}

TEST_F(ScreenBaseTest, TheContainerLaysItsActiveChildrenOutInARowCentredOnItself)
{
    auto* container = NewHost("Row")->AddComponent<KitButtonContainer>();
    container->cellWidth = 200.0f;
    container->spacing = 20.0f;
    std::vector<GameObject*> children;
    for (const char* name : {"A", "B", "C", "Hidden"})
    {
        GameObject* child = NewHost(name);
        // An off-row start shows which coordinates the layout writes: x and y are replaced, while
        // z keeps its 3.
        child->get_transform()->set_localPosition(Vector3(5.0f, 7.0f, 3.0f));
        // Hidden before it is added, so the layout that follows AddChild never counts or moves it.
        if (std::string(name) == "Hidden")
            child->SetActive(false);
        container->AddChild(child->get_transform());
        children.push_back(child);
    }
    EXPECT_EQ(container->get_PlacedCount(), 3);
    // Neighbours are one cell and one gap apart, 200 + 20 = 220. Three of them span two steps,
    // 440, so the first sits at -220 and the row is centred on 0.
    const float expected[] = {-220.0f, 0.0f, 220.0f};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(children[i]->get_transform()->get_parent(), container->get_transform());
        const Vector3 at = children[i]->get_transform()->get_localPosition();
        EXPECT_FLOAT_EQ(at.x, expected[i]);
        EXPECT_FLOAT_EQ(at.y, 0.0f);
        EXPECT_FLOAT_EQ(at.z, 3.0f);
    }
    // The hidden one keeps its place; one child alone sits on the centre.
    EXPECT_FLOAT_EQ(children[3]->get_transform()->get_localPosition().x, 5.0f);
    children[0]->SetActive(false);
    children[2]->SetActive(false);
    // The row is laid out again by an explicit call after the two children are hidden. With one
    // child left there are no steps, so it lands on 0.
    container->Reposition();
    EXPECT_FLOAT_EQ(children[1]->get_transform()->get_localPosition().x, 0.0f);
    // Adding null is accepted and adds nothing: the count stays at the one visible child.
    container->AddChild(nullptr);
    EXPECT_EQ(container->get_PlacedCount(), 1);
}

TEST_F(ScreenBaseTest, SetDepthReSortsThePanelsOnlyWhenTheDepthChanges)
{
    KitPanel* low = NewPanel("Low");
    KitPanel* high = NewPanel("High");
    m_Loop->RunFrame();
    low->SetDepth(1);
    high->SetDepth(5);
    // The list is fetched once and read again after the next depth change, so the sort must
    // reorder this same list in place.
    KitPanel::PanelList* panels = KitPanel::get_allPanels();
    EXPECT_LT(panels->IndexOf(low), panels->IndexOf(high));

    // Moving from 1 to 9 passes the other panel's 5, so the order of the two must flip.
    low->SetDepth(9);
    EXPECT_EQ(low->get_panelDepth(), 9);
    EXPECT_GT(panels->IndexOf(low), panels->IndexOf(high));
    low->SetDepth(9);
    EXPECT_EQ(low->get_panelDepth(), 9);
}

TEST_F(ScreenBaseTest, SetRegionStoresTheFourValuesAndUpdatesOnlyOnAChange)
{
    KitPanel* panel = NewPanel("Panel");
    GameObject* object = NewHost("Region");
    object->get_transform()->SetParent(panel->get_transform());
    auto* widget = object->AddComponent<ChangeCountingWidget>();
    // The frame lets the widget report the changes of its own start-up; the count is taken after
    // it, so the checks below see only what SetRegion causes.
    m_Loop->RunFrame();
    const int before = widget->changes;

    widget->SetRegion(0.25f, 0.0f, 0.75f, 1.0f);
    EXPECT_EQ(widget->get_drawFraction(), KestrumEngine::Vector4(0.25f, 0.0f, 0.75f, 1.0f));
    EXPECT_EQ(widget->changes, before + 1);
    // The same four values again: no change is reported.
    widget->SetRegion(0.25f, 0.0f, 0.75f, 1.0f);
    EXPECT_EQ(widget->changes, before + 1);
    // Only the fourth value differs, which is enough to count as a change, so the comparison must
    // cover all four.
    widget->SetRegion(0.25f, 0.0f, 0.75f, 0.5f);
    EXPECT_EQ(widget->changes, before + 2);
}
}
