/*
 * Checks which events the input modules send, in what order and in which frame. Touch tests pass a
 * script to Run and compare one list of events per frame; key and stick tests set the input state
 * and then call Frame. Tests that loop over rows keep one fixture, so they release the keys and
 * run one more frame before the next row. The last tests leave input alone and read defaults,
 * obsolete marks and menu paths.
 */
#include "Classes/TouchInput.h"
#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ComponentMenuPaths.h"
#include "Tests/UISystem/EventSystem/StandaloneInputModuleTestSupport.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/EventTrigger.h"
#include "UISystem/EventSystem/Raycasters/Physics2DRaycaster.h"
#include "UISystem/EventSystem/Raycasters/PhysicsRaycaster.h"
#include "UISystem/EventSystem/StandaloneInputModule.h"
#include "UISystem/EventSystem/TouchInputModule.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

// The standalone and touch input modules over headless touch scripts and held keys, frame by
// frame on a virtual clock, against a raycaster that hits one chosen object everywhere.

namespace input_module_tests
{
namespace
{
using KestrumEngine::GameObject;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Frames = std::vector<std::vector<std::string>>;

// A button inside a scrolling list: the button takes presses and clicks, the list takes drags.
struct ButtonInList
{
    GameObject* list;
    GameObject* button;
};

class StandaloneInputModuleTest : public StandaloneModuleTest
{
protected:
    // The raycaster reports the button alone; the list gets drags because it is the button's
    // parent. The press stops at the TapTarget, and the potential drag goes on to the DragTarget
    // above it.
    ButtonInList NewButtonInList()
    {
        GameObject* list = NewChild("List", nullptr);
        list->AddComponent<DragTarget>();
        GameObject* button = NewChild("Button", list);
        button->AddComponent<TapTarget>();
        HitEverywhere(button);
        return {list, button};
    }
    // Selecting logs "Item.Select" at once, outside any frame, so the log is emptied. A later row
    // selects a new item, and the earlier one logs nothing for losing the selection.
    NavigationTarget* SelectNavigationTarget()
    {
        GameObject* item = NewChild("Item", nullptr);
        auto* target = item->AddComponent<NavigationTarget>();
        m_EventSystem->SetSelectedObject(item);
        Received().clear();
        return target;
    }
    // The frames of the run that received a move, counted from 0, each with its direction.
    static std::vector<std::string> MoveFrames(const Frames& frames)
    {
        // Nothing is filtered, so m_NoteUpdates must be off. A run with MoveRight in frame 0,
        // nothing in frame 1 and MoveLeft in frame 2 gives "0 Item.MoveRight", "2 Item.MoveLeft".
        std::vector<std::string> moves;
        for (size_t i = 0; i < frames.size(); ++i)
        {
            for (const std::string& event : frames[i])
                moves.push_back(std::to_string(i) + " " + event);
        }
        return moves;
    }
};

// For a touch, Enter comes before Down, and Exit follows the click because a lifted finger is no
// longer over anything. The empty third frame shows that the release is handled once.
TEST_F(StandaloneInputModuleTest, ATapPressesReleasesClicksAndLeavesAndItsRecordGoes)
{
    NewButtonInList();
    const Frames frames = Run({"touch-down 1 100 100", "frame", "touch-up 1 100 100", "frame", "frame"});
    EXPECT_THAT(frames, ElementsAre(ElementsAre("Button.Enter", "Button.Down", "List.PotentialDrag"),
                                    ElementsAre("Button.Up", "Button.Click1", "Button.Exit"), IsEmpty()));
    EXPECT_EQ(m_Module->LastPointerRecord(0), nullptr) << "the touch's record is dropped on release";
}

// Both touches are injected before the first frame, yet the end is held back to the second, so a
// quick tap is not lost. Hence the two "frame" lines.
TEST_F(StandaloneInputModuleTest, ATapWithinOneFrameIsPressedAndReleasedInTheFrameAfterItsBegin)
{
    NewButtonInList();
    const Frames frames = Run({"touch-down 1 100 100", "touch-up 1 100 100", "frame", "frame"});
    EXPECT_THAT(frames, ElementsAre(ElementsAre("Button.Enter", "Button.Down", "List.PotentialDrag"),
                                    ElementsAre("Button.Up", "Button.Click1", "Button.Exit")));
}

// The presses are two frames apart, 2/32 = 0.0625 s, the spacing that gives Click2 in the mouse
// test. Here the count is 1 again, because it lives in the record and that went with the first
// touch.
TEST_F(StandaloneInputModuleTest, ASecondTouchIsANewRecordSoItsClickCountStartsAgain)
{
    NewButtonInList();
    const Frames frames = Run({"touch-down 1 100 100", "frame", "touch-up 1 100 100", "frame", "touch-down 2 100 100",
                               "frame", "touch-up 2 100 100", "frame"});
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_THAT(frames[1], ::testing::Contains("Button.Click1"));
    EXPECT_THAT(frames[3], ElementsAre("Button.Up", "Button.Click1", "Button.Exit")) << "a tenth of a second later";
}

// Enter and Exit go to the hit object and then to its parent, while the press stops at the first
// object that takes it. So the panel gets no Down, though it has the same component as the button.
TEST_F(StandaloneInputModuleTest, ReleasingATouchLeavesEveryObjectItEntered)
{
    GameObject* panel = NewChild("Panel", nullptr);
    panel->AddComponent<TapTarget>();
    GameObject* button = NewChild("Button", panel);
    button->AddComponent<TapTarget>();
    HitEverywhere(button);
    const Frames frames = Run({"touch-down 1 100 100", "frame", "touch-up 1 100 100", "frame"});
    EXPECT_THAT(frames, ElementsAre(ElementsAre("Button.Enter", "Panel.Enter", "Button.Down"),
                                    ElementsAre("Button.Up", "Button.Click1", "Button.Exit", "Panel.Exit")));
}

TEST_F(StandaloneInputModuleTest, DraggingFromAButtonOntoTheListCancelsThePressAndEndsWithoutAClick)
{
    // The distance is measured from the press: the second move is 3 pixels from the first but 6
    // from the press, so the drag starts. That frame also sends Up to the button and ends its
    // press, so the release brings no second Up and no click.
    NewButtonInList();
    // 2 pixels per point: 1.5 points stay below the threshold of 5 pixels, 3 points pass it.
    const Frames frames =
        Run({"touch-down 1 100 100", "frame", "touch-move 1 101.5 100", "frame", "touch-move 1 103 100", "frame",
             "touch-move 1 110 100", "frame", "touch-up 1 110 100", "frame"});
    EXPECT_THAT(frames, ElementsAre(ElementsAre("Button.Enter", "Button.Down", "List.PotentialDrag"), IsEmpty(),
                                    ElementsAre("List.DragBegin", "Button.Up", "List.Drag"), ElementsAre("List.Drag"),
                                    ElementsAre("List.DragEnd", "Button.Exit")));
    EXPECT_EQ(m_Module->LastPointerRecord(0), nullptr);
}

TEST_F(StandaloneInputModuleTest, IndirectTouchesAreIgnored)
{
    NewButtonInList();
    const Frames frames =
        Run({"indirect touch-down 1 100 100", "frame", "indirect touch-up 1 100 100", "frame", "frame"});
    EXPECT_THAT(frames, ElementsAre(IsEmpty(), IsEmpty(), IsEmpty()));
    EXPECT_EQ(m_Module->LastPointerRecord(0), nullptr) << "no record is made for them";
}

TEST_F(StandaloneInputModuleTest, TheTouchModuleSharesThePressAndReleaseRules)
{
    NewButtonInList();
    m_Module->set_enabled(false);
    auto* touchModule = m_EventSystem->get_gameObject()->AddComponent<TouchInputModule>();
    touchModule->set_forceModuleActive(true);
    // Disabling one module does not by itself put the other in its place; the event system changes
    // over in its update, hence this frame.
    Frame();
    ASSERT_EQ(m_EventSystem->get_currentModule(), touchModule);
    const Frames frames = Run({"touch-down 1 100 100", "frame", "touch-up 1 100 100", "frame"});
    EXPECT_THAT(frames, ElementsAre(ElementsAre("Button.Enter", "Button.Down", "List.PotentialDrag"),
                                    ElementsAre("Button.Up", "Button.Click1", "Button.Exit")));
    EXPECT_EQ(touchModule->LastPointerRecord(0), nullptr);
}

TEST_F(StandaloneInputModuleTest, MouseClicksOnOneObjectInQuickSuccessionCountUpOnTheMouseRecord)
{
    NewButtonInList();
    Input().mousePosition = Vector2f(200.0f, 760.0f);
    struct Step
    {
        bool down;
        int idleFramesBefore;
        std::vector<std::string> received;
    };
    // Enter follows the press here and comes once, because the mouse's record outlives the release
    // and stays over the button. The second press comes 2 frames (0.0625 s) after the first and
    // counts up; the third comes 12 frames (0.375 s) after the second, 2 for the steps and 10
    // idle, so the count starts again.
    const Step steps[] = {
        {true, 0, {"Button.Down", "List.PotentialDrag", "Button.Enter"}},
        {false, 0, {"Button.Up", "Button.Click1"}},
        {true, 0, {"Button.Down", "List.PotentialDrag"}},
        {false, 0, {"Button.Up", "Button.Click2"}},
        {true, 10, {"Button.Down", "List.PotentialDrag"}},
        {false, 0, {"Button.Up", "Button.Click1"}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << (step.down ? "press" : "release") << " after " << step.idleFramesBefore);
        for (int i = 0; i < step.idleFramesBefore; ++i)
            Frame();
        Input().SetKeyState(static_cast<int32_t>(KestrumEngine::KeyCode::Mouse0), step.down);
        // ProcessMouse is called directly and its events are compared before Frame, which empties
        // the log. Frame then ends the input frame, so the button no longer counts as just pressed
        // or released in the next step.
        Received().clear();
        m_Module->ProcessMouse(0);
        EXPECT_THAT(Received(), ElementsAreArray(step.received));
        Frame();
    }
}

constexpr int32_t kFirstJoystick = 1;
constexpr int32_t kHorizontalStickAxis = 0;

struct HoldRow
{
    const char* name;
    // Frame -> changes at its start: "+right" held from then, "-right" let go, "j-1" the first
    // joystick's horizontal stick at -1.
    std::vector<std::pair<int, std::string>> changes;
    int frames;
    std::vector<std::string> moves;
};

// In the first row frame 16 only reaches the delay, so the repeat goes at 17; 17 + 3.2 = 20.2 then
// gives 21, and so on. Reversing by key moves at once at 18, then waits past 18 + 16 = 34, to 35.
// Reversing by stick at 19 has no key going down, so it waits for the rate, until 21, and the new
// direction then waits past 21 + 16 = 37, to 38.
TEST_F(StandaloneInputModuleTest, HoldingAnAxisMovesAtOnceThenAfterTheRepeatDelayThenAtTheRate)
{
    // Frames are 1/32 s: a move goes once more than 0.5 s (16 frames) have passed since the first,
    // then each time more than 0.1 s (3.2 frames) has passed since the last.
    const HoldRow rows[] = {
        {"held right",
         {{0, "+right"}},
         33,
         {"0 Item.MoveRight", "17 Item.MoveRight", "21 Item.MoveRight", "25 Item.MoveRight", "29 Item.MoveRight"}},
        {"reversed with the key going down: at once, then the repeat delay again",
         {{0, "+right"}, {18, "-right"}, {18, "+left"}},
         40,
         {"0 Item.MoveRight", "17 Item.MoveRight", "18 Item.MoveLeft", "35 Item.MoveLeft", "39 Item.MoveLeft"}},
        {"reversed on a stick, no button going down: after the rate's interval, then the repeat delay",
         {{0, "+right"}, {19, "-right"}, {19, "j-1"}},
         40,
         {"0 Item.MoveRight", "17 Item.MoveRight", "21 Item.MoveLeft", "38 Item.MoveLeft"}},
        {"let go: the next hold starts at once",
         {{0, "+up"}, {2, "-up"}, {4, "+down"}},
         6,
         {"0 Item.MoveUp", "4 Item.MoveDown"}},
    };
    for (const HoldRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        SelectNavigationTarget();
        Frames frames;
        for (int frame = 0; frame < row.frames; ++frame)
        {
            // Changes go in before the frame runs, in the order listed. "j-1" sets the stick to
            // -1; otherwise the first character tells hold from release and the rest is the key's
            // name, so "+right" holds "right".
            for (const auto& [at, change] : row.changes)
            {
                if (at == frame && change[0] == 'j')
                    Input().SetJoystickAxis(kFirstJoystick, kHorizontalStickAxis, std::stof(change.substr(1)));
                else if (at == frame)
                    HoldKey(change.c_str() + 1, change[0] == '+');
            }
            frames.push_back(Frame());
        }
        EXPECT_THAT(MoveFrames(frames), ElementsAreArray(row.moves));
        // A frame without any key held and with the stick centred ends the hold, so that the next
        // row's first move goes at its frame 0 and not after a delay.
        for (const char* key : {"right", "left", "up", "down"})
            HoldKey(key, false);
        Input().SetJoystickAxis(kFirstJoystick, kHorizontalStickAxis, 0.0f);
        Frame();
    }
}

struct UseRow
{
    bool useUpdate;
    std::vector<std::string> received;
};

// Return and escape arrive through the submit and cancel axes that SetUp adds. The same three keys
// are held in both rows, so the one difference is Use() on the update, which comes first.
TEST_F(StandaloneInputModuleTest, UsingTheSelectedUpdateSuppressesMoveSubmitAndCancelForTheFrame)
{
    const UseRow rows[] = {
        {false, {"Item.Update", "Item.MoveRight", "Item.Submit", "Item.Cancel"}},
        {true, {"Item.Update"}},
    };
    for (const UseRow& row : rows)
    {
        SCOPED_TRACE(row.useUpdate ? "used" : "not used");
        NavigationTarget* item = SelectNavigationTarget();
        item->m_NoteUpdates = true;
        item->m_UseUpdate = row.useUpdate;
        for (const char* key : {"right", "return", "escape"})
            HoldKey(key, true);
        EXPECT_THAT(Frame(), ElementsAreArray(row.received));
        for (const char* key : {"right", "return", "escape"})
            HoldKey(key, false);
        Frame();
    }
}

TEST_F(StandaloneInputModuleTest, ActivationSelectsTheFirstSelectedObjectWhenNothingIsSelected)
{
    struct Row
    {
        const char* name;
        bool selectedBefore;
        const char* selectedAfter;
    };
    const Row rows[] = {{"nothing selected", false, "First"}, {"a selection is kept", true, "Kept"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The previous event system goes first, with its module, so that the new one becomes
        // current. In the second row this removes the one made by the first row.
        KestrumEngine::Object::DestroyImmediate(m_EventSystem->get_gameObject());
        GameObject* host = NewHost("Other events");
        m_EventSystem = host->AddComponent<EventSystem>();
        ASSERT_EQ(EventSystem::get_current(), m_EventSystem);
        GameObject* first = NewChild("First", nullptr);
        first->AddComponent<TapTarget>();
        GameObject* kept = NewChild("Kept", nullptr);
        kept->AddComponent<TapTarget>();
        m_EventSystem->set_firstSelectedObject(first);
        if (row.selectedBefore)
            m_EventSystem->SetSelectedObject(kept);
        // Added last, so that the first object and the selection are in place when the frame
        // activates the module. It is not forced: with no other module there, the event system
        // takes it even without input.
        m_Module = host->AddComponent<StandaloneInputModule>();
        Received().clear();

        const std::vector<std::string> frame = Frame();
        EXPECT_EQ(m_EventSystem->get_currentModule(), m_Module);
        ASSERT_NE(m_EventSystem->get_selectedObject(), nullptr);
        EXPECT_EQ(m_EventSystem->get_selectedObject()->get_name()->ToUtf8(), row.selectedAfter);
        EXPECT_THAT(frame, row.selectedBefore ? std::vector<std::string>{} : std::vector<std::string>{"First.Select"});
    }
}

TEST_F(StandaloneInputModuleTest, TheModuleWantsActivationOnlyWithInputUnlessForced)
{
    m_Module->set_forceModuleActive(false);
    EXPECT_TRUE(m_Module->IsSupported()) << "touch input is always supported";
    EXPECT_FALSE(m_Module->WantsActivation());
    // WantsActivation is asked outside the player loop, so the test feeds the axes itself; Frame
    // would run the module as well.
    HoldKey("right", true);
    Input().ProcessInput(kFrameSeconds);
    EXPECT_TRUE(m_Module->WantsActivation());
    Input().InputEndFrame();
    HoldKey("right", false);
    Input().ProcessInput(kFrameSeconds);
    Input().InputEndFrame();
    EXPECT_FALSE(m_Module->WantsActivation());
    // Without a "frame" line the touch is injected and nothing more; EndTouchFrame then puts it
    // into the snapshot that the module reads.
    Run({"touch-down 1 10 10"});
    EndTouchFrame();
    EXPECT_TRUE(m_Module->WantsActivation()) << "a touch";
    m_Module->set_enabled(false);
    m_Module->set_forceModuleActive(true);
    EXPECT_FALSE(m_Module->WantsActivation()) << "a disabled module never wants activation";
}

TEST_F(StandaloneInputModuleTest, TheDefaultsNameTheInputManagersAxesAndTheOldFlagIsTheForcedFlag)
{
    // A new component is needed because SetUp has already forced the fixture's module. The rate of
    // 10 moves a second is the hold test's 0.1 s interval, and 0.5 is its delay in seconds.
    auto* module = NewHost("Defaults")->AddComponent<StandaloneInputModule>();
    EXPECT_EQ(module->get_horizontalAxisName()->ToUtf8(), "Horizontal");
    EXPECT_EQ(module->get_verticalAxisName()->ToUtf8(), "Vertical");
    EXPECT_EQ(module->get_submitButtonName()->ToUtf8(), "Submit");
    EXPECT_EQ(module->get_cancelButtonName()->ToUtf8(), "Cancel");
    EXPECT_EQ(module->get_navigationRate(), 10.0f);
    EXPECT_EQ(module->get_navigationRepeatDelay(), 0.5f);
    EXPECT_EQ(module->get_legacyMode(), 0);
    EXPECT_FALSE(module->get_forceModuleActive());
    module->set_allowActivationOnMobileDevice(true);
    EXPECT_TRUE(module->get_forceModuleActive());

    auto* touchModule = NewHost("Old")->AddComponent<TouchInputModule>();
    touchModule->set_allowActivationOnStandalone(true);
    EXPECT_TRUE(touchModule->get_forceModuleActive());
    EXPECT_FALSE(touchModule->EmulatesTouches());
}

// Reads the mark on the class itself, where ObsoleteMarkOf reads that of a method. A class without
// the mark gives null, as the next test expects for StandaloneInputModule.
System::ObsoleteAttribute* ClassObsoleteMark(const corvane::Class& klass)
{
    return static_cast<System::ObsoleteAttribute*>(
        corvane::GetCustomAttribute(klass.GetAttributes(), corvane::ClassOf<System::ObsoleteAttribute>()));
}

TEST_F(StandaloneInputModuleTest, TheOldMembersCarryTheirObsoleteTexts)
{
    struct Row
    {
        const corvane::Class& klass;
        const char* method;
        const char* text;
    };
    const char* const mobile = "allowActivationOnMobileDevice has been deprecated. Use forceModuleActive instead "
                               "(KestrumUpgradable) -> forceModuleActive";
    const char* const standalone = "allowActivationOnStandalone has been deprecated. Use forceModuleActive instead "
                                   "(KestrumUpgradable) -> forceModuleActive";
    const Row rows[] = {
        {corvane::ClassOf<StandaloneInputModule>(), "get_allowActivationOnMobileDevice", mobile},
        {corvane::ClassOf<StandaloneInputModule>(), "get_legacyMode",
         "Mode is no longer needed on input module as it handles both mouse and keyboard simultaneously."},
        {corvane::ClassOf<TouchInputModule>(), "get_allowActivationOnStandalone", standalone},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.method);
        System::ObsoleteAttribute* mark = ObsoleteMarkOf(row.klass, row.method);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->get_Message()->ToUtf8(), row.text);
    }
    // ObsoleteMarkOf finds methods without parameters, so the setter is looked up by name and its
    // one parameter, and is checked for having the mark, not for its text.
    const corvane::Method* setter =
        corvane::ClassOf<StandaloneInputModule>().FindMethod("set_allowActivationOnMobileDevice", 1);
    ASSERT_NE(setter, nullptr);
    EXPECT_TRUE(corvane::HasAttributeOfClass(setter->attributes, corvane::ClassOf<System::ObsoleteAttribute>()));

    System::ObsoleteAttribute* touchModule = ClassObsoleteMark(corvane::ClassOf<TouchInputModule>());
    ASSERT_NE(touchModule, nullptr);
    EXPECT_EQ(touchModule->get_Message()->ToUtf8(),
              "TouchInputModule is no longer required as Touch input is now handled in StandaloneInputModule.");
    EXPECT_EQ(ClassObsoleteMark(corvane::ClassOf<StandaloneInputModule>()), nullptr);
}

TEST_F(StandaloneInputModuleTest, EveryEventSystemComponentHasItsMenuPath)
{
    struct Row
    {
        const corvane::Class& klass;
        const char* path;
    };
    const Row rows[] = {
        {corvane::ClassOf<EventSystem>(), "Event/Event System"},
        {corvane::ClassOf<EventTrigger>(), "Event/Event Trigger"},
        {corvane::ClassOf<PhysicsRaycaster>(), "Event/Physics Raycaster"},
        {corvane::ClassOf<Physics2DRaycaster>(), "Event/Physics 2D Raycaster"},
        {corvane::ClassOf<StandaloneInputModule>(), "Event/Standalone Input Module"},
        {corvane::ClassOf<TouchInputModule>(), "Event/Touch Input Module"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.klass.GetName());
        const auto* path = kestrum::test::MenuPathOf(row.klass);
        // Asserted because the path is dereferenced next: a class without a menu path ends the
        // test at its row, and the trace names the class.
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->menuPath->ToUtf8(), row.path);
    }
}
}
}
