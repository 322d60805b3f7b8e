#include "Game/Model/Stats/AppSettingsData.h"
#include "Game/Model/Stats/ModalState.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Game/Views/Stats/PointerTracker.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using KestrumEngine::GameObject;

// What the resources hold under a path, and how often they were asked.
AppSettings* s_StoredSettings = nullptr;
int s_SettingsLoads = 0;
std::string s_SettingsPath;

// Returns the stored settings whatever the path or type, and null stands for a missing resource.
// The path is kept so that a test can check which one was asked for.
KestrumEngine::Object* LoadSettings(corvane::String* path, System::Type*)
{
    ++s_SettingsLoads;
    s_SettingsPath = path->ToUtf8();
    return s_StoredSettings;
}

class SettingsAndInputTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        corvane::ScriptRuntimeAddInternalCall("KestrumEngine.Resources::Load(System.String,System.Type)",
                                              reinterpret_cast<const void*>(&LoadSettings));
        // A wrapper bound by an earlier test must bind this stand-in.
        KestrumEngine::ForgetBoundInternalCalls();
        AppSettings::s_Instance = nullptr;
        s_StoredSettings = nullptr;
        s_SettingsLoads = 0;
    }
    void TearDown() override
    {
        AppSettings::s_Instance = nullptr;
        s_StoredSettings = nullptr;
        // The current state is static, so a state left set would still count as active in the next
        // test.
        ModalState::set_Current(nullptr);
        GameFixture::TearDown();
    }
};

TEST_F(SettingsAndInputTest, TheSettingsAreCopiedFromTheirResourceOnceAndAgainAfterTheCopyIsDestroyed)
{
    s_StoredSettings = GameObject::New(corvane::String::New("Settings"))->AddComponent<AppSettings>();
    ASSERT_NE(s_StoredSettings, nullptr);
    AppSettings* first = AppSettings::get_Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, s_StoredSettings) << "a copy, not the resource itself";
    EXPECT_EQ(AppSettings::get_Instance(), first);
    EXPECT_EQ(s_SettingsLoads, 1);
    EXPECT_EQ(s_SettingsPath, AppSettings::kResourcePath);
    // Destroying the copy does not go through AppSettings, so the next get_Instance has to notice
    // by itself that the copy it remembers is gone. It then loads a second time, which brings the
    // count from 1 to 2.
    KestrumEngine::Object::DestroyImmediate(first->get_gameObject());
    AppSettings* second = AppSettings::get_Instance();
    EXPECT_NE(second, first);
    EXPECT_EQ(s_SettingsLoads, 2);
}

TEST_F(SettingsAndInputTest, AMissingSettingsResourceRaisesAndIsTriedAgain)
{
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { AppSettings::get_Instance(); }), "ArgumentException");
    // A failed load leaves no instance behind. That is why the second call asks the resources
    // again and raises again, giving two loads in all.
    EXPECT_EQ(AppSettings::s_Instance, nullptr);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { AppSettings::get_Instance(); }), "ArgumentException");
    EXPECT_EQ(s_SettingsLoads, 2);
}

// The two lookups differ only in how they treat missing settings: Find answers null, while Load
// lets the exception through. Once the settings exist, both give the same object.
TEST_F(SettingsAndInputTest, TheModelsReachTheSettingsCopyThroughTheInstalledLookups)
{
    EXPECT_EQ(AppSettingsData::Find(), nullptr) << "no resource: no settings, nothing raised";
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { AppSettingsData::Load(); }), "ArgumentException");

    s_StoredSettings = GameObject::New(corvane::String::New("Settings"))->AddComponent<AppSettings>();
    // The data is attached to the stored settings before anything asks for the copy, so that the
    // copy made by Find has data to give.
    s_StoredSettings->data = static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
    AppSettingsData* found = AppSettingsData::Find();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, AppSettings::get_Instance()->get_Data()) << "the copy's data";
    EXPECT_EQ(AppSettingsData::Load(), found);
}

TEST_F(SettingsAndInputTest, ThePointerTrackerMakesOneRecordPerPointerAtStart)
{
    auto* tracker = GameObject::New(corvane::String::New("Input"))->AddComponent<PointerTracker>();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->GetRecord(0), nullptr) << "nothing before start";
    // The first frame runs the tracker's start, which is where the records are made; until then
    // even index 0 answers null.
    m_Loop->RunFrame();
    for (int32_t index = 0; index < PointerTracker::kPointerCount; ++index)
    {
        SCOPED_TRACE(index);
        PointerTrackRecord* record = tracker->GetRecord(index);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->index, index);
        EXPECT_FLOAT_EQ(record->time, -1.0f);
        EXPECT_TRUE(record->active);
    }
    // Valid indices run from 0 to kPointerCount - 1. One step outside on either side answers null
    // instead of raising.
    EXPECT_EQ(tracker->GetRecord(-1), nullptr);
    EXPECT_EQ(tracker->GetRecord(PointerTracker::kPointerCount), nullptr);
}

TEST_F(SettingsAndInputTest, TheModalStateIsActiveWhileABlockingStateIsSet)
{
    EXPECT_FALSE(ModalStateActive());
    ModalState::set_Current(corvane::String::New("settings screen"));
    EXPECT_TRUE(ModalStateActive());
    // Setting null is how a blocking state is ended.
    ModalState::set_Current(nullptr);
    EXPECT_FALSE(ModalStateActive());
}
}
