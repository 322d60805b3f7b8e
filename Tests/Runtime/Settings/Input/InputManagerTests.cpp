// The input manager: key sets, the default axes and how they move from frame to frame, joystick
// dead zones, queries by name, the end-of-frame and reset steps, and the stored form.

#include "Runtime/Settings/Input/InputManager.h"
#include "Tests/Runtime/Settings/SettingsTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

using namespace kestrum::test;

namespace
{
typedef Produced<InputManager> ProducedInputManager;

// Started before the fixture's manager is produced.
struct ObjectModelStarted
{
    ObjectModelStarted() { EnsureObjectModelStarted(); }
};

// Base classes are constructed before members, so the private base starts the object model before
// the input member is produced. SetUp would be too late for that, since it runs after the whole
// fixture is constructed.
class InputManagerTest : public ::testing::Test, private ObjectModelStarted
{
protected:
    // The tests rely on the default axes, which Reset puts in place.
    void SetUp() override { input->Reset(); }

    // Holds exactly the given keys, as the platform would report them between frames.
    void HoldOnly(std::initializer_list<const char*> names)
    {
        // These are the four keys of the Horizontal axis. They are released first and the wanted
        // ones pressed again. This relies on the previous frame having ended: a key released in
        // the same frame as its press would still count as held.
        for (const char* name : {"left", "right", "a", "d"})
            input->SetKeyState(StringToKey(name), false);
        for (const char* name : names)
            input->SetKeyState(StringToKey(name), true);
    }

    // One frame: input processed, then the frame's end.
    void Frame(float dt)
    {
        // Both values are kept in the fixture so that a test can check them after the frame has
        // ended. InputEndFrame then clears the down and up events, ready for the next key changes.
        input->ProcessInput(dt);
        value = input->GetAxis("Horizontal");
        raw = input->GetAxisRaw("Horizontal");
        input->InputEndFrame();
    }

    ProducedInputManager input;
    float value = 0.0f;
    float raw = 0.0f;
};

// One step of an axis run: the keys held, the frame's length, and the smoothed and raw values of
// Horizontal expected after it.
struct AxisFrame
{
    std::initializer_list<const char*> held;
    float dt;
    float value;
    float raw;
};
}

class InputManagerAxisTest : public InputManagerTest
{
protected:
    void Run(const char* label, const std::vector<AxisFrame>& frames)
    {
        SCOPED_TRACE(label);
        // Clears held keys and axis values, so each run starts from 0 whatever the run before it
        // left behind.
        input->ResetInputAxes();
        for (size_t i = 0; i < frames.size(); ++i)
        {
            SCOPED_TRACE(i);
            HoldOnly(frames[i].held);
            Frame(frames[i].dt);
            EXPECT_NEAR(value, frames[i].value, 1e-5f);
            EXPECT_NEAR(raw, frames[i].raw, 1e-5f);
        }
    }
};

TEST_F(InputManagerAxisTest, KeyAxesMoveBySensitivityAndGravity)
{
    // The axis moves 3 units per second in both directions, so a frame of 0.1 changes it by 0.3.
    // The rise stops at 1.0 instead of 1.2, and the fall stops at 0 instead of passing to -0.2.
    // The raw value jumps straight between 0 and 1.
    Run("held, then released", {{{"right"}, 0.1f, 0.3f, 1},
                                {{"right"}, 0.1f, 0.6f, 1},
                                {{"right"}, 0.1f, 0.9f, 1},
                                {{"right"}, 0.1f, 1.0f, 1},
                                {{"right"}, 0.1f, 1.0f, 1},
                                {{}, 0.1f, 0.7f, 0},
                                {{}, 0.1f, 0.4f, 0},
                                {{}, 0.1f, 0.1f, 0},
                                {{}, 0.1f, 0.0f, 0},
                                {{}, 0.1f, 0.0f, 0}});
    // When the direction flips at 0.6, that frame ends at exactly 0, and only the next one moves
    // on to -0.3. The last frame is half as long, so the fall is 3 * 0.05 = 0.15. The main and
    // alternative keys, such as "left" and "a", act alike on the axis.
    Run("the opposite key snaps to 0 first", {{{"d"}, 0.1f, 0.3f, 1},
                                              {{"d"}, 0.1f, 0.6f, 1},
                                              {{"left"}, 0.1f, 0.0f, -1},
                                              {{"a"}, 0.1f, -0.3f, -1},
                                              {{}, 0.05f, -0.15f, 0}});
    // Opposite keys cancel to a raw value of 0, yet the axis does not fall back as it would with
    // no key held. Even a frame of 0.5, long enough to lose 1.5, leaves it at 0.3.
    Run("both directions hold the value",
        {{{"right"}, 0.1f, 0.3f, 1}, {{"right", "left"}, 0.1f, 0.3f, 0}, {{"d", "a"}, 0.5f, 0.3f, 0}});
    // A frame of length 0 adds and removes nothing, so 0.6 survives even the release. The snap
    // does not depend on time and still takes the value to 0 when the opposite key is pressed.
    Run("time scale 0 keeps the value but still snaps", {{{"right"}, 0.2f, 0.6f, 1},
                                                         {{"right"}, 0.0f, 0.6f, 1},
                                                         {{}, 0.0f, 0.6f, 0},
                                                         {{"left"}, 0.0f, 0.0f, -1},
                                                         {{"left"}, 0.0f, 0.0f, -1}});
}

TEST_F(InputManagerTest, AKeyTappedBetweenFramesCountsForOneFrame)
{
    const int32_t ctrl = StringToKey("left ctrl");
    input->SetKeyState(ctrl, true);
    // Press and release arrive before any frame is processed. The key must still read as held, or
    // a quick tap would be lost on slow frames.
    input->SetKeyState(ctrl, false);
    EXPECT_TRUE(input->GetKey(ctrl));
    EXPECT_TRUE(input->GetKeyDown(ctrl));
    EXPECT_TRUE(input->GetKeyUp(ctrl));
    input->ProcessInput(0.001f);
    EXPECT_TRUE(input->GetButtonDown("Fire1"));
    // Fire1 has to reach 1 within a frame of only 0.001, so a button axis acts as a switch and not
    // as a slow ramp.
    EXPECT_FLOAT_EQ(input->GetAxis("Fire1"), 1.0f);
    input->InputEndFrame();
    // The previous frame end dropped the tap, so this frame sees the key up, and the axis falls
    // back to 0 just as fast.
    input->ProcessInput(0.001f);
    EXPECT_FALSE(input->GetKey(ctrl));
    EXPECT_FALSE(input->GetButtonDown("Fire1"));
    // A name that fits no axis answers false.
    EXPECT_FALSE(input->GetButtonDown("No such axis"));
    EXPECT_FLOAT_EQ(input->GetAxis("Fire1"), 0.0f);
}

TEST_F(InputManagerTest, KeySetsFollowDownAndUp)
{
    const int32_t space = StringToKey("space");
    input->SetKeyState(space, true);
    // A second down in the same frame must not disturb the event of the first.
    input->SetKeyState(space, true);
    EXPECT_TRUE(input->GetKeyDown(space));
    input->InputEndFrame();
    EXPECT_TRUE(input->GetKey(space));
    EXPECT_FALSE(input->GetKeyDown(space));
    // A repeated down while held is not a new press.
    input->SetKeyState(space, true);
    EXPECT_FALSE(input->GetKeyDown(space));
    input->SetKeyState(space, false);
    EXPECT_TRUE(input->GetKeyUp(space));
    EXPECT_FALSE(input->GetKey(space));
    // A release of a key that was not held is no event.
    input->InputEndFrame();
    input->SetKeyState(space, false);
    EXPECT_FALSE(input->GetKeyUp(space));
    // Mouse buttons are ordinary keys counted from kFirstMouseButtonKey. Button 6 is the last one,
    // at 323 + 6 = 329.
    input->SetKeyState(kFirstMouseButtonKey + 6, true);
    EXPECT_TRUE(input->GetMouseButtonDown(6));
    // Button 7 would be the first joystick button's key.
    input->SetKeyState(StringToKey("joystick button 0"), true);
    EXPECT_FALSE(input->GetMouseButtonDown(7));
    EXPECT_FALSE(input->GetMouseButton(-1));
}

TEST_F(InputManagerTest, KeyNumbersOutsideTheTableAreIgnored)
{
    // 569 is the last valid key. It stays pressed through the calls below so that the end of the
    // test can show it was not disturbed.
    input->SetKeyState(569, true);
    // Axes store 0 where they have no key, as Jump does for its alternative key. If key 0 could be
    // held, it would trigger those axes.
    input->SetKeyState(0, true);
    EXPECT_FALSE(input->GetKey(0));
    LogEntryRecorder log;
    // The numbers lie just outside the table, 570 and -1, and further off on both sides, so that a
    // range check missing on either end would show.
    for (int32_t key : {-1, -32, 570, 576, 100000})
    {
        SCOPED_TRACE(key);
        input->SetKeyState(key, true);
        input->SetKeyState(key, false);
        EXPECT_FALSE(input->GetKey(key));
        EXPECT_FALSE(input->GetKeyUp(key));
    }
    // Five keys with two SetKeyState calls each give 10 entries, so the queries themselves log
    // nothing.
    EXPECT_EQ(log.Count(), 10);
    // The neighbours in the bit sets are untouched.
    EXPECT_TRUE(input->GetKeyDown(569));
    EXPECT_FALSE(input->GetKeyUp(569));
    EXPECT_FALSE(input->GetKey(1));
    EXPECT_FALSE(input->GetKeyUp(568));
}

TEST_F(InputManagerTest, JoystickAxesApplyDeadZoneSensitivityAndInversion)
{
    // A reading inside the dead zone of 0.19 gives 0, and the rest is stretched back to the full
    // range: (0.595 - 0.19) / (1 - 0.19) = 0.405 / 0.81 = 0.5. Readings beyond 1, such as 1.5 and
    // -3, are cut to 1 and -1. Vertical is inverted, so its sign is the opposite.
    const struct
    {
        float reading;
        float horizontal;
        float vertical;
    } rows[] = {
        {0.1f, 0.0f, -0.0f}, {0.19f, 0.0f, 0.0f}, {0.595f, 0.5f, -0.5f}, {-0.595f, -0.5f, 0.5f},
        {1.0f, 1.0f, -1.0f}, {1.5f, 1.0f, -1.0f}, {-3.0f, -1.0f, 1.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.reading);
        // Joystick 3 moves; the any-joystick row picks it up.
        input->SetJoystickAxis(3, 0, row.reading);
        input->SetJoystickAxis(3, 1, row.reading);
        input->ProcessInput(0.1f);
        EXPECT_NEAR(input->GetAxis("Horizontal"), row.horizontal, 1e-5f);
        EXPECT_NEAR(input->GetAxis("Vertical"), row.vertical, 1e-5f);
        // Raw readings of joystick axes are their processed values.
        EXPECT_NEAR(input->GetAxisRaw("Horizontal"), row.horizontal, 1e-5f);
    }
}

TEST_F(InputManagerTest, TheAnyJoystickRowTakesTheLargestReading)
{
    // The largest reading is chosen by magnitude and keeps its sign: -0.8 wins over 0.5.
    input->SetJoystickAxis(2, 5, -0.8f);
    input->SetJoystickAxis(7, 5, 0.5f);
    // Joystick 11 and axis 27 are the last valid ones, so this also checks that the search reaches
    // both ends.
    input->SetJoystickAxis(11, 27, 0.25f);
    input->SetJoystickAxis(0, 4, 0.9f);
    // A frame length of 0 is enough, because the combined row does not depend on time.
    input->ProcessInput(0.0f);
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(0, 5), -0.8f);
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(0, 27), 0.25f);
    // Row 0 is rebuilt from the joysticks every frame.
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(0, 4), 0.0f);
    // Each pair is one step outside the valid rows 0 to 11 or axes 0 to 27. Writes there are
    // dropped and reads give 0.
    for (auto [row, axis] : {std::pair{-1, 0}, {12, 0}, {1, -1}, {1, 28}})
    {
        input->SetJoystickAxis(row, axis, 1.0f);
        EXPECT_FLOAT_EQ(input->GetJoystickAxis(row, axis), 0.0f);
    }
}

TEST_F(InputManagerTest, ADeadZoneOfOneOrMoreStaysFinite)
{
    InputManager::Axes& axes = input->GetAxes();
    InputAxis& stick = axes.emplace_back("Stick");
    stick.type = kInputAxisJoystick;
    stick.sensitivity = 1.0f;
    stick.axis = 2;
    // Scaling divides by 1 - dead, which is 0 for a dead zone of 1 and negative for 5. Both must
    // act like a zone just below 1: half a push gives 0 and a full push gives 1 or -1, never an
    // infinity or a NaN.
    for (float dead : {1.0f, 5.0f})
    {
        for (auto [reading, expected] : {std::pair{0.5f, 0.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}})
        {
            SCOPED_TRACE(testing::Message() << "dead " << dead << " reading " << reading);
            // The dead zone is set directly on the axis, past the limit applied when stored data
            // is read, so the processing has to cope with it by itself.
            axes.back().dead = dead;
            input->SetJoystickAxis(1, 2, reading);
            input->ProcessInput(0.1f);
            const float value = input->GetAxis("Stick");
            EXPECT_TRUE(std::isfinite(value));
            EXPECT_NEAR(value, expected, 1e-3f);
        }
    }
}

TEST_F(InputManagerTest, MouseAxesFollowMovementAndScroll)
{
    // Movement comes out scaled by 0.1: 2 gives 0.2 and -4 gives -0.4. The wheel axis takes the
    // vertical scroll of 1, not the horizontal 7.
    input->mouseDelta = Vector2f(2.0f, -4.0f);
    input->scrollDelta = Vector2f(7.0f, 1.0f);
    input->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 0.2f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse Y"), -0.4f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse ScrollWheel"), 0.1f);
    // The frame end zeroes the movement, so a mouse at rest gives 0 in the next frame instead of
    // repeating its last step.
    input->InputEndFrame();
    input->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputManagerTest, QueriesByNameTakeTheLargestMagnitude)
{
    InputManager::Axes& axes = input->GetAxes();
    // The default axes are removed and no frame is processed, so the queries see exactly the
    // values set here.
    axes.clear();
    axes.emplace_back("Horizontal").SetValue(0.2f);
    axes.emplace_back("Horizontal").SetValue(-0.7f);
    // Has the same magnitude as the -0.7 before it. On a tie the earlier axis wins, so the query
    // gives -0.7.
    axes.emplace_back("Horizontal").SetValue(0.7f);
    axes.emplace_back("Other").SetValue(0.9f);
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), -0.7f);
    EXPECT_FLOAT_EQ(input->GetAxis("Missing"), 0.0f);
    // SetValue changes only the processed value, so the raw one is still 0.
    EXPECT_FLOAT_EQ(input->GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputManagerTest, TheFrameEndAndTheResetClearTheirState)
{
    const int32_t w = StringToKey("w");
    const int32_t x = StringToKey("x");
    // The w key stays held and drives Vertical, while x is pressed and released, which leaves an
    // up event for the frame end to clear.
    input->SetKeyState(w, true);
    input->SetKeyState(x, true);
    input->SetKeyState(x, false);
    input->SetJoystickAxis(1, 0, 0.7f);
    input->mouseDelta = Vector2f(1.0f, 1.0f);
    input->scrollDelta = Vector2f(1.0f, 1.0f);
    input->mousePosition = Vector2f(10.0f, 20.0f);
    input->inputString = "typed";
    input->ProcessInput(0.1f);
    // The frame end clears what belongs to one frame: down and up events, movement, scroll and
    // typed text. Held keys, the mouse position, joystick readings and axis values carry on.
    input->InputEndFrame();
    EXPECT_TRUE(input->GetKey(w));
    EXPECT_FALSE(input->GetKeyDown(w));
    EXPECT_FALSE(input->GetKeyUp(x));
    EXPECT_FLOAT_EQ(input->mouseDelta.x, 0.0f);
    EXPECT_FLOAT_EQ(input->scrollDelta.y, 0.0f);
    EXPECT_FLOAT_EQ(input->mousePosition.y, 20.0f);
    EXPECT_TRUE(input->inputString.empty());
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(1, 0), 0.7f);
    EXPECT_NE(input->GetAxis("Vertical"), 0.0f);

    // The frame end has already zeroed the movement. It is set again so that the check after the
    // reset proves something.
    input->mouseDelta = Vector2f(1.0f, 1.0f);
    input->ResetInputAxes();
    EXPECT_FALSE(input->GetKey(w));
    EXPECT_FLOAT_EQ(input->GetJoystickAxis(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(input->mouseDelta.x, 0.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0.0f);
    // Raw values stay until the next update.
    EXPECT_FLOAT_EQ(input->GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputManagerTest, TheDefaultAxesComeInOrder)
{
    // The numbers are those of the key table: 275 is the right arrow, 100 is "d", 323 the first
    // mouse button and 330 the first button of any joystick. Several names come twice or more,
    // once for each kind of device or key set, and queries by name combine them.
    const struct
    {
        const char* name;
        int32_t type;
        int32_t positiveKey;
        int32_t altPositiveKey;
    } rows[] = {
        {"Horizontal", 0, 275, 100},    {"Vertical", 0, 273, 119}, {"Fire1", 0, 306, 323}, {"Fire2", 0, 308, 324},
        {"Fire3", 0, 304, 325},         {"Jump", 0, 32, 0},        {"Mouse X", 1, 0, 0},   {"Mouse Y", 1, 0, 0},
        {"Mouse ScrollWheel", 1, 0, 0}, {"Horizontal", 2, 0, 0},   {"Vertical", 2, 0, 0},  {"Fire1", 0, 330, 0},
        {"Fire2", 0, 331, 0},           {"Fire3", 0, 332, 0},      {"Jump", 0, 333, 0},    {"Submit", 0, 13, 330},
        {"Submit", 0, 271, 32},         {"Cancel", 0, 27, 331},
    };
    const InputManager::Axes& axes = input->GetAxes();
    // Stops the test on a wrong count, since the loop uses the same index for both lists.
    ASSERT_EQ(axes.size(), std::size(rows));
    for (size_t i = 0; i < axes.size(); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_STREQ(axes[i].GetName().c_str(), rows[i].name);
        EXPECT_EQ(axes[i].type, rows[i].type);
        EXPECT_EQ(axes[i].positiveKey, rows[i].positiveKey);
        EXPECT_EQ(axes[i].altPositiveKey, rows[i].altPositiveKey);
    }
    // These checks go by position, so an axis inserted among the defaults shifts them. Axes 9 and
    // 10 are the joystick rows of Horizontal and Vertical, and 8 is the mouse wheel.
    EXPECT_EQ(axes[0].negativeKey, 276);
    EXPECT_EQ(axes[0].altNegativeKey, 97);
    EXPECT_TRUE(axes[10].invert);
    EXPECT_FLOAT_EQ(axes[9].dead, 0.19f);
    EXPECT_EQ(axes[8].axis, 2);
    EXPECT_TRUE(input->simulateMouseWithTouches);
    EXPECT_FALSE(input->quitRequested);
}

TEST_F(InputManagerTest, EveryStreamFormRoundTripsAndKeysAreStoredByName)
{
    // Both changes differ from the defaults, so the checks below cannot pass on values the reader
    // had anyway. "mouse 5" is key 323 + 5 = 328.
    input->GetAxes()[0].positiveKey = StringToKey("mouse 5");
    input->GetAxes()[1].SetName("Renamed");
    ExpectByteExactRoundTrip(*input);

    ProducedInputManager read;
    ReadConvertingSlot(*read, TreeOf(*input), WriteStreamed(*input));
    ASSERT_EQ(read->GetAxes().size(), 18u);
    EXPECT_EQ(read->GetAxes()[0].positiveKey, 328);
    // The hash has to belong to the loaded name, not to the name the axis had before.
    EXPECT_EQ(read->GetAxes()[1].GetNameHash(), InputAxis("Renamed").GetNameHash());
    read->ProcessInput(0.1f);
    EXPECT_FLOAT_EQ(read->GetAxis("Renamed"), 0.0f);
}

namespace
{
// An axis as older data stored it: a name, one key and a dead zone, without the other fields.
struct OldAxis
{
    CoreString m_Name;
    // The key is stored as its name, which reading turns back into a number.
    CoreString positiveButton;
    float dead = 0.0f;

    static const char* GetTypeString() { return "InputAxis"; }
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(positiveButton, "positiveButton");
        transfer.Transfer(dead, "dead");
    }
};

struct OldInputManager
{
    std::vector<OldAxis> m_Axes;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_Axes, "m_Axes");
    }
};
}

TEST_F(InputManagerTest, OldDataGainsTheSubmitAndCancelAxes)
{
    OldInputManager old;
    // The two axes carry a dead zone above the allowed range and a key name that the table does
    // not know.
    old.m_Axes.push_back({"Throttle", "page up", 2.0f});
    old.m_Axes.push_back({"Brake", "no such key", 0.5f});
    ProducedInputManager read;
    // Starts the reader without axes, so all those found later come from the old data or from the
    // step that upgrades it.
    read->GetAxes().clear();
    ReadOldLayout(*read, old, "InputManager");
    const InputManager::Axes& axes = read->GetAxes();
    // The two stored axes are followed by two Submit axes and one Cancel axis, the same three that
    // end the default list.
    ASSERT_EQ(axes.size(), 5u);
    EXPECT_STREQ(axes[0].GetName().c_str(), "Throttle");
    EXPECT_EQ(axes[0].positiveKey, 280);
    // An unknown key name loads as 0, no key, and the axis itself is kept.
    EXPECT_EQ(axes[1].positiveKey, 0);
    // Fields the old data lacks keep a new axis's values; the dead zone is brought into range.
    EXPECT_FLOAT_EQ(axes[0].sensitivity, 0.1f);
    // The stored 2.0 is cut to 0.999, which keeps 1 - dead above 0 for the later division. The 0.5
    // of the other axis is in range and stays.
    EXPECT_FLOAT_EQ(axes[0].dead, 0.999f);
    EXPECT_FLOAT_EQ(axes[1].dead, 0.5f);
    EXPECT_EQ(axes[0].GetNameHash(), InputAxis("Throttle").GetNameHash());
    // Indices 2 and 3 are the Submit axes and 4 is Cancel.
    for (size_t i = 2; i < 5; ++i)
        EXPECT_STREQ(axes[i].GetName().c_str(), i < 4 ? "Submit" : "Cancel");
}
