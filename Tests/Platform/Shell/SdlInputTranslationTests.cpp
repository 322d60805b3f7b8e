// The window's SDL events as the host's input: fingers and the mouse as touches, controllers and
// device sensors.

#include "Platform/Shell/GameControllerFramework.h"
#include "Platform/Shell/MotionHardware.h"
#include "Platform/Shell/SdlInputTranslation.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
// Feeds hand-built SDL events straight to Translate, without a window or the event queue, and
// checks where they end up: touches at the injector's receiver, controller events in the
// controller's elements, sensor samples in the motion callback. For touches and controllers,
// Translate's result is checked too, and it is false for events that must have no effect. The
// fixture's receiver flattens each touch into a Delivered record, so a whole gesture can be
// compared as a table. Device support and key codes are tested without the fixture, the first
// against SDL's own subsystem state.
struct Delivered
{
    // In the expected table 0 is a touch going down, 1 a move and 3 a lift.
    int32_t phase;
    float x, y;
    // How many touches were down at that moment. A touch being lifted still counts in its own
    // event: the mouse release below reports 2 while the finger is also down.
    size_t held;
};

class SdlInputTranslationTest : public ::testing::Test
{
protected:
    SdlInputTranslationTest()
    {
        touches.SetReceiver([this](std::span<const shell::TouchRef> event, std::span<const shell::TouchRef> all) {
            for (const shell::TouchRef& touch : event)
                delivered.push_back({touch->phase, touch->windowX, touch->windowY, all.size()});
        });
        // SDL gives finger positions as fractions of the window, so the translation needs its size
        // to produce points: 0.5 of 320 is 160, and 0.25 of 480 is 120. Mouse positions are
        // already in window units and pass unchanged.
        translation.SetWindowSize(320.0f, 480.0f);
    }

    static SDL_Event Finger(uint32_t type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event event{};
        // SDL_Event is a union whose members all begin with the type, so setting it through one
        // member sets it for the whole event. The other builders rely on this too.
        event.tfinger.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.timestamp = 1500;
        return event;
    }
    // The value in which tells a real mouse from SDL_TOUCH_MOUSEID, the id SDL puts on mouse
    // events it makes up from a finger.
    static SDL_Event MouseButton(uint32_t type, uint8_t button, uint32_t which, int32_t x, int32_t y)
    {
        SDL_Event event{};
        event.button.type = type;
        event.button.button = button;
        event.button.which = which;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    // The event's button state stays zero, so whether a motion counts as a drag has to come from
    // the button events translated earlier.
    static SDL_Event MouseMotion(int32_t x, int32_t y)
    {
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    static SDL_Event ControllerButton(uint32_t type, SDL_JoystickID which, uint8_t button)
    {
        SDL_Event event{};
        event.cbutton.type = type;
        event.cbutton.which = which;
        event.cbutton.button = button;
        return event;
    }
    // SDL stick axes run from -32768 to 32767, with negative Y pointing up; triggers run from 0 to
    // 32767.
    static SDL_Event ControllerAxis(SDL_JoystickID which, uint8_t axis, int16_t value)
    {
        SDL_Event event{};
        event.caxis.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.which = which;
        event.caxis.axis = axis;
        event.caxis.value = value;
        return event;
    }

    shell::View view{shell::Rect{0, 0, 320.0, 480.0}};
    shell::TouchInjector touches{view};
    shell::GameControllerFramework controllers;
    shell::MotionHardware motion;
    // Built from the three members above, so it must be declared after them; it is also destroyed
    // before them.
    shell::SdlInputTranslation translation{touches, controllers, motion};
    std::vector<Delivered> delivered;
};

TEST_F(SdlInputTranslationTest, FingersAndTheLeftButtonBecomeTouches)
{
    EXPECT_TRUE(translation.Translate(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.25f)));
    EXPECT_TRUE(translation.Translate(Finger(SDL_FINGERMOTION, 4, 0.5f, 0.5f)));
    // The mouse goes down while finger 4 is still held, so the two must be kept as separate
    // touches: the later lift of the mouse may not end the finger's touch.
    EXPECT_TRUE(translation.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 10, 20)));
    EXPECT_TRUE(translation.Translate(MouseMotion(12, 22)));
    EXPECT_TRUE(translation.Translate(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 12, 22)));
    EXPECT_FALSE(translation.Translate(MouseMotion(30, 30))) << "no button held";
    EXPECT_FALSE(translation.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 1, 1)));
    EXPECT_FALSE(translation.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 1, 1)))
        << "SDL's mouse copy of a finger";
    EXPECT_TRUE(translation.Translate(Finger(SDL_FINGERUP, 4, 0.5f, 0.5f)));
    EXPECT_FALSE(translation.Translate(Finger(SDL_FINGERUP, 4, 0.5f, 0.5f))) << "already lifted";

    // One row for each of the six calls that returned true; the four refused events must leave no
    // delivery. The first row is the finger at 0.5 and 0.25 of a 320 by 480 window.
    const struct
    {
        int32_t phase;
        float x, y;
        size_t held;
    } expected[] = {{0, 160, 120, 1}, {1, 160, 240, 1}, {0, 10, 20, 2},
                    {1, 12, 22, 2},   {3, 12, 22, 2},   {3, 160, 240, 1}};
    // An ASSERT because the loop runs to the size of delivered and would read past the end of
    // expected if there were more.
    ASSERT_EQ(delivered.size(), std::size(expected));
    for (size_t i = 0; i < delivered.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(delivered[i].phase, expected[i].phase);
        EXPECT_FLOAT_EQ(delivered[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(delivered[i].y, expected[i].y);
        EXPECT_EQ(delivered[i].held, expected[i].held);
    }
}

TEST_F(SdlInputTranslationTest, ControllerEventsWriteTheControllersElements)
{
    EXPECT_TRUE(controllers.IsAvailable());
    // The 7 is the instance id that later events carry in which. With null passed for the device,
    // the elements are filled from events alone.
    translation.ConnectController(7, nullptr);
    ASSERT_EQ(controllers.GetControllerCount(), 1u);
    shell::GameController& controller = controllers.GetController(0);
    EXPECT_TRUE(controller.hasExtendedProfile);
    int pauses = 0;
    controller.pausedHandler = [&](shell::GameController&) { ++pauses; };

    EXPECT_TRUE(translation.Translate(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_A)));
    EXPECT_TRUE(translation.Translate(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_DPAD_UP)));
    EXPECT_TRUE(translation.Translate(ControllerAxis(7, SDL_CONTROLLER_AXIS_LEFTY, -32768)));
    EXPECT_TRUE(translation.Translate(ControllerAxis(7, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767)));
    EXPECT_TRUE(translation.Translate(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_START)));
    EXPECT_TRUE(translation.Translate(ControllerButton(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_START)));
    // No controller with id 8 was connected, so the event is refused rather than applied to the
    // only one present.
    EXPECT_FALSE(translation.Translate(ControllerButton(SDL_CONTROLLERBUTTONDOWN, 8, SDL_CONTROLLER_BUTTON_A)));

    EXPECT_TRUE(controller.buttonA.pressed);
    EXPECT_FLOAT_EQ(controller.buttonA.value, 1.0f);
    EXPECT_FLOAT_EQ(controller.dpad.axes.y, 1.0f);
    // SDL's up is negative and the shell's is positive, so the sign flips. The range is also
    // uneven: 32768 / 32767 is about 1.00003, which this comparison would reject without the
    // clamp.
    EXPECT_FLOAT_EQ(controller.leftThumbstick.y, 1.0f) << "pushed up, clamped";
    EXPECT_TRUE(controller.rightTrigger.pressed);
    EXPECT_EQ(pauses, 1) << "a pause press, not its release";

    SDL_Event removed{};
    removed.cdevice.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal SDL puts the instance id here, the same 7 used to connect. The controller
    // reference taken above must not be used after this event.
    removed.cdevice.which = 7;
    EXPECT_TRUE(translation.Translate(removed));
    EXPECT_EQ(controllers.GetControllerCount(), 0u);
}

TEST_F(SdlInputTranslationTest, AccelerometerSamplesArriveInGWithGravityDown)
{
    std::vector<double> samples;
    motion.StartAccelerometerUpdates(1.0 / 60, [&](double x, double y, double z, double timestamp) {
        // Four numbers are added per sample, so index 1 is y and index 3 the timestamp.
        samples.insert(samples.end(), {x, y, z, timestamp});
    });
    SDL_Event sample{};
    sample.sensor.type = SDL_SENSORUPDATE;
    sample.sensor.which = 3;
    // Standard gravity in metres per second squared on the y axis. It is expected to arrive as -1:
    // divided by one g, with the sign turned so that gravity points down.
    sample.sensor.data[1] = SDL_STANDARD_GRAVITY;
    sample.sensor.timestamp = 2000;
    translation.Translate(sample);
    // Updates are already running, but sensor 3 has not been registered, so its type is unknown
    // and the sample is dropped.
    EXPECT_TRUE(samples.empty()) << "no accelerometer known yet";

    translation.RegisterSensor(3, SDL_SENSOR_ACCEL);
    EXPECT_TRUE(motion.IsAccelerometerAvailable());
    EXPECT_FALSE(motion.IsGyroAvailable());
    translation.Translate(sample);
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_NEAR(samples[1], -1.0, 1e-6);
    // SDL's timestamp is in milliseconds and the callback's in seconds: 2000 becomes 2.0.
    EXPECT_DOUBLE_EQ(samples[3], 2.0);

    motion.StopAllUpdates();
    translation.Translate(sample);
    EXPECT_EQ(samples.size(), 4u) << "stopped updates deliver nothing";
}
}

namespace
{
TEST(SdlInputTranslationDevices, ControllerAndSensorSupportLastAsLongAsTheTranslation)
{
    const shell::View view{shell::Rect{0, 0, 10.0, 10.0}};
    shell::TouchInjector touches(view);
    shell::GameControllerFramework controllers;
    shell::MotionHardware motion;
    {
        // The inner block ends the translation's life before the last check, which needs both
        // subsystems down again. As SDL counts starts, a second OpenDevices that started them anew
        // would need a second stop.
        shell::SdlInputTranslation translation(touches, controllers, motion);
        ASSERT_TRUE(translation.OpenDevices()) << SDL_GetError();
        EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR), 0u);
        EXPECT_TRUE(translation.OpenDevices()) << "a second call opens nothing twice";
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR), 0u);
}
}

// The engine's order differs from SDL's in places, so one offset cannot serve each group. SDL
// numbers keypad 0 after keypad 9, while the engine puts it first, at 256. F12 and F13 are
// neighbours here, 293 and 294, but not in SDL. F16 directly follows F15 in SDL, yet has no engine
// code and must give 0, as an unknown key does.
TEST(SdlKeyCodesTest, EachWindowKeyHasTheEnginesCodeOrNone)
{
    const std::pair<SDL_Keycode, int32_t> rows[] = {
        {SDLK_ESCAPE, 27},
        {SDLK_RETURN, 13},
        {SDLK_BACKSPACE, 8},
        {SDLK_TAB, 9},
        {SDLK_SPACE, 32},
        {SDLK_a, 97},
        {SDLK_z, 122},
        {SDLK_0, 48},
        {SDLK_DELETE, 127},
        {SDLK_KP_0, 256},
        {SDLK_KP_1, 257},
        {SDLK_KP_9, 265},
        {SDLK_KP_PERIOD, 266},
        {SDLK_KP_ENTER, 271},
        {SDLK_KP_EQUALS, 272},
        {SDLK_UP, 273},
        {SDLK_LEFT, 276},
        {SDLK_PAGEDOWN, 281},
        {SDLK_F1, 282},
        {SDLK_F12, 293},
        {SDLK_F13, 294},
        {SDLK_F15, 296},
        {SDLK_NUMLOCKCLEAR, 300},
        {SDLK_LSHIFT, 304},
        {SDLK_LALT, 308},
        {SDLK_UNKNOWN, 0},
        {SDLK_AUDIOPLAY, 0},
        {SDLK_F16, 0},
    };
    for (const auto& [key, engine] : rows)
        EXPECT_EQ(shell::EngineKeyCode(key), engine) << SDL_GetKeyName(key);
}
