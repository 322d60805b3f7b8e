/*
 * Checks the core's answers with no platform installed and with the host's own. One test removes
 * the platform through a scope guard and asks for identifiers, random bytes, settings and a
 * processor count to see the fallbacks. The other asks the installed platform and compares its
 * processor count with the scheduler's view of this process.
 */
#include "Runtime/CoreServices/Hashing/GUID.h"
#include "Runtime/CoreServices/Utilities/ApplicationSettings.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace
{
using kestrum::test::ConsoleCapture;

// Takes the installed platform away for one test and puts it back.
class WithoutCorePlatform
{
public:
    // The reference is taken before null is set. Afterwards GetCorePlatform still returns an
    // object that can be called, but its answers are the fallbacks tested below.
    WithoutCorePlatform() : m_Installed(GetCorePlatform()) { SetCorePlatform(nullptr); }
    // Runs on every way out of the test's scope, so later tests find the platform installed again.
    ~WithoutCorePlatform() { SetCorePlatform(&m_Installed); }
    WithoutCorePlatform(const WithoutCorePlatform&) = delete;
    WithoutCorePlatform& operator=(const WithoutCorePlatform&) = delete;

private:
    ICorePlatform& m_Installed;
};

TEST(CorePlatform, WithoutAPlatformTheCoreHasNoIdentifiersRandomnessOrDefaults)
{
    kestrum::test::EnsureMemoryManagerStarted();
    WithoutCorePlatform absent;
    ConsoleCapture console;

    std::string stored;
    EXPECT_EQ(GetCorePlatform().GetBundleIdentifier(stored), "");
    // Both outputs start with the opposite of the expected values, which shows that the call
    // clears them even though it returns false.
    std::string advertising = "left over";
    bool tracking = true;
    EXPECT_FALSE(GetCorePlatform().QueryAdvertisingIdentifier(advertising, tracking));
    EXPECT_EQ(advertising, "");
    EXPECT_FALSE(tracking);

    EXPECT_FALSE(CreateGUID().IsValid());
    EXPECT_EQ(console.Count("CreateGUID: the platform gave no random bytes."), 1);

    EXPECT_FALSE(WriteSettingString("key", "value"));
    EXPECT_EQ(ReadSettingString("key"), "");
    // With nothing stored the caller's default comes back, hence true.
    EXPECT_TRUE(ReadSettingBool("key", true));

    EXPECT_EQ(GetCorePlatform().GetProcessorCount(), 1);
}

TEST(CorePlatform, TheProcessStartsWithTheHostPlatformInstalled)
{
    uint8_t bytes[16] = {};
    EXPECT_TRUE(GetCorePlatform().CreateGUID(bytes));
    std::string stored;
    EXPECT_FALSE(GetCorePlatform().GetBundleIdentifier(stored).empty());
    // The processors this process may run on: a CPU mask (taskset, a container's cpuset) counts.
    cpu_set_t usable;
    CPU_ZERO(&usable);
    ASSERT_EQ(sched_getaffinity(0, sizeof(usable), &usable), 0);
    EXPECT_EQ(GetCorePlatform().GetProcessorCount(), CPU_COUNT(&usable));
}
}
