/*
 * Keeps a current and a target fade value, both clamped to 0 to 1, and writes the current one into
 * the renderer's materials. SetTarget starts a gradual fade that Update carries out frame by frame
 * through Apply, while SetImmediate jumps at once.
 */
#include "Game/Views/Scenes/Views/MaterialFader.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Renderer.h"
#include "ScriptAPI/Services/Time.h"

#include <cmath>

void MaterialFader::Awake()
{
    if (KestrumEngine::Object::op_Equality(targetRenderer, nullptr))
        return;
    // Checked before the renderer's own materials are requested: without any, materials stays null
    // and Apply just stores the value.
    corvane::Array<KestrumEngine::Material*>* shared = targetRenderer->get_sharedMaterials();
    if (shared == nullptr || shared->get_Length() == 0)
        return;
    materials = targetRenderer->get_materials();
    Apply(0.0f);
    SetTarget(0.0f);
}

void MaterialFader::Update()
{
    if (currentValue == targetValue)
        return;
    // The sign of speed does not matter, as the direction comes from the gap.
    const float step = KestrumEngine::Time::get_deltaTime() * std::fabs(speed);
    const float gap = targetValue - currentValue;
    // The last step lands on the target instead of passing it, so the equality test above ends the
    // fade: with a step of 0.1, going from 0.95 to 1 sets 1.
    Apply(std::fabs(gap) <= step ? targetValue : currentValue + step * KestrumEngine::Mathf::Sign(gap));
}

void MaterialFader::SetImmediate(float value)
{
    Apply(value);
    // Without moving the target too, Update would fade back to the old one.
    SetTarget(value);
}

void MaterialFader::SetTarget(float value)
{
    targetValue = KestrumEngine::Mathf::Saturate(value);
}

void MaterialFader::Apply(float value)
{
    currentValue = KestrumEngine::Mathf::Saturate(value);
    if (materials == nullptr)
        return;
    corvane::String* property = corvane::String::New(kFadeProperty);
    for (KestrumEngine::Material* material : *materials)
    {
        if (!KestrumEngine::Object::op_Equality(material, nullptr))
            material->SetFloat(property, currentValue);
    }
}

CORVANE_DEFINE_CLASS(MaterialFader, GameAssembly, "", "MaterialFader", corvane::kClassPublic,
                     CORVANE_FIELD(targetRenderer, corvane::kFieldPublic), CORVANE_FIELD(speed, corvane::kFieldPublic),
                     CORVANE_FIELD(materials, corvane::kFieldPrivate),
                     CORVANE_FIELD(currentValue, corvane::kFieldPrivate),
                     CORVANE_FIELD(targetValue, corvane::kFieldPrivate), CORVANE_METHOD(Awake), CORVANE_METHOD(Update),
                     CORVANE_METHOD(SetImmediate), CORVANE_METHOD(SetTarget), CORVANE_METHOD(Apply))
