#include "Runtime/Scripting/InternalCallList.h"

#include "Runtime/Scripting/Natives/NativeFamilies.h"

#include <array>

namespace
{

// One getter per family of natives, appended as the families land, one to a line so that families
// added side by side merge cleanly.
// clang-format off
constexpr std::array kFamilyGetters{
    &GetSystemInfoNatives,
    &GetScreenNatives,
    &GetTouchScreenKeyboardNatives,
    &GetScriptingObjectNatives,
    &GetAssetBundleRequestNatives,
};
// clang-format on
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
