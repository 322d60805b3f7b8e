#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

// The script classes the animation module builds script objects of (event records, legacy states,
// state and transition records, bones), looked up once per script domain. A class the engine
// assembly lacks is null; users of a null entry skip what needs it.
struct AnimationScriptClasses
{
    ScriptingClassPtr animationEvent;
    ScriptingClassPtr animationState;
    ScriptingClassPtr animator;
    ScriptingClassPtr animatorClipInfo;
    ScriptingClassPtr animatorStateInfo;
    ScriptingClassPtr animatorTransitionInfo;
    ScriptingClassPtr animatorControllerPlayable;
    ScriptingClassPtr humanBone;
    ScriptingClassPtr skeletonBone;
};

// The current table: built on the first call while a script domain exists (a required class that
// is missing logs "Unable to find type [%s]%s.%s"), rebuilt at every domain load, freed at unload;
// null while no domain exists. Main thread only.
const AnimationScriptClasses* GetAnimationScriptClasses();
// The clean-up the script manager runs when the domain goes away.
void FreeAnimationScriptClasses();
