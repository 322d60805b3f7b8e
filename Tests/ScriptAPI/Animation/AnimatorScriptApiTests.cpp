// The animator's script API: name hashes, the three records' name tests and layouts, and the
// animator's members over the engine's animator.

#include "Platform/Corvane/RecordMarshalling.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/Animator.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Animation/StateMachineBehaviour.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace animator_script_api_tests
{
using KestrumEngine::AnimatorClipInfo;
using KestrumEngine::AnimatorStateInfo;
using KestrumEngine::AnimatorTransitionInfo;
using ScriptAnimator = KestrumEngine::Animator;

// A null input stays a null script string, so a test can tell passing no string at all apart from
// passing an empty one.
corvane::String* Text(const char* utf8)
{
    return utf8 != nullptr ? corvane::String::New(utf8) : nullptr;
}

// Runs the script API's own StringToHash, so expectations built with it prove that two hashes
// agree, not that the value is right. The literal numbers in the first test are what pin the
// algorithm.
int32_t Hash(const char* utf8)
{
    return ScriptAnimator::StringToHash(Text(utf8));
}

// Gives each test a fresh game object carrying one engine animator. The game object is the owner:
// m_Native is a borrowed pointer that goes away when TearDown destroys the hierarchy.
class AnimatorScriptApiTest : public kestrum::test::ScriptMathTest
{
protected:
    // The scene graph has to be running before the game object is made, and the object has to
    // exist before a component can be added to it.
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        kestrum::test::EnsureSceneGraphStarted();
        m_GameObject = kestrum::test::NewGameObject("Animated");
        m_Native = kestrum::test::AddNewComponent<::Animator>(*m_GameObject);
    }
    void TearDown() override { kestrum::test::DestroyHierarchy(m_GameObject); }

    // Builds a script animator by hand and ties it to the engine's one through its instance ID and
    // cached pointer. It reads m_Native, so it is usable only after SetUp. Each call makes a
    // separate script object over the same engine animator.
    ScriptAnimator* Twin()
    {
        auto* twin = static_cast<ScriptAnimator*>(corvane::NewObject(corvane::ClassOf<ScriptAnimator>()));
        twin->m_InstanceID = m_Native->GetInstanceID();
        twin->m_CachedPtr = m_Native;
        return twin;
    }

    Kestrum::GameObject* m_GameObject = nullptr;
    ::Animator* m_Native = nullptr;
};

// The expected numbers are written out instead of computed, so a change of polynomial, byte
// encoding or sign shows up here. Names saved as hashes would stop matching after such a change.
TEST_F(AnimatorScriptApiTest, NamesHashToTheSignedCrcOfTheirUtf8Bytes)
{
    // Null and empty text share the hash 0. For "123456789" the unsigned CRC is 3421780262, and
    // subtracting 4294967296 gives -873187034. The last literal is split after \xAF because the c
    // of "code" is itself a hex digit and would otherwise be read as part of the escape.
    const struct
    {
        const char* text;
        int32_t hash;
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {"hello", 907060870},
        {"123456789", -873187034}, // CRC CBF43926: the top bit makes it negative
        {"\xC3\x9Cn\xC3\xAF"
         "code \xE2\x9C\x93",
         858822385},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.text != nullptr ? row.text : "null");
        EXPECT_EQ(Hash(row.text), row.hash);
    }
}

// MatchesName accepts a hit on any of three hashes (own name, path or full path), while MatchesTag
// looks at the tag hash alone.
TEST_F(AnimatorScriptApiTest, AStateRecordMatchesNamesByItsHashes)
{
    // With every hash field at 0, a name that hashes to 0 matches, so a record for no state still
    // answers true to an empty or null name.
    const AnimatorStateInfo zero{};
    EXPECT_TRUE(zero.MatchesName(Text(""))) << "the empty name hashes to 0";
    EXPECT_TRUE(zero.MatchesName(nullptr));
    EXPECT_FALSE(zero.MatchesName(Text("Idle")));

    // The four hashes come from four different texts, so each row can match through one field
    // only. The empty name fails this time because none of the three name fields is 0.
    AnimatorStateInfo state{};
    state.ownNameHash = Hash("Idle");
    state.pathHash = Hash("Base.Idle");
    state.fullPathHash = Hash("Base Layer.Idle");
    state.tagNameHash = Hash("calm");
    const struct
    {
        const char* name;
        bool matches;
    } names[] = {{"Idle", true}, {"Base.Idle", true}, {"Base Layer.Idle", true}, {"Run", false}, {"", false}};
    for (const auto& row : names)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(state.MatchesName(Text(row.name)), row.matches);
    }
    EXPECT_TRUE(state.MatchesTag(Text("calm")));
    EXPECT_FALSE(state.MatchesTag(Text("Idle")));
    // The older getter returns the path hash, here that of "Base.Idle", and not the state's own
    // name hash as its name might suggest.
    EXPECT_EQ(state.get_nameHash(), state.pathHash);
    EXPECT_NE(state.get_nameHash(), state.get_fullPathHash());
    EXPECT_FALSE(state.get_loop());
    // The loop field is a whole integer rather than a bool, so the getter must compare with zero;
    // testing for 1 would turn -7 into false.
    state.loop = -7;
    EXPECT_TRUE(state.get_loop()) << "any non-zero loop field";
}

// The text is read from the class's method entry, looked up by name and parameter count. The
// helper answers "none" for the newer getter, which carries no such mark.
TEST_F(AnimatorScriptApiTest, TheOlderPathHashGetterCarriesItsDeprecationText)
{
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(corvane::ClassOf<AnimatorStateInfo>(), "get_nameHash", 0),
              "Use AnimatorStateInfo.fullPathHash instead.");
    EXPECT_EQ(kestrum::test::ObsoleteTextOf(corvane::ClassOf<AnimatorStateInfo>(), "get_fullPathHash", 0), "none");
}

TEST_F(AnimatorScriptApiTest, ATransitionReadsItsFlagsFromTheLowByteOfItsType)
{
    // Bit value 2 marks an entry transition and 4 an exit, so 6 sets both. 0x100 has a low byte of
    // 0 and therefore raises neither flag, although the type itself is not zero.
    const struct
    {
        int32_t type;
        bool entry;
        bool exit;
    } cases[] = {{0, false, false}, {2, true, false}, {4, false, true}, {6, true, true}, {0x100, false, false}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.type);
        AnimatorTransitionInfo transition{};
        transition.transitionType = row.type;
        EXPECT_EQ(transition.get_entryFlag(), row.entry);
        EXPECT_EQ(transition.get_exitFlag(), row.exit);
    }

    // MatchesName tests the name and full path hashes, and MatchesUserName only the custom one.
    // Neither falls through to the other's field, which the two false cases check.
    AnimatorTransitionInfo transition{};
    transition.nameHash = Hash("Idle -> Run");
    transition.fullPathHash = Hash("Base.Idle -> Base.Run");
    transition.customNameHash = Hash("start running");
    EXPECT_TRUE(transition.MatchesName(Text("Idle -> Run")));
    EXPECT_TRUE(transition.MatchesName(Text("Base.Idle -> Base.Run")));
    EXPECT_FALSE(transition.MatchesName(Text("start running")));
    EXPECT_TRUE(transition.MatchesUserName(Text("start running")));
    EXPECT_FALSE(transition.MatchesUserName(Text("Idle -> Run")));
}

TEST_F(AnimatorScriptApiTest, TheRecordsAreCopiedFieldByFieldWithTheBooleanAsAWord)
{
    // The state record is nine 4-byte fields, 9 x 4 = 36. The transition is six, 6 x 4 = 24, and
    // reaches that size only because its bool is widened to four bytes.
    EXPECT_EQ(corvane::GetNativeRecordSize(corvane::ClassOf<AnimatorStateInfo>()), 36u);
    EXPECT_EQ(corvane::GetNativeRecordSize(corvane::ClassOf<AnimatorTransitionInfo>()), 24u);
    EXPECT_EQ(corvane::GetNativeRecordSize(corvane::ClassOf<AnimatorClipInfo>()), 8u);

    AnimatorTransitionInfo transition{};
    transition.fullPathHash = -5;
    transition.normalizedTime = 0.25f;
    transition.fromAnyState = true;
    transition.transitionType = 6;
    // Six words hold exactly the 24 bytes the transition needs; a field added to the record would
    // write past this array unless it grows too.
    int32_t native[6] = {};
    corvane::MarshalRecordToNative(corvane::ClassOf<AnimatorTransitionInfo>(), &transition, native);
    EXPECT_EQ(native[0], -5);
    float time = 0.0f;
    // The float's bits sit in an integer array, so they are copied out with memcpy; converting
    // native[3] as a number would give a different value.
    std::memcpy(&time, &native[3], sizeof(time));
    EXPECT_EQ(time, 0.25f);
    EXPECT_EQ(native[4], 1);
    EXPECT_EQ(native[5], 6);

    AnimatorStateInfo state{};
    // Positions matter here: words 0 to 2 are the own name, path and full path hashes, word 7 is
    // the tag and word 8 the loop field. Distinct values reveal any two fields that were swapped.
    const int32_t fields[9] = {11, 22, 33, 0, 0, 0, 0, 88, 1};
    corvane::MarshalRecordFromNative(corvane::ClassOf<AnimatorStateInfo>(), fields, &state);
    EXPECT_EQ(state.ownNameHash, 11);
    EXPECT_EQ(state.pathHash, 22);
    EXPECT_EQ(state.fullPathHash, 33);
    EXPECT_EQ(state.tagNameHash, 88);
    EXPECT_TRUE(state.get_loop());
}

// Replaces the engine's Play with a recorder, so the test sees the exact hash, layer and time that
// each script overload passes down.
TEST_F(AnimatorScriptApiTest, PlayByNameLetsTheEngineChooseTheLayerAndTime)
{
    struct Call
    {
        int32_t hash;
        int32_t layer;
        float time;
    };
    std::vector<Call> calls;
    // Declared after calls, so it is destroyed first, and the lambda's reference to the vector
    // stays valid for as long as the fake is installed.
    kestrum::test::FakeNatives fakes;
    // The template signature starts with the animator itself, since an instance member receives
    // its object as the first argument.
    fakes.Add<void(ScriptAnimator*, int32_t, int32_t, float)>(
        "KestrumEngine.Animator::Play", [&](ScriptAnimator*, int32_t hash, int32_t layer, float time) {
            calls.push_back({hash, layer, time});
        });
    ScriptAnimator* animator = Twin();
    animator->Play(Text("Idle"));
    animator->Play(Text("Idle"), 2);
    animator->Play(Text("Idle"), 1, 0.5f);
    animator->Play(Hash("Run"));
    ASSERT_EQ(calls.size(), 4u);
    const int32_t idle = Hash("Idle");
    // One entry per call above, in order. A call that names no layer passes -1, which applies to
    // the first call by name and to the last one by hash.
    const int32_t expectedLayers[] = {-1, 2, 1, -1};
    for (size_t i = 0; i < calls.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].hash, i < 3 ? idle : Hash("Run"));
        EXPECT_EQ(calls[i].layer, expectedLayers[i]);
        // Only the third call gives a time. The others must send negative infinity, the marker for
        // an unset time, because 0 would be a real request to start at the beginning.
        if (i == 2)
        {
            EXPECT_EQ(calls[i].time, 0.5f);
        }
        else
            EXPECT_TRUE(std::isinf(calls[i].time) && calls[i].time < 0.0f);
    }
}

// Uses the real engine Play rather than a fake. The steps build on each other: what layer 1 plays
// in one step decides what the next one expects.
TEST_F(AnimatorScriptApiTest, ThePlayedStateIsAnsweredPerLayer)
{
    ScriptAnimator* animator = Twin();
    // A layer that has played nothing answers with zero hashes instead of raising an error; layer
    // 2 is checked for the same answer further down.
    const AnimatorStateInfo before = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(before.ownNameHash, 0);
    EXPECT_EQ(before.pathHash, 0);
    EXPECT_EQ(before.fullPathHash, 0);

    animator->Play(Text("Idle"));
    animator->Play(Text("Wave"), 1, 0.25f);
    const AnimatorStateInfo base = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(base.ownNameHash, Hash("Idle")) << "layer -1 is the first layer";
    // Play was given a bare hash, and the engine reports that one hash as own name, path and full
    // path alike.
    EXPECT_EQ(base.pathHash, Hash("Idle"));
    EXPECT_EQ(base.fullPathHash, Hash("Idle"));
    EXPECT_TRUE(base.MatchesName(Text("Idle")));
    const AnimatorStateInfo upper = animator->GetCurrentAnimatorStateInfo(1);
    EXPECT_EQ(upper.fullPathHash, Hash("Wave"));
    EXPECT_EQ(upper.normalizedTime, 0.25f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(2).fullPathHash, 0);

    animator->Play(Text("Wave"), 1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.25f)
        << "playing the state again from an unset time keeps its time";
    // A different state with an unset time starts at 0 and does not inherit the 0.25 that "Wave"
    // had reached on the same layer.
    animator->Play(Text("Run"), 1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).fullPathHash, Hash("Run"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.0f);
    EXPECT_FALSE(animator->HasState(0, Hash("Idle"))) << "without a controller no layer has states";
}

TEST_F(AnimatorScriptApiTest, AnInactiveAnimatorPlaysNothing)
{
    ScriptAnimator* animator = Twin();
    EXPECT_TRUE(animator->get_isInitialized());
    // Deactivating the game object is enough to make the animator report itself uninitialized; the
    // component itself is not touched.
    m_GameObject->SetActive(false);
    EXPECT_FALSE(animator->get_isInitialized());
    animator->Play(Text("Idle"));
    // The Play request is dropped without an exception, and layer 0 still has no state.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
}

// The first setter creates a parameter and fixes its type. The first four calls create one of each
// type; the three after them reuse those names, one with the right type and two with a wrong one.
TEST_F(AnimatorScriptApiTest, ParametersAreKeptByHashWithTheTypeOfTheirFirstSetter)
{
    ScriptAnimator* animator = Twin();
    animator->SetFloat(Text("speed"), 2.5f);
    animator->SetBool(Text("grounded"), true);
    animator->SetInteger(Hash("coins"), 7);
    animator->SetTrigger(Text("jump"));
    animator->SetBool(Hash("grounded"), false);
    // "coins" is already an integer, so this float is refused and the checks below still find type
    // kInt and value 7.
    animator->SetFloat(Text("coins"), 1.0f);
    animator->SetTrigger(Hash("speed"));

    const AnimatorParameter* speed = m_Native->FindParameter(Hash("speed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->type, AnimatorParameterType::kFloat);
    EXPECT_EQ(speed->floatValue, 2.5f) << "a trigger of a float's name is refused";
    const AnimatorParameter* grounded = m_Native->FindParameter(Hash("grounded"));
    ASSERT_NE(grounded, nullptr);
    EXPECT_FALSE(grounded->boolValue) << "by name and by hash reach one parameter";
    const AnimatorParameter* coins = m_Native->FindParameter(Hash("coins"));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->type, AnimatorParameterType::kInt);
    EXPECT_EQ(coins->intValue, 7);

    const AnimatorParameter* jump = m_Native->FindParameter(Hash("jump"));
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->type, AnimatorParameterType::kTrigger);
    EXPECT_TRUE(jump->boolValue);
    // Resetting lowers the flag but keeps the parameter, which is why it can be looked up again
    // and dereferenced on the next line.
    animator->ResetTrigger(Text("jump"));
    EXPECT_FALSE(m_Native->FindParameter(Hash("jump"))->boolValue);
    // Unlike the setters, a reset does not create a parameter that is absent.
    animator->ResetTrigger(Text("never set"));
    EXPECT_EQ(m_Native->FindParameter(Hash("never set")), nullptr);
}

TEST_F(AnimatorScriptApiTest, SpeedsOfZeroOrBelowAndNaNAreStoredAsZero)
{
    ScriptAnimator* animator = Twin();
    // Zero is the floor: -1 is raised to 0, and NaN must also end up as 0, since a stored NaN
    // would fail both comparisons below. Positive speeds such as 0.25 pass unchanged.
    const struct
    {
        float given;
        float stored;
    } cases[] = {{1.5f, 1.5f}, {-1.0f, 0.0f}, {0.0f, 0.0f}, {std::nanf(""), 0.0f}, {0.25f, 0.25f}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.given);
        animator->set_speed(row.given);
        EXPECT_EQ(m_Native->GetSpeed(), row.stored);
        EXPECT_EQ(animator->get_speed(), row.stored) << "scripts read the stored speed";
    }
    // Update and Rebind are called only to show that they complete on an animator that has no
    // controller.
    animator->Update(0.5f);
    animator->Rebind();
    EXPECT_EQ(animator->get_runtimeAnimatorController(), nullptr);
}

TEST_F(AnimatorScriptApiTest, ANullOrDestroyedAnimatorRaisesTheNullReferenceException)
{
    ScriptAnimator* animator = Twin();
    // Clearing the cached pointer leaves a script object whose engine side is gone; the instance
    // ID stays set and must not be enough to let a call through.
    animator->m_CachedPtr = nullptr;
    const std::function<void()> calls[] = {
        [&] { animator->Play(Text("Idle")); },
        [&] { animator->GetCurrentAnimatorStateInfo(0); },
        [&] { animator->SetTrigger(Text("jump")); },
        [&] { animator->SetFloat(Text("speed"), 1.0f); },
        [&] { animator->set_speed(1.0f); },
        [&] { animator->get_isInitialized(); },
        [&] { animator->HasState(0, 1); },
        [&] { animator->Rebind(); },
        [&] { animator->get_speed(); },
    };
    for (size_t i = 0; i < std::size(calls); ++i)
    {
        SCOPED_TRACE(i);
        // The text after the colon is empty: the exception has to carry no message of its own,
        // whichever member raised it.
        EXPECT_EQ(kestrum::test::RaisedExceptionText(calls[i]), "NullReferenceException: ");
    }
}

TEST_F(AnimatorScriptApiTest, StateMachineBehavioursDeclareBothFormsOfTheSevenMessages)
{
    const corvane::Class& behaviour = corvane::ClassOf<KestrumEngine::StateMachineBehaviour>();
    // Compares addresses, so the parent must be the very class object of ScriptableObject and not
    // merely one of the same name.
    EXPECT_EQ(behaviour.GetParent(), &corvane::ClassOf<KestrumEngine::ScriptableObject>());
    // The number is the parameter count. The five state messages exist with three and with four
    // parameters; the two state machine messages in the next loop have one fewer, two and three.
    for (const char* name : {"OnStateEnter", "OnStateExit", "OnStateUpdate", "OnStateMove", "OnStateIK"})
    {
        SCOPED_TRACE(name);
        EXPECT_NE(behaviour.FindMethod(name, 3), nullptr);
        EXPECT_NE(behaviour.FindMethod(name, 4), nullptr);
    }
    for (const char* name : {"OnStateMachineEnter", "OnStateMachineExit"})
    {
        SCOPED_TRACE(name);
        EXPECT_NE(behaviour.FindMethod(name, 2), nullptr);
        EXPECT_NE(behaviour.FindMethod(name, 3), nullptr);
    }
    const corvane::Class& playable =
        corvane::ClassOf<KestrumEngine::Experimental::Director::AnimatorControllerPlayable>();
    EXPECT_STREQ(playable.GetNamespace(), "KestrumEngine.Experimental.Director");
}
}

namespace animator_script_api_tests
{
// A refusal is logged once and then kept quiet, so a script that repeats the mistake every frame
// does not flood the log.
TEST_F(AnimatorScriptApiTest, ARefusedParameterIsReportedOncePerNameOrHash)
{
    kestrum::test::LogRecorder log;
    ScriptAnimator* animator = Twin();
    animator->SetInteger(Hash("coins"), 7);
    animator->SetFloat(Text("speed"), 1.0f);
    // Each round makes three refused calls. Two rounds make six, yet only three entries may
    // appear.
    for (int i = 0; i < 2; ++i)
    {
        animator->SetFloat(Text("coins"), 1.0f);
        animator->SetTrigger(Hash("speed"));
        animator->ResetTrigger(Text("never set"));
    }
    EXPECT_EQ(log.Count("Parameter type 'coins' does not match."), 1);
    // A parameter addressed by hash has no text to print, so its message shows the signed hash
    // number in place of the name.
    EXPECT_EQ(log.Count("Parameter type 'Hash " + std::to_string(Hash("speed")) + "' does not match."), 1);
    EXPECT_EQ(log.Count("Parameter 'never set' does not exist."), 1);
    // The total also proves that the two valid setters before the loop logged nothing.
    EXPECT_EQ(log.Entries().size(), 3u);
}
}
