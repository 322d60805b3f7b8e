#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/JsonTreeNode.h"
#include "Game/Model/PlatformServices/JsonNodeParser.h"
#include "Game/Model/PlatformServices/LogForwarder.h"
#include "Game/Model/PlatformServices/PluginStatus.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PluginProbe
{
// Notes every message it hears.
class HeardLog : public corvane::Object
{
    CORVANE_CLASS(HeardLog, corvane::Object)
    static void First(corvane::String* condition, corvane::String*, KestrumEngine::LogType)
    {
        s_Heard.push_back("first " + condition->ToUtf8());
    }
    static void Second(corvane::String* condition, corvane::String*, KestrumEngine::LogType)
    {
        s_Heard.push_back("second " + condition->ToUtf8());
    }
    static inline std::vector<std::string> s_Heard;
};
}

CORVANE_DEFINE_CLASS(PluginProbe::HeardLog, GameAssembly, "Tests", "HeardLog", corvane::kClassPublic,
                     CORVANE_METHOD(First), CORVANE_METHOD(Second))

namespace
{
using PluginProbe::HeardLog;

KestrumEngine::LogCallback* HeardBy(const char* method)
{
    return static_cast<KestrumEngine::LogCallback*>(System::MulticastDelegate::New(
        corvane::ClassOf<KestrumEngine::LogCallback>(), nullptr, *corvane::ClassOf<HeardLog>().FindMethod(method, 3)));
}

class SmallPluginsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        HeardLog::s_Heard.clear();
        LogForwarder::listeners = nullptr;
    }
    void TearDown() override
    {
        LogForwarder::listeners = nullptr;
        GameFixture::TearDown();
    }
};

TEST_F(SmallPluginsTest, AListenerAddedTwiceHearsTwiceAndOneRemovalRemovesBoth)
{
    KestrumEngine::LogCallback* first = HeardBy("First");
    LogForwarder::AddListener(first);
    LogForwarder::AddListener(HeardBy("Second"));
    LogForwarder::AddListener(HeardBy("First"));
    HeardLog::s_Heard.clear();
    KestrumEngine::Debug::Log(corvane::String::New("one"));
    EXPECT_EQ(HeardLog::s_Heard, (std::vector<std::string>{"first one", "second one", "first one"}))
        << "every listener in the order added, through the engine's own event";
    LogForwarder::RemoveListener(first);
    HeardLog::s_Heard.clear();
    KestrumEngine::Debug::Log(corvane::String::New("two"));
    EXPECT_EQ(HeardLog::s_Heard, (std::vector<std::string>{"second two"})) << "the forwarder is hooked in once";
}

TEST_F(SmallPluginsTest, TheStatusPlaceholdersAnswerUnknownAndTheValidatedQueryMapsStrangeValuesToIt)
{
    EXPECT_EQ(PluginStatus::GetRawStatus(), 0);
    EXPECT_EQ(PluginStatus::GetStatus(), PluginStatusKind::Unknown);
    struct Case
    {
        int32_t raw;
        PluginStatusKind status;
    };
    for (const Case& c :
         {Case{0, PluginStatusKind::Unknown}, Case{1, PluginStatusKind::Denied}, Case{2, PluginStatusKind::Granted},
          Case{3, PluginStatusKind::Unknown}, Case{-1, PluginStatusKind::Unknown}})
    {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(PluginStatus::Validate(c.raw), c.status);
    }
    PluginStatus::RequestStatus(PluginStatusKind::Granted);
    EXPECT_EQ(PluginStatus::GetRawStatus(), 0) << "a request changes nothing";
}

TEST_F(SmallPluginsTest, TheNodeParserReadsTheGeneralTreeWithNullLikeMissingMembers)
{
    EXPECT_EQ(JsonNodeParser::Parse(corvane::String::New("")), nullptr);
    JsonTreeNode* root = JsonNodeParser::Parse(corvane::String::New(R"({"signedIn": true, "level": 12})"));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->Get(corvane::String::New("signedIn"))->GetBool());
    EXPECT_EQ(root->Get(corvane::String::New("level"))->GetInt(), 12);
    EXPECT_TRUE(JsonTreeNode::IsSame(root->Get(corvane::String::New("absent")), nullptr))
        << "a missing member reads as null, not as nothing";
    EXPECT_EQ(root->Get(corvane::String::New("noLevel"))->GetInt(), 0);
    EXPECT_FALSE(root->Get(corvane::String::New("noFlag"))->GetBool());
}
}
