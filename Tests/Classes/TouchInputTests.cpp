// The touch table: slots and phases from finger events to the per-frame snapshot, units, views,
// the table's limits, and the mouse that touches stand in for.

#include "Classes/TouchInput.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Shell/TouchInjector.h"
#include "Runtime/Settings/Input/InputKeys.h"
#include "Tests/Classes/ShellInputTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace kestrum::test;

namespace
{
// Short names for the shell's phases, to keep the tables below readable. The enum is unscoped so
// that its values convert to int32_t in finger events and snapshots.
enum Phase : int32_t
{
    B = shell::kTouchPhaseBegan,
    M = shell::kTouchPhaseMoved,
    S = shell::kTouchPhaseStationary,
    E = shell::kTouchPhaseEnded,
    C = shell::kTouchPhaseCancelled,
};

// (finger id, phase) of every snapshot entry.
typedef std::vector<std::pair<int32_t, int32_t>> Snapshot;

// Reads entries until GetTouch refuses an index, then checks that the number found equals the
// published count.
Snapshot TakeSnapshot()
{
    Snapshot snapshot;
    Touch touch;
    for (uint32_t i = 0; GetTouch(i, touch); ++i)
        snapshot.emplace_back(touch.fingerId, touch.phase);
    EXPECT_EQ(snapshot.size(), GetTouchCount());
    return snapshot;
}

Touch TouchAt(uint32_t index)
{
    // Zeroed first, so a missing entry fails the check and still gives the caller defined values.
    Touch touch{};
    EXPECT_TRUE(GetTouch(index, touch));
    return touch;
}

// Feeds the touch table from an injector over the fixture's view. Each test injects fingers, ends
// the frame, and reads the published snapshot.
class TouchInputTest : public ShellInputTest
{
protected:
    void SetUp() override
    {
        ShellInputTest::SetUp();
        ReceiveTouchesFrom(injector);
    }

    // Script steps: "down F X Y", "move F X Y", "up F", "cancel F", "frame".
    std::vector<Snapshot> Run(shell::TouchInjector& fingers, const std::vector<std::string>& steps)
    {
        std::vector<Snapshot> frames;
        for (const std::string& step : steps)
        {
            if (step == "frame")
            {
                Frame();
                // There is one snapshot per "frame" step. Events after the last "frame" are
                // injected but appear in no snapshot.
                frames.push_back(TakeSnapshot());
                continue;
            }
            std::string line = "touch-" + step;
            // The parser wants a point on each line, so "up 1" becomes "touch-up 1 0 0". The
            // made-up point does no harm, because the snapshots compared hold only ids and phases.
            if (line.rfind("touch-up", 0) == 0 || line.rfind("touch-cancel", 0) == 0)
                line += " 0 0";
            shell::FingerEvent event;
            std::string error;
            EXPECT_TRUE(shell::ParseFingerEventLine(line, event, error)) << error;
            // Each event comes 10 ms after the one before, so time never stands still or runs back
            // within a script.
            clock += 0.01;
            fingers.Inject(event, clock);
        }
        return frames;
    }

    shell::TouchInjector injector{view};
    double clock = 1.0;
};

TEST_F(TouchInputTest, EventsBecomeOneSnapshotPerFrame)
{
    // A touch shows one phase per frame, and a begin is always published first: down and up before
    // one frame give began, then ended. In the id case, finger 1's ended entry still holds id 0
    // when finger 3 lands, so finger 3 gets 2. Finger 4 lands a frame later and gets 0.
    const struct
    {
        const char* name;
        std::vector<std::string> steps;
        std::vector<Snapshot> frames;
    } cases[] = {
        {"a tap between frames is began, then ended, then gone",
         {"down 1 10 10", "up 1", "frame", "frame", "frame"},
         {{{0, B}}, {{0, E}}, {}}},
        {"a finger held still is stationary",
         {"down 1 10 10", "frame", "frame", "move 1 20 20", "frame", "frame"},
         {{{0, B}}, {{0, S}}, {{0, M}}, {{0, S}}}},
        {"two fingers get ids 0 and 1; an id comes back only after its ended frame",
         {"down 1 10 10", "down 2 20 20", "frame", "up 1", "down 3 30 30", "frame", "down 4 40 40", "frame"},
         {{{0, B}, {1, B}}, {{0, E}, {1, S}, {2, B}}, {{0, B}, {1, S}, {2, S}}}},
        {"a move after the begin in one frame is still reported as began",
         {"down 1 10 10", "move 1 15 15", "frame", "cancel 1", "frame", "frame"},
         {{{0, B}}, {{0, C}}, {}}},
        {"an end in the frame after moves ends the touch at once",
         {"down 1 10 10", "frame", "move 1 12 12", "up 1", "frame", "frame"},
         {{{0, B}}, {{0, E}}, {}}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Some rows end with fingers still down, so each one starts with an emptied table and an
        // injector that holds nothing.
        InitTouchInput();
        shell::TouchInjector fingers(view);
        ReceiveTouchesFrom(fingers);
        EXPECT_EQ(Run(fingers, row.steps), row.frames);
    }
}

TEST_F(TouchInputTest, PositionsArePixelsFromTheBottomLeft)
{
    // The view is 320x480 points on a 640x960 pixel screen.
    const struct
    {
        float x, y;
        float pixelX, pixelY;
    } cases[] = {{0, 0, 0, 960}, {320, 480, 640, 0}, {80, 120, 160, 720}};
    // Each point is worth two pixels and y is flipped: (80, 120) gives x = 160 and y = 960 - 240 =
    // 720.
    for (const auto& row : cases)
    {
        const Vector2f pixels = TouchLocationToPixels(row.x, row.y, view);
        EXPECT_FLOAT_EQ(pixels.x, row.pixelX);
        EXPECT_FLOAT_EQ(pixels.y, row.pixelY);
    }
    EXPECT_EQ(TouchLocationToPixels(5, 5, shell::View{}), Vector2f(0, 0)) << "a view without an area";
}

TEST_F(TouchInputTest, DeltasSumOverTheFrameAndStillFramesKeepTheDeltaTime)
{
    injector.Inject({1, B, 10, 10}, 1.0);
    // Publishes the begin first. Without this frame the moves below would still be reported as
    // began.
    Frame();
    injector.Inject({1, M, 20, 10}, 1.25);
    injector.Inject({1, M, 30, 20}, 1.5);
    // Both moves fall into one frame and add up. In points x goes 10, 20, 30 and y goes 10, 10,
    // 20, which makes 20 and 10 points, or 40 and -20 pixels, since pixel y grows upwards.
    Frame();
    Touch moved = TouchAt(0);
    EXPECT_EQ(moved.phase, M);
    EXPECT_FLOAT_EQ(moved.deltaPosition.x, 40.0f);
    EXPECT_FLOAT_EQ(moved.deltaPosition.y, -20.0f);
    // Measured from the last event of the frame before: 1.5 - 1.0 = 0.5, not the 0.25 between the
    // two moves.
    EXPECT_FLOAT_EQ(moved.deltaTime, 0.5f);
    // The raw position stays in the view's points with y from the top, while the position is in
    // pixels from the bottom: 960 - 2 * 20 = 920.
    EXPECT_EQ(moved.rawPosition, Vector2f(30, 20));
    EXPECT_EQ(moved.position, Vector2f(60, 920));
    EXPECT_FLOAT_EQ(moved.pressure, 1.0f);

    Frame();
    const Touch still = TouchAt(0);
    EXPECT_EQ(still.phase, S);
    EXPECT_EQ(still.deltaPosition, Vector2f(0, 0));
    EXPECT_FLOAT_EQ(still.deltaTime, 0.5f);

    // A clock that runs backwards gives no negative time.
    injector.Inject({1, M, 31, 20}, 0.5);
    Frame();
    EXPECT_FLOAT_EQ(TouchAt(0).deltaTime, 0.0f);
}

TEST_F(TouchInputTest, TypeRadiusAndPressureFollowTheSystemVersion)
{
    // With 10.0 the stylus keeps its type and reports its force of 0.5 as it is, not divided by
    // the maximum of 2. A direct touch reports 1.0 whatever its force. With 8.0 the stylus passes
    // for a direct touch but still has a radius, and with 7.1 the radius is 0 as well.
    const struct
    {
        const char* version;
        int32_t type;
        int32_t reportedType;
        float pressure;
        float radius;
    } cases[] = {
        {"10.0", shell::kTouchTypeStylus, shell::kTouchTypeStylus, 0.5f, 4.0f},
        {"10.0", shell::kTouchTypeDirect, shell::kTouchTypeDirect, 1.0f, 4.0f},
        {"8.0", shell::kTouchTypeStylus, shell::kTouchTypeDirect, 1.0f, 4.0f},
        {"7.1", shell::kTouchTypeStylus, shell::kTouchTypeDirect, 1.0f, 0.0f},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << row.version << " type " << row.type);
        InitTouchInput();
        // Set before the touch is processed. The fixture's TearDown restores the flags that were
        // in place before the test.
        OSVersionFlags = OSVersionFlagsFromVersion(row.version);
        auto touch = std::make_shared<shell::PlatformTouch>();
        touch->view = &view;
        touch->type = row.type;
        touch->force = 0.5f;
        touch->maximumPossibleForce = 2.0f;
        touch->majorRadius = 4.0f;
        const shell::TouchRef touches[] = {touch};
        // The first list holds the touches that changed, the second all touches the host still
        // holds. Here the one touch is in both.
        ProcessTouchEvents(touches, touches);
        Frame();
        const Touch reported = TouchAt(0);
        EXPECT_EQ(reported.type, row.reportedType);
        EXPECT_FLOAT_EQ(reported.pressure, row.pressure);
        EXPECT_FLOAT_EQ(reported.radius, row.radius);
    }
}

TEST_F(TouchInputTest, TheTableHolds128TouchesAndSaysSoForMore)
{
    LogEntryRecorder log;
    // Fingers 0 to 127 fill the table with ids equal to their numbers. Finger 128, the 129th,
    // finds no slot: it is dropped with one log entry and displaces none of the others.
    for (int64_t finger = 0; finger < 129; ++finger)
        injector.Inject({finger, B, 1, 1}, 1.0);
    Frame();
    EXPECT_EQ(GetTouchCount(), 128u);
    EXPECT_EQ(TouchAt(127).fingerId, 127);
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Out of free touches!");
    Touch touch;
    EXPECT_FALSE(GetTouch(128, touch));
}

TEST_F(TouchInputTest, AHeldTouchTheHostNoLongerListsIsCancelledOnce)
{
    LogEntryRecorder log;
    auto lost = std::make_shared<shell::PlatformTouch>();
    lost->view = &view;
    auto other = std::make_shared<shell::PlatformTouch>();
    other->view = &view;
    const shell::TouchRef both[] = {lost, other};
    // Only the first touch has changed, so only it enters the table. The other is merely listed as
    // held and gets its entry with the next call.
    ProcessTouchEvents(std::span(both, 1), both);
    Frame();
    // The first touch is missing from the held list without ever having ended, so the table
    // cancels it itself. Its cancelled entry still occupies id 0 in this frame, which is why the
    // new touch gets 1.
    ProcessTouchEvents(std::span(both + 1, 1), std::span(both + 1, 1));
    Frame();
    EXPECT_EQ(TakeSnapshot(), (Snapshot{{0, C}, {1, B}}));
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Stale touch detected!");
    // The cancelled touch is shown in a single snapshot and then dropped; the other keeps its id
    // of 1 and does not move up.
    Frame();
    EXPECT_EQ(TakeSnapshot(), (Snapshot{{1, S}}));
}

TEST_F(TouchInputTest, ShuttingDownLetsGoOfEveryTouchObject)
{
    auto held = std::make_shared<shell::PlatformTouch>();
    held->view = &view;
    // A weak pointer watches the touch without keeping it alive.
    const std::weak_ptr<shell::PlatformTouch> watch = held;
    {
        // The array owns a reference too. The inner block releases it, so that after held.reset()
        // only the touch system can still be holding the object.
        const shell::TouchRef touches[] = {held};
        ProcessTouchEvents(touches, touches);
    }
    Frame();
    held.reset();
    EXPECT_FALSE(watch.expired()) << "the table and the snapshot hold it";
    ShutdownTouchInput();
    EXPECT_TRUE(watch.expired());
}

TEST_F(TouchInputTest, TouchesLandOnTheWindowsViewsAndFollowTheirHandling)
{
    // A 320x500 window: the game view below a 20-point strip, the keyboard's field toolbar (its
    // text field at the left) and a banner inside the game view.
    KeyboardDelegate::Initialize();
    shell::Window window(shell::Rect{0, 0, 320, 500});
    window.MakeKeyAndVisible();
    shell::View game(shell::Rect{0, 20, 320, 480});
    shell::View banner(shell::Rect{0, 430, 320, 50});
    // Initialize has to come first, since the toolbar belongs to the keyboard's instance.
    KeyboardToolbar& toolbar = KeyboardDelegate::Instance().fieldToolbar();
    window.AddSubview(game);
    game.AddSubview(toolbar);
    toolbar.SetFrame({0, 300, 320, 64});
    game.AddSubview(banner);
    SetTouchMainView(&game);
    SetViewTouchProcessing(&banner, kViewTouchesInMainView);

    struct Row
    {
        const char* where;
        int32_t bannerMode;
        float windowX, windowY;
        bool tracked;
        Vector2f rawPosition;
    };
    // The points are the window's. Row one at y = 30 is 10 in the game view, which starts at 20.
    // At y = 476 a point is 456 in the game view and 26 in the banner, which starts at 430 within
    // it. The two toolbar rows lie at 320 and 310 in the game view, inside the toolbar's 300 to
    // 364.
    const Row rows[] = {
        {"game view", kViewTouchesInMainView, 10, 30, true, {10, 10}},
        {"toolbar, ignored", kViewTouchesInMainView, 200, 340, false, {}},
        {"text field, handled by the field", kViewTouchesInMainView, 60, 330, false, {}},
        {"banner, in the main view", kViewTouchesInMainView, 160, 476, true, {160, 456}},
        {"banner, default handling", 2, 160, 476, true, {160, 26}},
        {"banner, ignored", kViewTouchesIgnored, 160, 476, false, {}},
    };
    int64_t finger = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.where);
        SetViewTouchProcessing(&banner, row.bannerMode);
        ++finger;
        // Begin and end fall into one frame, so the first Frame publishes began and the second
        // ended. The touch is then gone by the next row's count, which sees only its own finger.
        injector.Inject({finger, B, row.windowX, row.windowY}, 1.0);
        injector.Inject({finger, E, row.windowX, row.windowY}, 1.0);
        Frame();
        ASSERT_EQ(GetTouchCount(), row.tracked ? 1u : 0u);
        Frame();
        if (!row.tracked)
            continue;
        Touch touch{};
        ASSERT_TRUE(GetTouch(0, touch));
        EXPECT_EQ(touch.rawPosition, row.rawPosition);
        // The height used for scaling is that of the view the touch is measured in. At 456 of 480
        // the pixel y is 960 * 0.05 = 48, and at 26 of the banner's 50 it is 960 * 0.48 = 460.8.
        const shell::View& measuredIn = row.bannerMode == kViewTouchesInMainView ? game : banner;
        EXPECT_FLOAT_EQ(touch.position.y,
                        960.0f * (1.0f - row.rawPosition.y / static_cast<float>(measuredIn.GetBounds().height)));
    }
    // The handling was registered by the banner's address, so the entry goes before the banner
    // does. The toolbar is owned by the keyboard, so it leaves the local game view before either
    // of them is destroyed.
    DropViewTouchProcessing(&banner);
    toolbar.RemoveFromSuperview();
    KeyboardDelegate::Destroy();
}

TEST_F(TouchInputTest, TouchesDriveTheMouseButtonsPositionAndGUIEvents)
{
    const int32_t kMove = 2, kDrag = 3, kDown = 0, kUp = 1;
    const float far = std::numeric_limits<float>::max();
    // Empties the queue as it reads, so each check sees only the events since the one before. The
    // pairs are (type, button).
    const auto guiEvents = [] {
        std::vector<std::pair<int32_t, int32_t>> events;
        InputEvent event;
        while (GetGUIEventManager().PopEvent(event))
            events.emplace_back(event.type, event.button);
        return events;
    };
    typedef std::vector<std::pair<int32_t, int32_t>> Events;

    injector.Inject({1, B, 80, 120}, 1.0);
    Frame();
    EXPECT_TRUE(Input().GetKeyDown(kFirstMouseButtonKey));
    EXPECT_FALSE(Input().GetKey(kFirstMouseButtonKey + 1));
    EXPECT_EQ(Input().mousePosition, Vector2f(160, 720));
    EXPECT_EQ(guiEvents(), (Events{{kMove, 0}, {kDown, 0}}));

    // The mouse sits at the mean of the fingers: (80 + 240) / 2 = 160 and (120 + 360) / 2 = 240
    // points, which is (320, 480) in pixels. That is (160, -240) away from the first finger.
    // Button 0 is already down, so the movement counts as a drag before button 1 goes down.
    injector.Inject({2, B, 240, 360}, 1.1);
    Frame();
    EXPECT_TRUE(Input().GetKey(kFirstMouseButtonKey));
    EXPECT_TRUE(Input().GetKeyDown(kFirstMouseButtonKey + 1));
    EXPECT_EQ(Input().mousePosition, Vector2f(320, 480));
    EXPECT_EQ(Input().mouseDelta, Vector2f(160, -240));
    EXPECT_EQ(guiEvents(), (Events{{kDrag, 0}, {kDown, 1}}));

    // Both buttons are held now, and the drag carries button 1, the one pressed last.
    injector.Inject({2, M, 250, 360}, 1.2);
    Frame();
    EXPECT_EQ(guiEvents(), (Events{{kDrag, 1}}));

    injector.Inject({1, E, 80, 120}, 1.3);
    injector.Inject({2, E, 250, 360}, 1.3);
    Frame();
    EXPECT_TRUE(Input().GetKeyUp(kFirstMouseButtonKey));
    EXPECT_TRUE(Input().GetKeyUp(kFirstMouseButtonKey + 1));
    GUIEventManager& queue = GetGUIEventManager();
    // GetEvent reads in place, so the positions are checked before guiEvents empties the queue.
    // Two releases make four events: each button's up is followed by a further up of button 0, and
    // the first of these lies at the largest float, away from anything on the screen.
    ASSERT_EQ(queue.GetEventCount(), 4u);
    EXPECT_EQ(queue.GetEvent(0)->type, kUp);
    EXPECT_FLOAT_EQ(queue.GetEvent(0)->mousePosition.y, 960.0f - Input().mousePosition.y) << "y from the top";
    EXPECT_FLOAT_EQ(queue.GetEvent(0)->pressure, 1.0f);
    EXPECT_EQ(queue.GetEvent(1)->type, kUp);
    EXPECT_EQ(queue.GetEvent(1)->mousePosition, Vector2f(far, far));
    EXPECT_EQ(guiEvents(), (Events{{kUp, 0}, {kUp, 0}, {kUp, 1}, {kUp, 0}}));

    // With the switch off the buttons stay as they are; the position still follows.
    Input().simulateMouseWithTouches = false;
    injector.Inject({3, B, 0, 0}, 1.4);
    Frame();
    EXPECT_FALSE(Input().GetKey(kFirstMouseButtonKey));
    EXPECT_EQ(Input().mousePosition, Vector2f(0, 960));
}

// Records the touches it takes as its own, at their points in its bounds.
class OwnTouchView : public shell::View
{
public:
    // With this flag set, the injector hands a finger to TakeOwnTouch instead of to its receiver.
    OwnTouchView(const shell::Rect& frame) : View(frame) { SetHandlesOwnTouches(true); }
    void TakeOwnTouch(int32_t phase, double x, double y) const override
    {
        // Writes "phase x,y" with the fractions cut off, so a move to (100, -100) reads "1
        // 100,-100".
        taken.push_back(std::to_string(phase) + " " + std::to_string(static_cast<int>(x)) + "," +
                        std::to_string(static_cast<int>(y)));
    }
    // Mutable because the overridden method is const.
    mutable std::vector<std::string> taken;
};

TEST(TouchInjector, AFingerOnAViewHandlingItsTouchesIsThatViewsAlone)
{
    shell::Window window(shell::Rect{0, 0, 320, 480});
    window.MakeKeyAndVisible();
    shell::View game(shell::Rect{0, 0, 320, 480});
    OwnTouchView bar(shell::Rect{0, 400, 320, 80});
    window.AddSubview(game);
    game.AddSubview(bar);
    shell::TouchInjector injector(window);
    std::vector<size_t> received;
    // Keeps only the number of held touches passed with each call, which is enough to show both
    // how often the game was called and whether a bar finger was among them.
    injector.SetReceiver([&](std::span<const shell::TouchRef>, std::span<const shell::TouchRef> all) {
        received.push_back(all.size());
    });
    // A game finger, then a bar finger that moves off the bar and ends there: the bar has it all.
    EXPECT_TRUE(injector.Inject({1, B, 10, 10}, 1.0));
    // Inject returns whether the event went to the receiver, so it is false for the bar's fingers.
    // Window y = 410 is 10 in the bar, which starts at 400.
    EXPECT_FALSE(injector.Inject({2, B, 100, 410}, 1.0));
    // The finger belongs to the view it went down on. Off the bar its point is still measured
    // there, giving 300 - 400 = -100.
    EXPECT_FALSE(injector.Inject({2, M, 100, 300}, 1.1));
    EXPECT_TRUE(injector.Inject({1, M, 12, 10}, 1.1));
    EXPECT_FALSE(injector.Inject({2, E, 100, 300}, 1.2));
    // A second down of the held bar finger cancels the first on the bar.
    EXPECT_FALSE(injector.Inject({3, B, 5, 470}, 1.3));
    // The bar gets two entries for this one event: a cancel at the new point, "4 6,70", and then
    // the new begin, "0 6,70".
    EXPECT_FALSE(injector.Inject({3, B, 6, 470}, 1.4));
    EXPECT_FALSE(injector.Inject({3, E, 6, 470}, 1.4));
    EXPECT_EQ(bar.taken, (std::vector<std::string>{"0 100,10", "1 100,-100", "3 100,-100", "0 5,70", "4 6,70", "0 6,70",
                                                   "3 6,70"}));
    // The game saw its own finger only, never with the bar's among all held touches.
    EXPECT_EQ(received, (std::vector<size_t>{1, 1}));
    // Finger 1 was never lifted, while fingers 2 and 3 have ended.
    EXPECT_EQ(injector.GetHeldCount(), 1u);
}

TEST(TouchInjector, ParsesFingerLinesAndRefusesOthers)
{
    // A line needs a known word, a finger and exactly two finite coordinates. One number too few
    // or too many, a nan, or another command is refused.
    const struct
    {
        const char* line;
        bool parsed;
        shell::FingerEvent event;
    } cases[] = {
        {"touch-down 3 10.5 20", true, {3, B, 10.5f, 20.0f}},
        {"touch-cancel 1 0 0", true, {1, C, 0, 0}},
        {"touch-up 2 5", false, {}},
        {"touch-move 2 5 6 7", false, {}},
        {"touch-move 2 nan 6", false, {}},
        {"refresh", false, {}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.line);
        shell::FingerEvent event;
        std::string error;
        ASSERT_EQ(shell::ParseFingerEventLine(row.line, event, error), row.parsed);
        // The error text is filled exactly when the line is refused, so a caller can rely on
        // either sign.
        EXPECT_EQ(error.empty(), row.parsed);
        if (row.parsed)
        {
            // Exact comparison is fine here, because 10.5 and 20 have exact float values.
            EXPECT_TRUE(event.finger == row.event.finger && event.phase == row.event.phase && event.x == row.event.x &&
                        event.y == row.event.y);
        }
    }
}
}
