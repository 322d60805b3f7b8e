#include "Platform/Enlighten/KitMemory.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIModule.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

// The runtime's start-up starts the module, which joins the first step of shutdown's release of
// resources to be taken down again.
TEST(GIModuleTest, StartUpFillsTheSlotTheFrameHookAndTheKitAllocatorAndShutdownEmptiesThem)
{
    kestrum::test::EnsureObjectModelStarted();
    ASSERT_TRUE(HasEnlightenRuntimeManager());
    EnlightenRuntimeManager* manager = GetGIModuleManager();
    EXPECT_EQ(GetEnlightenRuntimeManager(), manager);
    EXPECT_EQ(GetPlayerLoopHooks().globalIlluminationUpdate, &GIModuleFrameUpdate);

    const uint32_t releaseSteps = GetEngineCallbackRegistry().beforeDestroyRemainingObjects.GetCount();
    CleanupGIModule();
    EXPECT_EQ(GetEngineCallbackRegistry().beforeDestroyRemainingObjects.GetCount(), releaseSteps - 1);
    EXPECT_FALSE(HasEnlightenRuntimeManager());
    EXPECT_EQ(GetEnlightenRuntimeManager(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().globalIlluminationUpdate, nullptr);
    EXPECT_EQ(gikit::GetInstalledAllocator(), nullptr);
    CleanupGIModule(); // twice does nothing
    EXPECT_EQ(gikit::GetInstalledAllocator(), nullptr);

    InitializeGIModule();
    EXPECT_NE(gikit::GetInstalledAllocator(), nullptr);
    EXPECT_EQ(GetEngineCallbackRegistry().beforeDestroyRemainingObjects.GetCount(), releaseSteps);
    EXPECT_TRUE(HasEnlightenRuntimeManager());
    EXPECT_EQ(GetEnlightenRuntimeManager(), GetGIModuleManager());
    EXPECT_EQ(GetPlayerLoopHooks().globalIlluminationUpdate, &GIModuleFrameUpdate);
    // Without a scene the frame step has nothing to run.
    GIModuleFrameUpdate();
    EXPECT_EQ(GetGIModuleManager()->GetUpdateManager(), nullptr);
}
