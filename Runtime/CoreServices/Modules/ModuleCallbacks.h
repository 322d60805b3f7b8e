#pragma once

#include "Runtime/CoreServices/Containers/CallbackArray.h"

// The engine modules' own start-up and shutdown: each module adds its create and destroy functions
// here when it registers, and the engine runs the lists at its start-up (before the classes'
// initialisation, which may use a module) and its clean-up (after the classes' clean-up).
struct ModuleCallbacks
{
    // 0: engine start-up.
    CallbackArray<> initialize;
    // 1: registered by modules with nothing to do there; never raised in this build.
    CallbackArray<> list1;
    // 2: engine clean-up.
    CallbackArray<> cleanup;
    // 3: raised once with the record, after the modules registered.
    CallbackArray<ModuleCallbacks&> registered;
    bool initialized = false;

    // The function that registers every module of a build into the record; the player's start-up
    // hands in its module list.
    using RegisterModulesFunction = void (*)(ModuleCallbacks& record);

    // Registers the modules into the record with registerAll, runs the runtime initialisations and
    // raises list 3; later calls do nothing.
    static void RunInitializeOnce(ModuleCallbacks& record, RegisterModulesFunction registerAll);
};

// The process-wide record, made on first use.
ModuleCallbacks& GetModuleCallbacks();
