#include "Tests/Support/AudioManagerTestSupport.h"

#include "Platform/FMOD/AudioKitTest.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
AudioManager* StartCaptureAudioManager()
{
    EnsureObjectModelStarted();
    akit::Test::SetManualClock(true);
    akit::Test::Driver capture;
    capture.name = "capture";
    capture.kind = akit::Test::DriverKind::kCapture;
    capture.guid.data1 = 0xCA;
    akit::Test::SetDrivers({capture});
    AudioManager* manager = ProduceManager<AudioManager>();
    EXPECT_NE(manager, nullptr);
    if (manager == nullptr)
        return nullptr;
    SetManagerInSlot(kAudioManagerSlot, manager);
    AudioManager::Configuration configuration = manager->GetRequestedConfiguration();
    configuration.dspBufferSize = 256;
    manager->SetRequestedConfiguration(configuration);
    manager->AwakeFromLoad(0);
    return manager;
}

void StopCaptureAudioManager(AudioManager* manager)
{
    if (manager != nullptr)
        DeleteObjectImmediately(manager);
    akit::Test::ResetDrivers();
    akit::Test::SetManualClock(false);
}
}
