/*
 * Checks which fields a profile upload sends, when it is held back, and that a login triggers it
 * once. The upload takes its values from static session state and the account record, so each test
 * sets those first, calls Send or applies a social profile, and then reads the recording transport
 * and the log. Account and device identifier are both required before anything is sent.
 */
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/ProfileUpload.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/SocialCallGuard.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ProfileUploadTest : public BackendFixtures::BackendTest
{
protected:
    // Gives both identifiers Send insists on, so a test has to take one away to see a refusal.
    // Tracking starts switched off.
    void SetUp() override
    {
        BackendTest::SetUp();
        AccountRecord::get_Instance()->accountId = Text("acc-1");
        BackendSessionState::AdvertisingId = Text("device-9");
        BackendSessionState::AdvertisingTrackingEnabled = false;
    }
    // These values are static and outlive the fixture object, so they are cleared here to keep
    // them from reaching the next test.
    void TearDown() override
    {
        BackendSessionState::AdvertisingId = nullptr;
        BackendSessionState::AdvertisingTrackingEnabled = false;
        SocialLogin::Reset();
        BackendTest::TearDown();
    }
};

TEST_F(ProfileUploadTest, TheProfileCarriesWhatTheSessionKnowsAndTheDeviceUnderTwoKeysOnlyWhenTracked)
{
    BackendSessionState::ProfileCategory = 2;
    BackendSessionState::ProfileDateText = Text("03/04/1990");
    // The device identifier goes out in both passes under the first key. The second key appears
    // only in the pass with tracking on.
    for (const bool tracking : {false, true})
    {
        SCOPED_TRACE(tracking);
        BackendSessionState::AdvertisingTrackingEnabled = tracking;
        const int index = m_Transport->Count();
        ProfileUpload::Send();
        ASSERT_EQ(m_Transport->Count(), index + 1);
        EXPECT_NE(m_Transport->UrlAt(index).find(BackendProtocol::kAccountUpdatePath), std::string::npos);
        EXPECT_EQ(m_Transport->FieldAt(index, ProfileUpload::kKindKey), "None");
        EXPECT_EQ(m_Transport->FieldAt(index, BackendProtocol::kSocialIdKey), "") << "no social user: sent empty";
        EXPECT_EQ(m_Transport->FieldAt(index, ProfileUpload::kGenderKey),
                  BackendSessionState::kProfileCategoryTexts[2]);
        EXPECT_EQ(m_Transport->FieldAt(index, ProfileUpload::kBirthdayKey), "03/04/1990");
        EXPECT_EQ(m_Transport->FieldAt(index, ProfileUpload::kSocialProfileKey), "<none>") << "empty: left out";
        EXPECT_EQ(m_Transport->FieldAt(index, ProfileUpload::kDeviceKey), "device-9");
        EXPECT_EQ(m_Transport->FieldAt(index, ProfileUpload::kTrackedDeviceKey), tracking ? "device-9" : "<none>");
        m_Transport->Answer(index, 200, "{}");
        // The log is not cleared between passes, so the total is 1 after the first answer and 2
        // after the second.
        EXPECT_EQ(EntriesContaining(std::string(ProfileUpload::kSent) + "True"), tracking ? 2 : 1);
    }
}

TEST_F(ProfileUploadTest, NothingIsSentWithoutAnAccountOrADeviceIdentifier)
{
    // Each row lacks just one identifier, once as null and once as empty text, and must log its
    // own reason.
    const struct
    {
        const char* account;
        const char* device;
        const char* line;
    } rows[] = {{nullptr, "device-9", ProfileUpload::kNoAccount}, {"acc-1", "", ProfileUpload::kNoDevice}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.line);
        AccountRecord::get_Instance()->accountId = row.account ? Text(row.account) : nullptr;
        BackendSessionState::AdvertisingId = Text(row.device);
        const int lines = EntriesContaining(row.line);
        ProfileUpload::Send();
        // The transport is shared by both rows, so zero means that neither of them sent anything.
        EXPECT_EQ(m_Transport->Count(), 0);
        EXPECT_EQ(EntriesContaining(row.line) - lines, 1);
    }
}

TEST_F(ProfileUploadTest, TheFirstProfileReadAfterALoginIsUploadedOnce)
{
    // Stands for the state after a login. The first ApplyProfile uploads and clears the flag, so
    // the second call with the same members sends nothing and the count stays at 1.
    SocialLogin::profileUploadPending = true;
    auto* reply = SocialResult::New(nullptr, Text(R"({"id":"user-1","name":"Ann"})"), false);
    SocialLogin::ApplyProfile(reply->members);
    SocialLogin::ApplyProfile(reply->members);
    EXPECT_EQ(m_Transport->Count(), 1);
    EXPECT_FALSE(SocialLogin::profileUploadPending);
}
}
