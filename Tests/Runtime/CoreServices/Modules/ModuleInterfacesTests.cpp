#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"

#include <gtest/gtest.h>

#include <functional>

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
    };
}

TEST(ModuleInterfacesTest, EverySlotIsEmptyAtStartAndNoModuleOfThisBuildFillsOne)
{
    for (const SettableSlot& slot : SettableSlots())
    {
        SCOPED_TRACE(slot.name);
        EXPECT_EQ(slot.get(), nullptr);
    }
    EXPECT_EQ(GetGIChangeListener(), nullptr);
    EXPECT_EQ(GetRendererExtension(), nullptr);
    EXPECT_EQ(GetCullingExtension(), nullptr);
    EXPECT_EQ(GetFrameTimeController(), nullptr);
    EXPECT_EQ(GetStereoDevice(), nullptr);
}

TEST(ModuleInterfacesTest, EachSlotHoldsItsOwnObjectUntilCleanUpStoresNull)
{
    const std::vector<SettableSlot> slots = SettableSlots();
    int tokens[10];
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
}
