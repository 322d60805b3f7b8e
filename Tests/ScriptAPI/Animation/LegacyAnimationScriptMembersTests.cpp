// Script code reaches the legacy animation component and its states through their class tables:
// every member under its signature, and a call through the table reaches the engine.

#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace legacy_animation_script_members_tests
{
using KestrumEngine::Animation;
using KestrumEngine::AnimationState;

class LegacyAnimationScriptMembersTest : public kestrum::test::GameFixture
{
protected:
    // The game object goes before the base fixture is torn down. The pointer is null when a test
    // made no object or has already destroyed it, and the check prevents a second destroy.
    void TearDown() override
    {
        if (m_Object != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Object);
        GameFixture::TearDown();
    }
    KestrumEngine::GameObject* m_Object = nullptr;
};

// Looks up members by exact parameter classes without calling them. A missing or wrongly typed
// table entry would otherwise surface only when a script makes the call.
TEST_F(LegacyAnimationScriptMembersTest, EveryMemberIsInTheClassTablesUnderItsSignature)
{
    const corvane::Class* text = &corvane::ClassOf<corvane::String>();
    // Serves for plain integers and for mode arguments alike: set_layer, set_wrapMode and
    // set_blendMode are all registered with the int32_t class.
    const corvane::Class* number = &corvane::ClassOf<int32_t>();
    const corvane::Class* single = &corvane::ClassOf<float>();
    const corvane::Class* flag = &corvane::ClassOf<bool>();
    const corvane::Class* clip = &corvane::ClassOf<KestrumEngine::AnimationClip>();
    const corvane::Class* transform = &corvane::ClassOf<KestrumEngine::Transform>();
    const corvane::Class* bounds = &corvane::ClassOf<KestrumEngine::Bounds>();
    // A name may appear several times because each overload is its own table entry. CrossFade, for
    // example, is listed with one, two and three parameters, the shorter forms leaving out
    // trailing arguments.
    const struct
    {
        const corvane::Class& owner;
        const char* name;
        std::vector<const corvane::Class*> parameters;
    } rows[] = {
        {corvane::ClassOf<Animation>(), "Play", {number}},
        {corvane::ClassOf<Animation>(), "Play", {text}},
        {corvane::ClassOf<Animation>(), "Play", {text, number}},
        {corvane::ClassOf<Animation>(), "Stop", {}},
        {corvane::ClassOf<Animation>(), "Stop", {text}},
        {corvane::ClassOf<Animation>(), "Rewind", {}},
        {corvane::ClassOf<Animation>(), "Rewind", {text}},
        {corvane::ClassOf<Animation>(), "Sample", {}},
        {corvane::ClassOf<Animation>(), "GetStateAtIndex", {number}},
        {corvane::ClassOf<Animation>(), "GetStateCount", {}},
        {corvane::ClassOf<Animation>(), "CrossFade", {text, single, number}},
        {corvane::ClassOf<Animation>(), "Blend", {text, single, single}},
        {corvane::ClassOf<Animation>(), "CrossFadeQueued", {text, single, number, number}},
        {corvane::ClassOf<Animation>(), "PlayQueued", {text, number, number}},
        {corvane::ClassOf<Animation>(), "AddClip", {clip, text, number, number, flag}},
        {corvane::ClassOf<Animation>(), "RemoveClip", {clip}},
        {corvane::ClassOf<Animation>(), "GetClipCount", {}},
        {corvane::ClassOf<Animation>(), "SyncLayer", {number}},
        {corvane::ClassOf<Animation>(), "set_clip", {clip}},
        {corvane::ClassOf<Animation>(), "set_playAutomatically", {flag}},
        {corvane::ClassOf<Animation>(), "set_wrapMode", {number}},
        {corvane::ClassOf<Animation>(), "set_animatePhysics", {flag}},
        {corvane::ClassOf<Animation>(), "set_cullingType", {number}},
        {corvane::ClassOf<Animation>(), "get_localBounds", {}},
        {corvane::ClassOf<Animation>(), "set_localBounds", {bounds}},
        {corvane::ClassOf<AnimationState>(), "set_enabled", {flag}},
        {corvane::ClassOf<AnimationState>(), "set_weight", {single}},
        {corvane::ClassOf<AnimationState>(), "set_wrapMode", {number}},
        {corvane::ClassOf<AnimationState>(), "set_time", {single}},
        {corvane::ClassOf<AnimationState>(), "set_normalizedTime", {single}},
        {corvane::ClassOf<AnimationState>(), "set_speed", {single}},
        {corvane::ClassOf<AnimationState>(), "set_normalizedSpeed", {single}},
        {corvane::ClassOf<AnimationState>(), "set_layer", {number}},
        {corvane::ClassOf<AnimationState>(), "set_name", {text}},
        {corvane::ClassOf<AnimationState>(), "set_blendMode", {number}},
        {corvane::ClassOf<AnimationState>(), "AddMixingTransform", {transform, flag}},
        {corvane::ClassOf<AnimationState>(), "AddMixingTransform", {transform}},
        {corvane::ClassOf<Animation>(), "Play", {}},
        {corvane::ClassOf<Animation>(), "CrossFade", {text}},
        {corvane::ClassOf<Animation>(), "CrossFade", {text, single}},
        {corvane::ClassOf<Animation>(), "Blend", {text}},
        {corvane::ClassOf<Animation>(), "Blend", {text, single}},
        {corvane::ClassOf<Animation>(), "CrossFadeQueued", {text}},
        {corvane::ClassOf<Animation>(), "CrossFadeQueued", {text, single}},
        {corvane::ClassOf<Animation>(), "CrossFadeQueued", {text, single, number}},
        {corvane::ClassOf<Animation>(), "PlayQueued", {text}},
        {corvane::ClassOf<Animation>(), "PlayQueued", {text, number}},
        {corvane::ClassOf<Animation>(), "AddClip", {clip, text}},
        {corvane::ClassOf<Animation>(), "AddClip", {clip, text, number, number}},
        {corvane::ClassOf<Animation>(), "GetClip", {text}},
        {corvane::ClassOf<Animation>(), "get_Item", {text}},
        {corvane::ClassOf<Animation>(), "GetEnumerator", {}},
        {corvane::ClassOf<AnimationState>(), "RemoveMixingTransform", {transform}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.owner.GetName()) + "." + row.name);
        // The class list selects the overload, so Play with a text and Play with a number are told
        // apart even though both take one parameter. An empty list looks for the form without
        // parameters.
        EXPECT_NE(row.owner.FindMethod(row.name, row.parameters.data(), static_cast<int>(row.parameters.size())),
                  nullptr);
    }
    // These getters take no parameters, so the name and a count of 0 identify them and no class
    // list is needed.
    for (const char* getter : {"get_normalizedTime", "get_speed", "get_normalizedSpeed", "get_length", "get_layer",
                               "get_clip", "get_blendMode", "get_wrapMode"})
        EXPECT_NE(corvane::ClassOf<AnimationState>().FindMethod(getter, 0), nullptr) << getter;
    // The signatures above show modes as plain integers, so the two enumerations are checked
    // separately for having class entries under their own names.
    EXPECT_STREQ(corvane::ClassOf<KestrumEngine::PlayMode>().GetName(), "PlayMode");
    EXPECT_STREQ(corvane::ClassOf<KestrumEngine::QueueMode>().GetName(), "QueueMode");
}

// Goes through InvokeMethod, the way a script call arrives, and then reads the effect back from
// the component. The previous test shows that entries exist; this one shows that they are wired to
// the right code.
TEST_F(LegacyAnimationScriptMembersTest, CallsThroughTheTableReachTheComponent)
{
    m_Object = KestrumEngine::GameObject::New(corvane::String::New("Animated"));
    Animation* animation = m_Object->AddComponent<Animation>();
    const corvane::Class& table = corvane::ClassOf<Animation>();

    bool automatic = false;
    // Arguments travel as an array of pointers to the values, so the bool is passed by address.
    // The last parameter of InvokeMethod receives the result and is null for a setter.
    void* setArguments[] = {&automatic};
    corvane::InvokeMethod(*table.FindMethod("set_playAutomatically", 1), animation, setArguments, nullptr);
    EXPECT_FALSE(animation->get_playAutomatically());
    // Starts at -1, a count that cannot occur, so a call that never wrote its result would not
    // pass for the expected 0. The state count below does the same.
    int32_t count = -1;
    corvane::InvokeMethod(*table.FindMethod("GetClipCount", 0), animation, nullptr, &count);
    EXPECT_EQ(count, 0);
    int32_t states = -1;
    corvane::InvokeMethod(*table.FindMethod("GetStateCount", 0), animation, nullptr, &states);
    EXPECT_EQ(states, 0) << "no clips, no states";

    // The component keeps no bounds of its own: whatever was set, zero bounds are read.
    KestrumEngine::Bounds bounds{{1.0f, 2.0f, 3.0f}, {4.0f, 4.0f, 4.0f}};
    void* boundsArguments[] = {&bounds};
    // The same variable is first the argument and then the result. It still holds the centre 1, 2,
    // 3 before the getter runs, so zeros afterwards can only have been written by that call.
    corvane::InvokeMethod(*table.FindMethod("set_localBounds", 1), animation, boundsArguments, nullptr);
    corvane::InvokeMethod(*table.FindMethod("get_localBounds", 0), animation, nullptr, &bounds);
    const KestrumEngine::Vector3 centre = bounds.get_center(), extents = bounds.get_extents();
    // Centre and extents are joined into one list of six numbers, so a single comparison covers
    // both and a failure prints them all.
    EXPECT_EQ((std::vector<float>{centre.x, centre.y, centre.z, extents.x, extents.y, extents.z}),
              std::vector<float>(6, 0.0f));
    EXPECT_EQ(ErrorsContaining(""), 0);
}

// The overloads reach the engine with their defaults: the two-argument AddClip adds the whole
// clip, the indexer and GetClip find a state by name, and the enumerator walks the states in order.
TEST_F(LegacyAnimationScriptMembersTest, TheOverloadsAndTheStateEnumeratorReachTheComponentsStates)
{
    // Built through the script API, and kept in the fixture's field so that TearDown cleans up if
    // an assertion ends the test early.
    m_Object = KestrumEngine::GameObject::New(corvane::String::New("Animated"));
    Animation* animation = m_Object->AddComponent<Animation>();
    animation->set_playAutomatically(false);
    // The clip is produced on the engine side by its class ID and comes back as a general object,
    // hence the cast. It does not belong to the game object, so the test has to delete it itself
    // at the end.
    auto* nativeClip = static_cast<::AnimationClip*>(
        ClassRegistry::Produce(::AnimationClip::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    nativeClip->SetName("Walk");
    // The clip is marked as legacy before it is given to the component, which is the legacy
    // animation system.
    nativeClip->SetLegacy(true);
    // Fetches the script object that stands for the engine clip; AddClip takes this one and not
    // the engine pointer.
    auto* clip = static_cast<KestrumEngine::AnimationClip*>(GetScriptingWrapper(nativeClip));
    ASSERT_NE(clip, nullptr);

    animation->AddClip(clip, corvane::String::New("Walk"));
    // Adds the same clip a second time under another name, limited to frames 0 to 10. Clips are
    // counted per name, so the total becomes 2.
    animation->AddClip(clip, corvane::String::New("Stroll"), 0, 10);
    EXPECT_EQ(animation->GetClipCount(), 2);
    AnimationState* walk = animation->get_Item(corvane::String::New("Walk"));
    // The conversion asks whether the state still refers to a live engine state, which a plain
    // null test on the script pointer would not show. The members used next depend on it.
    ASSERT_TRUE(KestrumEngine::TrackedNativeReference::op_Implicit(walk));
    EXPECT_EQ(walk->get_name()->ToUtf8(), "Walk");
    // Both routes must return the same script object for the clip, since the comparison is by
    // pointer.
    EXPECT_EQ(animation->GetClip(corvane::String::New("Walk")), walk->get_clip());
    EXPECT_EQ(animation->GetClip(corvane::String::New("Run")), nullptr) << "no state of that name";

    std::vector<std::string> names;
    Animation::StateEnumerator* states = animation->GetEnumerator();
    // MoveNext has to come before the first get_Current because the enumerator starts ahead of the
    // first state. get_Current returns a general object, so the state is cast before its name is
    // read.
    while (states->MoveNext())
        names.push_back(static_cast<AnimationState*>(states->get_Current())->get_name()->ToUtf8());
    // The states come in the order they were added; sorting by name would put "Stroll" first.
    EXPECT_EQ(names, (std::vector<std::string>{"Walk", "Stroll"}));
    // The loop above ran the enumerator to its end, so a successful MoveNext after this can only
    // come from the reset.
    states->Reset();
    EXPECT_TRUE(states->MoveNext()) << "a reset enumerator starts again";

    // Queued playback makes a state of its own instead of reusing "Walk". Its name is the original
    // plus the clone suffix, which keeps the two apart in lookups by name.
    AnimationState* queued = animation->PlayQueued(corvane::String::New("Walk"));
    ASSERT_TRUE(KestrumEngine::TrackedNativeReference::op_Implicit(queued));
    EXPECT_EQ(queued->get_name()->ToUtf8(), std::string("Walk") + Animation::kQueuedCloneSuffix);
    // The component's states refer to the clip, so the game object is destroyed first and the clip
    // only afterwards.
    KestrumEngine::Object::DestroyImmediate(m_Object);
    // Tells TearDown that the object is already gone.
    m_Object = nullptr;
    DeleteObjectImmediately(nativeClip);
}
}
