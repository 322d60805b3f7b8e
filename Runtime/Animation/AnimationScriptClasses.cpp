/*
 * Looks up the script classes listed in a table of rows and keeps them in one heap-allocated
 * struct that GetAnimationScriptClasses hands out. The build and free functions travel together in
 * a slot passed to EnsureScriptingClassTableBuilt, and s_AnimationScriptClasses, null while
 * nothing is built, is the state they share.
 */
#include "Runtime/Animation/AnimationScriptClasses.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"

namespace
{
AnimationScriptClasses* s_AnimationScriptClasses = nullptr;

enum class ClassLookup
{
    kRequired,
    kOptional,
};

// The member pointer tells the build loop which field a row fills, so a new class needs both a
// field and a row.
struct AnimationScriptClassRow
{
    ScriptingClassPtr AnimationScriptClasses::*entry;
    const char* namespaceName;
    const char* className;
    ClassLookup lookup;
};

constexpr char kAnimationScriptAssembly[] = "KestrumEngine.dll";
constexpr AnimationScriptClassRow kAnimationScriptClassRows[] = {
    {&AnimationScriptClasses::animationEvent, "KestrumEngine", "AnimationEvent", ClassLookup::kRequired},
    {&AnimationScriptClasses::animationState, "KestrumEngine", "AnimationState", ClassLookup::kOptional},
    {&AnimationScriptClasses::animator, "KestrumEngine", "Animator", ClassLookup::kOptional},
    {&AnimationScriptClasses::animatorClipInfo, "KestrumEngine", "AnimatorClipInfo", ClassLookup::kOptional},
    {&AnimationScriptClasses::animatorStateInfo, "KestrumEngine", "AnimatorStateInfo", ClassLookup::kRequired},
    {&AnimationScriptClasses::animatorTransitionInfo, "KestrumEngine", "AnimatorTransitionInfo",
     ClassLookup::kRequired},
    {&AnimationScriptClasses::animatorControllerPlayable, "KestrumEngine.Experimental.Director",
     "AnimatorControllerPlayable", ClassLookup::kOptional},
    {&AnimationScriptClasses::humanBone, "KestrumEngine", "HumanBone", ClassLookup::kRequired},
    {&AnimationScriptClasses::skeletonBone, "KestrumEngine", "SkeletonBone", ClassLookup::kRequired},
};

void BuildAnimationScriptClasses()
{
    AnimationScriptClasses* table = KS_NEW(AnimationScriptClasses, MemoryLabel::ScriptManager)();
    for (const AnimationScriptClassRow& row : kAnimationScriptClassRows)
    {
        // The two lookups differ in how they treat a missing class; either result is stored
        // unchecked, so readers must expect null entries.
        table->*row.entry = row.lookup == ClassLookup::kRequired
                                ? GetScriptingClassOrLog(kAnimationScriptAssembly, row.namespaceName, row.className)
                                : FindScriptingClass(kAnimationScriptAssembly, row.namespaceName, row.className);
    }
    // The new table is complete before the old one is freed and the pointer replaced, so a rebuild
    // neither leaks nor exposes a half-filled table.
    FreeAnimationScriptClasses();
    s_AnimationScriptClasses = table;
}
}

void FreeAnimationScriptClasses()
{
    KS_DELETE(s_AnimationScriptClasses, MemoryLabel::ScriptManager);
    s_AnimationScriptClasses = nullptr;
}

const AnimationScriptClasses* GetAnimationScriptClasses()
{
    // Static, so the same slot object is passed on every call and stays valid after this function
    // returns.
    static ScriptingClassTableSlot slot{&BuildAnimationScriptClasses, &FreeAnimationScriptClasses};
    EnsureScriptingClassTableBuilt(s_AnimationScriptClasses != nullptr, slot);
    return s_AnimationScriptClasses;
}
