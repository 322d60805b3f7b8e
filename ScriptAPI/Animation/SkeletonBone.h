#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"

#include <cstdint>

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// The native layout of a skeleton bone: its name as a UTF-8 copy that the clean-up frees.
struct NativeSkeletonBone
{
    char* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    int32_t transformModified;
};

// One bone of an avatar's skeleton in its rest pose.
struct SkeletonBone
{
    CORVANE_VALUE_TYPE(SkeletonBone)
    corvane::String* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    int32_t transformModified;

    // The copies a call into native code makes; a null name stays null.
    static void MarshalToNative(const SkeletonBone& bone, NativeSkeletonBone& native);
    static void MarshalFromNative(const NativeSkeletonBone& native, SkeletonBone& bone);
    static void MarshalCleanUp(NativeSkeletonBone& native);
};
}
