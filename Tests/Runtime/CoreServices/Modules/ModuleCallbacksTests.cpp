/*
 * Tests the record that collects a build's module callbacks: running its initialisation calls the
 * given registration function, then raises the registered list, and a second run on the same
 * record does nothing. Callbacks are plain functions without user data, so they report through
 * file-level counters that a test resets before it runs the initialisation. The object model is
 * started first in each test.
 */
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"

#include "Runtime/Player/BuildModuleList.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
int s_RegisteredCalls = 0;
ModuleCallbacks* s_RegisteredRecord = nullptr;

void CountRegistered(ModuleCallbacks& record)
{
    ++s_RegisteredCalls;
    s_RegisteredRecord = &record;
}

void DoNothing() {}

TEST(ModuleCallbacksTest, RunningTheInitialisationTwiceRegistersTheModulesOnce)
{
    EnsureObjectModelStarted();
    s_RegisteredCalls = 0;
    ModuleCallbacks record;
    record.registered.Register(&CountRegistered);

    // The function is handed in as a pointer, so the record decides whether to call it. The flag
    // belongs to the record, which is why each test can start afresh with a new one.
    ModuleCallbacks::RunInitializeOnce(record, &RegisterAllModules);
    const uint32_t startUps = record.initialize.GetCount();
    const uint32_t cleanUps = record.cleanup.GetCount();
    EXPECT_GE(startUps, 1u) << "every module makes its interface object at start-up";
    EXPECT_EQ(cleanUps, startUps) << "and destroys it at clean-up";
    EXPECT_TRUE(record.initialized);
    EXPECT_EQ(s_RegisteredCalls, 1);
    EXPECT_EQ(s_RegisteredRecord, &record);

    ModuleCallbacks::RunInitializeOnce(record, &RegisterAllModules);
    // Unchanged counts show that no module registered twice; otherwise each start-up and clean-up
    // would later run twice.
    EXPECT_EQ(record.initialize.GetCount(), startUps);
    EXPECT_EQ(record.cleanup.GetCount(), cleanUps);
    EXPECT_EQ(s_RegisteredCalls, 1);
}

int s_HandedInCalls = 0;
bool s_RegisteredBeforeHandedIn = false;

// A build's module list as the start-up hands it in: one module with a start-up and a clean-up.
void RegisterOneModule(ModuleCallbacks& record)
{
    ++s_HandedInCalls;
    // Samples the counter while the modules are registering. A value above zero here would mean
    // that listeners were told of the record before its lists were filled.
    s_RegisteredBeforeHandedIn = s_RegisteredCalls > 0;
    record.initialize.Register(&DoNothing);
    record.cleanup.Register(&DoNothing);
}

TEST(ModuleCallbacksTest, TheHandedInModuleListRegistersOnceBeforeTheRecordIsAnnounced)
{
    EnsureObjectModelStarted();
    s_RegisteredCalls = 0;
    s_HandedInCalls = 0;
    ModuleCallbacks record;
    record.registered.Register(&CountRegistered);

    ModuleCallbacks::RunInitializeOnce(record, &RegisterOneModule);
    ModuleCallbacks::RunInitializeOnce(record, &RegisterOneModule);
    EXPECT_EQ(s_HandedInCalls, 1);
    EXPECT_FALSE(s_RegisteredBeforeHandedIn) << "list 3 is raised after the modules registered";
    EXPECT_EQ(record.initialize.GetCount(), 1u);
    EXPECT_EQ(record.cleanup.GetCount(), 1u);
    EXPECT_EQ(s_RegisteredCalls, 1);
}

TEST(ModuleCallbacksTest, ASixtyFifthRegistrationIsRefusedAndLogged)
{
    EnsureObjectModelStarted();
    ModuleCallbacks record;
    // The same function fills all 64 places, so duplicates are accepted and each takes a slot of
    // its own.
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(record.initialize.Register(&DoNothing));

    // Starts recording after the 64 accepted registrations, so the single entry expected below
    // comes from the refused one.
    LogEntryRecorder log;
    EXPECT_FALSE(record.initialize.Register(&DoNothing));
    EXPECT_EQ(record.initialize.GetCount(), 64u);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "Callback registration failed. Increase kMaxCallback.");
}
}
