/*
 * Checks that the ads handler answers each request by calling its listener once, and that the
 * bundle identifier is kept after its first fetch. A recording listener turns each call into a
 * line of text and can place another request from inside that call. The handler and the identity
 * are reached through global getters, so a listener that stayed registered would be called again
 * by a later request; the tests look for that by recounting earlier listeners.
 */
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Utilities/ApplicationIdentifiers.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::ScopedEnvironment;

class RecordingListener : public IAdsIdListener
{
public:
    void operator()(AdsIdHandler& handler, bool trackingEnabled, const CoreString& errorText) override
    {
        // Identifier, on or off, and error text, joined by bars: "|off|" means an empty
        // identifier, tracking off and no error.
        calls.push_back(std::string(handler.GetAdvertisingIdentifier().c_str()) + "|" +
                        (trackingEnabled ? "on" : "off") + "|" + errorText.c_str());
        if (requestAgainWith != nullptr)
        {
            IAdsIdListener* next = requestAgainWith;
            // Cleared before the nested request, so a listener set to request with itself would do
            // so once and not recurse without end.
            requestAgainWith = nullptr;
            handler.RequestAdvertisingIdentifier(next);
        }
    }
    std::vector<std::string> calls;
    IAdsIdListener* requestAgainWith = nullptr;
};

class ApplicationIdentifiersTest : public ::testing::Test
{
protected:
    void SetUp() override { ExecuteRuntimeInitializations(); }
};

TEST_F(ApplicationIdentifiersTest, EachRequestCallsItsListenersOnce)
{
    AdsIdHandler* handler = GetAdsIdHandler();
    ASSERT_NE(handler, nullptr);
    RecordingListener first, second;
    handler->RequestAdvertisingIdentifier(&first);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"|off|"}));
    handler->RequestAdvertisingIdentifier(&second);
    // Still 1 after the second request: a listener is dropped once it has been called.
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u);
}

TEST_F(ApplicationIdentifiersTest, ListenerMayRequestAgainFromItsCall)
{
    RecordingListener outer, inner;
    outer.requestAgainWith = &inner;
    GetAdsIdHandler()->RequestAdvertisingIdentifier(&outer);
    EXPECT_EQ(outer.calls.size(), 1u);
    EXPECT_EQ(inner.calls.size(), 1u);
    // Nothing is left waiting.
    RecordingListener later;
    GetAdsIdHandler()->RequestAdvertisingIdentifier(&later);
    EXPECT_EQ(outer.calls.size(), 1u);
    EXPECT_EQ(inner.calls.size(), 1u);
    EXPECT_EQ(later.calls.size(), 1u);
}

TEST_F(ApplicationIdentifiersTest, BundleIdentifierIsFetchedOnce)
{
    ApplicationIdentity* identity = GetApplicationIdentity();
    ASSERT_NE(identity, nullptr);
    {
        // The first fetch through this identity has to happen inside this scope; a value fetched
        // earlier would be kept and this one never read.
        ScopedEnvironment configured{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.first-identifier-text"};
        EXPECT_EQ(identity->GetBundleIdentifier(), "com.example.first-identifier-text");
    }
    ScopedEnvironment changed{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.second"};
    EXPECT_EQ(identity->GetBundleIdentifier(), "com.example.first-identifier-text");
}
}
