/*
 * Copies skeleton bones between the script form and the native form, whose name is a heap buffer.
 * A call into native code runs MarshalToNative first, MarshalFromNative if results are wanted
 * back, and MarshalCleanUp last.
 */
#include "ScriptAPI/Animation/SkeletonBone.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace KestrumEngine
{
void SkeletonBone::MarshalToNative(const SkeletonBone& bone, NativeSkeletonBone& native)
{
    // Set before the test, so a bone without a name leaves a pointer that MarshalCleanUp can free.
    native.name = nullptr;
    if (bone.name != nullptr)
    {
        const std::string utf8 = bone.name->ToUtf8();
        // One byte more for the terminator: "Hip" takes 4 bytes. It must come from malloc, since
        // MarshalCleanUp releases it with free.
        native.name = static_cast<char*>(malloc(utf8.size() + 1));
        memcpy(native.name, utf8.c_str(), utf8.size() + 1);
    }
    native.position = bone.position;
    native.rotation = bone.rotation;
    native.scale = bone.scale;
    native.transformModified = bone.transformModified;
}

void SkeletonBone::MarshalFromNative(const NativeSkeletonBone& native, SkeletonBone& bone)
{
    // The native buffer is not released here; it still belongs to the native record until
    // MarshalCleanUp.
    bone.name = native.name != nullptr ? corvane::String::New(native.name) : nullptr;
    bone.position = native.position;
    bone.rotation = native.rotation;
    bone.scale = native.scale;
    bone.transformModified = native.transformModified;
}

void SkeletonBone::MarshalCleanUp(NativeSkeletonBone& native)
{
    free(native.name);
    // Cleared so that a second clean-up frees null, which does nothing.
    native.name = nullptr;
}

using corvane::kFieldPublic;

CORVANE_DEFINE_VALUE_TYPE(SkeletonBone, 56, KestrumEngineAssembly, "KestrumEngine", "SkeletonBone",
                          corvane::kClassPublic, CORVANE_FIELD(name, kFieldPublic),
                          CORVANE_FIELD(position, kFieldPublic), CORVANE_FIELD(rotation, kFieldPublic),
                          CORVANE_FIELD(scale, kFieldPublic), CORVANE_FIELD(transformModified, kFieldPublic))
}
