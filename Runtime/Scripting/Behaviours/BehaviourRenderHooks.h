#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

class Object;

// What rendering hears of script behaviours, set by the camera manager while it exists: a
// behaviour whose class has "OnRenderObject" joins its list, and one whose class has
// "OnRenderImage" becomes an image filter of its game object's camera, when the behaviour joins its
// managers; both leave when the behaviour leaves them.
struct BehaviourRenderHooks
{
    typedef void (*Add)(int32_t behaviourInstanceID);
    typedef void (*Remove)(int32_t behaviourInstanceID);
    typedef void (*AddFilter)(Object& behaviour, ScriptingMethodPtr onRenderImage);
    typedef void (*RemoveFilter)(Object& behaviour);
    Add addRenderObject = nullptr;
    Remove removeRenderObject = nullptr;
    AddFilter addImageFilter = nullptr;
    RemoveFilter removeImageFilter = nullptr;
};

BehaviourRenderHooks& GetBehaviourRenderHooks();
