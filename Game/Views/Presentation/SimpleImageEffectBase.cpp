/*
 * Manages the single material of a camera effect: created on demand by get_EffectMaterial,
 * destroyed in OnDisable, and created afresh if asked for after that.
 */
#include "Game/Views/Presentation/SimpleImageEffectBase.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Attributes/ComponentAttributes.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Screen/SystemInfo.h"

using KestrumEngine::Object;

KestrumEngine::Material* SimpleImageEffectBase::get_EffectMaterial()
{
    // The engine's conversion is false for a destroyed object as well as for null. That is why
    // OnDisable can leave the old pointer in the field and this test still leads to a new
    // material.
    if (!Object::op_Implicit(effectMaterial))
    {
        effectMaterial = KestrumEngine::Material::New(shader);
        if (Object::op_Implicit(effectMaterial))
            effectMaterial->set_hideFlags(static_cast<KestrumEngine::HideFlags>(kMaterialHideFlags));
    }
    return effectMaterial;
}

void SimpleImageEffectBase::Start()
{
    // The order matters: the shader is tested for existence before it is asked whether it is
    // supported.
    if (!KestrumEngine::SystemInfo::get_supportsImageEffects() || !Object::op_Implicit(shader) ||
        !shader->get_isSupported())
        set_enabled(false);
}

void SimpleImageEffectBase::OnDisable()
{
    // The material was created by this component, so it is destroyed here; if the getter never ran
    // there is nothing to destroy.
    if (Object::op_Implicit(effectMaterial))
        Object::DestroyImmediate(effectMaterial);
}

using corvane::Attribute;

CORVANE_DEFINE_CLASS(SimpleImageEffectBase, GameAssembly, "", "SimpleImageEffectBase", corvane::kClassPublic,
                     corvane::ClassAttributes(Attribute<KestrumEngine::RequiredComponentAttribute>(
                                                  corvane::TypeArgument<KestrumEngine::Camera>()),
                                              Attribute<KestrumEngine::ComponentMenuPathAttribute>("")),
                     CORVANE_FIELD(shader, corvane::kFieldPublic),
                     CORVANE_FIELD(effectMaterial, corvane::kFieldPrivate), CORVANE_METHOD(get_EffectMaterial),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnDisable))
