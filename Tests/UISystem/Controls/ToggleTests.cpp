/*
 * Switches toggles through their setters, their click and submit handlers and their group, then
 * compares the resulting states with the reports the listeners wrote down. The listeners are
 * static methods, so the toggles of a test write into one shared list, in the order the reports
 * arrive. SetUp empties that list and the fixture's Heard() drains it, so an expectation covers
 * what was reported since the last drain. The fade test also steps a fake player loop and reads
 * the check mark's alpha between frames.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/UISystem/EventSystem/UITestLog.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Controls/Toggle.h"
#include "UISystem/Controls/ToggleGroup.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace toggle_test
{
// Notes every state a toggle reports, with the toggle's name.
class SwitchNotes : public corvane::Object
{
    CORVANE_CLASS(SwitchNotes, corvane::Object)

    static std::vector<std::string>& Heard()
    {
        // Built on first use and handed out by reference, so that the fixture can clear it or swap
        // it out. It outlives a single test.
        static std::vector<std::string> heard;
        return heard;
    }
    static void OnA(bool on) { Heard().push_back(std::string("A ") + (on ? "on" : "off")); }
    static void OnB(bool on) { Heard().push_back(std::string("B ") + (on ? "on" : "off")); }
    static void OnC(bool on) { Heard().push_back(std::string("C ") + (on ? "on" : "off")); }
};
}

// NewToggle finds its listener by name on this class, so a listener for a further toggle name has
// to be listed here as well.
CORVANE_DEFINE_CLASS(toggle_test::SwitchNotes, ui_test::UITestsAssembly, "ToggleTests", "SwitchNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnA), CORVANE_METHOD(OnB), CORVANE_METHOD(OnC))

namespace
{
using toggle_test::SwitchNotes;

class ToggleTest : public graphic_test::GraphicTest
{
protected:
    // A power of two, so a float holds it exactly and adding up frames brings in no rounding.
    static constexpr float kFrameSeconds = 1.0f / 64.0f;

    void SetUp() override
    {
        GraphicTest::SetUp();
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(kFrameSeconds, kFrameSeconds);
        // Reports left over from an earlier test would otherwise show up in this one's first
        // drain.
        SwitchNotes::Heard().clear();
        m_Group = NewRect("Group", m_Canvas, KestrumEngine::Vector2(10, 10))->AddComponent<ToggleGroup>();
    }
    void TearDown() override
    {
        // The time scale is global and the fade test sets it to 0. Restoring it here also covers a
        // test that stops early at a failed assertion.
        KestrumEngine::Time::set_timeScale(1.0f);
        GraphicTest::TearDown();
    }
    // A toggle named "A", "B" or "C" with a check mark, in the group when asked.
    Toggle* NewToggle(const char* name, bool inGroup)
    {
        // The check mark sits on the same game object as the toggle, and MarkAlpha later reads
        // this graphic's renderer.
        graphic_test::PlainGraphic* mark = NewGraphic(name, m_Canvas);
        auto* toggle = mark->get_gameObject()->AddComponent<Toggle>();
        toggle->m_Checkmark = mark;
        // "A" becomes "OnA", looked up with one parameter. The result is dereferenced unchecked,
        // so the name must be one with a registered listener.
        const std::string method = std::string("On") + name;
        toggle->get_switched()->AddListener(static_cast<KestrumEngine::ScriptEventCallback<bool>*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ScriptEventCallback<bool>>(), nullptr,
                                           *corvane::ClassOf<SwitchNotes>().FindMethod(method.c_str(), 1))));
        // The listener is attached before the toggle joins the group, so anything reported while
        // joining would be recorded too.
        if (inGroup)
            toggle->set_owningGroup(m_Group);
        return toggle;
    }
    static PointerEventRecord* Click(PointerButton pressed)
    {
        // The button is the one thing set, as it is what the click cases differ in.
        auto* record = static_cast<PointerEventRecord*>(corvane::NewObject(corvane::ClassOf<PointerEventRecord>()));
        record->set_button(pressed);
        return record;
    }
    static std::vector<std::string> Heard()
    {
        std::vector<std::string> heard;
        // Swapping with an empty list reads and clears in one step. A bare Heard() call therefore
        // throws away the reports of a test's preparation.
        heard.swap(SwitchNotes::Heard());
        return heard;
    }
    static float MarkAlpha(Toggle* toggle) { return toggle->m_Checkmark->get_canvasRenderer()->GetColor().a; }

    // Hides the base fixture's loop of the same name, so RunFrames steps by kFrameSeconds in these
    // tests.
    std::unique_ptr<kestrum::test::FakePlayerLoop> m_Loop;
    ToggleGroup* m_Group = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(ToggleTest, AGroupSwitchesTheOthersOffBeforeTheNewMemberIsHeard)
{
    Toggle* a = NewToggle("A", true);
    Toggle* b = NewToggle("B", true);
    Toggle* c = NewToggle("C", true);
    a->set_switchedOn(true);
    c->set_switchedOn(true);
    // Switching C on makes the group switch A off first, so "A off" stands before "C on". B was
    // off throughout and reports nothing.
    EXPECT_EQ(Heard(), (Lines{"A on", "A off", "C on"}));
    EXPECT_FALSE(a->get_switchedOn());
    EXPECT_FALSE(b->get_switchedOn());
    // The iterator stands before its first element until MoveNext is called. The second MoveNext
    // returning false proves that C is the single member on.
    corvane::IteratorBlock* on = m_Group->OnMembers();
    ASSERT_TRUE(on->MoveNext());
    EXPECT_EQ(on->get_Current(), c);
    EXPECT_FALSE(on->MoveNext());
}

TEST_F(ToggleTest, TheLastMemberOnStaysOnUnlessAllMayBeOff)
{
    Toggle* a = NewToggle("A", true);
    NewToggle("B", true);
    a->set_switchedOn(true);
    Heard();
    // Told of the unchanged state all the same.
    a->set_switchedOn(false);
    EXPECT_TRUE(a->get_switchedOn());
    EXPECT_EQ(Heard(), (Lines{"A on"}));

    m_Group->set_allowAllOff(true);
    a->set_switchedOn(false);
    EXPECT_FALSE(a->get_switchedOn());
    EXPECT_FALSE(m_Group->AnyOn());
    EXPECT_EQ(Heard(), (Lines{"A off"}));

    m_Group->set_allowAllOff(false);
    a->set_switchedOn(true);
    Heard();
    // This gets past the rule that held A on above, although the flag is false. The flag still
    // reads false afterwards, so the call does not leave the group's setting changed.
    m_Group->SwitchAllOff();
    EXPECT_FALSE(a->get_switchedOn());
    EXPECT_FALSE(m_Group->get_allowAllOff());
    EXPECT_EQ(Heard(), (Lines{"A off"}));
}

TEST_F(ToggleTest, LeftClicksAndSubmitsFlipAnInteractableToggleOnly)
{
    Toggle* a = NewToggle("A", false);
    // The rows act on one toggle and build on each other: the left click turns it on, the right
    // and middle clicks leave it on, and the submit turns it off again.
    const struct
    {
        const char* name;
        std::function<void()> input;
        bool flips;
    } inputs[] = {
        {"left click", [&] { a->ReceivePointerClick(Click(PointerButton::Left)); }, true},
        {"right click", [&] { a->ReceivePointerClick(Click(PointerButton::Right)); }, false},
        {"middle click", [&] { a->ReceivePointerClick(Click(PointerButton::Middle)); }, false},
        {"submit", [&] { a->ReceiveSubmit(nullptr); }, true},
    };
    for (const auto& row : inputs)
    {
        SCOPED_TRACE(row.name);
        const bool before = a->get_switchedOn();
        row.input();
        EXPECT_EQ(a->get_switchedOn(), row.flips ? !before : before);
    }
    a->set_interactable(false);
    a->ReceiveSubmit(nullptr);
    a->ReceivePointerClick(Click(PointerButton::Left));
    EXPECT_FALSE(a->get_switchedOn());
}

TEST_F(ToggleTest, AFadedCheckMarkTakesATenthOfAnUnscaledSecondAndAnImmediateOneJumps)
{
    Toggle* a = NewToggle("A", false);
    m_Loop->RunFrames(1);
    EXPECT_EQ(MarkAlpha(a), 0.0f);
    // Game time stands still from here, so the alpha can move by unscaled time alone.
    KestrumEngine::Time::set_timeScale(0.0f);
    a->set_switchedOn(true);
    // Three frames are 3/64 s, about 0.047 s, which is inside the fade of 0.1 s. The four frames
    // after them bring it to 7/64 s, about 0.109 s, just past its end.
    m_Loop->RunFrames(3);
    EXPECT_GT(MarkAlpha(a), 0.0f);
    EXPECT_LT(MarkAlpha(a), 1.0f);
    m_Loop->RunFrames(4);
    EXPECT_EQ(MarkAlpha(a), 1.0f);

    a->m_CheckmarkFade = CheckmarkFade::Immediate;
    a->set_switchedOn(false);
    // One frame is about 0.016 s. A timed fade would still be partly visible here, so an alpha of
    // exactly 0 shows the jump.
    m_Loop->RunFrames(1);
    EXPECT_EQ(MarkAlpha(a), 0.0f);
}

TEST_F(ToggleTest, AToggleThatIsNoMemberIsRefusedAndNothingChanges)
{
    ui_test::UITestLog::Install();
    Toggle* a = NewToggle("A", true);
    Toggle* outsider = NewToggle("B", false);
    a->set_switchedOn(true);
    Heard();
    // Both a live toggle outside the group and null must raise, and must do so before the group
    // touches its members: A stays on and nothing is reported.
    EXPECT_ANY_THROW(m_Group->MemberSwitchedOn(outsider));
    EXPECT_ANY_THROW(m_Group->MemberSwitchedOn(nullptr));
    EXPECT_TRUE(a->get_switchedOn());
    EXPECT_TRUE(Heard().empty());
}

TEST_F(ToggleTest, ADisabledToggleLeavesTheListButKeepsItsGroupAndRejoins)
{
    Toggle* a = NewToggle("A", true);
    Toggle* b = NewToggle("B", true);
    b->set_switchedOn(true);
    b->set_enabled(false);
    EXPECT_FALSE(m_Group->m_Toggles->Contains(b));
    EXPECT_EQ(b->get_owningGroup(), m_Group);
    // B is still on but no longer in the list, so the group does not switch it off when A goes on.
    // That is how two toggles of one group come to be on together.
    a->set_switchedOn(true);
    Heard();
    // Back in the same group: it stays on beside the other.
    b->set_enabled(true);
    EXPECT_TRUE(m_Group->m_Toggles->Contains(b));
    EXPECT_TRUE(a->get_switchedOn());
    EXPECT_TRUE(b->get_switchedOn());
    EXPECT_TRUE(Heard().empty());
}
}
