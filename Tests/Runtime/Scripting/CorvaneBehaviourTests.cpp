/*
 * Runs a RecordingScript for two frames and prints its recorded events to standard output, one per
 * line, in the order ScriptEvents returns them.
 */
#include "BehaviourTestSupport.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Scripting/CorvaneBehaviour.h"
#include "Runtime/Scripting/CorvaneScript.h"

#include <gmock/gmock.h>

using namespace BehaviourTestScripts;
using ::testing::ElementsAre;

namespace
{
TEST_F(BehaviourTest, PrintsLifeCycle)
{
    AttachScript(RecordingScript::CorvaneStaticClass());
    m_Loop->RunFrames(2);
    for (auto& e : ScriptEvents())
        printf("%s\n", e.c_str());
}
}
