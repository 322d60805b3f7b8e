#pragma once

#include <cstdint>

class Object;

// The reachability walk over the script heap with which the unused-asset collection finds the
// engine objects that script code still references. The script bridge installs a walker when its
// runtime can walk the heap. Without one the collection cannot tell a referenced wrapper from a
// forgotten one, so it keeps every object that has a script wrapper.
class IScriptHeapWalker
{
public:
    // Receives, in batches, the instance IDs held by the engine-object wrappers that the walk
    // reached (each wrapper once).
    typedef void (*ReportInstanceIDs)(const int32_t* instanceIDs, int count, void* userData);
    struct Walk;

    virtual ~IScriptHeapWalker() = default;
    virtual Walk* BeginReachabilityWalk(ReportInstanceIDs report, void* userData) = 0;
    // What the static fields of every script class reference.
    virtual void WalkFromStatics(Walk* walk) = 0;
    // What the engine object's script side references: for a script behaviour its script object
    // and the script objects it holds (coroutines and the like).
    virtual void WalkFromEngineObject(Object& object, Walk* walk) = 0;
    // Reports the remaining wrappers and frees the walk.
    virtual void EndReachabilityWalk(Walk* walk) = 0;
};

// Kept by pointer; null removes it.
void SetScriptHeapWalker(IScriptHeapWalker* walker);
IScriptHeapWalker* GetScriptHeapWalker();
