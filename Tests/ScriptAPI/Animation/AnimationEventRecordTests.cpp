// The script event record the engine fills when a clip's event fires, and the animation module's
// script classes as the engine assembly has them.

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/AnimationEventScripting.h"
#include "Runtime/Animation/AnimationScriptClasses.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "ScriptAPI/Animation/AnimationEvent.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace animation_event_record_tests
{
using KestrumEngine::AnimationEvent;

class AnimationEventRecordTest : public kestrum::test::ScriptMathTest
{
};

// The engine assembly alone, as the player's script manager searches it.
ScriptingClassPtr FindInEngineAssembly(const char*, const char* namespaceName, const char* className)
{
    // The assembly name that the lookup receives is ignored, so a class that lives in another
    // assembly is not found by accident.
    return KestrumEngine::KestrumEngineAssembly().GetImage().FindClass(namespaceName, className);
}

// The texts start empty, not null, so code that reads them from a new event needs no null check.
// The assertions come first because the next lines dereference the pointers.
TEST_F(AnimationEventRecordTest, ANewEventHasEmptyTextsAndNoSender)
{
    const AnimationEvent* event = AnimationEvent::New();
    ASSERT_NE(event->functionName, nullptr);
    EXPECT_EQ(event->functionName->ToUtf8(), "");
    ASSERT_NE(event->stringParameter, nullptr);
    EXPECT_EQ(event->stringParameter->ToUtf8(), "");
    EXPECT_EQ(event->time, 0.0f);
    EXPECT_EQ(event->m_ObjectReferenceParameter, nullptr);
    EXPECT_EQ(event->source, 0);
    EXPECT_EQ(event->sendingState, nullptr);
    EXPECT_EQ(event->sourceStateInfo.fullPathHash, 0);
    EXPECT_EQ(event->sourceClipInfo.clipInstanceID, 0);
}

// The engine writes the event through its own struct, ScriptAnimationEvent, so a shifted offset
// would put a value into the wrong script field. Names, offsets, order and number of fields are
// all compared: adding a field to the script class alone fails here.
TEST_F(AnimationEventRecordTest, TheFieldsLieWhereTheEngineFillsThem)
{
    const std::vector<std::pair<std::string, size_t>> expected = {
        {"time", offsetof(ScriptAnimationEvent, time)},
        {"functionName", offsetof(ScriptAnimationEvent, functionName)},
        {"stringParameter", offsetof(ScriptAnimationEvent, stringParameter)},
        {"m_ObjectReferenceParameter", offsetof(ScriptAnimationEvent, objectReferenceParameter)},
        {"floatParameter", offsetof(ScriptAnimationEvent, floatParameter)},
        {"intParameter", offsetof(ScriptAnimationEvent, intParameter)},
        {"messageOptions", offsetof(ScriptAnimationEvent, messageOptions)},
        {"source", offsetof(ScriptAnimationEvent, source)},
        {"sendingState", offsetof(ScriptAnimationEvent, sendingState)},
        {"sourceStateInfo", offsetof(ScriptAnimationEvent, sourceStateInfo)},
        {"sourceClipInfo", offsetof(ScriptAnimationEvent, sourceClipInfo)},
    };
    std::vector<std::pair<std::string, size_t>> declared;
    // Taken from the class's own field table rather than from the C++ type, so the check covers
    // what the script side has registered.
    for (const corvane::Field& field : corvane::ClassOf<AnimationEvent>().GetFields())
        declared.emplace_back(field.name, field.offset);
    EXPECT_EQ(declared, expected);
}

TEST_F(AnimationEventRecordTest, TheAnimationModuleFindsEachOfItsScriptClassesWithoutAnError)
{
    // Freed before the lookup changes, so that the classes are searched for again through the
    // function set next.
    FreeAnimationScriptClasses();
    SetScriptClassLookup(&FindInEngineAssembly);
    // Has to exist before the classes are fetched, or errors logged during the search would be
    // missed.
    kestrum::test::LogEntryRecorder recorder;
    const AnimationScriptClasses* classes = GetAnimationScriptClasses();
    ASSERT_NE(classes, nullptr);
    // Compared by address: it must be the very class the script API declares, while the others
    // only have to be found.
    EXPECT_EQ(classes->animationEvent, &corvane::ClassOf<AnimationEvent>());
    for (ScriptingClassPtr found : {classes->animationState, classes->animator, classes->animatorClipInfo,
                                    classes->animatorStateInfo, classes->animatorTransitionInfo,
                                    classes->animatorControllerPlayable, classes->humanBone, classes->skeletonBone})
        EXPECT_NE(found, nullptr);
    EXPECT_EQ(recorder.Count(), 0);
    // The classes and the lookup are global state, so both are put back for the tests that follow.
    FreeAnimationScriptClasses();
    SetScriptClassLookup(nullptr);
}
}
