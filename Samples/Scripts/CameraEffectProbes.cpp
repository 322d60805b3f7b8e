/*
 * Two camera filters that take the rendered frame as source and write their result to destination.
 * The first leaves the whole pass to ImageEffectUtil, while the second copies the frame and then
 * draws over the copy.
 */
#include "Samples/Scripts/CameraEffectProbes.h"

#include "Game/Model/Presentation/ImageEffectUtil.h"
#include "Game/Views/Presentation/EffectQuadDrawer.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Rendering/Graphics.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Textures/RenderTexture.h"

void Showcase::RotationBlitProbe::OnRenderImage(KestrumEngine::RenderTexture* source,
                                                KestrumEngine::RenderTexture* destination)
{
    // The fields are read on each call, so a new angle, centre or radius counts from the next
    // frame drawn. Untouched, they give 40 degrees around (0.5, 0.5) with a radius of 0.3 both
    // ways.
    ImageEffectUtil::RenderRotation(material, source, destination, angle, centre, radius);
}

void Showcase::BorderLinesProbe::OnRenderImage(KestrumEngine::RenderTexture* source,
                                               KestrumEngine::RenderTexture* destination)
{
    // The copy has to come first: done after the strips, it would paint the plain frame over them.
    KestrumEngine::Graphics::Blit(source, destination);
    EffectQuadDrawer::DrawBorderLines(destination, material);
}

CORVANE_DEFINE_CLASS(Showcase::RotationBlitProbe, SamplesAssembly, "Showcase", "RotationBlitProbe",
                     corvane::kClassPublic, CORVANE_FIELD(material, corvane::kFieldPublic),
                     CORVANE_FIELD(angle, corvane::kFieldPublic), CORVANE_FIELD(centre, corvane::kFieldPublic),
                     CORVANE_FIELD(radius, corvane::kFieldPublic), CORVANE_METHOD(OnRenderImage))
CORVANE_DEFINE_CLASS(Showcase::BorderLinesProbe, SamplesAssembly, "Showcase", "BorderLinesProbe", corvane::kClassPublic,
                     CORVANE_FIELD(material, corvane::kFieldPublic), CORVANE_METHOD(OnRenderImage))
