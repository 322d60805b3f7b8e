#include "Runtime/Scripting/InternalCallList.h"

#include "Runtime/Scripting/Natives/NativeFamilies.h"

#include <array>

namespace
{
using FamilyGetter = InternalCallFamily (*)();

// One getter per family of natives, appended as the families land.
// One family per line, so that families added side by side merge cleanly.
// clang-format off
constexpr FamilyGetter kFamilyGetterList[] = {
    &GetInputTouchNatives,
    &GetObjectNatives,
    &GetComponentNatives,
    &GetGameObjectNatives,
    &GetCorvaneBehaviourNatives,
    &GetTransformNatives,
    &GetBehaviourNatives,
    &GetLightNatives,
    &GetApplicationNatives,
    &GetDebugNatives,
    &GetTimeNatives,
    &GetRandomNatives,
    &GetInputNatives,
    &GetSystemInfoNatives,
    &GetScreenNatives,
    &GetTouchScreenKeyboardNatives,
    &GetScriptingObjectNatives,
    &GetAssetBundleRequestNatives,
};
// clang-format on
constexpr std::array kFamilyGetters = std::to_array(kFamilyGetterList);
}

const InternalCallFamily* GetInternalCallFamilies(size_t& count)
{
    static const std::array<InternalCallFamily, kFamilyGetters.size()> families = [] {
        std::array<InternalCallFamily, kFamilyGetters.size()> result{};
        for (size_t i = 0; i < kFamilyGetters.size(); ++i)
            result[i] = kFamilyGetters[i]();
        return result;
    }();
    count = families.size();
    return families.data();
}
