#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/Presentation/GameAudioRecording.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Backend/ComponentToggles.h"
#include "Game/Views/Backend/DelayedSound.h"
#include "Game/Views/Backend/SocialIdMap.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/UI/Canvas.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"
#include "Tests/Support/GameAudioTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using BackendFixtures::BackendTest;

class ComponentTogglesTest : public BackendTest
{
protected:
    void TearDown() override
    {
        kestrum::test::ForgetGameAudio();
        BackendTest::TearDown();
    }
    KestrumEngine::GameObject* NewHost(const char* name)
    {
        return KestrumEngine::GameObject::New(corvane::String::New(name));
    }
    static std::string Utf8OrNull(corvane::String* text) { return text != nullptr ? text->ToUtf8() : "<null>"; }
    static std::string RaisedBySocialMap(const std::function<void()>& action)
    {
        try
        {
            action();
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            return thrown.GetException()->GetClass().GetName();
        }
        return "nothing";
    }
};

TEST_F(ComponentTogglesTest, ADelayOfZeroPlaysOnALaterFrameAndMinusOneInTheSameCall)
{
    auto* sound = KestrumEngine::ScriptableObject::CreateInstance<SoundDefinition>();
    // The clip stands in as any live object: the recording notes the play.
    sound->clip = NewHost("Clip");
    const struct
    {
        float delay;
        int playsInTheCall;
    } cases[] = {{-1.0f, 1}, {0.0f, 0}, {0.25f, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.delay);
        auto* player = NewHost("Sound")->AddComponent<DelayedSound>();
        player->sound = sound;
        player->delay = c.delay;
        const int before = GameAudio::get_IsInitialized() ? GameAudio::get_Recording()->CountPlays(sound) : 0;
        player->Play();
        ASSERT_TRUE(GameAudio::get_IsInitialized() || c.playsInTheCall == 0);
        const auto plays = [&] {
            return GameAudio::get_IsInitialized() ? GameAudio::get_Recording()->CountPlays(sound) - before : 0;
        };
        EXPECT_EQ(plays(), c.playsInTheCall);
        EXPECT_TRUE(RunFramesUntil([&] { return plays() == 1; }, 60));
        m_Loop->RunFrames(3);
        EXPECT_EQ(plays(), 1) << "one play per call";
    }
}

TEST_F(ComponentTogglesTest, TheRefreshEndsWithTheCanvasEnabledEvenWhenItWasOff)
{
    const struct
    {
        bool enabledBefore;
        bool onDemand;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.onDemand ? "on demand" : "at start") + (c.enabledBefore ? ", on" : ", off"));
        KestrumEngine::GameObject* host = NewHost("Panel");
        auto* canvas = host->AddComponent<KestrumEngine::Canvas>();
        canvas->set_enabled(c.enabledBefore);
        if (c.onDemand)
        {
            host->AddComponent<RefreshToggleOnDemand>()->Refresh();
            EXPECT_FALSE(canvas->get_enabled()) << "off at once, for one frame";
        }
        else
        {
            host->AddComponent<RefreshToggle>();
            m_Loop->RunFrame();
            EXPECT_FALSE(canvas->get_enabled()) << "the start message switched it off";
        }
        m_Loop->RunFrames(2);
        EXPECT_TRUE(canvas->get_enabled());
    }
    // Without a canvas the first step raises.
    auto* lone = NewHost("Bare")->AddComponent<RefreshToggle>();
    auto* steps = static_cast<corvane::IteratorBlock*>(lone->Start());
    EXPECT_EQ(RaisedBySocialMap([&] { steps->MoveNext(); }), "NullReferenceException");
}

TEST_F(ComponentTogglesTest, TheMapReplacesAKnownIdentifierAndRaisesForUnknownOnes)
{
    auto* map = NewHost("Map")->AddComponent<SocialIdMap>();
    map->Set(Text("friends"), Text("s1"), Text("p1"));
    map->Set(Text("friends"), Text("s1"), Text("p9"));
    map->Set(Text("rivals"), Text("s1"), Text("p2"));
    EXPECT_EQ(Utf8OrNull(map->Get(Text("friends"), Text("s1"))), "p9");
    EXPECT_EQ(Utf8OrNull(map->Get(Text("rivals"), Text("s1"))), "p2");
    EXPECT_EQ(RaisedBySocialMap([&] { map->Get(Text("friends"), Text("s2")); }), "KeyNotFoundException");
    EXPECT_EQ(RaisedBySocialMap([&] { map->Get(Text("nobody"), Text("s1")); }), "KeyNotFoundException");
}

TEST_F(ComponentTogglesTest, TheKindFiveFillRecordsThePairedIdentifiersSkipsTheOthersAndEnds)
{
    auto* map = NewHost("Map")->AddComponent<SocialIdMap>();
    map->Set(Text("friends"), Text("s2"), Text("old"));
    auto* ids = System::Collections::Generic::List<corvane::String*>::New();
    for (const char* id : {"s1", "s2", "missing", "s1"})
        ids->Add(Text(id));
    BackendSessionState::Reset();
    AccountRecord::get_Instance()->accountId = Text("acc-1");
    auto* steps = static_cast<corvane::IteratorBlock*>(map->SyncKindFive(ids, Text("friends")));
    ASSERT_TRUE(steps->MoveNext());
    ASSERT_NE(BackendSessionState::Account, nullptr);
    EXPECT_EQ(BackendSessionState::Account->Kind, 5);
    ASSERT_EQ(m_Transport->Count(), 1);
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kIdsField), "s1,s2,missing,s1");
    EXPECT_TRUE(steps->MoveNext()) << "waits for the pairs";

    m_Transport->Answer(0, 500, "", "500 Internal Server Error");
    ASSERT_EQ(m_Transport->Count(), 2) << "the pairs are asked for whatever the post's answer";
    EXPECT_TRUE(steps->MoveNext());
    // Two pairs for s1 (the first counts) and one for s2, which an earlier sync knew.
    m_Transport->Answer(1, 200,
                        R"({"status":100,"pairs":[{"social_id":"s1","player_id":"p1"},)"
                        R"({"social_id":"s1","player_id":"p1b"},{"social_id":"s2","player_id":"p2"}],"entries":[]})");
    EXPECT_FALSE(steps->MoveNext()) << "ends once the pairs were recorded";
    EXPECT_EQ(Utf8OrNull(map->Get(Text("friends"), Text("s1"))), "p1");
    EXPECT_EQ(Utf8OrNull(map->Get(Text("friends"), Text("s2"))), "p2");
    EXPECT_EQ(RaisedBySocialMap([&] { map->Get(Text("friends"), Text("missing")); }), "KeyNotFoundException");
    EXPECT_EQ(BackendSessionState::GetIdPairs(5)->get_Count(), 3) << "the group is kept";
}
}
