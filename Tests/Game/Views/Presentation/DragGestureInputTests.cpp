/*
 * Plays scripted touches and mouse frames into a DragGestureInput and compares the gesture lines
 * they produce. A test adds the component to the host, runs a script through the base fixture, and
 * then reads the shared list from RecognizedGestures. That list keeps growing until it is cleared,
 * so a test that plays more than one script clears it in between. A line gives the event, the
 * position, the movement, the finger count and the id, followed by "mouse" and "quick" where they
 * apply.
 */
#include "Game/Views/Presentation/DragGestureInput.h"
#include "Tests/Game/Views/Presentation/RecognizerTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace drag_gesture_input_tests
{
using kestrum::test::RecognizedGestures;

// The base fixture supplies the host object, the touch injector and the frame stepping; this class
// only adds the component under test with its two options.
class DragGestureInputTest : public kestrum::test::RecognizerTest
{
protected:
    DragGestureInput* NewDrag(bool trackEveryFinger = false, bool reportStationary = false)
    {
        auto* drag = m_Host->AddComponent<DragGestureInput>();
        // The options are set straight after adding, before a frame has run, so the whole script
        // is played under them.
        drag->TrackEveryFinger = trackEveryFinger;
        drag->ReportStationary = reportStationary;
        return drag;
    }
};

using DragScript = std::vector<std::string>;
using DragLines = std::vector<std::string>;

TEST_F(DragGestureInputTest, TouchPathsGiveTheirDragEventsWithTheirRecords)
{
    // Touch rows run down from the top of the 480-pixel screen; the records' rows run up.
    const struct
    {
        // The positions show a threshold of 15 pixels that has to be exceeded: 115 - 100 = 15
        // raises nothing, while 115.01 starts a drag that reports the full 15.01 and not just the
        // part beyond the threshold. A touch row of 100 reads 480 - 100 = 380 in the records. For
        // two fingers the position is the middle: rows 100 and 200 become 380 and 280, so 330.
        // Fingers moving apart travel 40 pixels each but leave that middle in place and raise
        // nothing.
        const char* name;
        // The two release cases differ by one still frame, which is enough to lose the "quick"
        // mark. In the last case the touch moves to row 480, which reads as 0 in the records; the
        // end then keeps the last real position (130,380) instead of jumping to the corner.
        DragScript script;
        DragLines expected;
    } cases[] = {
        {"exactly the threshold raises nothing",
         {"touch-down 1 100 100", "frame", "touch-move 1 115 100", "frame", "touch-up 1 115 100", "frame"},
         {}},
        {"just past it starts a drag with the whole travel",
         {"touch-down 1 100 100", "frame", "touch-move 1 115 100", "frame", "touch-move 1 115.01 100", "frame",
          "touch-up 1 115.01 100", "frame"},
         {"DragStarted at (115.01,380) by (15.01,0) f1 id0", "DragEnded at (115.01,380) by (15.01,0) f1 id0 quick"}},
        {"steps carry the movement since the last, the end the whole travel",
         {"touch-down 1 100 100", "frame", "touch-move 1 130 100", "frame", "touch-move 1 140 110", "frame",
          "touch-up 1 140 110", "frame"},
         {"DragStarted at (130,380) by (30,0) f1 id0", "Drag at (140,370) by (10,-10) f1 id0",
          "DragEnded at (140,370) by (40,-10) f1 id0 quick"}},
        // The end is seen once the finger is gone, two frames after its last frame of movement.
        {"ended 0.375 s after the start: a quick release",
         {"touch-down 1 100 100", "frame", "touch-move 1 130 100", "frame", "frame", "touch-up 1 130 100", "frame"},
         {"DragStarted at (130,380) by (30,0) f1 id0", "DragEnded at (130,380) by (30,0) f1 id0 quick"}},
        {"ended 0.5 s after the start: not quick",
         {"touch-down 1 100 100", "frame", "touch-move 1 130 100", "frame", "frame", "frame", "touch-up 1 130 100",
          "frame"},
         {"DragStarted at (130,380) by (30,0) f1 id0", "DragEnded at (130,380) by (30,0) f1 id0"}},
        {"held still without stationary reports: nothing between start and end",
         {"touch-down 1 100 100", "frame", "touch-move 1 130 100", "frame", "frame", "frame", "frame",
          "touch-up 1 130 100", "frame"},
         {"DragStarted at (130,380) by (30,0) f1 id0", "DragEnded at (130,380) by (30,0) f1 id0"}},
        {"two fingers moving together drag as one",
         {"touch-down 1 100 100", "touch-down 2 100 200", "frame", "touch-move 1 120 100", "touch-move 2 120 200",
          "frame", "touch-move 1 140 100", "touch-move 2 140 200", "frame", "touch-up 1 140 100", "touch-up 2 140 200",
          "frame"},
         {"MultiFingerDragStarted at (120,330) by (20,0) f2 id0", "TwoFingerDrag at (140,330) by (20,0) f2 id0",
          "MultiFingerDrag at (140,330) by (20,0) f2 id0", "MultiFingerDragEnded at (140,330) by (40,0) f2 id0 quick"}},
        {"two fingers moving apart do not",
         {"touch-down 1 100 100", "touch-down 2 100 200", "frame", "touch-move 1 100 80", "touch-move 2 100 220",
          "frame", "touch-move 1 100 60", "touch-move 2 100 240", "frame", "touch-up 1 100 60", "touch-up 2 100 240",
          "frame"},
         {}},
        {"a second finger ends the one-finger drag",
         {"touch-down 1 100 100", "frame", "touch-move 1 130 100", "frame", "touch-down 2 200 200", "frame", "frame",
          "touch-up 2 200 200", "frame", "frame", "touch-up 1 130 100", "frame"},
         {"DragStarted at (130,380) by (30,0) f1 id0", "DragEnded at (130,380) by (30,0) f1 id0 quick"}},
        {"a finger reading (0, 0) is gone",
         {"touch-down 1 100 100", "frame", "touch-move 1 130 100", "frame", "touch-move 1 0 480", "frame", "frame",
          "frame", "frame", "touch-up 1 0 480", "frame"},
         {"DragStarted at (130,380) by (30,0) f1 id0", "DragEnded at (130,380) by (30,0) f1 id0 quick"}},
    };
    // One component serves all the cases, so a script has to lift the fingers it put down or they
    // would leak into the next case.
    NewDrag();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecognizedGestures().clear();
        Play(c.script);
        EXPECT_EQ(RecognizedGestures(), c.expected);
    }
}

TEST_F(DragGestureInputTest, StationaryReportsRaiseAZeroStepEachStillFrame)
{
    // The two still frames after the start give a zero step apiece, then the move gives (10,0).
    // One more zero step comes before the end, so lifting the finger does not cut off the reports
    // at once. The end still sums the whole travel: 140 - 100 = 40.
    NewDrag(false, true);
    Play({"touch-down 1 100 100", "frame", "touch-move 1 130 100", "frame", "frame", "frame", "touch-move 1 140 100",
          "frame", "touch-up 1 140 100", "frame"});
    const DragLines expected = {"DragStarted at (130,380) by (30,0) f1 id0", "Drag at (130,380) by (0,0) f1 id0",
                                "Drag at (130,380) by (0,0) f1 id0",         "Drag at (140,380) by (10,0) f1 id0",
                                "Drag at (140,380) by (0,0) f1 id0",         "DragEnded at (140,380) by (40,0) f1 id0"};
    EXPECT_EQ(RecognizedGestures(), expected);
}

TEST_F(DragGestureInputTest, EveryFingerCanDragOnItsOwnWhenEachIsTracked)
{
    // The fingers move in different frames, so neither drag can be the pair moving together.
    // Touches 1 and 2 of the script carry the ids 0 and 1 in the records.
    NewDrag(true);
    Play({"touch-down 1 100 100", "frame", "touch-down 2 200 300", "frame", "touch-move 1 130 100", "frame",
          "touch-move 2 200 340", "frame", "touch-up 1 130 100", "touch-up 2 200 340", "frame"});
    // Only the lines that matter are looked up, so the test does not fix how the two fingers'
    // steps interleave.
    for (const char* expected :
         {"DragStarted at (130,380) by (30,0) f1 id0", "DragStarted at (200,140) by (0,-40) f1 id1"})
        EXPECT_NE(std::find(RecognizedGestures().begin(), RecognizedGestures().end(), expected),
                  RecognizedGestures().end())
            << expected;
    // Matching at position 0 counts lines that begin with DragEnded; a MultiFingerDragEnded line
    // would not be counted.
    EXPECT_EQ(std::count_if(RecognizedGestures().begin(), RecognizedGestures().end(),
                            [](const std::string& line) { return line.rfind("DragEnded", 0) == 0; }),
              2);
}

TEST_F(DragGestureInputTest, MouseDragsCarryTheButtonAndAreIgnoredWhileAFingerTouches)
{
    NewDrag();
    // Mouse rows already run upwards, so 70 stays 70 in the record. The id is the button number,
    // here 1. The first move of 20 pixels passes the threshold and the end reports both moves
    // together, (10,20).
    MouseFrame(1, true, {50.0f, 50.0f});
    MouseFrame(1, true, {50.0f, 70.0f});
    MouseFrame(1, true, {60.0f, 70.0f});
    MouseFrame(1, false, {60.0f, 70.0f});
    Frame();
    const DragLines expected = {"DragStarted at (50,70) by (0,20) f1 id1 mouse",
                                "Drag at (60,70) by (10,0) f1 id1 mouse",
                                "DragEnded at (60,70) by (10,20) f1 id1 mouse quick"};
    EXPECT_EQ(RecognizedGestures(), expected);

    // With a finger down the button's press is not looked at.
    RecognizedGestures().clear();
    // The finger stays down between the two Run calls and does not move, so it raises no drag of
    // its own. The mouse travels 100 pixels meanwhile, which would be a drag if the press were
    // looked at.
    m_Touches->Run({"touch-down 1 300 300", "frame"}, [this] { Frame(); });
    MouseFrame(2, true, {50.0f, 50.0f});
    MouseFrame(2, true, {150.0f, 50.0f});
    MouseFrame(2, false, {150.0f, 50.0f});
    m_Touches->Run({"touch-up 1 300 300", "frame"}, [this] { Frame(); });
    Frame();
    EXPECT_EQ(RecognizedGestures(), DragLines{});
}
}
