/*
 * Draws the camera's frame through an overlay material, or copies it unchanged when the effect
 * can't run. OnRenderImage calls PrepareResources for every frame, so support and material are
 * settled again before the material is used.
 */
#include "Game/Views/Presentation/ScreenOverlayEffect.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Attributes/ComponentAttributes.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Graphics.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Textures/RenderTexture.h"

using KestrumEngine::Graphics;
using KestrumEngine::RenderTexture;

// The current material goes into MaterialForShader and its result replaces the field. The support
// flag is read after both base calls, so the answer reflects what either of them left in it.
bool ScreenOverlayEffect::PrepareResources()
{
    VerifySupport(false);
    effectMaterial = MaterialForShader(effectShader, effectMaterial);
    if (!effectSupported)
        LogAutoDisabled();
    return effectSupported;
}

void ScreenOverlayEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // Without a material (a shader found missing) the frame goes through unchanged.
    if (!PrepareResources() || !KestrumEngine::Object::op_Implicit(effectMaterial))
    {
        // The copy is still needed here, since otherwise nothing would be drawn into the
        // destination.
        Graphics::Blit(source, destination);
        return;
    }
    // The properties are set again before the draw, so a change to strength or overlayTexture
    // shows in the next frame.
    effectMaterial->SetVector(corvane::String::New(kUvTransformProperty),
                              KestrumEngine::Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    effectMaterial->SetFloat(corvane::String::New(kStrengthProperty), strength);
    effectMaterial->SetTexture(corvane::String::New(kOverlayProperty), overlayTexture);
    // blendMode is passed on as the pass index without a range check, so the field must stay
    // within the shader's passes.
    Graphics::Blit(source, destination, effectMaterial, blendMode);
}

using corvane::Attribute;

CORVANE_DEFINE_CLASS(
    ScreenOverlayEffect, GameAssembly, "", "ScreenOverlayEffect", corvane::kClassPublic,
    corvane::ClassAttributes(
        Attribute<KestrumEngine::RequiredComponentAttribute>(corvane::TypeArgument<KestrumEngine::Camera>()),
        Attribute<KestrumEngine::ComponentMenuPathAttribute>("Image Effects/Other/Screen Overlay")),
    CORVANE_FIELD(blendMode, corvane::kFieldPublic), CORVANE_FIELD(strength, corvane::kFieldPublic),
    CORVANE_FIELD(overlayTexture, corvane::kFieldPublic), CORVANE_FIELD(effectShader, corvane::kFieldPublic),
    CORVANE_FIELD(effectMaterial, corvane::kFieldPrivate), CORVANE_METHOD(PrepareResources),
    CORVANE_METHOD(OnRenderImage))
