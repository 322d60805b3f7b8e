/*
 * Checks which arguments an id screen accepts and when a scroll list counts as busy. The screen
 * test uses a small script class that notes every id passed to ShowId, so refused arguments can be
 * recognised by the missing note and by the logged error. The list test sets the flags and the
 * position directly, with no frames run.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Views/SceneFlow/IdScreen.h"
#include "Game/Views/Services/ScrollList.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace id_screen_tests
{
// Notes each id it is shown (in a table of the test's: script objects are collected, never
// destructed).
class NotingIdScreen : public IdScreen
{
    CORVANE_CLASS(NotingIdScreen, IdScreen)

public:
    corvane::String* get_SceneName() override { return corvane::String::New("IdScreenTest"); }
    void ShowId(int32_t shownId) override { s_Shown.push_back(shownId); }

    static inline std::vector<int32_t> s_Shown;
};
}

// Stands outside the test namespace and names the class in full; it completes the CORVANE_CLASS
// declaration so that AddComponent can create the type.
CORVANE_DEFINE_CLASS(id_screen_tests::NotingIdScreen, GameAssembly, "Tests", "NotingIdScreen", corvane::kClassPublic)

namespace id_screen_tests
{
using KestrumEngine::GameObject;

class IdScreenTest : public kestrum::test::ScreenFixture
{
protected:
    GameObject* Host(const char* name) { return DestroyedAtTearDown(GameObject::New(corvane::String::New(name))); }
};

TEST_F(IdScreenTest, TheScreenShowsTheIdItWasOpenedWithAndRefusesOtherArguments)
{
    // The table is static and outlives a test, so ids from an earlier run must go first.
    NotingIdScreen::s_Shown.clear();
    auto* screen = Host("Id Screen")->AddComponent<NotingIdScreen>();
    screen->SetArgs(IdScreen::Args::New(12));
    EXPECT_EQ(screen->get_Id(), 12);
    // Plain arguments carry no id and null carries nothing; each is refused with one error, giving
    // the two counted below.
    screen->SetArgs(ScreenArgs::New());
    screen->SetArgs(nullptr);
    EXPECT_EQ(NotingIdScreen::s_Shown, std::vector<int32_t>{12});
    EXPECT_EQ(screen->get_Id(), 12) << "refused arguments leave the id";
    EXPECT_EQ(ErrorsContaining(IdScreen::kNoIdMessage), 2);
}

TEST_F(IdScreenTest, AListStartsAtItsFirstElementAndIsBusyWhileDraggedOrMoving)
{
    auto* list = Host("List")->AddComponent<ScrollList>();
    EXPECT_EQ(list->get_Position(), 0);
    EXPECT_FALSE(list->get_IsBusy());
    struct Case
    {
        bool dragging;
        bool moving;
        bool busy;
    };
    // The idle case comes last, right after both flags were set, so it shows that busy is cleared
    // again.
    for (const Case& c :
         {Case{true, false, true}, Case{false, true, true}, Case{true, true, true}, Case{false, false, false}})
    {
        list->set_IsDragging(c.dragging);
        list->set_IsMoving(c.moving);
        EXPECT_EQ(list->get_IsBusy(), c.busy);
    }
    list->set_Position(4);
    EXPECT_EQ(list->get_Position(), 4);
    list->set_Position(-2);
    EXPECT_EQ(list->get_Position(), 0) << "before the first element is the start";
}
}
