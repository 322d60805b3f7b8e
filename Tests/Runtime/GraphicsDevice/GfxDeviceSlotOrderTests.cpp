#include "Runtime/GraphicsDevice/GfxThreadableDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The table position of a virtual member function: under the Itanium C++ ABI a pointer to a
// virtual member holds 1 + the byte offset of its entry in the table.
template<class Pointer>
std::ptrdiff_t SlotOf(Pointer pointer)
{
    static_assert(sizeof(Pointer) == 2 * sizeof(uintptr_t));
    uintptr_t words[2];
    memcpy(words, &pointer, sizeof(words));
    if ((words[0] & 1) == 0)
        return -1;
    return static_cast<std::ptrdiff_t>((words[0] - 1) / sizeof(void*));
}

struct Slot
{
    const char* name;
    std::ptrdiff_t slot;
};

std::vector<Slot> DeviceSlots()
{
    return {
#define GFX_SLOT(name) {#name, SlotOf(&GfxDevice::name)},
#include "Tests/Runtime/GraphicsDevice/GfxDeviceSlots.inc"
#undef GFX_SLOT
    };
}

TEST(GfxDeviceSlotOrderTest, EveryOperationHoldsItsSlotAfterTheTwoDestructorSlots)
{
    const std::vector<Slot> slots = DeviceSlots();
    ASSERT_EQ(slots.size() + 2, 199u) << "two destructor slots and 197 operations";
    for (size_t i = 0; i < slots.size(); ++i)
    {
        SCOPED_TRACE(slots[i].name);
        EXPECT_EQ(slots[i].slot, static_cast<std::ptrdiff_t>(i + 2));
    }
}

TEST(GfxDeviceSlotOrderTest, ThreadableDevicesAppendTheirTwoOperations)
{
    EXPECT_EQ(SlotOf(&GfxThreadableDevice::ThreadableHook), 199);
    EXPECT_EQ(SlotOf(&GfxThreadableDevice::SetShadersThreadable), 200);
    EXPECT_EQ(SlotOf(&GfxThreadableDevice::SetShadersMainThread), SlotOf(&GfxDevice::SetShadersMainThread));
}
}
