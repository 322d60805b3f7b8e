#pragma once

#include <cstdint>

// What rendering hears of script behaviours, set by the camera manager while it exists: a
// behaviour whose class has "OnRenderObject" joins its list when the behaviour joins its managers
// and leaves it when the behaviour leaves them.
struct BehaviourRenderHooks
{
    typedef void (*Add)(int32_t behaviourInstanceID);
    typedef void (*Remove)(int32_t behaviourInstanceID);
    Add addRenderObject = nullptr;
    Remove removeRenderObject = nullptr;
};

BehaviourRenderHooks& GetBehaviourRenderHooks();
