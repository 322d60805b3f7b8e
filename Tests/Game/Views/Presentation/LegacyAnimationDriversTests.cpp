/*
 * Tests two components that drive a legacy Animation: AnimationRandomReplay, which plays the
 * default animation again after each wait, and AnimationTimeFromMember, which poses the states at
 * a value read by name from another object. The fixture allows the readable members of a small
 * source class before a test and withdraws them afterwards. Tests build objects, run loop frames
 * and then look at recorded play times, state times or logged errors. StateTimes works on the
 * object Animated built last, so Animated has to come first.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Views/Presentation/LegacyAnimationDrivers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/UI/KitLegacyClips.h"

#include <gtest/gtest.h>

#include <vector>

namespace legacy_animation_driver_tests
{
// What an animation is scrubbed by: a field, a property and a parameterless method.
class ScrubSource : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScrubSource, KestrumEngine::CorvaneBehaviour)

public:
    float get_Progress() { return progress; }
    float Sample() { return progress * 2.0f; }
    // Must never run from scene data: it is not declared readable.
    float Explode()
    {
        ++s_Explosions;
        return 9.0f;
    }

    float progress = 1.5f;
    float amount = 0.75f;
    static inline int s_Explosions = 0;
};
}

// Explode is registered alongside the others, so a zero call count comes from its missing Allow
// entry, not from the class lacking such a method.
CORVANE_DEFINE_CLASS(legacy_animation_driver_tests::ScrubSource, GameAssembly, "Tests", "ScrubSource",
                     corvane::kClassPublic, CORVANE_FIELD(progress, corvane::kFieldPublic),
                     CORVANE_FIELD(amount, corvane::kFieldPublic), CORVANE_METHOD(get_Progress), CORVANE_METHOD(Sample),
                     CORVANE_METHOD(Explode))

namespace legacy_animation_driver_tests
{
corvane::String* Named(const char* text)
{
    return corvane::String::New(text);
}

class LegacyAnimationDriverTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        const corvane::Class& source = corvane::ClassOf<ScrubSource>();
        // The getter get_Progress is allowed under its property name, without the prefix. Explode
        // gets no entry, which the refusal test depends on.
        ReadableMembers::Allow(source, "amount");
        ReadableMembers::Allow(source, "Progress");
        ReadableMembers::Allow(source, "Sample");
    }
    void TearDown() override
    {
        const corvane::Class& source = corvane::ClassOf<ScrubSource>();
        for (const char* member : {"amount", "Progress", "Sample"})
            ReadableMembers::Forget(source, member);
        // Some tests destroy their object themselves while its pointer stays in m_Made, so the
        // check skips objects already gone.
        for (KestrumEngine::GameObject* made : m_Made)
            if (KestrumEngine::Object::op_Implicit(made))
                KestrumEngine::Object::DestroyImmediate(made);
        GameFixture::TearDown();
    }
    // Points m_Animation at the new object's component, replacing the one from an earlier call.
    // Passing false lets a test add and configure a component before the first activation.
    KestrumEngine::GameObject* Animated(bool active)
    {
        m_Made.push_back(KestrumEngine::GameObject::New(Named("Animated")));
        m_Made.back()->SetActive(active);
        m_Animation = m_Clips.AddTo(m_Made.back(), {{"idle", 4.0f}, {"wave", 4.0f}});
        return m_Made.back();
    }
    KestrumEngine::GameObject* Source()
    {
        m_Made.push_back(KestrumEngine::GameObject::New(Named("Source")));
        m_Made.back()->AddComponent<ScrubSource>();
        return m_Made.back();
    }
    std::vector<float> StateTimes()
    {
        std::vector<float> times;
        for (int32_t i = 0; i < m_Animation->GetStateCount(); ++i)
            times.push_back(m_Animation->GetStateAtIndex(i)->get_time());
        return times;
    }

    kestrum::test::KitLegacyClips m_Clips;
    KestrumEngine::Animation* m_Animation = nullptr;
    std::vector<KestrumEngine::GameObject*> m_Made;
};

// Frames of the loop are a quarter of a second.
TEST_F(LegacyAnimationDriverTest, TheFirstActivationWaitsUnlessToldAndLaterOnesPlayAtOnce)
{
    std::vector<float> plays;
    // Served in order in place of random values. The lambda indexes without a bounds check, so one
    // case may draw at most eight; nextWait returns to 0 for each case.
    std::vector<float> waits = {1.0f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    size_t nextWait = 0;
    // Declared after plays, waits and nextWait, which its lambdas hold by reference: locals are
    // destroyed in reverse order, so those outlive it.
    kestrum::test::FakeNatives fakes;
    fakes.Add<bool(KestrumEngine::Animation*, int32_t)>("KestrumEngine.Animation::PlayDefaultAnimation",
                                                        [&](KestrumEngine::Animation*, int32_t) {
                                                            plays.push_back(KestrumEngine::Time::get_time());
                                                            return true;
                                                        });
    fakes.Add<float(float, float)>("KestrumEngine.Random::Range", [&](float, float) { return waits[nextWait++]; });

    // The second column is both the expected count right after activation and the index in plays
    // of the first play that follows a wait.
    const struct
    {
        bool playOnFirst;
        size_t playsAtActivation;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.playOnFirst);
        plays.clear();
        nextWait = 0;
        KestrumEngine::GameObject* body = Animated(false);
        auto* replay = body->AddComponent<AnimationRandomReplay>();
        replay->playOnFirstActivation = c.playOnFirst;
        body->SetActive(true);
        EXPECT_EQ(plays.size(), c.playsAtActivation);
        const float start = KestrumEngine::Time::get_time();
        // Nine frames of 0.25 s cover 2.25 s, just enough for the third play: 1.0, then 1.0 + 0.5
        // = 1.5, then 1.5 + 0.75 = 2.25.
        m_Loop->RunFrames(9); // waits of 1, 0.5 and 0.75 s
        ASSERT_EQ(plays.size(), c.playsAtActivation + 3);
        EXPECT_FLOAT_EQ(plays[c.playsAtActivation] - start, 1.0f);
        EXPECT_FLOAT_EQ(plays[c.playsAtActivation + 1] - start, 1.5f);
        EXPECT_FLOAT_EQ(plays[c.playsAtActivation + 2] - start, 2.25f);

        body->SetActive(false);
        const size_t before = plays.size();
        // Eight frames are 2 s, longer than the 1 s wait that comes next in the list, so a loop
        // still running would add a play.
        m_Loop->RunFrames(8);
        EXPECT_EQ(plays.size(), before) << "the loop stops with the object";
        body->SetActive(true);
        EXPECT_EQ(plays.size(), before + 1) << "a later activation plays at once";
        KestrumEngine::Object::DestroyImmediate(body);
    }
}

TEST_F(LegacyAnimationDriverTest, EqualWaitsGiveAFixedPeriod)
{
    std::vector<float> plays;
    kestrum::test::FakeNatives fakes;
    fakes.Add<bool(KestrumEngine::Animation*, int32_t)>("KestrumEngine.Animation::PlayDefaultAnimation",
                                                        [&](KestrumEngine::Animation*, int32_t) {
                                                            plays.push_back(KestrumEngine::Time::get_time());
                                                            return true;
                                                        });
    KestrumEngine::GameObject* body = Animated(false);
    auto* replay = body->AddComponent<AnimationRandomReplay>();
    // Random::Range is not replaced in this test, so the fixed wait has to come from the equal
    // bounds.
    replay->minimumWait = replay->maximumWait = 0.5f;
    body->SetActive(true);
    m_Loop->RunFrames(12);
    // Twelve frames are 3 s, room for six plays half a second apart; at least five give the loop
    // below four gaps to compare.
    ASSERT_GE(plays.size(), 5u);
    for (size_t i = 1; i < plays.size(); ++i)
        EXPECT_FLOAT_EQ(plays[i] - plays[i - 1], 0.5f) << i;
}

TEST_F(LegacyAnimationDriverTest, EveryStateIsPosedAtTheReadValueEveryFrameWithoutAdvancing)
{
    KestrumEngine::GameObject* source = Source();
    // Kind 0 reads a field, 1 a property and 2 a method. Kinds outside that range, 5 and -1, leave
    // the states at 0 even though Progress is readable.
    const struct
    {
        const char* member;
        int32_t kind;
        float time;
    } cases[] = {
        {"Progress", 1, 1.5f}, {"amount", 0, 0.75f}, {"Sample", 2, 3.0f}, {"Progress", 5, 0.0f}, {"Progress", -1, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.member << " " << c.kind);
        KestrumEngine::GameObject* body = Animated(true);
        m_Animation->Play(Named("idle"));
        m_Animation->Play(Named("wave"), 4);
        auto* driver = body->AddComponent<AnimationTimeFromMember>();
        driver->sourceObject = source;
        driver->componentTypeName = Named("ScrubSource");
        driver->memberName = Named(c.member);
        driver->memberKind = c.kind;
        // A state running at normal speed would drift by 0.25 s a frame, so repeating the exact
        // comparison over three frames shows that the pose is held.
        for (int frame = 0; frame < 3; ++frame)
        {
            m_Loop->RunFrames(1);
            EXPECT_EQ(StateTimes(), (std::vector<float>{c.time, c.time})) << "frame " << frame;
        }
        EXPECT_EQ(m_Animation->GetStateAtIndex(0)->get_speed(), 0.0f);
        KestrumEngine::Object::DestroyImmediate(body);
    }
}

TEST_F(LegacyAnimationDriverTest, AMemberNotDeclaredReadableIsNeverCalledAndIsReportedOnce)
{
    ScrubSource::s_Explosions = 0;
    KestrumEngine::GameObject* body = Animated(true);
    m_Animation->Play(Named("idle"));
    auto* driver = body->AddComponent<AnimationTimeFromMember>();
    driver->sourceObject = Source();
    driver->componentTypeName = Named("ScrubSource");
    driver->memberName = Named("Explode");
    // Kind 2 fits Explode, a parameterless method, so the missing Allow entry is what stops the
    // call.
    driver->memberKind = 2;
    m_Loop->RunFrames(3);
    EXPECT_EQ(ScrubSource::s_Explosions, 0);
    EXPECT_EQ(ErrorsContaining(AnimationTimeFromMember::kUnreadableError), 1);

    // A type name that finds no component on the source is the same clean failure.
    driver->componentTypeName = Named("NoSuchComponent");
    // Progress is an allowed property, so the type name is the part of this read that fails.
    driver->memberName = Named("Progress");
    driver->memberKind = 1;
    m_Loop->RunFrames(2);
    EXPECT_EQ(ErrorsContaining(AnimationTimeFromMember::kUnreadableError), 1) << "still reported once";
}
}
