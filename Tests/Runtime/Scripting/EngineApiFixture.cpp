#include "EngineApiFixture.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <cstring>

#include <cstdint>

namespace EngineApiFixture
{
// The fixture's classes join the script API's own assembly, so that one assembly of that name exists.
corvane::Assembly& EngineAssembly()
{
    return KestrumEngine::KestrumEngineAssembly();
}
CORVANE_ASSEMBLY(EngineExtrasAssembly, "KestrumEngineExtras.dll")

#define KS_PLAIN_CLASSES(X)                                                                                            \
    X(AssemblyIsEditorAssembly)                                                                                        \
    X(AssetBundleCreateRequest)                                                                                        \
    X(AssetBundleRequest)                                                                                              \
    X(BitStream)                                                                                                       \
    X(Playable)                                                                                                        \
    X(Gradient)                                                                                                        \
    X(HostData)                                                                                                        \
    X(ADBannerView)                                                                                                    \
    X(ADInterstitialAd)                                                                                                \
    X(LocalNotification)                                                                                               \
    X(RemoteNotification)                                                                                              \
    X(NetworkMessageInfo)                                                                                              \
    X(NetworkPlayer)                                                                                                   \
    X(NetworkViewID)                                                                                                   \
    X(ResourceRequest)                                                                                                 \
    X(RPC)                                                                                                             \
    X(GameCenterPlatform)                                                                                              \
    X(GcAchievementData)                                                                                               \
    X(GcAchievementDescriptionData)                                                                                    \
    X(GcScoreData)                                                                                                     \
    X(GcUserProfileData)                                                                                               \
    X(AndroidJNIHelperInternal)                                                                                        \
    X(AndroidJNIHelper)                                                                                                \
    X(Animator)                                                                                                        \
    X(BoneWeight)                                                                                                      \
    X(CacheIndex)                                                                                                      \
    X(Display)                                                                                                         \
    X(GradientAlphaKey)                                                                                                \
    X(GradientColorKey)                                                                                                \
    X(HideInInspector)                                                                                                 \
    X(ImageEffectOpaque)                                                                                               \
    X(ImageEffectTransformsToLDR)                                                                                      \
    X(OnDemandResourcesRequest)                                                                                        \
    X(LOD)                                                                                                             \
    X(ProceduralPropertyDescription)                                                                                   \
    X(RectOffset)                                                                                                      \
    X(CommandBuffer)                                                                                                   \
    X(GraphicsDeviceType)                                                                                              \
    X(ReflectionProbeBlendInfo)                                                                                        \
    X(SphericalHarmonicsL2)                                                                                            \
    X(Resolution)                                                                                                      \
    X(Application)                                                                                                     \
    X(AudioSettings)                                                                                                   \
    X(CullingGroup)                                                                                                    \
    X(RectTransform)                                                                                                   \
    X(SendMouseEvents)                                                                                                 \
    X(Collision2D)                                                                                                     \
    X(ShadowString)
#define KS_DECLARE_PLAIN(Name) KS_FIXTURE_CLASS(Name, Plain)
KS_PLAIN_CLASSES(KS_DECLARE_PLAIN)

// A curve key as script code holds it: a 16-byte value, so key arrays hold the keys themselves.
struct Keyframe
{
    CORVANE_VALUE_TYPE(Keyframe)
    float time;
    float value;
    float inTangent;
    float outTangent;
};

// Twins of engine classes: Component and its subclasses, an abstract renderer, one twin in each
// of the two other engine namespaces.
class Camera : public Behaviour
{
    CORVANE_CLASS(Camera, Behaviour)
    static void Noop() {}
    // Records the instance ID in the wrapper it is given (-1 for null).
    static void FireOnPreCull(Object* camera) { s_LastInstanceID = camera != nullptr ? camera->m_InstanceID : -1; }
    static inline int32_t s_LastInstanceID = 0;
};
KS_FIXTURE_CLASS(Renderer, Component)
KS_FIXTURE_CLASS(AudioClip, Object)
KS_FIXTURE_CLASS(RuntimeAnimatorController, Object)

int32_t LastPreCullInstanceID()
{
    return Camera::s_LastInstanceID;
}
}

using namespace EngineApiFixture;
using corvane::kClassPublic;
using corvane::kFieldPublic;

#define KS_NOOP(name) CORVANE_METHOD_NAMED(name, &Self::Noop)
#define KS_DEFINE(Name, ns, ...)                                                                                       \
    CORVANE_DEFINE_CLASS(EngineApiFixture::Name, EngineAssembly, ns, #Name, kClassPublic __VA_OPT__(, ) __VA_ARGS__)

CORVANE_DEFINE_CLASS(EngineApiFixture::Plain, EngineAssembly, "KestrumEngine.Fixture", "Plain", kClassPublic,
                     CORVANE_METHOD(Noop))
KS_DEFINE(Camera, "KestrumEngine", KS_NOOP("FireOnPostRender"), CORVANE_METHOD(FireOnPreCull),
          KS_NOOP("FireOnPreRender"))
// A class of the core library's name in an assembly: the core library's wins.
CORVANE_DEFINE_CLASS(EngineApiFixture::ShadowString, EngineExtrasAssembly, "System", "String", kClassPublic)
KS_DEFINE(Renderer, "KestrumEngine")
KS_DEFINE(AudioClip, "KestrumEngine.Audio")
KS_DEFINE(RuntimeAnimatorController, "KestrumEngine.Experimental.Director")
KS_DEFINE(Collision, "KestrumEngine")
KS_DEFINE(Collision2D, "KestrumEngine")

KS_DEFINE(AnimationCurve, "KestrumEngine")
KS_DEFINE(AssemblyIsEditorAssembly, "KestrumEngine")
KS_DEFINE(AssetBundleCreateRequest, "KestrumEngine")
KS_DEFINE(AssetBundleRequest, "KestrumEngine")
KS_DEFINE(AsyncOperation, "KestrumEngine", CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate))
KS_DEFINE(BitStream, "KestrumEngine")
KS_DEFINE(Coroutine, "KestrumEngine", CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate), corvane::WithFinalizer())
KS_DEFINE(Playable, "KestrumEngine.Experimental.Director")
KS_DEFINE(Gradient, "KestrumEngine")
KS_DEFINE(HostData, "KestrumEngine")
KS_DEFINE(ADBannerView, "KestrumEngine.iOS", KS_NOOP("FireBannerFailedToLoad"), KS_NOOP("FireBannerWasClicked"),
          KS_NOOP("FireBannerWasLoaded"))
KS_DEFINE(ADInterstitialAd, "KestrumEngine.iOS", KS_NOOP("FireInterstitialWasLoaded"),
          KS_NOOP("FireInterstitialWasViewed"))
KS_DEFINE(LocalNotification, "KestrumEngine.iOS")
KS_DEFINE(RemoteNotification, "KestrumEngine.iOS")
CORVANE_DEFINE_VALUE_TYPE(EngineApiFixture::Keyframe, 16, EngineAssembly, "KestrumEngine", "Keyframe", kClassPublic,
                          CORVANE_FIELD(time, kFieldPublic), CORVANE_FIELD(value, kFieldPublic),
                          CORVANE_FIELD(inTangent, kFieldPublic), CORVANE_FIELD(outTangent, kFieldPublic))
KS_DEFINE(NetworkMessageInfo, "KestrumEngine")
KS_DEFINE(NetworkPlayer, "KestrumEngine")
KS_DEFINE(NetworkViewID, "KestrumEngine")
KS_DEFINE(ResourceRequest, "KestrumEngine")
KS_DEFINE(RPC, "KestrumEngine")
KS_DEFINE(SerializePrivateVariables, "KestrumEngine")
KS_DEFINE(SetupCoroutine, "KestrumEngine", CORVANE_METHOD(InvokeMember), CORVANE_METHOD(InvokeMoveNext))
KS_DEFINE(SharedBetweenAnimatorsAttribute, "KestrumEngine")
KS_DEFINE(GameCenterPlatform, "KestrumEngine.SocialPlatforms.GameCenter", KS_NOOP("AchievementCallbackWrapper"),
          KS_NOOP("AuthenticateCallbackWrapper"), KS_NOOP("ClearAchievementDescriptions"), KS_NOOP("ClearFriends"),
          KS_NOOP("ClearUsers"), KS_NOOP("LeaderboardCallbackWrapper"), KS_NOOP("PopulateLocalUser"),
          KS_NOOP("ProgressCallbackWrapper"), KS_NOOP("SafeSetUserImage"), KS_NOOP("ScoreCallbackWrapper"),
          KS_NOOP("ScoreLoaderCallbackWrapper"), KS_NOOP("SetAchievementDescription"),
          KS_NOOP("SetAchievementDescriptionImage"), KS_NOOP("SetFriendImage"), KS_NOOP("SetFriends"),
          KS_NOOP("SetUser"), KS_NOOP("SetUserImage"), KS_NOOP("TriggerAchievementDescriptionCallback"),
          KS_NOOP("TriggerFriendsCallbackWrapper"), KS_NOOP("TriggerResetAchievementCallback"),
          KS_NOOP("TriggerUsersCallbackWrapper"))
KS_DEFINE(GcAchievementData, "KestrumEngine.SocialPlatforms.GameCenter")
KS_DEFINE(GcAchievementDescriptionData, "KestrumEngine.SocialPlatforms.GameCenter")
KS_DEFINE(GcScoreData, "KestrumEngine.SocialPlatforms.GameCenter")
KS_DEFINE(GcUserProfileData, "KestrumEngine.SocialPlatforms.GameCenter")
KS_DEFINE(StateMachineBehaviour, "KestrumEngine")
KS_DEFINE(WaitForEndOfFrame, "KestrumEngine")
KS_DEFINE(WaitForFixedUpdate, "KestrumEngine")
CORVANE_DEFINE_CLASS(EngineApiFixture::WaitForSeconds, EngineExtrasAssembly, "KestrumEngine", "WaitForSeconds",
                     kClassPublic, CORVANE_FIELD(m_Seconds, corvane::kFieldPrivate))

CORVANE_DEFINE_CLASS(EngineApiFixture::AndroidJNIHelperInternal, EngineAssembly, "KestrumEngine", "_AndroidJNIHelper",
                     kClassPublic)
KS_DEFINE(AndroidJNIHelper, "KestrumEngine")
KS_DEFINE(Animator, "KestrumEngine")
KS_DEFINE(CacheIndex, "KestrumEngine")
KS_DEFINE(Display, "KestrumEngine", KS_NOOP("FireDisplaysUpdated"), KS_NOOP("RecreateDisplayList"))
KS_DEFINE(GradientAlphaKey, "KestrumEngine")
KS_DEFINE(GradientColorKey, "KestrumEngine")
KS_DEFINE(HideInInspector, "KestrumEngine")
KS_DEFINE(ImageEffectOpaque, "KestrumEngine")
KS_DEFINE(ImageEffectTransformsToLDR, "KestrumEngine")
KS_DEFINE(OnDemandResourcesRequest, "KestrumEngine.iOS")
KS_DEFINE(LOD, "KestrumEngine")
KS_DEFINE(ProceduralPropertyDescription, "KestrumEngine")
KS_DEFINE(RectOffset, "KestrumEngine")
KS_DEFINE(CommandBuffer, "KestrumEngine.Rendering")
KS_DEFINE(GraphicsDeviceType, "KestrumEngine.Rendering")
KS_DEFINE(ReflectionProbeBlendInfo, "KestrumEngine.Rendering")
KS_DEFINE(SphericalHarmonicsL2, "KestrumEngine.Rendering")
KS_DEFINE(RenderTexture, "KestrumEngine")
KS_DEFINE(Resolution, "KestrumEngine")
CORVANE_DEFINE_CLASS(EngineApiFixture::BoneWeight, EngineExtrasAssembly, "KestrumEngine", "BoneWeight", kClassPublic)
KS_DEFINE(WWW, "KestrumEngine", CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate))
KS_DEFINE(Application, "KestrumEngine", KS_NOOP("CallLogCallback"))
KS_DEFINE(AttributeHelperEngine, "KestrumEngine", KS_NOOP("CheckIsEditorScript"),
          CORVANE_METHOD(GetParentTypeDisallowingMultipleInclusion), CORVANE_METHOD(GetRequiredComponents))
KS_DEFINE(AudioSettings, "KestrumEngine", KS_NOOP("InvokeOnAudioConfigurationChanged"))
KS_DEFINE(CullingGroup, "KestrumEngine", KS_NOOP("SendEvents"))
KS_DEFINE(RectTransform, "KestrumEngine", KS_NOOP("SendReapplyDrivenProperties"))
KS_DEFINE(SendMouseEvents, "KestrumEngine", KS_NOOP("DoSendMouseEvents"), KS_NOOP("SetMouseMoved"))

namespace EngineApiFixture
{
WaitForSeconds* WaitForSeconds::New(float seconds)
{
    auto* wait = static_cast<WaitForSeconds*>(corvane::NewObject(CorvaneStaticClass()));
    wait->m_Seconds = seconds;
    return wait;
}

namespace
{
void RaiseWhenAsked()
{
    if (!AttributeHelperEngine::s_Raise)
        return;
    AttributeHelperEngine::s_Raise = false;
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                            "attribute helper failed");
}
}

corvane::Object* AttributeHelperEngine::GetRequiredComponents(corvane::Object* type)
{
    RaiseWhenAsked();
    auto found = s_Required.find(corvane::ClassFromTypeObject(type));
    if (found == s_Required.end())
        return nullptr;
    auto* types = corvane::Array<corvane::Object*>::New(static_cast<int64_t>(found->second.size()));
    for (size_t i = 0; i < found->second.size(); ++i)
        (*types)[i] = found->second[i] != nullptr ? corvane::GetTypeObject(*found->second[i]) : nullptr;
    return types;
}

corvane::Object* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(corvane::Object* type)
{
    RaiseWhenAsked();
    auto found = s_DisallowingMultiple.find(corvane::ClassFromTypeObject(type));
    return found != s_DisallowingMultiple.end() ? corvane::GetTypeObject(*found->second) : nullptr;
}

void Coroutine::Finalize()
{
    ReleaseCoroutine(static_cast<::Coroutine*>(m_Ptr));
}

void SetupCoroutine::InvokeMoveNext(corvane::Object* enumerator, void* result)
{
    const corvane::Method* moveNext = enumerator->GetClass().FindMethodInHierarchy("MoveNext", 0);
    uint8_t moved = 0;
    moveNext->invoker(enumerator, nullptr, &moved);
    *static_cast<bool*>(result) = moved != 0;
}

corvane::Object* SetupCoroutine::InvokeMember(corvane::Object*, corvane::String* name, corvane::Object*)
{
    ++s_InvokeMemberCalls;
    static std::string lastName;
    lastName = name->ToUtf8();
    s_LastInvokeMemberName = lastName.c_str();
    return nullptr;
}
}
