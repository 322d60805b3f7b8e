// The script calls of the animator: receivers that are gone, the parameter setters' reports, the
// controller reference, and the animation module's table of script classes.

#include "NativeCallTestSupport.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationScriptClasses.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace animator_natives_tests
{
using kestrum::test::CatchScriptException;
using kestrum::test::LogEntryRecorder;
using kestrum::test::RegisteredNative;

class AnimatorNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    // Each call makes its own game object, so parameters and controllers set in one test do not
    // sit on another test's animator.
    Animator& NewAnimator() { return *kestrum::test::AddNewComponent<Animator>(NewGameObject("Animated")); }

    // The warnings logged while the call ran.
    static std::vector<std::string> WarningsOf(const std::function<void()>& call)
    {
        // The recorder has to exist before the call runs and be read before it goes out of scope.
        LogEntryRecorder recorder;
        // A raised exception is recorded as a failure, yet the messages logged so far are still
        // returned to the caller.
        EXPECT_EQ(CatchScriptException(call).className, "none");
        std::vector<std::string> messages;
        // Entries are taken without looking at their kind, so an empty result means that nothing
        // at all was recorded, errors included.
        for (const LogEntryRecorder::Entry& entry : recorder.Entries())
            messages.push_back(entry.message);
        return messages;
    }
};

// Adds the class prefix, so "Rebind()" is looked up as "KestrumEngine.Animator::Rebind()". The
// joined string is a temporary that lives until the lookup call has finished, which keeps the
// c_str() pointer valid for that call.
template<class Function>
Function AnimatorNative(const std::string& signature)
{
    return RegisteredNative<Function>(("KestrumEngine.Animator::" + signature).c_str());
}

ScriptingStringPtr Name(const char* text)
{
    return ScriptingStringNew(text);
}

// Runs a table of calls twice per entry, with a null receiver and with the script object of a
// destroyed animator, and expects the same exception class from both. The remaining arguments are
// plain sample values, as a call should be refused because of its receiver before they matter.
TEST_F(AnimatorNativesTest, EveryCallOnAMissingOrDestroyedAnimatorRaisesTheNullReferenceException)
{
    typedef void (*Plain)(ScriptingObjectPtr);
    typedef void (*WithFloat)(ScriptingObjectPtr, float);
    typedef void (*WithInt)(ScriptingObjectPtr, int32_t);
    typedef void (*WithName)(ScriptingObjectPtr, ScriptingStringPtr);
    typedef void (*WithNameFloat)(ScriptingObjectPtr, ScriptingStringPtr, float);
    typedef void (*WithNameBool)(ScriptingObjectPtr, ScriptingStringPtr, bool);
    typedef void (*WithIntBool)(ScriptingObjectPtr, int32_t, bool);
    typedef void (*WithIntInt)(ScriptingObjectPtr, int32_t, int32_t);
    typedef bool (*BoolOfIntInt)(ScriptingObjectPtr, int32_t, int32_t);
    typedef void (*PlayCall)(ScriptingObjectPtr, int32_t, int32_t, float);
    typedef AnimatorStateInfo (*StateCall)(ScriptingObjectPtr, int32_t);
    typedef bool (*BoolGetter)(ScriptingObjectPtr);
    typedef ScriptingObjectPtr (*ObjectGetter)(ScriptingObjectPtr);
    typedef float (*ClipLength)(ScriptingObjectPtr);

    // Each entry pairs a label for failure output with a callable of one common shape, which lets
    // natives with different parameters share the loop. Results are dropped. The native is looked
    // up when the callable runs, not when the table is built.
    const std::pair<const char*, std::function<void(ScriptingObjectPtr)>> calls[] = {
        {"get_isInitialized", [](auto self) { AnimatorNative<BoolGetter>("get_isInitialized()")(self); }},
        {"GetCurrentAnimatorStateInfo",
         [](auto self) { AnimatorNative<StateCall>("GetCurrentAnimatorStateInfo(System.Int32)")(self, 0); }},
        {"set_speed", [](auto self) { AnimatorNative<WithFloat>("set_speed(System.Single)")(self, 2.0f); }},
        {"Play",
         [](auto self) { AnimatorNative<PlayCall>("Play(System.Int32,System.Int32,System.Single)")(self, 1, 0, 0); }},
        {"get_runtimeAnimatorController",
         [](auto self) { AnimatorNative<ObjectGetter>("get_runtimeAnimatorController()")(self); }},
        {"HasState",
         [](auto self) { AnimatorNative<BoolOfIntInt>("HasState(System.Int32,System.Int32)")(self, 0, 1); }},
        {"SetFloatString",
         [](auto self) {
             // The string argument is made inside the callable, so each run passes a new script
             // string.
             AnimatorNative<WithNameFloat>("SetFloatString(System.String,System.Single)")(self, Name("f"), 1.0f);
         }},
        {"SetBoolString",
         [](auto self) {
             AnimatorNative<WithNameBool>("SetBoolString(System.String,System.Boolean)")(self, Name("b"), true);
         }},
        {"SetBoolID",
         [](auto self) { AnimatorNative<WithIntBool>("SetBoolID(System.Int32,System.Boolean)")(self, 5, true); }},
        {"SetIntegerID",
         [](auto self) { AnimatorNative<WithIntInt>("SetIntegerID(System.Int32,System.Int32)")(self, 5, 1); }},
        {"SetTriggerString",
         [](auto self) { AnimatorNative<WithName>("SetTriggerString(System.String)")(self, Name("t")); }},
        {"SetTriggerID", [](auto self) { AnimatorNative<WithInt>("SetTriggerID(System.Int32)")(self, 6); }},
        {"ResetTriggerString",
         [](auto self) { AnimatorNative<WithName>("ResetTriggerString(System.String)")(self, Name("t")); }},
        {"Update", [](auto self) { AnimatorNative<WithFloat>("Update(System.Single)")(self, 0.1f); }},
        {"Rebind", [](auto self) { AnimatorNative<Plain>("Rebind()")(self); }},
    };
    Animator& animator = NewAnimator();
    // The wrapper must be taken while the animator exists. Destroying the animator afterwards
    // leaves a script object with no native object behind it, which is the second receiver tested.
    ScriptingObjectPtr destroyed = Wrap(animator);
    DestroyObjectHighLevel(&animator);
    for (const auto& entry : calls)
    {
        // Adds the entry's label to any failure in this pass; without it a failed check would not
        // tell which call was at fault.
        SCOPED_TRACE(entry.first);
        const auto& call = entry.second;
        EXPECT_EQ(CatchScriptException([&] { call(nullptr); }).className, "System.NullReferenceException");
        EXPECT_EQ(CatchScriptException([&] { call(destroyed); }).className, "System.NullReferenceException");
    }

    // The clip's accessor behaves alike.
    const auto length = RegisteredNative<ClipLength>("KestrumEngine.AnimationClip::get_length()");
    // The clip is produced from its class ID and needs no game object. As with the animator, it is
    // wrapped first and deleted afterwards.
    auto* clip = static_cast<AnimationClip*>(
        ClassRegistry::Produce(AnimationClip::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    ScriptingObjectPtr gone = Wrap(*clip);
    DeleteObjectImmediately(clip);
    EXPECT_EQ(CatchScriptException([&] { length(gone); }).className, "System.NullReferenceException");
}

// The steps build on each other: a bool parameter is created, then addressed as a trigger twice.
// Set calls create a parameter that does not exist yet, while resetting an unknown trigger is
// reported.
TEST_F(AnimatorNativesTest, ARefusedParameterIsReportedByItsNameOrItsHashAndTheCallReturns)
{
    typedef void (*WithName)(ScriptingObjectPtr, ScriptingStringPtr);
    typedef void (*WithNameBool)(ScriptingObjectPtr, ScriptingStringPtr, bool);
    typedef void (*WithInt)(ScriptingObjectPtr, int32_t);
    typedef void (*WithIntInt)(ScriptingObjectPtr, int32_t, int32_t);
    const auto resetTrigger = AnimatorNative<WithName>("ResetTriggerString(System.String)");
    const auto setBool = AnimatorNative<WithNameBool>("SetBoolString(System.String,System.Boolean)");
    const auto setTriggerID = AnimatorNative<WithInt>("SetTriggerID(System.Int32)");
    const auto setIntegerID = AnimatorNative<WithIntInt>("SetIntegerID(System.Int32,System.Int32)");
    Animator& animator = NewAnimator();
    ScriptingObjectPtr self = Wrap(animator);
    // The second argument is the length of "jump". The hash stands in for the name in the calls
    // that take an ID.
    const int32_t jump = Animator::StringToHash("jump", 4);

    EXPECT_EQ(WarningsOf([&] { resetTrigger(self, Name("ghost")); }),
              std::vector<std::string>{"Parameter 'ghost' does not exist."});
    // Creates "jump" as a bool with the value true. The later mismatch checks and the final value
    // check depend on it.
    EXPECT_TRUE(WarningsOf([&] { setBool(self, Name("jump"), true); }).empty());
    // The parameter exists but is a bool, so the trigger is refused. The call knows just the
    // number, so the message shows "Hash" and the number where the name would stand.
    EXPECT_EQ(WarningsOf([&] { setTriggerID(self, jump); }),
              std::vector<std::string>{"Parameter type 'Hash " + std::to_string(jump) + "' does not match."});
    // The first call creates the parameter and the second finds it with the right type. Both run
    // under one recorder, so a warning from either would show.
    EXPECT_EQ(WarningsOf([&] {
                  setIntegerID(self, -7, 3);
                  setIntegerID(self, -7, 4);
              }),
              std::vector<std::string>{})
        << "a new integer parameter takes both values";
    // Repeats the refused call from above. It is silent because the mismatch for this parameter
    // was already reported, so this line depends on running after that one.
    EXPECT_TRUE(WarningsOf([&] { setTriggerID(self, jump); }).empty()) << "once per parameter";
    // Ends the test if the parameter is not found, since the next line reads through the pointer.
    ASSERT_NE(animator.FindParameter(jump), nullptr);
    EXPECT_TRUE(animator.FindParameter(jump)->boolValue) << "the refused trigger left the bool as it was";
}

// Covers two separate rules: how names become parameter hashes, and that the controller getter
// follows the life of the asset rather than keeping it usable after deletion.
TEST_F(AnimatorNativesTest, NamesHashAsTheirCrcAndTheControllerResolvesWhileItExists)
{
    typedef int32_t (*Hash)(ScriptingStringPtr);
    typedef ScriptingObjectPtr (*ObjectGetter)(ScriptingObjectPtr);
    const auto hash = AnimatorNative<Hash>("StringToHash(System.String)");
    // A null string is accepted and gives 0, where a null receiver in the other calls raises.
    EXPECT_EQ(hash(nullptr), 0);
    EXPECT_EQ(hash(Name("")), 0);
    // The standard check value of the CRC-32.
    EXPECT_EQ(static_cast<uint32_t>(hash(Name("123456789"))), 0xCBF43926u);

    const auto controller = AnimatorNative<ObjectGetter>("get_runtimeAnimatorController()");
    Animator& animator = NewAnimator();
    ScriptingObjectPtr self = Wrap(animator);
    // With no controller assigned the getter gives null and does not raise.
    EXPECT_EQ(controller(self), nullptr);
    auto* asset = static_cast<AnimatorController*>(
        ClassRegistry::Produce(AnimatorController::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    // The animator is given a reference by instance ID, not a pointer, which is why it can resolve
    // to nothing once the asset is deleted.
    animator.SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController>(asset->GetInstanceID()));
    // Wrap gives the same script object that the getter returned, so the two can be compared by
    // pointer.
    EXPECT_EQ(controller(self), Wrap(*asset));
    DeleteObjectImmediately(asset);
    EXPECT_EQ(controller(self), nullptr) << "a destroyed controller asset reads as none";
}

TEST_F(AnimatorNativesTest, ANewAnimatorHasTheStoredDefaults)
{
    // Reads a fresh component through its native getters, with no script call and no controller
    // set. A component that was merely zero-filled would fail, because the transform hierarchy and
    // constant clip flags start as true and the speed as 1.
    const Animator& animator = NewAnimator();
    EXPECT_TRUE(animator.GetAvatar().IsNull());
    EXPECT_EQ(animator.GetRuntimeAnimatorController(), nullptr);
    EXPECT_EQ(animator.GetCullingMode(), 0);
    EXPECT_EQ(animator.GetUpdateMode(), 0);
    EXPECT_FALSE(animator.GetApplyRootMotion());
    EXPECT_FALSE(animator.GetLinearVelocityBlending());
    EXPECT_TRUE(animator.GetHasTransformHierarchy());
    EXPECT_TRUE(animator.GetAllowConstantClipSamplingOptimization());
    EXPECT_EQ(animator.GetSpeed(), 1.0f);
    EXPECT_EQ(animator.GetRecorderMode(), 0);
}

// Stands for every class the fake lookup knows.
const int kFoundAnimationScriptClass = 0;

// Stands in for the lookup of script classes and knows four names. The first parameter, unnamed,
// is ignored. What it returns for a known class is the address of a constant, a non-null marker
// that is compared but not read as a class.
ScriptingClassPtr FindSomeAnimationClasses(const char*, const char* namespaceName, const char* className)
{
    for (const char* known : {"AnimationEvent", "Animator", "HumanBone", "AnimatorControllerPlayable"})
    {
        // The class name is enough for the first three. AnimatorControllerPlayable must also be
        // asked for in the KestrumEngine.Experimental.Director namespace, so a table that looked
        // for it elsewhere would not find it.
        if (std::strcmp(className, known) == 0 &&
            (std::strcmp(known, "AnimatorControllerPlayable") != 0 ||
             std::strcmp(namespaceName, "KestrumEngine.Experimental.Director") == 0))
            return reinterpret_cast<ScriptingClassPtr>(&kFoundAnimationScriptClass);
    }
    // Null is the answer for an unknown class; the table builder has to decide whether that
    // deserves an error.
    return nullptr;
}

TEST_F(AnimatorNativesTest, TheClassTableLogsOnlyTheRequiredClassesItCannotFind)
{
    // The table is built once and then kept, so one left from earlier has to be freed first.
    // Otherwise the fake lookup below would not be asked.
    FreeAnimationScriptClasses();
    SetScriptClassLookup(&FindSomeAnimationClasses);
    std::vector<std::string> errors;
    const AnimationScriptClasses* classes = nullptr;
    {
        // The inner block limits the recorder to the first request, the one that builds the table.
        // The messages are copied out because the recorder ends with the block.
        LogEntryRecorder recorder;
        classes = GetAnimationScriptClasses();
        for (const LogEntryRecorder::Entry& entry : recorder.Entries())
            errors.push_back(entry.message);
    }
    ASSERT_NE(classes, nullptr);
    const auto found = reinterpret_cast<ScriptingClassPtr>(&kFoundAnimationScriptClass);
    EXPECT_EQ(classes->animationEvent, found);
    EXPECT_EQ(classes->animator, found);
    EXPECT_EQ(classes->humanBone, found);
    EXPECT_EQ(classes->animatorControllerPlayable, found);
    // Both of these classes are unknown to the lookup and read as null. The error list below names
    // SkeletonBone but not AnimationState, which shows that the latter may be absent without a
    // report.
    EXPECT_EQ(classes->animationState, nullptr);
    EXPECT_EQ(classes->skeletonBone, nullptr);
    // The vectors are compared element by element, so the order of the errors counts as well as
    // their text.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Unable to find type [KestrumEngine.dll]KestrumEngine.AnimatorStateInfo",
                          "Unable to find type [KestrumEngine.dll]KestrumEngine.AnimatorTransitionInfo",
                          "Unable to find type [KestrumEngine.dll]KestrumEngine.SkeletonBone",
                      }));
    // The second request gives the same pointer, so no new table is built.
    EXPECT_EQ(GetAnimationScriptClasses(), classes) << "built once";
    // Frees the table before the lookup is reset, so no later caller gets one filled with the
    // marker addresses.
    FreeAnimationScriptClasses();
    SetScriptClassLookup(nullptr);
}
}
