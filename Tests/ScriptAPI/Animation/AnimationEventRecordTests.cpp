// The script event record the engine fills when a clip's event fires, and the animation module's
// script classes as the engine assembly has them.

#include "Platform/Corvane/String.h"
#include "Runtime/Animation/AnimationScriptClasses.h"
#include "Platform/Corvane/Assembly.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "ScriptAPI/Animation/AnimationEvent.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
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
    return KestrumEngine::KestrumEngineAssembly().GetImage().FindClass(namespaceName, className);
}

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

TEST_F(AnimationEventRecordTest, TheFieldsAreDeclaredInTheOrderTheEngineFillsThem)
{
    std::vector<std::string> names;
    for (const corvane::Field& field : corvane::ClassOf<AnimationEvent>().GetFields())
        names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{"time", "functionName", "stringParameter", "m_ObjectReferenceParameter",
                                               "floatParameter", "intParameter", "messageOptions", "source",
                                               "sendingState", "sourceStateInfo", "sourceClipInfo"}));
}

TEST_F(AnimationEventRecordTest, TheAnimationModuleFindsEachOfItsScriptClassesWithoutAnError)
{
    FreeAnimationScriptClasses();
    SetScriptClassLookup(&FindInEngineAssembly);
    kestrum::test::LogEntryRecorder recorder;
    const AnimationScriptClasses* classes = GetAnimationScriptClasses();
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(classes->animationEvent, &corvane::ClassOf<AnimationEvent>());
    for (ScriptingClassPtr found : {classes->animationState, classes->animator, classes->animatorClipInfo,
                                    classes->animatorStateInfo, classes->animatorTransitionInfo,
                                    classes->animatorControllerPlayable, classes->humanBone, classes->skeletonBone})
        EXPECT_NE(found, nullptr);
    EXPECT_EQ(recorder.Count(), 0);
    FreeAnimationScriptClasses();
    SetScriptClassLookup(nullptr);
}
}
