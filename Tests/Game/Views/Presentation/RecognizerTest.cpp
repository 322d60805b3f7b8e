/*
 * Sets up a stage for gesture recognizers and writes what they report as lines of text. SetUp puts
 * a static handler on each drag, pinch and twist event. Play and MouseFrame then feed input frame
 * by frame, and the handlers append to the list behind RecognizedGestures, which a test compares
 * with the lines it expects. SetUp also replaces the screen manager, the version flags and the
 * event fields, which are global, so TearDown has to put them back or clear them.
 */
#include "Tests/Game/Views/Presentation/RecognizerTest.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Presentation/GestureEvents.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Settings/Input/InputKeys.h"
#include "Tests/Support/FakePlayerLoop.h"

#include <cstdio>

namespace recognizer_test_notes
{
using KestrumEngine::Vector2;

// The %g format drops trailing zeros, so 10 and 0.5 give "(10,0.5)".
std::string Pair(Vector2 v)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%g,%g)", v.x, v.y);
    return text;
}

// The gesture is turned into text at once, so later changes to the object do not alter a line
// already noted. A one-finger drag may read "Drag at (100,120) by (0,20) f1 id0".
void NoteDrag(const char* event, DragGesture* drag)
{
    std::string line = std::string(event) + " at " + Pair(drag->Position) + " by " + Pair(drag->Delta) + " f" +
                       std::to_string(drag->FingerCount) + " id" + std::to_string(drag->FingerId);
    if (drag->FromMouse)
        line += " mouse";
    if (drag->QuickRelease)
        line += " quick";
    kestrum::test::RecognizedGestures().push_back(line);
}

// Three decimals hide small rounding differences: a third is noted as "Pinch 0.333".
void NoteValue(const char* event, float value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%s %.3f", event, value);
    kestrum::test::RecognizedGestures().push_back(text);
}

// Notes every drag, pinch and twist event it hears, in order.
class RecognizedGestureNoter : public corvane::Object
{
    CORVANE_CLASS(RecognizedGestureNoter, corvane::Object)
    static void OnDragStarted(DragGesture* drag) { NoteDrag("DragStarted", drag); }
    static void OnDrag(DragGesture* drag) { NoteDrag("Drag", drag); }
    static void OnDragEnded(DragGesture* drag) { NoteDrag("DragEnded", drag); }
    static void OnMultiFingerDragStarted(DragGesture* drag) { NoteDrag("MultiFingerDragStarted", drag); }
    static void OnMultiFingerDrag(DragGesture* drag) { NoteDrag("MultiFingerDrag", drag); }
    static void OnMultiFingerDragEnded(DragGesture* drag) { NoteDrag("MultiFingerDragEnded", drag); }
    static void OnTwoFingerDrag(DragGesture* drag) { NoteDrag("TwoFingerDrag", drag); }
    static void OnPinch(PinchGesture* pinch) { NoteValue("Pinch", pinch->Amount); }
    static void OnTwist(TwistGesture* twist) { NoteValue("Twist", twist->Angle); }
};
}

// SetUp looks the handlers up by these method names, so a new handler has to be listed here as
// well as declared in the class.
CORVANE_DEFINE_CLASS(recognizer_test_notes::RecognizedGestureNoter, GameAssembly, "Tests", "RecognizedGestureNoter",
                     corvane::kClassPublic, CORVANE_METHOD(OnDragStarted), CORVANE_METHOD(OnDrag),
                     CORVANE_METHOD(OnDragEnded), CORVANE_METHOD(OnMultiFingerDragStarted),
                     CORVANE_METHOD(OnMultiFingerDrag), CORVANE_METHOD(OnMultiFingerDragEnded),
                     CORVANE_METHOD(OnTwoFingerDrag), CORVANE_METHOD(OnPinch), CORVANE_METHOD(OnTwist))

namespace recognizer_test_notes
{
// The assignment replaces whatever the event held, so the noter is its one handler and no line is
// noted twice. The target is null because the handlers are static.
template<class Handler>
void ListenForRecognized(Handler*& event, const char* method)
{
    event = static_cast<Handler*>(System::MulticastDelegate::New(
        corvane::ClassOf<Handler>(), nullptr, *corvane::ClassOf<RecognizedGestureNoter>().FindMethod(method, 1)));
}
}

namespace kestrum::test
{
std::vector<std::string>& RecognizedGestures()
{
    // One list serves all tests of the program, which is why SetUp clears it.
    static std::vector<std::string> recognized;
    return recognized;
}

void RecognizerTest::SetUp()
{
    using recognizer_test_notes::ListenForRecognized;
    GameFixture::SetUp();
    // The base fixture's loop is destroyed first. A plain assignment would build the new loop
    // while the old one is still alive.
    m_Loop.reset();
    m_Loop = std::make_unique<FakePlayerLoop>(kFrameSeconds, kFrameSeconds);
    m_Input.emplace(kInputManagerSlot);
    m_PreviousScreen = GetScreenManager();
    SetScreenManager(&m_Screen);
    m_PreviousFlags = OSVersionFlags;
    OSVersionFlags = OSVersionFlagsFromVersion("10.0");
    m_Touches.emplace(m_View);
    RecognizedGestures().clear();
    ListenForRecognized(GestureEvents::DragStarted, "OnDragStarted");
    ListenForRecognized(GestureEvents::Drag, "OnDrag");
    ListenForRecognized(GestureEvents::DragEnded, "OnDragEnded");
    ListenForRecognized(GestureEvents::MultiFingerDragStarted, "OnMultiFingerDragStarted");
    ListenForRecognized(GestureEvents::MultiFingerDrag, "OnMultiFingerDrag");
    ListenForRecognized(GestureEvents::MultiFingerDragEnded, "OnMultiFingerDragEnded");
    ListenForRecognized(GestureEvents::TwoFingerDrag, "OnTwoFingerDrag");
    ListenForRecognized(GestureEvents::Pinch, "OnPinch");
    ListenForRecognized(GestureEvents::Twist, "OnTwist");
    m_Host = KestrumEngine::GameObject::New(corvane::String::New("Recognizers"));
}

void RecognizerTest::TearDown()
{
    // The events are static and would keep their handlers after the test. They are cleared before
    // the host goes, so nothing raised during its destruction is noted.
    GestureEvents::DragStarted = nullptr;
    GestureEvents::Drag = nullptr;
    GestureEvents::DragEnded = nullptr;
    GestureEvents::MultiFingerDragStarted = nullptr;
    GestureEvents::MultiFingerDrag = nullptr;
    GestureEvents::MultiFingerDragEnded = nullptr;
    GestureEvents::TwoFingerDrag = nullptr;
    GestureEvents::Pinch = nullptr;
    GestureEvents::Twist = nullptr;
    if (KestrumEngine::Object::op_Implicit(m_Host))
        KestrumEngine::Object::DestroyImmediate(m_Host);
    // From here on SetUp is undone in reverse order: touches, version flags, screen manager, input
    // manager, base fixture.
    m_Touches.reset();
    OSVersionFlags = m_PreviousFlags;
    SetScreenManager(m_PreviousScreen);
    m_Input.reset();
    GameFixture::TearDown();
}

void RecognizerTest::Play(const std::vector<std::string>& script)
{
    m_Touches->Run(script, [this] { Frame(); });
    // The three extra frames add 0.375 s without further script lines.
    for (int i = 0; i < 3; ++i)
        Frame();
}

void RecognizerTest::MouseFrame(int32_t button, bool down, KestrumEngine::Vector2 at)
{
    InputManager& input = **m_Input;
    input.mousePosition = Vector2f(at.x, at.y);
    // Button numbers follow on from the first mouse key, so button 1 is the key after it. The
    // state is set together with the position before the frame runs. A drag is therefore a call
    // with the button down, more such calls at new positions, and a last one with it up.
    input.SetKeyState(kFirstMouseButtonKey + button, down);
    Frame();
}
}
