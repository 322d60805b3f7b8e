/*
 * Plays named clips on a player and sends user triggers to delegates bound to static methods,
 * which write what they hear into a shared static list. The tests compare that list, so its order
 * shows both who was called and when. The list and the self-removing handler outlive a single test
 * and are therefore reset by the fixture.
 */
#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/UserTriggerEvent.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bone_player_tests
{
// Notes the triggers heard; the second listener removes itself when it hears one.
class TriggerNotes : public corvane::Object
{
    CORVANE_CLASS(TriggerNotes, corvane::Object)
    static void OnTrigger(UserTriggerEvent* trigger)
    {
        // A missing tag is written as "-", so a trigger raised with null during "hit" reads "hit
        // -".
        s_Heard.push_back(trigger->clipName->ToUtf8() + " " + (trigger->tag != nullptr ? trigger->tag->ToUtf8() : "-"));
    }
    static void OnTriggerOnce(UserTriggerEvent* trigger)
    {
        s_Heard.push_back("once");
        // Changes the player's listeners while the player is still calling them, which the
        // dispatch has to withstand.
        trigger->player->RemoveUserTriggerListener(s_Once);
    }
    static inline std::vector<std::string> s_Heard;
    // The handler that OnTriggerOnce removes. It must be set before that listener can hear a
    // trigger.
    static inline UserTriggerHandler* s_Once = nullptr;
};
}

// Handler finds the listener methods by name, so a new listener must be listed here as well as
// declared in the class.
CORVANE_DEFINE_CLASS(bone_player_tests::TriggerNotes, BoneAnimation2DAssembly, "Tests", "TriggerNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnTrigger), CORVANE_METHOD(OnTriggerOnce))

namespace bone_player_tests
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Makes a new delegate on each call, with a null target because the methods are static. Two
// results for one method are equal but not the same object. The name must be a registered method
// with one parameter, since the lookup result is dereferenced at once.
UserTriggerHandler* Handler(const char* method)
{
    return static_cast<UserTriggerHandler*>(System::MulticastDelegate::New(
        corvane::ClassOf<UserTriggerHandler>(), nullptr, *corvane::ClassOf<TriggerNotes>().FindMethod(method, 1)));
}

class BoneAnimationPlayerTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        TriggerNotes::s_Heard.clear();
        m_Body = KestrumEngine::GameObject::New(Text("Body"));
        m_Player = m_Body->AddComponent<BoneAnimationPlayer>();
        // Indices follow the order of adding: "idle" is 0 and "hit" is 1.
        for (const char* clip : {"idle", "hit"})
            m_Player->AddClipName(Text(clip));
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Body);
        TriggerNotes::s_Once = nullptr;
        GameFixture::TearDown();
    }

    KestrumEngine::GameObject* m_Body = nullptr;
    BoneAnimationPlayer* m_Player = nullptr;
};

TEST_F(BoneAnimationPlayerTest, ClipsAreFoundByTheirExactNameAndOnlyTheLastOnePlayed)
{
    EXPECT_EQ(m_Player->GetClipIndex(Text("hit")), 1);
    EXPECT_EQ(m_Player->GetClipIndex(Text("Hit")), -1) << "names are case-sensitive";
    m_Player->Play(Text("idle"));
    // The fade takes over at once: "idle" no longer counts as playing, even though the fade length
    // is 0.2.
    m_Player->CrossFade(Text("hit"), 0.2f);
    EXPECT_FALSE(m_Player->IsPlaying(Text("idle")));
    EXPECT_TRUE(m_Player->IsPlaying(Text("hit")));
    m_Player->Stop(Text("hit"));
    EXPECT_FALSE(m_Player->IsPlaying(Text("hit")));
    m_Player->Play(Text("jump"));
    EXPECT_FALSE(m_Player->IsPlaying(Text("jump"))) << "a clip the player lacks plays nothing";
}

TEST_F(BoneAnimationPlayerTest, ListenersAreKeptOnceAndHearTheTriggerOfThePlayingClip)
{
    m_Player->AddUserTriggerListener(Handler("OnTrigger"));
    m_Player->AddUserTriggerListener(Handler("OnTrigger"));
    TriggerNotes::s_Once = Handler("OnTriggerOnce");
    m_Player->AddUserTriggerListener(TriggerNotes::s_Once);
    m_Player->Play(Text("hit"));
    // The first trigger reaches both listeners in the order they were added. "once" then removes
    // itself, so the second trigger adds only "hit -".
    m_Player->RaiseUserTrigger(Text("end"));
    m_Player->RaiseUserTrigger(nullptr);
    EXPECT_EQ(TriggerNotes::s_Heard, (std::vector<std::string>{"hit end", "once", "hit -"}))
        << "an equal handler is added once; a listener may leave while it is called";

    // Removal also goes by equality: this new delegate takes out the one added earlier, and the
    // list stays at 3 entries.
    m_Player->RemoveUserTriggerListener(Handler("OnTrigger"));
    m_Player->RaiseUserTrigger(Text("end"));
    EXPECT_EQ(TriggerNotes::s_Heard.size(), 3u);
}
}
