/*
 * Checks how GestureEvents turns raised gestures into events: which ones fire, in what order and
 * after what wait. The fixture hooks static handlers of GestureListener onto the static event
 * fields, and the handlers write a line for what they hear into one shared list. A test raises a
 * gesture, may run the loop to let time pass, and compares the list. Events, list and instance are
 * static and survive a test, so the fixture clears them around it. The remaining tests cover the
 * gesture records' defaults, the touch lookup and the scaling of screen points.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Views/Presentation/GestureEvents.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gesture_events_tests
{
using KestrumEngine::Vector2;

// The handlers are static and have no object to write to, so the list is a function's static that
// they share with the tests. It is built on first use, and tests clear it before a new round.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

// Gives the tap and finger counts but no position; the position events have lines of their own.
std::string DescribeTap(const char* event, TapGesture* tap)
{
    return std::string(event) + " n" + std::to_string(tap->TapCount) + " f" + std::to_string(tap->FingerCount);
}

std::string DescribePosition(const char* event, Vector2 at)
{
    // The cast drops fractions, so the tests use points whose expected values are whole numbers.
    return std::string(event) + " (" + std::to_string(static_cast<int>(at.x)) + "," +
           std::to_string(static_cast<int>(at.y)) + ")";
}

// Notes every event it hears, in order, with what matters of its argument.
class GestureListener : public corvane::Object
{
    // Makes the class known to the script runtime, so that its methods can be found by name and
    // bound to delegates.
    CORVANE_CLASS(GestureListener, corvane::Object)
    static void OnTap(TapGesture* tap) { Heard().push_back(DescribeTap("Tap", tap)); }
    static void OnMultiFingerTap(TapGesture* tap) { Heard().push_back(DescribeTap("MultiFingerTap", tap)); }
    static void OnLongTap(TapGesture* tap) { Heard().push_back(DescribeTap("LongTap", tap)); }
    static void OnMultiFingerLongTap(TapGesture* tap) { Heard().push_back(DescribeTap("MultiFingerLongTap", tap)); }
    static void OnTapAt(Vector2 at) { Heard().push_back(DescribePosition("TapAt", at)); }
    static void OnDoubleTapAt(Vector2 at) { Heard().push_back(DescribePosition("DoubleTapAt", at)); }
    static void OnTwoFingerTapAt(Vector2 at) { Heard().push_back(DescribePosition("TwoFingerTapAt", at)); }
    static void OnTwoFingerDoubleTapAt(Vector2 at) { Heard().push_back(DescribePosition("TwoFingerDoubleTapAt", at)); }
    static void OnTwoFingerLongTapAt(Vector2 at) { Heard().push_back(DescribePosition("TwoFingerLongTapAt", at)); }
    static void OnDragEnded(DragGesture*) { Heard().push_back("DragEnded"); }
    static void OnMultiFingerDragEnded(DragGesture*) { Heard().push_back("MultiFingerDragEnded"); }
    static void OnTwoFingerDragEndedAt(Vector2 at) { Heard().push_back(DescribePosition("TwoFingerDragEndedAt", at)); }
    static void OnDrag(DragGesture*) { Heard().push_back("Drag"); }
    static void OnTwoFingerDrag(DragGesture*) { Heard().push_back("TwoFingerDrag"); }
    static void OnMultiFingerDrag(DragGesture*) { Heard().push_back("MultiFingerDrag"); }
    static void OnHoldProgress(HoldGesture*) { Heard().push_back("HoldProgress"); }
    static void OnTwoFingerHoldProgress(HoldGesture*) { Heard().push_back("TwoFingerHoldProgress"); }
    static void OnMultiFingerHoldProgress(HoldGesture*) { Heard().push_back("MultiFingerHoldProgress"); }
    static void OnHoldEnded(HoldGesture*) { Heard().push_back("HoldEnded"); }
    static void OnTwoFingerHoldEnded(HoldGesture*) { Heard().push_back("TwoFingerHoldEnded"); }
    static void OnMultiFingerHoldEnded(HoldGesture*) { Heard().push_back("MultiFingerHoldEnded"); }
    static void OnPinch(PinchGesture* pinch)
    {
        Heard().push_back("Pinch " + std::to_string(static_cast<int>(pinch->Amount)));
    }
    static void OnTouchBegan(Vector2 at) { Heard().push_back(DescribePosition("TouchBegan", at)); }
};
}

// Listen finds handlers by name in this list, so a new handler has to be added here as well as in
// the class. It stands outside the namespace and names the class in full.
CORVANE_DEFINE_CLASS(gesture_events_tests::GestureListener, GameAssembly, "Tests", "GestureEventsTestListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnTap), CORVANE_METHOD(OnMultiFingerTap),
                     CORVANE_METHOD(OnLongTap), CORVANE_METHOD(OnMultiFingerLongTap), CORVANE_METHOD(OnTapAt),
                     CORVANE_METHOD(OnDoubleTapAt), CORVANE_METHOD(OnTwoFingerTapAt),
                     CORVANE_METHOD(OnTwoFingerDoubleTapAt), CORVANE_METHOD(OnTwoFingerLongTapAt),
                     CORVANE_METHOD(OnDragEnded), CORVANE_METHOD(OnMultiFingerDragEnded),
                     CORVANE_METHOD(OnTwoFingerDragEndedAt), CORVANE_METHOD(OnDrag), CORVANE_METHOD(OnTwoFingerDrag),
                     CORVANE_METHOD(OnMultiFingerDrag), CORVANE_METHOD(OnHoldProgress),
                     CORVANE_METHOD(OnTwoFingerHoldProgress), CORVANE_METHOD(OnMultiFingerHoldProgress),
                     CORVANE_METHOD(OnHoldEnded), CORVANE_METHOD(OnTwoFingerHoldEnded),
                     CORVANE_METHOD(OnMultiFingerHoldEnded), CORVANE_METHOD(OnPinch), CORVANE_METHOD(OnTouchBegan))

namespace gesture_events_tests
{
// Appends a delegate for the named GestureListener method to an event. The event is passed as a
// reference to the pointer because Combine returns a new delegate that has to be stored back. The
// target is null since the handlers are static, and the lookup asks for one parameter. The result
// is dereferenced at once, so the name must be a registered one.
template<class Handler>
void Listen(Handler*& event, const char* method)
{
    auto* added = System::MulticastDelegate::New(corvane::ClassOf<Handler>(), nullptr,
                                                 *corvane::ClassOf<GestureListener>().FindMethod(method, 1));
    event = static_cast<Handler*>(System::MulticastDelegate::Combine(event, added));
}

// Holds a host with one live GestureEvents. The raw touch events are left without a listener here,
// because waking a component replaces what is on them.
class GestureEventsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Heard().clear();
        // Handlers are cleared before the component wakes and added afterwards. Handlers left on
        // an event would be combined with the new ones and write their lines twice.
        ClearEvents();
        m_Host = KestrumEngine::GameObject::New(corvane::String::New("Gestures"));
        m_Events = m_Host->AddComponent<GestureEvents>();
        Listen(GestureEvents::Tap, "OnTap");
        Listen(GestureEvents::MultiFingerTap, "OnMultiFingerTap");
        Listen(GestureEvents::LongTap, "OnLongTap");
        Listen(GestureEvents::MultiFingerLongTap, "OnMultiFingerLongTap");
        Listen(GestureEvents::TapAt, "OnTapAt");
        Listen(GestureEvents::DoubleTapAt, "OnDoubleTapAt");
        Listen(GestureEvents::TwoFingerTapAt, "OnTwoFingerTapAt");
        Listen(GestureEvents::TwoFingerDoubleTapAt, "OnTwoFingerDoubleTapAt");
        Listen(GestureEvents::TwoFingerLongTapAt, "OnTwoFingerLongTapAt");
        Listen(GestureEvents::DragEnded, "OnDragEnded");
        Listen(GestureEvents::MultiFingerDragEnded, "OnMultiFingerDragEnded");
        Listen(GestureEvents::TwoFingerDragEndedAt, "OnTwoFingerDragEndedAt");
        Listen(GestureEvents::Drag, "OnDrag");
        Listen(GestureEvents::TwoFingerDrag, "OnTwoFingerDrag");
        Listen(GestureEvents::MultiFingerDrag, "OnMultiFingerDrag");
        Listen(GestureEvents::HoldProgress, "OnHoldProgress");
        Listen(GestureEvents::TwoFingerHoldProgress, "OnTwoFingerHoldProgress");
        Listen(GestureEvents::MultiFingerHoldProgress, "OnMultiFingerHoldProgress");
        Listen(GestureEvents::HoldEnded, "OnHoldEnded");
        Listen(GestureEvents::TwoFingerHoldEnded, "OnTwoFingerHoldEnded");
        Listen(GestureEvents::MultiFingerHoldEnded, "OnMultiFingerHoldEnded");
        Listen(GestureEvents::Pinch, "OnPinch");
    }
    void TearDown() override
    {
        ClearEvents();
        // The instance pointer is static too, so it is dropped here and does not lead the next
        // test to a destroyed component.
        GestureEvents::instance = nullptr;
        // The option test destroys the host itself and sets the pointer to null, so there may be
        // nothing left to destroy.
        if (KestrumEngine::Object::op_Implicit(m_Host))
            KestrumEngine::Object::DestroyImmediate(m_Host);
        GameFixture::TearDown();
    }
    // Lists the event fields one by one, including the raw touch events that SetUp does not listen
    // to. An event added to the fixture has to be added here too, or its handlers would carry
    // over.
    static void ClearEvents()
    {
        GestureEvents::Tap = nullptr;
        GestureEvents::MultiFingerTap = nullptr;
        GestureEvents::LongTap = nullptr;
        GestureEvents::MultiFingerLongTap = nullptr;
        GestureEvents::TapAt = nullptr;
        GestureEvents::DoubleTapAt = nullptr;
        GestureEvents::TwoFingerTapAt = nullptr;
        GestureEvents::TwoFingerDoubleTapAt = nullptr;
        GestureEvents::TwoFingerLongTapAt = nullptr;
        GestureEvents::DragEnded = nullptr;
        GestureEvents::MultiFingerDragEnded = nullptr;
        GestureEvents::TwoFingerDragEndedAt = nullptr;
        GestureEvents::Drag = nullptr;
        GestureEvents::TwoFingerDrag = nullptr;
        GestureEvents::MultiFingerDrag = nullptr;
        GestureEvents::HoldProgress = nullptr;
        GestureEvents::TwoFingerHoldProgress = nullptr;
        GestureEvents::MultiFingerHoldProgress = nullptr;
        GestureEvents::HoldEnded = nullptr;
        GestureEvents::TwoFingerHoldEnded = nullptr;
        GestureEvents::MultiFingerHoldEnded = nullptr;
        GestureEvents::Pinch = nullptr;
        GestureEvents::TouchBegan = nullptr;
        GestureEvents::TouchEnded = nullptr;
        GestureEvents::TouchHeld = nullptr;
    }
    // Finger i sits at (10i, 20i) with id i, so the middle is easy to work out: two fingers at
    // (0,0) and (10,20) give (5,10), the point that the two-finger events report.
    static TapGesture* FingersTap(int32_t tapCount, int32_t fingers)
    {
        auto* positions = corvane::Array<Vector2>::New(fingers);
        auto* ids = corvane::Array<int32_t>::New(fingers);
        for (int32_t i = 0; i < fingers; ++i)
        {
            (*positions)[static_cast<size_t>(i)] = Vector2(static_cast<float>(10 * i), static_cast<float>(20 * i));
            (*ids)[static_cast<size_t>(i)] = i;
        }
        return TapGesture::NewMultiFinger(tapCount, fingers, positions, ids);
    }
    // The fixed point (3,4) is the one that shows up in the expected TapAt and DoubleTapAt lines.
    static TapGesture* OneFingerTap(int32_t tapCount) { return TapGesture::New(tapCount, Vector2(3.0f, 4.0f)); }
    // Runs frames of the loop until the virtual time has moved on by at least the seconds.
    void RunFor(float seconds)
    {
        // A frame of the loop counts as 0.25 s here. Adding 0.5 before the cast rounds to the
        // nearest frame: 0.5 s gives 2.5, so 2 frames, and 1.5 s gives 6. Pass multiples of 0.25,
        // as the tests do; 0.1 s would run no frame.
        const int frames = static_cast<int>(seconds / 0.25f + 0.5f);
        m_Loop->RunFrames(frames);
    }

    KestrumEngine::GameObject* m_Host = nullptr;
    GestureEvents* m_Events = nullptr;
};

TEST_F(GestureEventsTest, TapsAreRoutedByFingerAndTapCountWithTheWaitOff)
{
    const struct
    {
        // Each row gives the position event, if there is one, and then the general event. Position
        // events exist for one and two fingers with a count of 1 or 2; a triple tap or a third
        // finger raises the general event alone.
        int32_t fingers;
        int32_t tapCount;
        std::vector<std::string> heard;
    } cases[] = {
        {1, 1, {"TapAt (3,4)", "Tap n1 f1"}},
        {1, 2, {"DoubleTapAt (3,4)", "Tap n2 f1"}},
        {1, 3, {"Tap n3 f1"}},
        {2, 1, {"TwoFingerTapAt (5,10)", "MultiFingerTap n1 f2"}},
        {2, 2, {"TwoFingerDoubleTapAt (5,10)", "MultiFingerTap n2 f2"}},
        {3, 1, {"MultiFingerTap n1 f3"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fingers) + " fingers, count " + std::to_string(c.tapCount));
        Heard().clear();
        // Waiting is off unless a test turns it on, so the general event arrives within this call
        // and no frame needs to run.
        GestureEvents::RaiseTap(c.fingers == 1 ? OneFingerTap(c.tapCount) : FingersTap(c.tapCount, c.fingers));
        EXPECT_EQ(Heard(), c.heard);
    }
}

TEST_F(GestureEventsTest, HoldsDragsAndLongTapsWithTwoFingersRaiseTheTwoFingerEventFirst)
{
    // Only the lengths matter here: the arrays stay zeroed, and the hold gets its position
    // separately as the point "at".
    auto ids = [](int32_t count) { return corvane::Array<int32_t>::New(count); };
    auto positions = [](int32_t count) { return corvane::Array<Vector2>::New(count); };
    const Vector2 at(7.0f, 8.0f);
    const struct
    {
        // Two fingers raise the special event and then the multi-finger one; three raise only the
        // latter. The drag end reports the (7,8) given to the record, while the long tap comes
        // from FingersTap and reports the middle (5,10).
        int32_t fingers;
        std::vector<std::string> heard;
    } cases[] = {
        {1, {"HoldProgress", "HoldEnded", "Drag", "DragEnded", "LongTap n1 f1"}},
        {2,
         {"TwoFingerHoldProgress", "MultiFingerHoldProgress", "TwoFingerHoldEnded", "MultiFingerHoldEnded",
          "TwoFingerDrag", "MultiFingerDrag", "TwoFingerDragEndedAt (7,8)", "MultiFingerDragEnded",
          "TwoFingerLongTapAt (5,10)", "MultiFingerLongTap n1 f2"}},
        {3,
         {"MultiFingerHoldProgress", "MultiFingerHoldEnded", "MultiFingerDrag", "MultiFingerDragEnded",
          "MultiFingerLongTap n1 f3"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fingers);
        Heard().clear();
        HoldGesture* hold = c.fingers == 1
                                ? HoldGesture::New(at, 0.5f)
                                : HoldGesture::NewMultiFinger(positions(c.fingers), ids(c.fingers), at, 0.5f);
        // A multi-finger hold is not told its finger count; it follows from the arrays passed in.
        EXPECT_EQ(hold->FingerCount, c.fingers);
        GestureEvents::RaiseHoldProgress(hold);
        GestureEvents::RaiseHoldEnded(hold);
        DragGesture* drag = DragGesture::New(at, Vector2(1.0f, 0.0f), c.fingers);
        GestureEvents::RaiseDrag(drag);
        GestureEvents::RaiseDragEnded(drag);
        GestureEvents::RaiseLongTap(c.fingers == 1 ? OneFingerTap(1) : FingersTap(1, c.fingers));
        EXPECT_EQ(Heard(), c.heard);
    }
}

TEST_F(GestureEventsTest, ALoneTapInTheWaitIsRaisedOnceTheWaitOfTwoWindowsHasPassed)
{
    // With the wait on, RaiseTap sends the position event at once but holds back the general one
    // until it is clear that no second tap follows.
    GestureEvents::SetWaitForMultiTap(true);
    GestureEvents::RaiseTap(OneFingerTap(1));
    EXPECT_EQ(Heard(), std::vector<std::string>{"TapAt (3,4)"}) << "the position event is never held back";
    // The wait of 0.7 s lies between the two checks, at 0.5 s and at 1.0 s. With frames of 0.25 s
    // it is over in the third frame.
    RunFor(0.5f);
    EXPECT_EQ(Heard().size(), 1u) << "0.7 s have not passed yet";
    RunFor(0.5f);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"TapAt (3,4)", "Tap n1 f1"}));
    // The counter goes back to 0 when the wait ends, so the next tap starts a new count.
    EXPECT_EQ(m_Events->TapCounter, 0);
}

TEST_F(GestureEventsTest, ADoubleTapInsideTheWaitIsRaisedAtOnceAndSwallowsThePendingSingleTap)
{
    GestureEvents::SetWaitForMultiTap(true);
    GestureEvents::RaiseTap(OneFingerTap(1));
    RunFor(0.25f);
    // This comes 0.25 s into the first tap's wait. A double tap has nothing more to wait for, so
    // its general event follows the position event directly.
    GestureEvents::RaiseTap(OneFingerTap(2));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"TapAt (3,4)", "DoubleTapAt (3,4)", "Tap n2 f1"}));
    // Long enough for the first tap's wait to run out; when it does, it must find its tap already
    // dealt with and raise nothing.
    RunFor(1.5f);
    EXPECT_EQ(Heard().size(), 3u) << "the first tap's wait ends without a tap";
}

TEST_F(GestureEventsTest, TwoSingleTapsInOneWaitRaiseTheLastAndLaterTapsAreNotLost)
{
    GestureEvents::SetWaitForMultiTap(true);
    GestureEvents::RaiseTap(OneFingerTap(1));
    RunFor(0.25f);
    // Both taps have a count of 1, so this is not a double tap but two single ones within a wait.
    // Both give their position event, but only one general event comes out.
    GestureEvents::RaiseTap(TapGesture::New(1, Vector2(9.0f, 9.0f)));
    // The second tap came at 0.25 s, so even a full wait counted from there ends at 0.95 s, well
    // within this run.
    RunFor(1.5f);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"TapAt (3,4)", "TapAt (9,9)", "Tap n1 f1"}));
    EXPECT_EQ(m_Events->TapCounter, 0) << "the count starts afresh";
    Heard().clear();
    // A counter left above 0 by the first round would make this tap look like part of a series and
    // lose its event.
    GestureEvents::RaiseTap(OneFingerTap(1));
    RunFor(1.0f);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"TapAt (3,4)", "Tap n1 f1"})) << "a later single tap still counts";
}

TEST_F(GestureEventsTest, MultiFingerTapsWaitOnTheirOwnCounter)
{
    GestureEvents::SetWaitForMultiTap(true);
    GestureEvents::RaiseTap(FingersTap(1, 2));
    EXPECT_EQ(Heard(), std::vector<std::string>{"TwoFingerTapAt (5,10)"});
    // Taps with more fingers are counted apart, so a pending two-finger tap neither delays nor
    // swallows a one-finger tap.
    EXPECT_EQ(m_Events->MultiFingerTapCounter, 1);
    EXPECT_EQ(m_Events->TapCounter, 0);
    RunFor(1.0f);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"TwoFingerTapAt (5,10)", "MultiFingerTap n1 f2"}));
}

TEST_F(GestureEventsTest, OptionSettersActOnlyWhileAnInstanceLives)
{
    GestureEvents::SetMultiTapCount(3);
    GestureEvents::SetMultiTapWindow(0.1f);
    EXPECT_EQ(m_Events->MultiTapCount, 3);
    EXPECT_FLOAT_EQ(m_Events->MultiTapWindow, 0.1f);
    // The component goes with its host, and the setters must notice that although the static
    // pointer may still be set. The field is read afterwards through m_Events to show that nothing
    // was written.
    KestrumEngine::Object::DestroyImmediate(m_Host);
    m_Host = nullptr;
    GestureEvents::SetWaitForMultiTap(true);
    EXPECT_FALSE(m_Events->WaitForMultiTap) << "a destroyed instance is not written";
}

TEST_F(GestureEventsTest, RecordsFillTheirDefaultsAndTheCentroid)
{
    // The record works out its position as the mean of the fingers: ((0 + 10) / 2, (0 + 20) / 2) =
    // (5,10).
    TapGesture* tap = FingersTap(1, 2);
    EXPECT_EQ(tap->Position.x, 5.0f);
    EXPECT_EQ(tap->Position.y, 10.0f);
    EXPECT_EQ(tap->FingerId, 0);
    EXPECT_FALSE(tap->FromMouse);

    // The one-finger form fills the arrays as well, with a single entry each: the later point
    // (4,5) as position and 3 as finger id. Code that reads the arrays therefore works for any
    // finger count.
    TapGesture* single = TapGesture::New(2, 3, true, Vector2(1.0f, 1.0f), Vector2(4.0f, 5.0f));
    EXPECT_EQ(single->FingerCount, 1);
    ASSERT_EQ(single->Positions->get_Length(), 1);
    EXPECT_EQ((*single->Positions)[0].x, 4.0f);
    ASSERT_EQ(single->FingerIds->get_Length(), 1);
    EXPECT_EQ((*single->FingerIds)[0], 3);
    // Given only a point, the tap counts as a single one that starts where it ends.
    TapGesture* shortest = TapGesture::New(Vector2(6.0f, 7.0f));
    EXPECT_EQ(shortest->TapCount, 1);
    EXPECT_EQ(shortest->StartPosition.x, 6.0f);

    EXPECT_EQ(
        TapGesture::NewMultiFinger(1, 0, corvane::Array<Vector2>::New(0), corvane::Array<int32_t>::New(0))->Position.x,
        0.0f)
        << "no fingers gives the origin, not a division by zero";

    // The fourth argument is the quick release, not the mouse mark, which stays false when left
    // out.
    DragGesture* drag = DragGesture::New(Vector2(1.0f, 2.0f), Vector2(3.0f, 4.0f), 1, true);
    EXPECT_TRUE(drag->QuickRelease);
    EXPECT_FALSE(drag->FromMouse);
    // Straight up gives an angle of 90 degrees. The duration of -1 is not kept: a positive one
    // takes its place, so the speed, the length 10 divided by that duration, stays finite and
    // positive.
    SwipeGesture* swipe = SwipeGesture::New(0, false, Vector2(0, 0), Vector2(0, 10), Vector2(0, 10), -1.0f);
    EXPECT_EQ(swipe->Angle, 90.0f);
    EXPECT_GT(swipe->Duration, 0.0f);
    EXPECT_NEAR(swipe->Speed, 10.0f / swipe->Duration, 1e-3f);
    PinchGesture* pinch = PinchGesture::New(4.0f, Vector2(0, 0), Vector2(1, 1));
    GestureEvents::RaisePinch(pinch);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Pinch 4"});
}

TEST_F(GestureEventsTest, WakingGivesTheRawTouchEventsOneEmptyHandlerEach)
{
    // Added after SetUp's component has woken, so the first raise is heard. The second component
    // then wakes and puts a fresh handler in place of this one.
    Listen(GestureEvents::TouchBegan, "OnTouchBegan");
    GestureEvents::RaiseTouchBegan(Vector2(1.0f, 2.0f));
    EXPECT_EQ(Heard(), std::vector<std::string>{"TouchBegan (1,2)"});
    Heard().clear();
    KestrumEngine::GameObject::New(corvane::String::New("Later"))->AddComponent<GestureEvents>();
    ASSERT_NE(GestureEvents::TouchBegan, nullptr);
    GestureEvents::RaiseTouchBegan(Vector2(1.0f, 2.0f));
    // TouchEnded has had no listener at all; raising it still works, since waking gave it an empty
    // handler.
    GestureEvents::RaiseTouchEnded(Vector2(1.0f, 2.0f));
    EXPECT_TRUE(Heard().empty()) << "handlers added before the start-up are discarded";
    EXPECT_NE(GestureEvents::instance, m_Events) << "a later component replaces the instance";
}

TEST_F(GestureEventsTest, AFingerIdNoTouchHasGivesAZeroTouch)
{
    KestrumEngine::Touch touch = GestureEvents::GetTouchByFingerId(42);
    EXPECT_EQ(touch.position.x, 0.0f);
    EXPECT_EQ(touch.position.y, 0.0f);
    // The zeroed touch also has finger id 0, so the id alone does not tell a caller whether finger
    // 0 was found or nothing was.
    EXPECT_EQ(touch.get_fingerId(), 0);
    EXPECT_EQ(touch.phase, 0);
}

// A screen whose current resolution is a multiple of its size.
class GestureScaledScreen : public kestrum::test::FixedScreen
{
public:
    // With a scale of 2, a screen of 1024 by 768 reports a resolution of 2048 by 1536, as on a
    // display with more pixels than points.
    GestureScaledScreen(int32_t width, int32_t height, int32_t scale) : FixedScreen(width, height), m_Scale(scale) {}
    Resolution GetCurrentResolution() const override
    {
        return Resolution{GetWidth() * m_Scale, GetHeight() * m_Scale, 0};
    }

private:
    int32_t m_Scale;
};

TEST_F(GestureEventsTest, ScreenPointsScaleToTheResolutionAndTruncateTowardZero)
{
    const struct
    {
        // Scaling comes before truncation: 10.9 * 2 = 21.8 gives 21, where truncating first would
        // give 20. Negative values go towards zero, so -3.7 gives -3 and not -4.
        int32_t scale;
        Vector2 point;
        Vector2 scaled;
    } cases[] = {{1, {10.9f, 10.9f}, {10, 10}}, {2, {10.9f, 10.9f}, {21, 21}}, {1, {-3.7f, 0.2f}, {-3, 0}}};
    ScreenManager* previous = GetScreenManager();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale);
        GestureScaledScreen screen(1024, 768, c.scale);
        SetScreenManager(&screen);
        const Vector2 scaled = GestureEvents::ScreenToResolution(c.point);
        // The previous manager is put back before the checks and before the local screen goes out
        // of scope, so the global pointer is not left on a dead object.
        SetScreenManager(previous);
        EXPECT_EQ(scaled.x, c.scaled.x);
        EXPECT_EQ(scaled.y, c.scaled.y);
    }
}
}
