/*
 * Gives scripts the length of an animation clip through a one-entry table, handed out by
 * GetAnimationClipNatives.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's AnimationClip: its length in seconds.
namespace
{
// The result is used without a test, since RequireNativeObject must yield a live clip or raise.
float AnimationClipLength(ScriptingObjectPtr self)
{
    return RequireNativeObject<AnimationClip>(self)->GetLength();
}

const InternalCallEntry kAnimationClipNatives[] = {
    {"KestrumEngine.AnimationClip::get_length", reinterpret_cast<const void*>(&AnimationClipLength)},
};
}

InternalCallFamily GetAnimationClipNatives()
{
    return MakeInternalCallFamily(kAnimationClipNatives);
}
