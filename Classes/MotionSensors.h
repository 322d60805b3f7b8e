#pragma once

#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>

// The motion sensors, location and heading as the engine's input sees them: every reading is
// turned to the orientation of the game's content, so that up for a script is up on the screen.

struct AccelerationEvent
{
    Vector3f acceleration;
    float deltaTime;
};

constexpr uint32_t kMaxAccelerationEventsPerFrame = 120;

// A reading (x, y) of a device held in that content orientation, turned to the screen's axes.
Vector3f RemapToContentOrientation(const Vector3f& reading, int32_t orientation);
// The fixed rotation that turns the device's attitude to the content orientation.
Quaternionf AttitudeForContentOrientation(const Quaternionf& attitude, int32_t orientation);
// A compass heading turned to the content orientation, in [0, 360).
float HeadingForContentOrientation(float heading, int32_t orientation);

// Subscribes to the accelerometer at the player's frequency and starts the gyroscope when it is
// switched on. Once, at graphics start-up.
void StartMotionSensors();
void StopMotionSensors();
// Polls the gyroscope and the device motion. Once per frame, before the touches are settled.
void UpdateMotionSensors();

// Under the sensor lock: a sample from any thread. A new touch frame starts a new list; past 120
// samples a frame, later ones only update the last acceleration.
void AddAccelerationSample(float x, float y, float z, double timestamp);
void ClearAccelerationEvents();
uint32_t GetAccelerationEventCount();
// False past the count.
bool GetAccelerationEvent(uint32_t index, AccelerationEvent& event);
Vector3f GetAcceleration();

void SetGyroRotationRate(const Vector3f& rate);
void SetDeviceRotationRate(const Vector3f& rate);
void SetGravity(const Vector3f& gravity);
void SetUserAcceleration(const Vector3f& acceleration);
void SetAttitude(const Quaternionf& attitude);
Vector3f GetGyroRotationRate();
Vector3f GetDeviceRotationRate();
Vector3f GetGravity();
Vector3f GetUserAcceleration();
Quaternionf GetAttitude();

enum LocationServiceStatus : int32_t
{
    kLocationServiceStopped = 0,
    kLocationServiceRunning = 2,
    kLocationServiceFailed = 3,
};

struct LocationInfo
{
    // Seconds since 1970.
    double timestamp = 0.0;
    float latitude = 0.0f;
    float longitude = 0.0f;
    float altitude = 0.0f;
    float horizontalAccuracy = 0.0f;
    float verticalAccuracy = 0.0f;
};

struct HeadingInfo
{
    float magneticHeading = 0.0f;
    float trueHeading = 0.0f;
    Vector3f raw = Vector3f(0.0f, 0.0f, 0.0f);
    // Seconds since 1970.
    double timestamp = 0.0;
};

// What the location service reports.
void OnLocationUpdated(const LocationInfo& location);
// Degrees and raw field as the device reads them; turned to the content orientation here.
void OnHeadingUpdated(const HeadingInfo& heading);
void OnLocationFailed();
void SetLastLocation(const LocationInfo& location);
void SetLastHeading(const HeadingInfo& heading);
LocationInfo GetLastLocation();
HeadingInfo GetLastHeading();
int32_t GetLocationServiceStatus();
int32_t GetHeadingStatus();

// The gyroscope and device motion are read only when this is on; the process keeps it off.
extern bool gEnableGyroscope;
