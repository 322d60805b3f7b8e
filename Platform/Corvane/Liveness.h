#pragma once

// A precise reachability walk over the class field descriptors, for unloading unused assets: it
// reports every object reachable from the given roots whose class derives from a filter class.
// It follows only declared reference fields, array elements and static fields, never guesses.

namespace corvane
{
class Class;
class Object;
struct LivenessState;

// Receives the found objects in batches; the pointers are valid during the call.
typedef void (*LivenessReport)(Object** objects, int count, void* userData);

// filter null reports every reachable object.
LivenessState* LivenessBegin(const Class* filter, LivenessReport report, void* userData);
void LivenessFromRoot(Object* root, LivenessState* state);
// Roots in the static fields of every class of every compiled-in assembly.
void LivenessFromStatics(LivenessState* state);
// Reports what is left and frees the state.
void LivenessEnd(LivenessState* state);
}
