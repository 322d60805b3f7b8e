/*
 * Checks that destroying a manager clears the process-wide slot table. One manager sits in slots 3
 * and 7 and another in slot 26, so the test sees both a repeated holder and an untouched one.
 */
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"

#include <gtest/gtest.h>

namespace
{
TEST(ManagerSlotTableTests, ADestroyedManagerEmptiesEverySlotThatHoldsIt)
{
    ClearManagerTable();
    GlobalGameManager* manager =
        KS_NEW(GlobalGameManager, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    GlobalGameManager* other =
        KS_NEW(GlobalGameManager, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    SetManagerInSlot(3, manager);
    SetManagerInSlot(7, manager);
    SetManagerInSlot(26, other);
    EXPECT_TRUE(HasManagerInSlot(7));
    EXPECT_EQ(&GetManagerInSlot(3), manager);

    // The cleanup, not the later delete, has to empty slots 3 and 7, or the table would keep
    // pointers to freed memory.
    manager->CleanupBeforeDelete();
    EXPECT_FALSE(HasManagerInSlot(3));
    EXPECT_EQ(GetManagerInSlotIfAny(7), nullptr);
    EXPECT_EQ(GetManagerInSlotIfAny(26), other);

    ClearManagerTable();
    EXPECT_FALSE(HasManagerInSlot(26));
    KS_DELETE(manager, MemoryLabel::BaseObject);
    KS_DELETE(other, MemoryLabel::BaseObject);
}
}
