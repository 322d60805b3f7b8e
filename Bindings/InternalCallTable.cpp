#include "Bindings/JsonUtilityNatives.h"
#include "Bindings/NativeFamilies.h"
#include "Runtime/Scripting/InternalCalls/InternalCallList.h"

#include <array>
#include <iterator>

// The table of every family of natives of the script API.

namespace
{
using FamilyGetter = InternalCallFamily (*)();

// One getter per family of natives, one per line so that families added side by side merge cleanly.
// clang-format off
constexpr FamilyGetter kFamilyGetters[] = {
    &GetInputTouchNatives,
    &GetObjectNatives,
    &GetComponentNatives,
    &GetGameObjectNatives,
    &GetCorvaneBehaviourNatives,
    &GetTransformNatives,
    &GetBehaviourNatives,
    &GetLightNatives,
    &GetGUILayerNatives,
    &GetMaterialNatives,
    &GetRendererNatives,
    &GetShaderNatives,
    &GetRectTransformNatives,
    &GetCameraQueryNatives,
    &GetTextureNatives,
    &GetRenderTextureNatives,
    &GetCameraNatives,
    &GetGraphicsNatives,
    &GetSpriteNatives,
    &GetMeshNatives,
    &GetGLNatives,
    &GetApplicationNatives,
    &GetDebugNatives,
    &GetTimeNatives,
    &GetRandomNatives,
    &GetInputNatives,
    &GetSystemInfoNatives,
    &GetScreenNatives,
    &GetGeometryUtilityNatives,
    &GetTouchScreenKeyboardNatives,
    &GetScriptingObjectNatives,
    &GetAssetBundleRequestNatives,
    &GetPlayerPrefsNatives,
    &GetAsyncOperationNatives,
    &GetResourcesNatives,
    &GetSceneManagerNatives,
    &GetWWWNatives,
    &GetWebRequestNatives,
    &GetRenderSettingsNatives,
    &GetMathNatives,
    &GetCurveNatives,
    &GetRectOffsetNatives,
    &GetGizmosCullingGroupNatives,
    &GetPlayableNatives,
    &GetNetworkNatives,
    &GetBitStreamNatives,
    &GetCollider2DNatives,
    &GetColliderNatives,
    &GetPhysicsQueryNatives,
    &GetPhysics2DQueryNatives,
    &GetAudioClipNatives,
    &GetAudioSourceNatives,
    &GetAnimatorNatives,
    &GetParticleSystemNatives,
    &GetTextGeneratorNatives,
    &GetTextRenderingNatives,
    &GetJsonUtilityNatives,
    &GetCanvasNatives,
    &GetUIVertexStreamNatives,
    &GetLocalNotificationNatives,
    &GetNotificationServicesNatives,
    &GetGameCenterNatives,
    &GetDeviceNatives,
    &GetAdvertisingViewNatives,
    &GetAndroidBridgeNatives,
    &GetAnimationClipNatives,
    &GetAnimationNatives,
    &GetEventNatives,
    &GetGUIStyleNatives,
    &GetGUIUtilityNatives,
    &GetGUIControlNatives,
    &GetGUIStyleMeasureNatives,
    &GetGUIWindowNatives,
};
// clang-format on
constexpr size_t kFamilyCount = std::size(kFamilyGetters);

// Every family, each getter run once, on first use.
const InternalCallFamily* ListInternalCallFamilies(size_t& count)
{
    static const std::array<InternalCallFamily, kFamilyCount> families = [] {
        std::array<InternalCallFamily, kFamilyCount> result{};
        for (size_t i = 0; i < kFamilyCount; ++i)
            result[i] = kFamilyGetters[i]();
        return result;
    }();
    count = families.size();
    return families.data();
}

// Installs the table before main: the engine's layers are linked whole, so every program that links
// the script runtime's bridge has this file too.
struct InternalCallTableRegistrar
{
    InternalCallTableRegistrar() { RegisterInternalCallFamilies(&ListInternalCallFamilies); }
} s_Registrar;
}
