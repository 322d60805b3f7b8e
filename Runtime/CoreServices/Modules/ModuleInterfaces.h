#pragma once

class IPhysics;

// Optional engine modules are reached only through process-wide slots: a module stores its
// interface object when it registers at start-up and clears the slot at its clean-up; callers
// fetch the slot every time and skip the work while it is empty. The slot does not own the object.
// Slots are written only at start-up and clean-up, so reads need no lock.

// The 3D physics module; null while no physics module is part of the build.
IPhysics* GetPhysicsModule();
void SetPhysicsModule(IPhysics* module);

// A stereo display device. No module of this build provides one.
class IStereoDevice
{
public:
    virtual ~IStereoDevice() = default;

    // The display settings it renders with (anti-aliasing, vertical sync) changed.
    virtual void OnDisplaySettingsChanged() = 0;
};

// The stereo display device, null while no module has registered one.
IStereoDevice* GetStereoDevice();
void SetStereoDevice(IStereoDevice* device);
