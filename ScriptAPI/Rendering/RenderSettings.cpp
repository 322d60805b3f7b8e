/*
 * Generates the static getters and setters of the scene settings from two macros, one for values
 * passed directly and one for colours passed by address. A generated method holds no state: it
 * looks up an engine function by its full signature text and calls it. The class table at the end
 * then lists the generated pairs under the same names.
 */
#include "ScriptAPI/Rendering/RenderSettings.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Bindings/InternalCallForms.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Material.h"

// The setting's name is pasted into the method names and turned into text for the signatures,
// while typeName must be a string literal because it is joined to its neighbours. For fogDensity
// with "System.Single" the setter calls
// "KestrumEngine.RenderSettings::set_fogDensity(System.Single)". Type and typeName describe one
// type in two spellings, so change them together.
#define KS_RENDER_SETTING(Type, name, typeName)                                                                        \
    Type RenderSettings::get_##name()                                                                                  \
    {                                                                                                                  \
        return KS_INTERNAL_CALL("KestrumEngine.RenderSettings::get_" #name "()", Type())();                            \
    }                                                                                                                  \
    void RenderSettings::set_##name(Type value)                                                                        \
    {                                                                                                                  \
        KS_INTERNAL_CALL("KestrumEngine.RenderSettings::set_" #name "(" typeName ")", void(Type))(value);              \
    }

// A colour crosses by pointer, which is why these signatures carry the INTERNAL_ prefix and end in
// "Color&". The setter hands over the address of its own by-value parameter, so the pointer is
// good only during the call and the caller's colour cannot be altered.
#define KS_RENDER_SETTING_COLOR(name)                                                                                  \
    Color RenderSettings::get_##name()                                                                                 \
    {                                                                                                                  \
        return FilledByEngine<Color>(KS_INTERNAL_CALL(                                                                 \
            "KestrumEngine.RenderSettings::INTERNAL_get_" #name "(KestrumEngine.Color&)", void(Color*)));              \
    }                                                                                                                  \
    void RenderSettings::set_##name(Color value)                                                                       \
    {                                                                                                                  \
        KS_INTERNAL_CALL("KestrumEngine.RenderSettings::INTERNAL_set_" #name "(KestrumEngine.Color&)", void(Color*))   \
        (&value);                                                                                                      \
    }

namespace KestrumEngine
{
// A setting takes three matching entries: the declarations in the class, a line here and a
// KS_SETTING_METHODS item in the class table below.
KS_RENDER_SETTING(bool, fog, "System.Boolean")
KS_RENDER_SETTING(FogMode, fogMode, "KestrumEngine.FogMode")
KS_RENDER_SETTING_COLOR(fogColor)
KS_RENDER_SETTING(float, fogDensity, "System.Single")
KS_RENDER_SETTING(float, fogStartDistance, "System.Single")
KS_RENDER_SETTING(float, fogEndDistance, "System.Single")
KS_RENDER_SETTING_COLOR(ambientLight)
KS_RENDER_SETTING(float, ambientIntensity, "System.Single")
KS_RENDER_SETTING(float, haloStrength, "System.Single")
KS_RENDER_SETTING(float, flareStrength, "System.Single")
KS_RENDER_SETTING(float, flareFadeSpeed, "System.Single")
KS_RENDER_SETTING(Material*, skybox, "KestrumEngine.Material")

using corvane::kClassPublic;

// The enumerators are listed by name here, so one added to FogMode needs an entry as well.
CORVANE_DEFINE_ENUM(FogMode, KestrumEngineAssembly, "KestrumEngine", "FogMode", kClassPublic,
                    CORVANE_ENUM_VALUE(Linear), CORVANE_ENUM_VALUE(Exponential), CORVANE_ENUM_VALUE(ExponentialSquared))

#define KS_SETTING_METHODS(name) CORVANE_METHOD(get_##name), CORVANE_METHOD(set_##name)
CORVANE_DEFINE_CLASS(RenderSettings, KestrumEngineAssembly, "KestrumEngine", "RenderSettings",
                     kClassPublic | corvane::kClassSealed, KS_SETTING_METHODS(fog), KS_SETTING_METHODS(fogMode),
                     KS_SETTING_METHODS(fogColor), KS_SETTING_METHODS(fogDensity), KS_SETTING_METHODS(fogStartDistance),
                     KS_SETTING_METHODS(fogEndDistance), KS_SETTING_METHODS(ambientLight),
                     KS_SETTING_METHODS(ambientIntensity), KS_SETTING_METHODS(haloStrength),
                     KS_SETTING_METHODS(flareStrength), KS_SETTING_METHODS(flareFadeSpeed), KS_SETTING_METHODS(skybox))
#undef KS_SETTING_METHODS
}

#undef KS_RENDER_SETTING
#undef KS_RENDER_SETTING_COLOR
