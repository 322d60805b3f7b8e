// Sensor readings turned to the content orientation, and the acceleration list of a frame.

#include "Classes/MotionSensors.h"
#include "Classes/TouchInput.h"
#include "Platform/Shell/MotionHardware.h"
#include "Tests/Classes/ShellInputTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
TEST(MotionSensors, ReadingsAndHeadingsTurnWithTheContentOrientation)
{
    const struct
    {
        int32_t orientation;
        Vector3f turned; // of the reading (1, 2, 3)
        float heading;   // of 10 degrees
    } cases[] = {
        {0, {1, 2, 3}, 10}, {1, {1, 2, 3}, 10}, {2, {-1, -2, 3}, 190}, {3, {-2, 1, 3}, 100}, {4, {2, -1, 3}, 280},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.orientation);
        EXPECT_EQ(RemapToContentOrientation(Vector3f(1, 2, 3), row.orientation), row.turned);
        EXPECT_FLOAT_EQ(HeadingForContentOrientation(10.0f, row.orientation), row.heading);
    }
    const Vector3f landscape = RemapToContentOrientation(Vector3f(1, 0, 0), 3);
    EXPECT_FLOAT_EQ(landscape.x, 0.0f);
    EXPECT_FLOAT_EQ(landscape.y, 1.0f);
}

TEST(MotionSensors, TheAttitudeIsCorrectedFromTheLeft)
{
    const Quaternionf identity = Quaternionf::Identity();
    const Quaternionf upsideDown = AttitudeForContentOrientation(identity, 2);
    EXPECT_EQ(upsideDown.z, 1.0f);
    EXPECT_EQ(upsideDown.w, 0.0f);
    const Quaternionf turned = AttitudeForContentOrientation(Quaternionf(1, 0, 0, 0), 3);
    const Quaternionf expected = Quaternionf(0, 0, 0.70710677f, -0.70710677f) * Quaternionf(1, 0, 0, 0);
    EXPECT_FLOAT_EQ(turned.x, expected.x);
    EXPECT_FLOAT_EQ(turned.y, expected.y);
    EXPECT_EQ(AttitudeForContentOrientation(identity, 1).w, 1.0f);
}

class MotionSensorsTest : public ShellInputTest
{
};

// The only test that adds samples: the first sample of the process has no delta time.
TEST_F(MotionSensorsTest, AFrameKeeps120SamplesAndTheLatestAcceleration)
{
    for (int i = 0; i < 121; ++i)
        AddAccelerationSample(static_cast<float>(i), 0.0f, -1.0f, 10.0 + i * 0.5);
    ASSERT_EQ(GetAccelerationEventCount(), 120u);
    AccelerationEvent first, second;
    ASSERT_TRUE(GetAccelerationEvent(0, first));
    ASSERT_TRUE(GetAccelerationEvent(1, second));
    EXPECT_EQ(first.deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(second.deltaTime, 0.5f);
    EXPECT_FLOAT_EQ(second.acceleration.x, 1.0f);
    EXPECT_FALSE(GetAccelerationEvent(120, first));
    EXPECT_EQ(GetAcceleration(), Vector3f(120.0f, 0.0f, -1.0f));

    // The next touch frame starts a new list.
    EndTouchFrame();
    AddAccelerationSample(7.0f, 0.0f, 0.0f, 100.0);
    ASSERT_EQ(GetAccelerationEventCount(), 1u);
    ASSERT_TRUE(GetAccelerationEvent(0, first));
    EXPECT_FLOAT_EQ(first.deltaTime, 100.0f - 70.0f);
    ClearAccelerationEvents();
    EXPECT_EQ(GetAccelerationEventCount(), 0u);
}

TEST_F(MotionSensorsTest, HeadingsAndLocationsAreStoredWithTheirStatus)
{
    screen.SetScreenOrientation(2);
    HeadingInfo heading;
    heading.magneticHeading = 10.0f;
    heading.trueHeading = 350.0f;
    heading.raw = Vector3f(1, 2, 3);
    OnHeadingUpdated(heading);
    EXPECT_FLOAT_EQ(GetLastHeading().magneticHeading, 190.0f);
    EXPECT_FLOAT_EQ(GetLastHeading().trueHeading, 170.0f);
    EXPECT_EQ(GetLastHeading().raw, Vector3f(-1, -2, 3));
    EXPECT_EQ(GetHeadingStatus(), kLocationServiceRunning);

    LocationInfo location;
    location.latitude = 48.5f;
    OnLocationUpdated(location);
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceRunning);
    OnLocationFailed();
    EXPECT_EQ(GetLocationServiceStatus(), kLocationServiceFailed);
    EXPECT_EQ(GetHeadingStatus(), kLocationServiceFailed);
    EXPECT_FLOAT_EQ(GetLastLocation().latitude, 48.5f) << "a failure keeps the last values";
}

TEST_F(MotionSensorsTest, ThePollReadsTheHardwareOnlyOnceStarted)
{
    shell::MotionHardware& hardware = shell::GetMotionHardware();
    hardware.Reset();
    hardware.SetAvailable(true, true, true);
    shell::DeviceMotion motion;
    motion.gravity = {0.0, -1.0, 0.0};
    motion.attitude = {0.0, 0.0, 0.0, 1.0};
    hardware.SetDeviceMotion(motion);
    hardware.SetGyroRotationRate({1.0, 0.0, 0.0});
    UpdateMotionSensors();
    EXPECT_EQ(GetGravity(), Vector3f(0, 0, 0));

    gEnableGyroscope = true;
    StartMotionSensors();
    gEnableGyroscope = false;
    screen.SetScreenOrientation(3);
    UpdateMotionSensors();
    EXPECT_EQ(GetGravity(), Vector3f(1, 0, 0));
    EXPECT_EQ(GetGyroRotationRate(), Vector3f(-0.0f, 1, 0));
    EXPECT_FLOAT_EQ(GetAttitude().w, -0.70710677f);
    StopMotionSensors();
    EXPECT_FALSE(hardware.AreAccelerometerUpdatesRunning());
    hardware.Reset();
}
}
