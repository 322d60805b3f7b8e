/*
 * Checks how the service settings manager is written, read and reset. A fresh manager is produced
 * for a test and deleted after it. The tests change its purchasing and analytics records, then
 * look at the streamed bytes, at the state after a reset, or at the state after reading data that
 * has no analytics record. All three measure the analytics flags against the same defaults, kept
 * in one shared helper.
 */
#include "Runtime/Scripting/KestrumConnectSettings.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
typedef KestrumConnectSettings Settings;

// Services settings as an older build stored them: the purchasing record only.
struct StoredWithoutAnalytics
{
    // Built with a null owner, since this record stands outside any settings object.
    Settings::KestrumPurchasingSettings purchasing{nullptr};

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(purchasing, "KestrumPurchasingSettings");
        // Keeps the stored form padded to four bytes, the spacing the byte-for-byte test expects
        // after the purchasing flags.
        transfer.Align();
    }
};

class KestrumConnectSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Settings = ProduceManager<Settings>();
        ASSERT_NE(m_Settings, nullptr);
    }
    void TearDown() override { DeleteObjectImmediately(m_Settings); }

    void ExpectAnalyticsDefaults(const Settings& settings)
    {
        EXPECT_FALSE(settings.m_AnalyticsSettings.m_Enabled);
        EXPECT_TRUE(settings.m_AnalyticsSettings.m_InitializeOnStartup);
        EXPECT_FALSE(settings.m_AnalyticsSettings.m_TestMode);
    }

    Settings* m_Settings = nullptr;
};

TEST_F(KestrumConnectSettingsTest, RoundTripsByteForByteAndOwnsItsRecords)
{
    ExpectAnalyticsDefaults(*m_Settings);
    EXPECT_EQ(m_Settings->m_AnalyticsSettings.owner, m_Settings);
    EXPECT_EQ(m_Settings->m_PurchasingSettings.owner, m_Settings);
    m_Settings->m_PurchasingSettings.m_Enabled = true;
    m_Settings->m_AnalyticsSettings.m_TestMode = true;
    m_Settings->m_AnalyticsSettings.m_TestEventUrl = CoreString("https://t.ex/e");
    m_Settings->m_AnalyticsSettings.m_TestConfigUrl = CoreString("c");

    // A flag takes one byte, so 0, 1, 1 reads as disabled, initialise on startup, test mode. A
    // string is a four-byte little-endian length, its characters and zero padding up to a multiple
    // of four: the 14 characters of the first take 2 padding bytes, the single 'c' takes 3.
    const Bytes expected = {1,   0,   0,   0, // purchasing
                            0,   1,   1,   0, // analytics flags
                            14,  0,   0,   0,   'h', 't', 't', 'p', 's', ':', '/', '/', 't', '.',
                            'e', 'x', '/', 'e', 0,   0,   1,   0,   0,   0,   'c', 0,   0,   0};
    const Bytes bytes = WriteObject(*m_Settings);
    EXPECT_EQ(bytes, expected);

    Settings* copy = ProduceManager<Settings>();
    ReadObject(*copy, bytes);
    EXPECT_EQ(WriteObject(*copy), expected);
    // The owner is not part of the stream, so after the read it must still be the copy and not the
    // object that was written.
    EXPECT_EQ(copy->m_AnalyticsSettings.owner, copy);
    DeleteObjectImmediately(copy);
}

TEST_F(KestrumConnectSettingsTest, ResetRestoresTheAnalyticsFlagsOnly)
{
    m_Settings->m_PurchasingSettings.m_Enabled = true;
    m_Settings->m_PurchasingSettings.m_TestMode = true;
    m_Settings->m_AnalyticsSettings.m_Enabled = true;
    // The default here is true, so false is the value that shows whether the reset touched this
    // flag.
    m_Settings->m_AnalyticsSettings.m_InitializeOnStartup = false;
    m_Settings->m_AnalyticsSettings.m_TestMode = true;
    m_Settings->m_AnalyticsSettings.m_TestEventUrl = CoreString("events");
    m_Settings->m_AnalyticsSettings.m_TestConfigUrl = CoreString("config");

    m_Settings->Reset();

    ExpectAnalyticsDefaults(*m_Settings);
    EXPECT_TRUE(m_Settings->m_PurchasingSettings.m_Enabled);
    EXPECT_TRUE(m_Settings->m_PurchasingSettings.m_TestMode);
    EXPECT_EQ(m_Settings->m_AnalyticsSettings.m_TestEventUrl, CoreString("events"));
    EXPECT_EQ(m_Settings->m_AnalyticsSettings.m_TestConfigUrl, CoreString("config"));
}

TEST_F(KestrumConnectSettingsTest, StoredSettingsWithoutTheAnalyticsRecordKeepTheDefaults)
{
    StoredWithoutAnalytics stored;
    stored.purchasing.m_Enabled = true;
    stored.purchasing.m_TestMode = true;

    // The type tree bears the current class name but lists the purchasing record alone. The
    // converting read finds nothing for analytics and leaves the values the new manager started
    // with.
    ReadObjectConverting(*m_Settings, BuildTypeTree(stored, "KestrumConnectSettings"), WriteStreamed(stored));

    EXPECT_TRUE(m_Settings->m_PurchasingSettings.m_Enabled);
    EXPECT_TRUE(m_Settings->m_PurchasingSettings.m_TestMode);
    ExpectAnalyticsDefaults(*m_Settings);
    EXPECT_TRUE(m_Settings->m_AnalyticsSettings.m_TestEventUrl.empty());
    EXPECT_TRUE(m_Settings->m_AnalyticsSettings.m_TestConfigUrl.empty());
}
}
