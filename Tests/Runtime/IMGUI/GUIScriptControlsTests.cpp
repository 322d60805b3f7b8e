// Script controls driven headless through real OnGUI passes: a layout window with a button, a
// text field and a scroll view; scrollbar and slider timing on a stand-in clock; the control IDs
// a scroll view takes.

#include "Classes/UI/Keyboard.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Runtime/IMGUI/ControlIDList.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIEventType.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Player/EngineUtilities.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUILayout.h"
#include "ScriptAPI/IMGUI/GUILayoutUtility.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/IMGUI/SliderHandler.h"
#include "ScriptAPI/IMGUI/TextEditState.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/ScriptAPI/IMGUI/GUIScriptTestSupport.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gui_script_controls_tests
{
using KestrumEngine::GUI;
using KestrumEngine::GUILayout;
using KestrumEngine::GUILayoutOptions;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using ScriptStyle = KestrumEngine::GUIStyle;

// Names both the window and its layout cache: FormEntryOnScreen looks up the cache by this ID, so
// the two uses have to agree.
constexpr int32_t kFormWindowID = 3;
constexpr Rect kFormWindowRect(100.0f, 100.0f, 300.0f, 260.0f);

// What the form's controls reported in the last pass.
struct FormResults
{
    // Adds up over the passes, while text and scroll are replaced by each one. Those two are also
    // the next pass's input, and that is how they persist.
    int32_t presses = 0;
    std::string text;
    Vector2 scroll{};
};
FormResults& Form()
{
    static FormResults results;
    return results;
}

GUILayoutOptions* Sized(float width, float height)
{
    // A new array on each call, with exactly the two options that are filled in here.
    GUILayoutOptions* options = GUILayoutOptions::New(2);
    (*options)[0] = GUILayout::Width(width);
    (*options)[1] = GUILayout::Height(height);
    return options;
}

// A window laid out automatically: a button, a text field and a scroll view of six 30-pixel rows
// in an 80-pixel view.
class FormProbe : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(FormProbe, EngineApiFixture::CorvaneBehaviour)
    void OnGUI()
    {
        // The delegate binds this probe to DrawForm, found by its name and its one parameter.
        // Renaming the method means changing this string and the class definition further down
        // too.
        auto* draw = static_cast<KestrumEngine::GUIWindowFunction*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::GUIWindowFunction>(), this,
                                           *corvane::ClassOf<FormProbe>().FindMethod("DrawForm", 1)));
        GUI::Window(kFormWindowID, kFormWindowRect, draw, corvane::String::New("Form"));
    }
    void DrawForm(int32_t)
    {
        // The order of the controls in this method is fixed by the test, which finds the button,
        // the field and the scroll view as entries 0, 1 and 2 of the window's layout.
        KestrumEngine::GUISkin* skin = GUI::get_skin();
        if (GUILayout::Button(corvane::String::New("Press"), Sized(120.0f, 30.0f)))
            ++Form().presses;
        // The field is given the text of the last pass and returns the edited one. Without storing
        // the result, typed characters would be lost at the next pass.
        corvane::String* edited = GUILayout::TextField(corvane::String::New(Form().text.c_str()), skin->get_textField(),
                                                       Sized(200.0f, 24.0f));
        Form().text = edited->ToUtf8();
        GUILayoutOptions* height = GUILayoutOptions::New(1);
        (*height)[0] = GUILayout::Height(80.0f);
        // The rows add up to 6 x 30 = 180 pixels, so an 80-pixel view can scroll by at most 100.
        Form().scroll = GUILayout::BeginScrollView(Form().scroll, height);
        for (int i = 0; i < 6; ++i)
            GUILayout::Space(30.0f);
        GUILayout::EndScrollView();
    }
};

// A scrollbar over explicit styles with 20-pixel step buttons; the value persists between passes.
struct BarSettings
{
    // The styles are null until a test sets them, which has to happen before the first pass. They
    // belong to the fixture, which finalises them and then resets these settings.
    float value = 50.0f;
    float left = 0.0f;
    float right = 100.0f;
    ScriptStyle* bar = nullptr;
    ScriptStyle* thumb = nullptr;
    ScriptStyle* button = nullptr;
};
BarSettings& Bar()
{
    static BarSettings settings;
    return settings;
}

class ScrollbarProbe : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(ScrollbarProbe, EngineApiFixture::CorvaneBehaviour)
    void OnGUI()
    {
        // The bar is 140 pixels wide. With a 20-pixel button at each end, the left one covers 0 to
        // 20, the right one 120 to 140, and 100 pixels remain between them for the thumb.
        BarSettings& bar = Bar();
        bar.value = GUI::Scrollbar(Rect(0.0f, 0.0f, 140.0f, 20.0f), bar.value, 10.0f, bar.left, bar.right, bar.bar,
                                   bar.thumb, bar.button, bar.button, true);
    }
};

// A slider 0 to 10 with a thumb of size 2 over 100 pixels without padding.
struct SliderSettings
{
    // Starts at 4, which puts the thumb at 40 to 60 on the 100-pixel track. The value is written
    // back by each pass.
    float value = 4.0f;
    ScriptStyle* track = nullptr;
    ScriptStyle* thumb = nullptr;
};
SliderSettings& Slide()
{
    static SliderSettings settings;
    return settings;
}

class SliderProbe : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(SliderProbe, EngineApiFixture::CorvaneBehaviour)
    void OnGUI()
    {
        SliderSettings& slider = Slide();
        // The ID is taken here and handed to the slider. It is requested on every pass with the
        // same hint and rectangle, so a hold begun in the input pass is recognised in later
        // repaints.
        const int32_t id = KestrumEngine::GUIUtility::GetControlID(77, 2, Rect(0.0f, 0.0f, 100.0f, 20.0f));
        slider.value = GUI::Slider(Rect(0.0f, 0.0f, 100.0f, 20.0f), slider.value, 2.0f, 0.0f, 10.0f, slider.track,
                                   slider.thumb, true, id);
    }
};

// A scroll view whose content fits: how many control IDs the pass has after it.
struct FittingResults
{
    // One entry for each OnGUI call, whatever its event. The scroll position starts off zero so
    // that the test can see it being pulled back.
    std::vector<size_t> entryCounts;
    Vector2 scroll{5.0f, 5.0f};
};
FittingResults& Fitting()
{
    static FittingResults results;
    return results;
}

class FittingScrollProbe : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(FittingScrollProbe, EngineApiFixture::CorvaneBehaviour)
    void OnGUI()
    {
        // The 100 by 50 content fits the 200 by 200 view in both directions, so neither bar is
        // needed.
        Fitting().scroll =
            GUI::BeginScrollView(Rect(0.0f, 0.0f, 200.0f, 200.0f), Fitting().scroll, Rect(0.0f, 0.0f, 100.0f, 50.0f));
        GUI::EndScrollView();
        // Counted after the view has ended, so that every ID it takes is included.
        Fitting().entryCounts.push_back(GetCurrentDisplayGUIState().idList->entries.size());
    }
};

// One single-line field of at most 5 characters, edited in place on the desktop.
KestrumEngine::GUIContent*& DesktopText()
{
    // Null outside the one test that uses it. The probe hands it on as it is, so it must be set
    // before the first pass.
    static KestrumEngine::GUIContent* content = nullptr;
    return content;
}

class DesktopFieldProbe : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(DesktopFieldProbe, EngineApiFixture::CorvaneBehaviour)
    void OnGUI()
    {
        // The field returns nothing to the probe; its edits go straight into the content object,
        // where the test reads them.
        const int32_t id = KestrumEngine::GUIUtility::GetControlID(0, 1);
        GUI::DoTextField(Rect(0.0f, 0.0f, 200.0f, 30.0f), id, DesktopText(), false, 5,
                         GUI::get_skin()->get_textField());
    }
};

// Two explicit text fields on the phone: a plain one and a secure one of at most 4 characters.
struct PhoneFields
{
    // Both contents must be set before the first pass, because OnGUI reads the secure one's text
    // directly.
    KestrumEngine::GUIContent* plain = nullptr;
    KestrumEngine::GUIContent* secure = nullptr;
    // Written by each pass, so the tests read the IDs only after a frame has run.
    int32_t plainID = 0;
    int32_t secureID = 0;
    int32_t changedPasses = 0;
};
PhoneFields& Phone()
{
    static PhoneFields fields;
    return fields;
}

class PhoneFieldsProbe : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(PhoneFieldsProbe, EngineApiFixture::CorvaneBehaviour)
    void OnGUI()
    {
        PhoneFields& fields = Phone();
        KestrumEngine::GUIStyle* style = GUI::get_skin()->get_textField();
        // Both fields ask with the same hint, so what tells them apart is the order of the two
        // requests. It has to be the same in every pass.
        fields.plainID = KestrumEngine::GUIUtility::GetControlID(0, 1);
        GUI::DoTextField(Rect(0.0f, 0.0f, 200.0f, 30.0f), fields.plainID, fields.plain, false, -1, style);
        fields.secureID = KestrumEngine::GUIUtility::GetControlID(0, 1);
        GUI::DoTextField(Rect(0.0f, 40.0f, 200.0f, 30.0f), fields.secureID, fields.secure, false, 4, style,
                         fields.secure->get_text(), u'*');
        // Counts passes that ended with the changed flag set, not single edits.
        if (GetCurrentDisplayGUIState().changed)
            ++fields.changedPasses;
    }
};
}

using gui_script_controls_tests::DesktopFieldProbe;
using gui_script_controls_tests::FittingScrollProbe;
using gui_script_controls_tests::FormProbe;
using gui_script_controls_tests::PhoneFieldsProbe;
using gui_script_controls_tests::ScrollbarProbe;
using gui_script_controls_tests::SliderProbe;
// DrawForm is listed beside OnGUI because the probe looks it up by name to build its window
// delegate.
CORVANE_DEFINE_CLASS(FormProbe, ScriptingTestClasses::ScriptingTestsAssembly, "GUIScriptControlsTests", "FormProbe",
                     corvane::kClassPublic, CORVANE_METHOD(OnGUI), CORVANE_METHOD(DrawForm))
CORVANE_DEFINE_CLASS(ScrollbarProbe, ScriptingTestClasses::ScriptingTestsAssembly, "GUIScriptControlsTests",
                     "ScrollbarProbe", corvane::kClassPublic, CORVANE_METHOD(OnGUI))
CORVANE_DEFINE_CLASS(SliderProbe, ScriptingTestClasses::ScriptingTestsAssembly, "GUIScriptControlsTests", "SliderProbe",
                     corvane::kClassPublic, CORVANE_METHOD(OnGUI))
CORVANE_DEFINE_CLASS(DesktopFieldProbe, ScriptingTestClasses::ScriptingTestsAssembly, "GUIScriptControlsTests",
                     "DesktopFieldProbe", corvane::kClassPublic, CORVANE_METHOD(OnGUI))
CORVANE_DEFINE_CLASS(PhoneFieldsProbe, ScriptingTestClasses::ScriptingTestsAssembly, "GUIScriptControlsTests",
                     "PhoneFieldsProbe", corvane::kClassPublic, CORVANE_METHOD(OnGUI))
CORVANE_DEFINE_CLASS(FittingScrollProbe, ScriptingTestClasses::ScriptingTestsAssembly, "GUIScriptControlsTests",
                     "FittingScrollProbe", corvane::kClassPublic, CORVANE_METHOD(OnGUI))

namespace gui_script_controls_tests
{
namespace
{
// A click count of 1 makes each press a single click, so two presses near each other are not given
// as a double click.
InputEvent PointerEvent(int32_t type, float x, float y)
{
    InputEvent event;
    event.Init(0);
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    event.clickCount = 1;
    return event;
}

// With key code 0 the event carries a character alone. The position is of no interest, as keys go
// to the control with the keyboard.
InputEvent TypedKey(uint16_t character, uint16_t keyCode = 0, int32_t modifiers = 0)
{
    InputEvent event = PointerEvent(kGUIEventKeyDown, 0.0f, 0.0f);
    event.character = character;
    event.keyCode = keyCode;
    event.modifiers = modifiers;
    return event;
}

// Script controls keep much of their state in statics, such as layout caches, editor states and
// the active scroller. This fixture puts them back after each test, so that none begins with
// objects of an earlier one.
class GUIScriptControlsTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        // Text fields read the input method's text and tell the input manager they want text.
        if (GetInputManagerIfAny() == nullptr)
            m_Input.emplace(kInputManagerSlot);
        RegisterAllInternalCalls();
        // Read before the initialise call, so that TearDown knows whether the module is its own to
        // close.
        m_MadeModule = GetIMGUIModule() == nullptr;
        InitializeIMGUIModule();
        DestroyGUIDispatcher();
        CreateGUIDispatcher();
        GetGUIEventManager().Clear();
        // These two hold plain values and can be reset at the start. Bar, Slide and Phone point to
        // script objects and are reset in TearDown, when those objects go.
        Form() = FormResults{};
        Fitting() = FittingResults{};
    }
    void TearDown() override
    {
        // Bar and Slide may still point to these styles for a moment. No pass runs between here
        // and their reset below.
        for (ScriptStyle* style : m_Styles)
            style->Finalize();
        // The layout statics refer to objects made in this test's passes. They are dropped before
        // the script side goes down.
        KestrumEngine::GUILayoutUtility::s_Current = nullptr;
        KestrumEngine::GUILayoutUtility::s_StoredLayouts = nullptr;
        KestrumEngine::GUILayoutUtility::s_StoredWindows = nullptr;
        // The style exists only if some pass has needed it, hence the check. It is finalised
        // before the pointer is lost.
        if (KestrumEngine::GUILayoutUtility::s_SpaceStyle != nullptr)
            KestrumEngine::GUILayoutUtility::s_SpaceStyle->Finalize();
        KestrumEngine::GUILayoutUtility::s_SpaceStyle = nullptr;
        KestrumEngine::GUIStateObjects::s_StateCache = nullptr;
        KestrumEngine::TextEditState::s_Keyactions = nullptr;
        // The two IDs rest at different values: 0 when no scroller is held, -1 when no field has
        // the touch keyboard.
        GUI::activeScrollerId = 0;
        GUI::touchKeyboardFieldId = -1;
        Phone() = PhoneFields{};
        Bar() = BarSettings{};
        Slide() = SliderSettings{};
        kestrum::test::ReleaseGUIScriptObjects();
        GetGUIEventManager().Clear();
        if (GetDisplayGUIState(0) != nullptr)
        {
            // The last event of a test may leave a control hot or focused, and a later test could
            // then find its press already claimed.
            GetDisplayGUIState(0)->shared->hotControl = 0;
            GetDisplayGUIState(0)->keyboardControl = 0;
        }
        m_Input.reset();
        BehaviourTest::TearDown();
        // The module is closed only if SetUp opened it. Otherwise it stays open for others and
        // just gets a new dispatcher.
        if (m_MadeModule)
            CleanupIMGUIModule();
        else
        {
            DestroyGUIDispatcher();
            CreateGUIDispatcher();
        }
    }
    CorvaneBehaviour& AttachGUI(const corvane::Class& klass, bool useLayout)
    {
        CorvaneBehaviour& behaviour = AttachScript(klass);
        behaviour.SetUseGUILayout(useLayout);
        return behaviour;
    }
    static GUIDispatcher& Dispatcher() { return *GetGUIDispatcher(); }
    static void Queue(const InputEvent& event) { GetGUIEventManager().QueueEvent(event); }
    // One frame: the queued events, then the repaint.
    static void Frame()
    {
        // The input pass comes first so that the repaint already shows its results. The queue is
        // not cleared: an event no control used is still there at the next frame.
        Dispatcher().RunInputPass();
        Dispatcher().RunRepaintPass(0);
    }
    // A style that does not stretch, with a fixed size when given.
    ScriptStyle* FixedStyle(float width = 0.0f, float height = 0.0f)
    {
        // Recorded in m_Styles at once, so TearDown finalises every style made here. A width or
        // height of 0 leaves that side without a fixed size.
        ScriptStyle* style = ScriptStyle::New();
        m_Styles.push_back(style);
        style->set_fixedWidth(width);
        style->set_fixedHeight(height);
        style->set_stretchWidth(false);
        return style;
    }
    // Where the entry of the window's root landed, on the screen.
    static Rect FormEntryOnScreen(int32_t index)
    {
        // Needs a frame to have run, because that is what fills the cache. Entries are placed
        // relative to the window, so its corner is added: an x of 10 inside becomes 110 on the
        // screen.
        KestrumEngine::GUILayoutCache* cache = KestrumEngine::GUILayoutUtility::SelectLayoutCache(kFormWindowID, true);
        Rect rect = cache->topLevel->EntryAt(index)->rect;
        rect.x += kFormWindowRect.x;
        rect.y += kFormWindowRect.y;
        return rect;
    }
    void UseClock(float* now)
    {
        // The clock reads through the pointer on each call, so a test moves time by assigning to
        // its variable. That variable has to outlive the last pass that asks for the time.
        m_Fakes.Add<float()>("KestrumEngine.Time::get_realtimeSinceStartup", [now] { return *now; });
    }

    bool m_MadeModule = false;
    std::optional<kestrum::test::EngineManagerScope<InputManager>> m_Input;
    std::vector<ScriptStyle*> m_Styles;
    kestrum::test::FakeNatives m_Fakes;
};

TEST_F(GUIScriptControlsTest, ALayoutWindowsButtonTextFieldAndScrollViewAnswerInjectedEvents)
{
    // Holds to the end of the test, so every frame takes the text field's desktop path.
    RuntimePlatformOverride desktop(2);
    AttachGUI(FormProbe::CorvaneStaticClass(), true);
    // This frame has no input. It is there to lay the window out, so that the positions below can
    // be read.
    Frame();
    const Rect button = FormEntryOnScreen(0);
    const Rect field = FormEntryOnScreen(1);
    const Rect scroll = FormEntryOnScreen(2);
    // Stacked top to bottom inside the window, the scroll view 80 high.
    EXPECT_LT(button.get_yMax(), field.get_yMax());
    EXPECT_LE(field.get_yMax(), scroll.y);
    EXPECT_EQ(scroll.height, 80.0f);

    // A press and release on the button count once.
    Queue(PointerEvent(kGUIEventMouseDown, button.get_center().x, button.get_center().y));
    // The press and the release go through the same input pass, one after the other.
    Queue(PointerEvent(kGUIEventMouseUp, button.get_center().x, button.get_center().y));
    Frame();
    EXPECT_EQ(Form().presses, 1);
    // A frame without new input must not count again: the used events have left the queue.
    Frame();
    EXPECT_EQ(Form().presses, 1);

    // A click gives the field the keyboard; typed characters go in, a bound key edits, a line feed
    // is refused by the single-line field, and a tab is left to move the focus.
    Queue(PointerEvent(kGUIEventMouseDown, field.get_center().x, field.get_center().y));
    Queue(PointerEvent(kGUIEventMouseUp, field.get_center().x, field.get_center().y));
    Frame();
    // An ID of 0 would mean that the click gave the keyboard to nobody, and the editor lookup
    // below would make no sense.
    const int32_t fieldID = KestrumEngine::GUIUtility::get_keyboardControl();
    ASSERT_NE(fieldID, 0);
    corvane::Object* editor = KestrumEngine::GUIUtility::GetStateObject(
        System::Type::From(KestrumEngine::TextEditState::CorvaneStaticClass()), fieldID);
    EXPECT_TRUE(static_cast<KestrumEngine::TextEditState*>(editor)->hasFocus);
    // The field goes from "h" to "hi", refuses the line feed, becomes "hi!", and the key with code
    // 8 takes the "!" away again. The result "hi" depends on every one of these steps.
    Queue(TypedKey('h'));
    Queue(TypedKey('i'));
    Queue(TypedKey('\n'));
    Queue(TypedKey('!'));
    Queue(TypedKey(0, 8, KestrumEngine::Event::kFunctionKey));
    Frame();
    EXPECT_EQ(Form().text, "hi");
    // Carries both the tab character and key code 9, yet neither may end up in the text.
    Queue(TypedKey('\t', 9));
    Frame();
    EXPECT_EQ(Form().text, "hi");

    // The wheel over the view moves it 20 pixels a step, within the 180 - 80 the content allows.
    InputEvent wheel = PointerEvent(kGUIEventScrollWheel, scroll.get_center().x, scroll.get_center().y);
    // 3 steps at 20 pixels each make the 60 expected below.
    wheel.mouseDelta = Vector2f(0.0f, 3.0f);
    Queue(wheel);
    Frame();
    Frame();
    EXPECT_EQ(Form().scroll.y, 60.0f);
    // Another 60 would give 120, which is cut to the 100 the content allows.
    Queue(wheel);
    Frame();
    Frame();
    EXPECT_EQ(Form().scroll.y, 100.0f);
}

TEST_F(GUIScriptControlsTest, AHeldScrollbarButtonStepsAtOnceAfter250MsThenEvery30Ms)
{
    float now = 10.0f;
    UseClock(&now);
    Bar().bar = FixedStyle();
    Bar().thumb = FixedStyle();
    // Only the buttons have a fixed width. This sets where the presses at 10 and 130 land.
    Bar().button = FixedStyle(20.0f, 0.0f);
    AttachGUI(ScrollbarProbe::CorvaneStaticClass(), false);
    struct Case
    {
        const char* what;
        float left;
        float right;
        float pressX;
        // The value after the press's repaint, then after repaints at +0.1, +0.25, +0.26, +0.29 s.
        std::vector<float> values;
    };
    // Each step is 10. For the left button: 40 at the press, nothing at +0.1, 30 at +0.25 when the
    // first wait ends, nothing at +0.26 because the next step is due at +0.28, then 20 at +0.29.
    const Case cases[] = {
        {"left button", 0.0f, 100.0f, 10.0f, {40.0f, 40.0f, 30.0f, 30.0f, 20.0f}},
        {"right button", 0.0f, 100.0f, 130.0f, {60.0f, 60.0f, 70.0f, 70.0f, 80.0f}},
        // Reversed, the left button adds.
        {"left button of a reversed bar", 100.0f, 0.0f, 10.0f, {60.0f, 60.0f, 70.0f, 70.0f, 80.0f}},
    };
    float start = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bar().value = 50.0f;
        Bar().left = c.left;
        Bar().right = c.right;
        // Each case must start without a hold, or its press would meet the state of the case
        // before.
        GUI::activeScrollerId = 0;
        // Time only moves forward between cases: the first ends at 10.29 and the second starts at
        // 20.
        start += 10.0f;
        now = start;
        Queue(PointerEvent(kGUIEventMouseDown, c.pressX, 10.0f));
        Frame();
        std::vector<float> values{Bar().value};
        for (float later : {0.1f, 0.25f, 0.26f, 0.29f})
        {
            now = start + later;
            // No event is queued here. The repeat is driven by repaints and the clock alone while
            // the button is held.
            Dispatcher().RunRepaintPass(0);
            values.push_back(Bar().value);
        }
        // Whole-number steps are exact in a float, so the lists can be compared directly.
        EXPECT_EQ(values, c.values);
        Queue(PointerEvent(kGUIEventMouseUp, c.pressX, 10.0f));
        Frame();
        EXPECT_EQ(GUI::activeScrollerId, 0) << "the release ends the hold";
    }
}

TEST_F(GUIScriptControlsTest, AScrollbarValueStaysWithinTheRangeLessTheThumb)
{
    Bar().bar = FixedStyle();
    Bar().thumb = FixedStyle();
    Bar().button = FixedStyle(20.0f, 0.0f);
    AttachGUI(ScrollbarProbe::CorvaneStaticClass(), false);
    // A range of 0 to 100 less the thumb's 10 leaves 0 to 90, so 95 becomes 90 and -5 becomes 0.
    // Swapping the ends changes nothing, and 30 is within the range and stays.
    const struct
    {
        float left;
        float right;
        float value;
        float result;
    } cases[] = {{0, 100, 95, 90}, {0, 100, -5, 0}, {100, 0, 95, 90}, {100, 0, -5, 0}, {0, 100, 30, 30}};
    for (const auto& c : cases)
    {
        Bar().left = c.left;
        Bar().right = c.right;
        Bar().value = c.value;
        // A repaint alone is enough to correct the value; no input is needed.
        Dispatcher().RunRepaintPass(0);
        EXPECT_EQ(Bar().value, c.result) << c.left << " to " << c.right << " from " << c.value;
    }
}

TEST_F(GUIScriptControlsTest, SliderGeometryFollowsThePixelsPerValue)
{
    // The handlers below are used outside any pass, so an event has to be made current by hand.
    KestrumEngine::Event::Internal_MakeMasterEventCurrent(0);
    KestrumEngine::SliderHandler handler{
        Rect(0.0f, 0.0f, 100.0f, 20.0f), 4.0f, 2.0f, 0.0f, 10.0f, FixedStyle(), FixedStyle(), true, 5};
    // 100 pixels over a range of 10 give 10 per value. The thumb therefore starts at 4 x 10 = 40
    // and is 2 x 10 = 20 wide.
    EXPECT_EQ(handler.PixelsPerValue(), 10.0f);
    const Rect thumb = handler.ThumbRectangle();
    EXPECT_EQ(thumb.x, 40.0f);
    EXPECT_EQ(thumb.get_xMax(), 60.0f);
    // A 6-pixel thumb is hit up to 3 pixels outside each side.
    KestrumEngine::SliderHandler narrow{
        Rect(0.0f, 0.0f, 106.0f, 20.0f), 4.0f, 0.0f, 0.0f, 10.0f, FixedStyle(), FixedStyle(6.0f), true, 6};
    // This slider's size is 0, so the thumb's width comes from the style's fixed 6 pixels.
    const Rect drawn = narrow.ThumbRectangle();
    const Rect hit = narrow.ThumbHitRect();
    EXPECT_EQ(drawn.width, 6.0f);
    // 3 pixels on each side make the area that takes a press 12 wide, twice what is drawn.
    EXPECT_EQ(hit.x, drawn.x - 3.0f);
    EXPECT_EQ(hit.get_xMax(), drawn.get_xMax() + 3.0f);
    // Reversed, the thumb spans the whole height.
    KestrumEngine::SliderHandler reversed{
        Rect(0.0f, 0.0f, 100.0f, 20.0f), 4.0f, 2.0f, 10.0f, 0.0f, FixedStyle(), FixedStyle(), true, 7};
    // The same 100 pixels divided by 0 - 10: the sign carries the direction.
    EXPECT_EQ(reversed.PixelsPerValue(), -10.0f);
    EXPECT_EQ(reversed.ThumbRectangle().height, 20.0f);
}

TEST_F(GUIScriptControlsTest, APressInTheTroughPagesAndRepeatsUntilTheThumbReachesThePointer)
{
    float now = 3.0f;
    UseClock(&now);
    Slide().track = FixedStyle();
    Slide().thumb = FixedStyle();
    AttachGUI(SliderProbe::CorvaneStaticClass(), false);
    // The thumb at 4 spans 40 to 60; a press at 99 pages by 0.9 x 2 at once.
    Queue(PointerEvent(kGUIEventMouseDown, 99.0f, 10.0f));
    // Only the input pass runs, so the value below is the work of the press itself, before any
    // repaint could repeat it.
    Dispatcher().RunInputPass();
    // 4 + 1.8 = 5.8. The page has no exact binary form, hence the comparison with a tolerance.
    EXPECT_FLOAT_EQ(Slide().value, 5.8f);
    std::vector<float> values;
    // One more page comes at +0.25 (7.6), none at +0.26. At +0.3 a full page would give 9.4, past
    // the highest allowed 10 - 2 = 8.
    for (float later : {0.1f, 0.25f, 0.26f, 0.3f, 0.35f})
    {
        now = 3.0f + later;
        Dispatcher().RunRepaintPass(0);
        values.push_back(Slide().value);
    }
    ASSERT_EQ(values.size(), 5u);
    EXPECT_FLOAT_EQ(values[0], 5.8f);
    EXPECT_FLOAT_EQ(values[1], 7.6f);
    EXPECT_FLOAT_EQ(values[2], 7.6f);
    // Clamped to the end less the thumb, which now covers the pointer: the paging stops.
    EXPECT_FLOAT_EQ(values[3], 8.0f);
    EXPECT_FLOAT_EQ(values[4], 8.0f);
    // The hold ended by itself, with no release queued.
    EXPECT_EQ(KestrumEngine::GUIUtility::get_hotControl(), 0);
}

TEST_F(GUIScriptControlsTest, OnThePhoneATapMovesTheKeyboardAndItsTextComesBackOnRepaint)
{
    RuntimePlatformOverride phone(8);
    Phone() = PhoneFields{};
    Phone().plain = KestrumEngine::GUIContent::New(corvane::String::New("one"));
    Phone().secure = KestrumEngine::GUIContent::New(corvane::String::New("pin"));
    AttachGUI(PhoneFieldsProbe::CorvaneStaticClass(), false);
    // Editor states are found by type and control ID. Asking afresh each time shows what the field
    // itself would get at that moment.
    auto editorOf = [](int32_t id) {
        return static_cast<KestrumEngine::TextEditState*>(KestrumEngine::GUIUtility::GetStateObject(
            System::Type::From(KestrumEngine::TextEditState::CorvaneStaticClass()), id));
    };
    // y = 10 lies in the plain field, which covers 0 to 30; the later tap at 50 lies in the secure
    // one, from 40 to 70.
    Queue(PointerEvent(kGUIEventMouseDown, 10.0f, 10.0f));
    Frame();
    EXPECT_EQ(GUI::touchKeyboardFieldId, Phone().plainID);
    EXPECT_EQ(KestrumEngine::GUIUtility::get_keyboardControl(), Phone().plainID);
    ASSERT_NE(editorOf(Phone().plainID)->onScreenKeyboard, nullptr);
    // Stands in for the user typing on the system keyboard. The field picks the text up during the
    // next frame.
    KeyboardDelegate::Instance().setText("typed");
    Frame();
    EXPECT_EQ(Phone().plain->get_text()->ToUtf8(), "typed");

    // The second field takes the keyboard; the first keeps its text but no keyboard.
    Queue(PointerEvent(kGUIEventMouseDown, 10.0f, 50.0f));
    Frame();
    EXPECT_EQ(GUI::touchKeyboardFieldId, Phone().secureID);
    EXPECT_EQ(editorOf(Phone().plainID)->onScreenKeyboard, nullptr);
    ASSERT_NE(editorOf(Phone().secureID)->onScreenKeyboard, nullptr);
    // 8 characters for a field that takes 4.
    KeyboardDelegate::Instance().setText("secret12");
    Frame();
    // Cut to the field's limit; drawn masked, yet the caller's text is the text itself.
    EXPECT_EQ(Phone().secure->get_text()->ToUtf8(), "secr");
    EXPECT_EQ(Phone().plain->get_text()->ToUtf8(), "typed");
    // Text arriving from the open keyboard does not set the changed flag. That happens when input
    // is finished, as the next lines show.
    EXPECT_EQ(Phone().changedPasses, 0);

    KeyboardDelegate::Instance().textInputDone();
    // The second frame shows that the end of input is reported once and not on every pass after
    // it.
    Frame();
    Frame();
    EXPECT_EQ(Phone().changedPasses, 1);
    EXPECT_EQ(editorOf(Phone().secureID)->onScreenKeyboard, nullptr);
    // The delegate is a single shared instance and would carry its text into later tests.
    KeyboardDelegate::Destroy();
}

TEST_F(GUIScriptControlsTest, ADesktopFieldTakesReturnOnlyWithAltAndCutsAtItsLimit)
{
    RuntimePlatformOverride desktop(2);
    DesktopText() = KestrumEngine::GUIContent::New(corvane::String::New("old text"));
    // Points to the same object the field edits, so the changes can be read here without asking
    // the probe.
    KestrumEngine::GUIContent* kept = DesktopText();
    AttachGUI(DesktopFieldProbe::CorvaneStaticClass(), false);
    // Shown, the text is cut to the limit at once.
    Frame();
    // 8 characters cut to 5, the space included, before the field has had any input.
    EXPECT_EQ(kept->get_text()->ToUtf8(), "old t");
    Queue(PointerEvent(kGUIEventMouseDown, 10.0f, 10.0f));
    Queue(PointerEvent(kGUIEventMouseUp, 10.0f, 10.0f));
    Frame();
    // Select all through its binding, then type over it.
    KestrumEngine::Event* selectAll = KestrumEngine::Event::KeyboardEvent(corvane::String::New("^a"));
    // Copied out of the native record before Finalize gives that record up.
    InputEvent bound = *static_cast<InputEvent*>(selectAll->m_Native);
    selectAll->Finalize();
    Queue(bound);
    // The "x" replaces the whole selection. The plain return after "y" is refused, which leaves
    // "xy".
    Queue(TypedKey('x'));
    Queue(TypedKey('y'));
    Queue(TypedKey('\n'));
    Frame();
    EXPECT_EQ(kept->get_text()->ToUtf8(), "xy");
    // With Alt the line feed goes in as the third character, "z" and "a" fill the field to 5, and
    // "b" no longer fits.
    Queue(TypedKey('\n', 0, KestrumEngine::Event::kAlt));
    Queue(TypedKey('z'));
    Queue(TypedKey('a'));
    Queue(TypedKey('b'));
    Frame();
    EXPECT_EQ(kept->get_text()->ToUtf8(), "xy\nza");
    // Drops the static's hold on the content, so it does not outlast this test.
    DesktopText() = nullptr;
}

TEST_F(GUIScriptControlsTest, AFittingScrollViewShowsNoBarsYetTakesSixControlIDs)
{
    AttachGUI(FittingScrollProbe::CorvaneStaticClass(), true);
    // Far outside the view, so the press goes through a pass without touching the scroll position.
    Queue(PointerEvent(kGUIEventMouseDown, 500.0f, 500.0f));
    Frame();
    // Layout, press, layout and repaint: one ID of the view and six of its bars each time.
    ASSERT_FALSE(Fitting().entryCounts.empty());
    // The count must be equal in every pass. If it changed with the event, controls after the view
    // would get different IDs from one pass to the next.
    for (size_t count : Fitting().entryCounts)
        EXPECT_EQ(count, 7u);
    // Both started at 5. Content that fits leaves nothing to scroll, so the position goes back to
    // 0.
    EXPECT_EQ(Fitting().scroll.x, 0.0f);
    EXPECT_EQ(Fitting().scroll.y, 0.0f);
}
}
}
