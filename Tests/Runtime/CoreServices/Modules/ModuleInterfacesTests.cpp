/*
 * Checks the registry of module interface pointers: slots start empty, each setter reaches the
 * getter of the same name and no other, and UpdateStereoEnabled combines a requested mode with the
 * registered stereo device. The slots are process-wide, so all tests here share them. A test that
 * fills a slot stores null again before it ends, and the tests that expect an empty slot count on
 * that, whatever the order of the run. A table of type-erased accessor pairs lets the same loops
 * cover interfaces of unrelated types.
 */
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// One slot with a setter: its name, and store and fetch through its accessors as untyped pointers
// (the interface types are never completed here).
struct SettableSlot
{
    const char* name;
    std::function<void(void*)> set;
    std::function<void*()> get;
};

// T is deduced from both accessors, so pairing the setter of one interface with the getter of
// another does not compile. The casts to and from void* need no complete type.
template<class T>
SettableSlot Slot(const char* name, void (*set)(T*), T* (*get)())
{
    return SettableSlot{name, [set](void* value) { set(static_cast<T*>(value)); },
                        [get] { return static_cast<void*>(get()); }};
}

std::vector<SettableSlot> SettableSlots()
{
    return {
        Slot("AnimationStateNetworkProvider", &SetAnimationStateNetworkProvider, &GetAnimationStateNetworkProvider),
        Slot("ZerezerAnimation", &SetZerezerAnimation, &GetZerezerAnimation),
        Slot("EnlightenRuntimeManager", &SetEnlightenRuntimeManager, &GetEnlightenRuntimeManager),
        Slot("IMGUIModule", &SetIMGUIModule, &GetIMGUIModule),
        Slot("Physics2DManager", &SetPhysics2DManager, &GetPhysics2DManager),
        Slot("PhysicsModule", &SetPhysicsModule, &GetPhysicsModule),
        Slot("TextRenderingModule", &SetTextRenderingModule, &GetTextRenderingModule),
        Slot("PhysXRaycast", &SetPhysXRaycast, &GetPhysXRaycast),
        Slot("AudioModule", &SetAudioModule, &GetAudioModule),
        Slot("ParticlesModule", &SetParticlesModule, &GetParticlesModule),
        Slot("StereoDevice", &SetStereoDevice, &GetStereoDevice),
    };
}

// The GI module fills its slot when the runtime starts, which another test of this program may have
// done already; its own tests check that slot.
TEST(ModuleInterfacesTest, EverySlotIsEmptyAtStartAndNoOtherModuleOfThisBuildFillsOne)
{
    for (const SettableSlot& slot : SettableSlots())
    {
        // Converted to std::string so that the text is compared; two const char* would compare
        // addresses.
        if (std::string(slot.name) == "EnlightenRuntimeManager")
            continue;
        SCOPED_TRACE(slot.name);
        EXPECT_EQ(slot.get(), nullptr);
    }
    EXPECT_EQ(GetGIChangeListener(), nullptr);
    EXPECT_EQ(GetRendererExtension(), nullptr);
    EXPECT_EQ(GetCullingExtension(), nullptr);
    EXPECT_EQ(GetFrameTimeController(), nullptr);
}

TEST(ModuleInterfacesTest, EachSlotHoldsItsOwnObjectUntilCleanUpStoresNull)
{
    const std::vector<SettableSlot> slots = SettableSlots();
    // One distinct address per slot. The values are never read, so they stay uninitialised. The
    // array needs at least as many elements as SettableSlots() returns, 11 now, so a slot added
    // there needs a larger array here.
    int tokens[11];
    // Every slot is filled before one is read back: if two slots shared storage, the earlier would
    // return the token of the later.
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i].set(&tokens[i]);
    for (size_t i = 0; i < slots.size(); ++i)
    {
        SCOPED_TRACE(slots[i].name);
        EXPECT_EQ(slots[i].get(), &tokens[i]);
    }
    for (const SettableSlot& slot : slots)
        slot.set(nullptr);
    for (const SettableSlot& slot : slots)
    {
        SCOPED_TRACE(slot.name);
        EXPECT_EQ(slot.get(), nullptr);
    }
}

TEST(ModuleInterfacesTest, WithoutAStereoDeviceTheRequestedStereoModeComesBackUnchanged)
{
    for (int requested : {0, 1, 2})
    {
        SCOPED_TRACE(requested);
        EXPECT_EQ(UpdateStereoEnabled(requested), requested);
    }
}

// A stereo device whose answers each case sets; it records what it is told to apply.
class ScriptedStereoDevice : public IStereoDevice
{
public:
    void OnDisplaySettingsChanged() override {}
    bool IsInUse() override { return inUse; }
    bool IsReady() override { return ready; }
    bool ShouldDisableStereo() override { return disable; }
    void ApplyStereoEnabled(int enabled) override { applied.push_back(enabled); }

    bool inUse = true;
    bool ready = true;
    bool disable = false;
    std::vector<int> applied;
};

TEST(ModuleInterfacesTest, AStereoDeviceInUseRemembersANonZeroRequestAndCanSwitchStereoOff)
{
    ScriptedStereoDevice device;
    SetStereoDevice(&device);
    struct Step
    {
        bool inUse;
        bool ready;
        bool disable;
        int requested;
        int expected;
    };
    // The steps build on each other, so their order matters: the zero request of the fourth gets
    // back the 2 requested before it, while the last one gets 0 because the fifth has switched
    // stereo off in between.
    const Step steps[] = {
        {false, true, false, 1, 1},
        {true, false, false, 2, 2},
        {true, true, false, 2, 2},
        // A zero request keeps the remembered mode.
        {true, true, false, 0, 2},
        {true, true, true, 3, 0},
        {true, true, false, 0, 0},
    };
    for (const Step& step : steps)
    {
        device.inUse = step.inUse;
        device.ready = step.ready;
        device.disable = step.disable;
        EXPECT_EQ(UpdateStereoEnabled(step.requested), step.expected);
    }
    // Six steps leave three calls. The 1 answered while the device was not in use is not among
    // them, nor is the 3 that was overruled.
    EXPECT_EQ(device.applied, (std::vector<int>{2, 2, 0}));
    // The device is a local variable, so the slot must be emptied before it goes out of scope.
    SetStereoDevice(nullptr);
}
}
