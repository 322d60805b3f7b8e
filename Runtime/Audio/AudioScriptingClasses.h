#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

// The script methods through which clips fed by script code get their samples, looked up once per
// script domain.
struct AudioScriptingClasses
{
    ScriptingMethodPtr audioClip_InvokePCMReaderCallback_Internal;
    ScriptingMethodPtr audioClip_InvokePCMSetPositionCallback_Internal;
};

// The current table: built on first use while a script domain exists (and then rebuilt at every
// domain load, freed at unload); null while no domain exists. Main thread only.
const AudioScriptingClasses* GetAudioScriptingClasses();
