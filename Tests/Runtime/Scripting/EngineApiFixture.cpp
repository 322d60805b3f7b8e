/*
 * Declares and registers small script classes that stand beside the script API's own. One macro
 * list turns each plain name into an empty class derived from Plain, and the rows at the end of
 * the file give each its namespace, script name and assembly. A plain class therefore appears
 * twice, once in the list and once among the definitions. Most rows go to the API's own assembly;
 * ShadowString and ProceduralPropertyDescription go to the extras one.
 */
#include "EngineApiFixture.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <cstring>

#include <cstdint>

namespace EngineApiFixture
{
// The fixture's classes join the script API's own assembly, so that one assembly of that name exists.
corvane::Assembly& EngineAssembly()
{
    // KS_DEFINE passes this function as the owner of each class it defines, so returning another
    // assembly here would move all of those classes together.
    return KestrumEngine::KestrumEngineAssembly();
}
// Defines the accessor that the header declares for the second assembly. Keeping it apart lets a
// test choose whether the two classes registered in it are present.
CORVANE_ASSEMBLY(EngineExtrasAssembly, "KestrumEngineExtras.dll")

#define KS_PLAIN_CLASSES(X)                                                                                            \
    X(CacheIndex)                                                                                                      \
    X(GradientAlphaKey)                                                                                                \
    X(GradientColorKey)                                                                                                \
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
    X(ShadowString)
#define KS_DECLARE_PLAIN(Name) KS_FIXTURE_CLASS(Name, Plain)
KS_PLAIN_CLASSES(KS_DECLARE_PLAIN)

// Notifications keep their native record's address in their first field.
class LocalNotification : public Plain
{
    CORVANE_CLASS(LocalNotification, Plain)
    void* m_Ptr = nullptr;
};
class RemoteNotification : public Plain
{
    CORVANE_CLASS(RemoteNotification, Plain)
    void* m_Ptr = nullptr;
};

// The twin of an engine class in another engine namespace.
KS_FIXTURE_CLASS(RuntimeAnimatorController, Object)

}

using namespace EngineApiFixture;
using corvane::kClassPublic;
using corvane::kFieldPublic;

#define KS_NOOP(name) CORVANE_METHOD_NAMED(name, &Self::Noop)
// The script name is the C++ name turned into a string, so a class whose names differ, such as
// ShadowString with "String", has to be defined in full. __VA_OPT__ adds the comma only when
// members follow: the LOD row ends right after kClassPublic.
#define KS_DEFINE(Name, ns, ...)                                                                                       \
    CORVANE_DEFINE_CLASS(EngineApiFixture::Name, EngineAssembly, ns, #Name, kClassPublic __VA_OPT__(, ) __VA_ARGS__)

// Noop is registered once, here on the base. The plain classes list no methods of their own and
// have it through inheritance.
CORVANE_DEFINE_CLASS(EngineApiFixture::Plain, EngineAssembly, "KestrumEngine.Fixture", "Plain", kClassPublic,
                     CORVANE_METHOD(Noop))
// A class of the core library's name in an assembly: the core library's wins.
CORVANE_DEFINE_CLASS(EngineApiFixture::ShadowString, EngineExtrasAssembly, "System", "String", kClassPublic)
KS_DEFINE(RuntimeAnimatorController, "KestrumEngine.Experimental.Director")

KS_DEFINE(CacheIndex, "KestrumEngine")
KS_DEFINE(GradientAlphaKey, "KestrumEngine")
KS_DEFINE(GradientColorKey, "KestrumEngine")
KS_DEFINE(ImageEffectOpaque, "KestrumEngine")
KS_DEFINE(ImageEffectTransformsToLDR, "KestrumEngine")
KS_DEFINE(OnDemandResourcesRequest, "KestrumEngine.iOS")
KS_DEFINE(LOD, "KestrumEngine")
KS_DEFINE(RectOffset, "KestrumEngine")
KS_DEFINE(CommandBuffer, "KestrumEngine.Rendering")
KS_DEFINE(GraphicsDeviceType, "KestrumEngine.Rendering")
KS_DEFINE(ReflectionProbeBlendInfo, "KestrumEngine.Rendering")
KS_DEFINE(SphericalHarmonicsL2, "KestrumEngine.Rendering")
CORVANE_DEFINE_CLASS(EngineApiFixture::ProceduralPropertyDescription, EngineExtrasAssembly, "KestrumEngine",
                     "ProceduralPropertyDescription", kClassPublic)
