/*
 * Scrollbars and sliders are built on an overlay canvas, driven by hand-made pointer and move
 * records, and checked for their value, their handle's anchors and what they report. The controls
 * built by the fixture's helpers share one static listener that appends to one list, and reading
 * the list through the fixture empties it. An expected list therefore holds just the reports since
 * the last reading, so the order of calls inside a test matters. The fixture also remembers the
 * handle of the control built last, from which tests find the track to press on.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Controls/Scrollbar.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace axis_control_test
{
// Notes every value a control reports.
class ValueNotes : public corvane::Object
{
    CORVANE_CLASS(ValueNotes, corvane::Object)

    static std::vector<float>& Heard()
    {
        static std::vector<float> heard;
        return heard;
    }
    static void OnValue(float value) { Heard().push_back(value); }
};
}

// Listened looks OnValue up by name in this class record, so the method must be registered here
// and both spellings must agree.
CORVANE_DEFINE_CLASS(axis_control_test::ValueNotes, ui_test::UITestsAssembly, "AxisControlTests", "ValueNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnValue))

namespace
{
using axis_control_test::ValueNotes;
using KestrumEngine::GameObject;
using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// Controls of 200 x 20 in the middle of an overlay canvas, whose world units are screen pixels.
class AxisControlTest : public graphic_test::GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        // The list is static and outlives a test, so it may still hold reports that an earlier
        // test never read.
        ValueNotes::Heard().clear();
        // Moves that navigate select through the current event system; only this test's controls count.
        Selectable::s_List = nullptr;
        EventSystem::set_current(nullptr);
        m_Events = GameObject::New(corvane::String::New("EventSystem"))->AddComponent<EventSystem>();
    }
    void TearDown() override
    {
        EventSystem::set_current(nullptr);
        GraphicTest::TearDown();
    }
    // Both builders call this last, so nothing a control reports while its handle is being
    // attached gets into the list. The delegate's target is null because OnValue is static.
    template<class Control>
    Control* Listened(Control* control)
    {
        control->get_valueChanged()->AddListener(static_cast<KestrumEngine::ScriptEventCallback<float>*>(
            System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ScriptEventCallback<float>>(), nullptr,
                                           *corvane::ClassOf<ValueNotes>().FindMethod("OnValue", 1))));
        return control;
    }
    // A scrollbar with a track filling it and a handle in the track.
    Scrollbar* NewScrollbar(Vector2 size = Vector2(200, 20))
    {
        GameObject* host = NewRect("Scrollbar", m_Canvas, size);
        auto* scrollbar = host->AddComponent<Scrollbar>();
        GameObject* area = NewRect("Track", host, size);
        // The handle gets no size of its own, so its extent is exactly the span of the anchors
        // that the scrollbar sets.
        m_Handle = NewRect("Handle", area, Vector2(0, 0))->GetComponent<RectTransform>();
        scrollbar->set_handle(m_Handle);
        return Listened(scrollbar);
    }
    // A slider whose handle, 20 wide, sits in a track as wide as the slider.
    Slider* NewSlider()
    {
        GameObject* host = NewRect("Slider", m_Canvas, Vector2(200, 20));
        auto* slider = host->AddComponent<Slider>();
        GameObject* area = NewRect("Handle Area", host, Vector2(200, 20));
        m_Handle = NewRect("Handle", area, Vector2(20, 0))->GetComponent<RectTransform>();
        slider->set_handle(m_Handle);
        return Listened(slider);
    }
    // A left press at the point of the rect, (0, 0) its lower-left to (1, 1) its upper-right corner.
    static PointerEventRecord* PressAt(RectTransform* rect, float u, float v)
    {
        // Corner 0 is the lower left and corner 2 the upper right; the point is interpolated
        // between them. On a track 200 wide, u = 0.95 lies 190 units from the left edge.
        auto* corners = corvane::Array<Vector3>::New(4);
        rect->GetCornersWorld(corners);
        const Vector3 low = (*corners)[0], high = (*corners)[2];
        auto* record = static_cast<PointerEventRecord*>(corvane::NewObject(corvane::ClassOf<PointerEventRecord>()));
        record->set_button(PointerButton::Left);
        record->set_position(Vector2(low.x + (high.x - low.x) * u, low.y + (high.y - low.y) * v));
        return record;
    }
    AxisEventRecord* Move(NavigationDirection where)
    {
        AxisEventRecord* record = AxisEventRecord::New(m_Events);
        record->set_moveDirection(where);
        return record;
    }
    // Swapping with an empty vector hands over the reports and clears the shared list in one go,
    // so a second call straight afterwards returns nothing.
    static std::vector<float> Heard()
    {
        std::vector<float> heard;
        heard.swap(ValueNotes::Heard());
        return heard;
    }

    // Belongs to the control built last: a second NewScrollbar or NewSlider in the same test
    // replaces it.
    RectTransform* m_Handle = nullptr;
    EventSystem* m_Events = nullptr;
};

TEST_F(AxisControlTest, AStepCountReadsTheNearestStepAndOnlyAChangedStepNotifies)
{
    Scrollbar* scrollbar = NewScrollbar();
    scrollbar->set_stepCount(5);
    // The rows run on one scrollbar and build on each other: an empty list means the row landed on
    // the step the row before had left. Five steps leave four gaps, so 0.3 * 4 = 1.2 rounds to 1
    // and reads 0.25, while 0.55 * 4 = 2.2 rounds to 2, which is 0.5 again. Inputs outside 0 to 1
    // end at the nearer limit.
    const struct
    {
        float input, read;
        std::vector<float> heard;
    } rows[] = {
        {0.3f, 0.25f, {0.25f}},
        // 0.375 of four steps is 1.5, which rounds to the even 2.
        {0.375f, 0.5f, {0.5f}},
        {0.375f, 0.5f, {}},
        {0.55f, 0.5f, {}},
        {-2.0f, 0.0f, {0.0f}},
        {7.0f, 1.0f, {1.0f}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.input);
        scrollbar->set_value(row.input);
        EXPECT_FLOAT_EQ(scrollbar->get_value(), row.read);
        EXPECT_EQ(Heard(), row.heard);
    }
    // One gap of the five steps is 1 / (5 - 1) = 0.25; without steps a move falls back to 0.1.
    EXPECT_FLOAT_EQ(scrollbar->StepSize(), 0.25f);
    scrollbar->set_stepCount(0);
    EXPECT_FLOAT_EQ(scrollbar->StepSize(), 0.1f);
}

TEST_F(AxisControlTest, TheHandleCoversItsSizeOfTheTrackFromTheDirectionsStart)
{
    Scrollbar* scrollbar = NewScrollbar();
    // A handle of size 0.2 leaves 0.8 of the track to travel, so it starts at value * 0.8 from the
    // direction's start. Direction 3 counts from the top: at value 0.25 the handle begins 0.2
    // below it and spans 0.8 down to 0.6.
    const struct
    {
        int32_t direction;
        float value;
        Vector2 lower, upper;
    } rows[] = {
        {0, 0.0f, {0, 0}, {0.2f, 1}},    {1, 0.0f, {0.8f, 0}, {1, 1}},     {0, 1.0f, {0.8f, 0}, {1, 1}},
        {2, 0.5f, {0, 0.4f}, {1, 0.6f}}, {3, 0.25f, {0, 0.6f}, {1, 0.8f}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.direction);
        scrollbar->set_direction(row.direction);
        scrollbar->set_value(row.value);
        scrollbar->set_handleSize(0.2f);
        EXPECT_NEAR(m_Handle->get_anchorMin().x, row.lower.x, 1e-6f);
        EXPECT_NEAR(m_Handle->get_anchorMin().y, row.lower.y, 1e-6f);
        EXPECT_NEAR(m_Handle->get_anchorMax().x, row.upper.x, 1e-6f);
        EXPECT_NEAR(m_Handle->get_anchorMax().y, row.upper.y, 1e-6f);
    }
}

TEST_F(AxisControlTest, DraggingMovesTheHandleUnlessTheTrackIsFullOrTheDirectionUnknown)
{
    Scrollbar* scrollbar = NewScrollbar();
    scrollbar->set_handleSize(0.5f);
    RectTransform* track = m_Handle->get_parent()->GetComponent<RectTransform>();
    // The handle covers the left half; grabbed in its middle and dragged to the track's 60 %.
    scrollbar->ReceiveDragBegin(PressAt(m_Handle, 0.5f, 0.5f));
    scrollbar->ReceiveDrag(PressAt(track, 0.6f, 0.5f));
    // The pointer is at 120 of 200 and holds the middle of a handle 100 wide, so the handle starts
    // at 70. It can travel 100, which gives 0.7.
    EXPECT_NEAR(scrollbar->get_value(), 0.7f, 1e-4f);

    // Written to the field, not through set_direction, so the drag itself has to cope with the
    // unknown number. The drag begun above goes on throughout; if it were followed to 90 %, the
    // value would leave 0.7.
    scrollbar->direction = 7;
    scrollbar->ReceiveDrag(PressAt(track, 0.9f, 0.5f));
    EXPECT_NEAR(scrollbar->get_value(), 0.7f, 1e-4f);
    scrollbar->direction = 0;
    // A handle as long as the track has 1 - 1 = 0 left to travel, so no pointer position can be
    // turned into a value and the old one stays.
    scrollbar->set_handleSize(1.0f);
    scrollbar->ReceiveDrag(PressAt(track, 0.9f, 0.5f));
    EXPECT_NEAR(scrollbar->get_value(), 0.7f, 1e-4f);
}

TEST_F(AxisControlTest, HoldingTheTrackBesideTheHandlePagesTowardThePointerEveryFrame)
{
    kestrum::test::FakePlayerLoop loop(1.0f / 60.0f, 1.0f / 60.0f);
    Scrollbar* scrollbar = NewScrollbar();
    scrollbar->set_handleSize(0.2f);
    RectTransform* track = m_Handle->get_parent()->GetComponent<RectTransform>();
    // The first page comes with the press.
    scrollbar->ReceivePointerDown(PressAt(track, 0.95f, 0.5f));
    loop.RunFrames(3);
    // One page from the press and one from each of the three frames. A page is the handle's size,
    // 0.2, and not the 0.1 of StepSize.
    EXPECT_EQ(Heard(), (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f}));
    // Once the handle lies under the pointer, paging stops; the release ends the routine.
    loop.RunFrames(4);
    // At 0.8 the handle spans 0.64 to 0.84 of the track, short of the pointer at 0.95. One more
    // page brings it to 0.8 to 1.0, which covers the pointer.
    EXPECT_FLOAT_EQ(scrollbar->get_value(), 1.0f);
    scrollbar->ReceivePointerUp(PressAt(track, 0.95f, 0.5f));
    loop.RunFrames(2);
    EXPECT_EQ(scrollbar->repeatRoutine, nullptr);
}

TEST_F(AxisControlTest, MovesAlongTheAxisStepTheValueUnlessANeighbourLiesThatWay)
{
    Slider* slider = NewSlider();
    slider->set_maximum(10.0f);
    slider->set_integersOnly(true);
    slider->set_value(3.0f);
    // Throws away the report of the starting value, so that the list below holds only what the
    // moves caused.
    Heard();
    EXPECT_FLOAT_EQ(slider->StepSize(), 1.0f);
    slider->ReceiveMove(Move(NavigationDirection::Right));
    EXPECT_FLOAT_EQ(slider->get_value(), 4.0f);
    slider->ReceiveMove(Move(NavigationDirection::Left));
    // Up is across this slider's axis and nothing lies that way, so the value stays at 3 and
    // nothing is reported.
    slider->ReceiveMove(Move(NavigationDirection::Up));
    EXPECT_FLOAT_EQ(slider->get_value(), 3.0f);
    EXPECT_EQ(Heard(), (std::vector<float>{4.0f, 3.0f}));

    Slider* neighbour = NewSlider();
    Navigation explicitWay = slider->get_navigation();
    explicitWay.set_mode(NavigationMode::Explicit);
    explicitWay.set_selectOnRight(neighbour);
    // The navigation record is a copy; edits to it reach the slider only when it is set again.
    slider->set_navigation(explicitWay);
    slider->ReceiveMove(Move(NavigationDirection::Right));
    EXPECT_FLOAT_EQ(slider->get_value(), 3.0f);
    EXPECT_EQ(m_Events->get_selectedObject(), neighbour->get_gameObject());
    // Automatic navigation leaves the slider's own axis to its value.
    explicitWay.set_mode(NavigationMode::Automatic);
    slider->set_navigation(explicitWay);
    // The record still names the neighbour on the right, but only the explicit mode uses that
    // name.
    EXPECT_EQ(slider->SelectableToRight(), nullptr);
}

TEST_F(AxisControlTest, APressBesideTheHandleJumpsAndOneOnItDragsFromTheGrabPoint)
{
    Slider* slider = NewSlider();
    RectTransform* track = m_Handle->get_parent()->GetComponent<RectTransform>();
    slider->ReceivePointerDown(PressAt(track, 0.75f, 0.5f));
    EXPECT_FLOAT_EQ(slider->get_value(), 0.75f);
    // Grabbed 5 units right of its centre and dragged to the track's 50 %: the centre follows 5 behind.
    slider->ReceivePointerDown(PressAt(m_Handle, 0.75f, 0.5f));
    // The press falls on the handle, so it only stores the grab offset: the handle spans 140 to
    // 160 and the pointer is at 155, 5 from the centre.
    EXPECT_FLOAT_EQ(slider->get_value(), 0.75f);
    slider->ReceiveDrag(PressAt(track, 0.5f, 0.5f));
    // The pointer at 100 less the offset of 5 puts the centre at 95, and 95 / 200 = 0.475.
    EXPECT_NEAR(slider->get_value(), 0.475f, 1e-4f);
    EXPECT_EQ(Heard(), (std::vector<float>{0.75f, slider->get_value()}));
}
}
