/*
 * Keeps the latest motion, location and heading readings, with device input turned to the
 * content's orientation before it is stored. Accelerometer samples are pushed by the hardware
 * callback into a per-frame list behind a mutex. The gyroscope and device motion are polled by
 * UpdateMotionSensors into one unlocked struct, which location and heading reports also fill. That
 * same per-frame call refreshes the atomic orientation the callback reads, so samples keep turning
 * by an old orientation if it stops running. The getters return copies of what was stored last.
 */
#include "Classes/MotionSensors.h"

#include "Classes/TouchInput.h"
#include "Platform/Shell/MotionHardware.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ScreenManager.h"

#include <atomic>
#include <cmath>

bool gEnableGyroscope = false;

namespace
{
// Seconds between gyroscope and device-motion readings: as fast as the device gives them.
constexpr double kGyroUpdateInterval = 0.0;

// Holds the samples of one touch frame; the mutex guards every field, since samples may come from
// another thread than the readers.
struct AccelerationList
{
    Mutex mutex;
    AccelerationEvent events[kMaxAccelerationEventsPerFrame];
    uint32_t count = 0;
    Vector3f last = Vector3f(0.0f, 0.0f, 0.0f);
    // Negative until the first sample, which therefore gets a delta time of 0. It is kept across
    // frames and clears.
    double lastTimestamp = -1.0;
    // The touch frame of the newest sample; a different current frame tells AddAccelerationSample
    // to start the list again.
    uint32_t lastFrame = 0;
};

AccelerationList& GetAccelerationList()
{
    // Built on first use; the language makes that initialisation safe even when the callback and
    // the main thread arrive together.
    static AccelerationList list;
    return list;
}

// Main thread only.
struct SensorValues
{
    bool started = false;
    Vector3f gyroRotationRate = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f deviceRotationRate = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f gravity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f userAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf attitude = Quaternionf::Identity();
    LocationInfo location;
    HeadingInfo heading;
    int32_t locationStatus = kLocationServiceStopped;
    int32_t headingStatus = kLocationServiceStopped;
};

SensorValues& GetSensorValues()
{
    static SensorValues values;
    return values;
}

// The game's content follows the screen's orientation. The accelerometer's thread reads the copy
// that the main thread refreshes every frame, never the screen manager itself.
std::atomic<int32_t> s_SensorOrientation{0};

// Reads the screen manager and refreshes the callback's copy in one step, so call it on the main
// thread only. Without a screen manager the orientation is 0, which matches no turned case below
// and leaves readings as they are.
int32_t ContentOrientation()
{
    const ScreenManager* screen = GetScreenManager();
    const int32_t orientation = screen != nullptr ? screen->GetScreenOrientation() : 0;
    s_SensorOrientation.store(orientation, std::memory_order_relaxed);
    return orientation;
}

Vector3f FromMotion(const shell::MotionVector& v, int32_t orientation)
{
    return RemapToContentOrientation(
        Vector3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)), orientation);
}

// Passed to the hardware as the accelerometer callback. The orientation it loads can be up to a
// frame old; relaxed order is enough because no other data is published with that number.
void OnAccelerometerSample(double x, double y, double z, double timestamp)
{
    const Vector3f reading =
        RemapToContentOrientation(Vector3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)),
                                  s_SensorOrientation.load(std::memory_order_relaxed));
    AddAccelerationSample(reading.x, reading.y, reading.z, timestamp);
}
}

// Turns x and y about the z axis and leaves z alone: by 180 degrees upside down, +90 for landscape
// left and -90 for landscape right. A reading of (1, 0, 0) becomes (0, 1, 0) in landscape left and
// (0, -1, 0) in landscape right. Portrait and unknown values pass through.
Vector3f RemapToContentOrientation(const Vector3f& reading, int32_t orientation)
{
    switch (orientation)
    {
    case kPortraitUpsideDown: return Vector3f(-reading.x, -reading.y, reading.z);
    case kLandscapeLeft: return Vector3f(-reading.y, reading.x, reading.z);
    case kLandscapeRight: return Vector3f(reading.y, -reading.x, reading.z);
    default: return reading;
    }
}

Quaternionf AttitudeForContentOrientation(const Quaternionf& attitude, int32_t orientation)
{
    // Half the square root of 2, the sine and cosine of 45 degrees: quaternions hold half angles,
    // so quarter turns about z need it. Components are in x, y, z, w order.
    constexpr float kHalfSqrt2 = 0.70710677f;
    switch (orientation)
    {
    case kPortraitUpsideDown: return Quaternionf(0.0f, 0.0f, 1.0f, 0.0f) * attitude;
    case kLandscapeLeft: return Quaternionf(0.0f, 0.0f, kHalfSqrt2, -kHalfSqrt2) * attitude;
    case kLandscapeRight: return Quaternionf(0.0f, 0.0f, -kHalfSqrt2, -kHalfSqrt2) * attitude;
    default: return attitude;
    }
}

float HeadingForContentOrientation(float heading, int32_t orientation)
{
    float offset = 0.0f;
    if (orientation == kPortraitUpsideDown)
        offset = -180.0f;
    else if (orientation == kLandscapeLeft)
        offset = -270.0f;
    else if (orientation == kLandscapeRight)
        offset = -90.0f;
    // fmod keeps the sign of its first argument, so a full turn is added first to keep headings of
    // 0 or more from going negative. In landscape left, 30 gives 30 + 360 - 270 = 120; in
    // landscape right, 350 gives 620, which wraps to 260.
    return std::fmod(heading + 360.0f + offset, 360.0f);
}

void StartMotionSensors()
{
    SensorValues& values = GetSensorValues();
    // Only the first call after a stop subscribes to the accelerometer. The gyroscope part runs on
    // every call, so a repeated call picks up a gEnableGyroscope switched on since.
    const bool created = !values.started;
    values.started = true;
    shell::MotionHardware& hardware = shell::GetMotionHardware();
    if (gEnableGyroscope)
    {
        if (hardware.IsGyroAvailable())
            hardware.StartGyroUpdates(kGyroUpdateInterval);
        if (hardware.IsDeviceMotionAvailable())
            hardware.StartDeviceMotionUpdates(kGyroUpdateInterval);
    }
    if (!created || !hardware.IsAccelerometerAvailable())
        return;
    const PlayerSettings* settings = GetPlayerSettingsIfAny();
    // A frequency of 0, or no settings, leaves the accelerometer off. Otherwise the rate becomes
    // an interval in seconds: 60 gives 1.0 / 60, about 0.0167.
    const int32_t frequency = settings != nullptr ? settings->accelerometerFrequency : 0;
    if (frequency > 0)
        hardware.StartAccelerometerUpdates(1.0 / frequency, &OnAccelerometerSample);
}

// Does nothing when not started. The stored readings stay until the next UpdateMotionSensors
// resets the polled ones; the acceleration list, location and heading are not touched.
void StopMotionSensors()
{
    SensorValues& values = GetSensorValues();
    if (!values.started)
        return;
    shell::GetMotionHardware().StopAllUpdates();
    values.started = false;
}

void UpdateMotionSensors()
{
    SensorValues& values = GetSensorValues();
    // Comes before the started check so that the callback's copy is refreshed in every frame,
    // whether or not the sensors run.
    const int32_t orientation = ContentOrientation();
    if (!values.started)
    {
        // While stopped, scripts see a device at rest with no rotation instead of the last polled
        // values.
        SetGyroRotationRate(Vector3f(0.0f, 0.0f, 0.0f));
        SetDeviceRotationRate(Vector3f(0.0f, 0.0f, 0.0f));
        SetUserAcceleration(Vector3f(0.0f, 0.0f, 0.0f));
        SetGravity(Vector3f(0.0f, 0.0f, 0.0f));
        SetAttitude(Quaternionf::Identity());
        return;
    }
    const shell::MotionHardware& hardware = shell::GetMotionHardware();
    shell::MotionVector gyro;
    hardware.ReadGyroRotationRate(gyro);
    shell::DeviceMotion motion;
    hardware.ReadDeviceMotion(motion);

    SetGyroRotationRate(FromMotion(gyro, orientation));
    SetDeviceRotationRate(FromMotion(motion.rotationRate, orientation));
    SetUserAcceleration(FromMotion(motion.userAcceleration, orientation));
    SetGravity(FromMotion(motion.gravity, orientation));
    const Quaternionf attitude(static_cast<float>(motion.attitude.x), static_cast<float>(motion.attitude.y),
                               static_cast<float>(motion.attitude.z), static_cast<float>(motion.attitude.w));
    SetAttitude(AttitudeForContentOrientation(attitude, orientation));
}

void AddAccelerationSample(float x, float y, float z, double timestamp)
{
    AccelerationList& list = GetAccelerationList();
    // Read before locking, so the mutex is not held during a call into the touch code.
    const uint32_t frame = GetTouchFrameCounter();
    ScopedMutexLock lock(list.mutex);
    if (list.lastFrame != frame)
    {
        list.count = 0;
        list.last = Vector3f(0.0f, 0.0f, 0.0f);
    }
    // Subtracted as doubles and only then narrowed, so a small step between large timestamps is
    // not lost. Samples at 10.00 and 10.02 give the second a delta of 0.02.
    const float deltaTime = list.lastTimestamp > 0.0 ? static_cast<float>(timestamp - list.lastTimestamp) : 0.0f;
    if (list.count < kMaxAccelerationEventsPerFrame)
        list.events[list.count++] = AccelerationEvent{Vector3f(x, y, z), deltaTime};
    // Updated even when the list is full. The time of a dropped sample still counts, so the next
    // stored delta is measured from it and not from the last stored event.
    list.last = Vector3f(x, y, z);
    list.lastTimestamp = timestamp;
    list.lastFrame = frame;
}

// Empties the list only: the last acceleration and its timestamp stay, so the next delta still
// spans the clear.
void ClearAccelerationEvents()
{
    AccelerationList& list = GetAccelerationList();
    ScopedMutexLock lock(list.mutex);
    list.count = 0;
}

// A frame without samples does not empty the list; only the next sample or a clear does. The lock
// ends with the call, so the count may change before an event is fetched.
uint32_t GetAccelerationEventCount()
{
    AccelerationList& list = GetAccelerationList();
    ScopedMutexLock lock(list.mutex);
    return list.count;
}

bool GetAccelerationEvent(uint32_t index, AccelerationEvent& event)
{
    AccelerationList& list = GetAccelerationList();
    ScopedMutexLock lock(list.mutex);
    // Checked again under this lock because a new frame's sample may have shrunk the list since
    // the caller asked for the count.
    if (index >= list.count)
        return false;
    event = list.events[index];
    return true;
}

Vector3f GetAcceleration()
{
    AccelerationList& list = GetAccelerationList();
    ScopedMutexLock lock(list.mutex);
    return list.last;
}

// Stores the rate as given, without turning it. UpdateMotionSensors overwrites this and the other
// four polled values on its next call.
void SetGyroRotationRate(const Vector3f& rate)
{
    GetSensorValues().gyroRotationRate = rate;
}

void SetDeviceRotationRate(const Vector3f& rate)
{
    GetSensorValues().deviceRotationRate = rate;
}

void SetGravity(const Vector3f& gravity)
{
    GetSensorValues().gravity = gravity;
}

void SetUserAcceleration(const Vector3f& acceleration)
{
    GetSensorValues().userAcceleration = acceleration;
}

void SetAttitude(const Quaternionf& attitude)
{
    GetSensorValues().attitude = attitude;
}

Vector3f GetGyroRotationRate()
{
    return GetSensorValues().gyroRotationRate;
}

Vector3f GetDeviceRotationRate()
{
    return GetSensorValues().deviceRotationRate;
}

Vector3f GetGravity()
{
    return GetSensorValues().gravity;
}

Vector3f GetUserAcceleration()
{
    return GetSensorValues().userAcceleration;
}

Quaternionf GetAttitude()
{
    return GetSensorValues().attitude;
}

void OnLocationUpdated(const LocationInfo& location)
{
    SetLastLocation(location);
    GetSensorValues().locationStatus = kLocationServiceRunning;
}

// Turned by the orientation at the time of the report; if the screen turns later, the stored
// heading changes only with the next report. The timestamp is carried over by the copy.
void OnHeadingUpdated(const HeadingInfo& heading)
{
    GetSensorValues().headingStatus = kLocationServiceRunning;
    const int32_t orientation = ContentOrientation();
    HeadingInfo turned = heading;
    turned.raw = RemapToContentOrientation(heading.raw, orientation);
    turned.magneticHeading = HeadingForContentOrientation(heading.magneticHeading, orientation);
    turned.trueHeading = HeadingForContentOrientation(heading.trueHeading, orientation);
    SetLastHeading(turned);
}

// One failure marks both services; the last location and heading stay readable, and a later report
// sets only its own service back to running.
void OnLocationFailed()
{
    SensorValues& values = GetSensorValues();
    values.locationStatus = kLocationServiceFailed;
    values.headingStatus = kLocationServiceFailed;
}

void SetLastLocation(const LocationInfo& location)
{
    GetSensorValues().location = location;
}

// Expects a heading already turned to the content orientation, and leaves the status alone.
void SetLastHeading(const HeadingInfo& heading)
{
    GetSensorValues().heading = heading;
}

LocationInfo GetLastLocation()
{
    return GetSensorValues().location;
}

HeadingInfo GetLastHeading()
{
    return GetSensorValues().heading;
}

int32_t GetLocationServiceStatus()
{
    return GetSensorValues().locationStatus;
}

int32_t GetHeadingStatus()
{
    return GetSensorValues().headingStatus;
}
