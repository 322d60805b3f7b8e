#include "WidgetKit/Widgets/KitTexture.h"

#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/WidgetKitAssembly.h"

KestrumEngine::Texture* KitTexture::get_mainTexture()
{
    if (KitAlive(shownTexture))
        return shownTexture;
    return KitAlive(drawMaterial) ? drawMaterial->get_baseTexture() : nullptr;
}

void KitTexture::set_mainTexture(KestrumEngine::Texture* value)
{
    if (value == shownTexture)
        return;
    // A different texture may need a different draw call.
    DetachFromPanel();
    shownTexture = value;
    FlagChanged(false);
    AttachToPanel();
}

void KitTexture::set_material(KestrumEngine::Material* value)
{
    if (value == drawMaterial)
        return;
    DetachFromPanel();
    drawMaterial = value;
    FlagChanged(false);
    AttachToPanel();
}

KestrumEngine::Shader* KitTexture::get_shader()
{
    return KitAlive(drawMaterial) ? drawMaterial->get_shader() : nullptr;
}

void KitTexture::FillGeometry(Positions* positions, UVs* uvs, Colours* colours)
{
    if (!KitAlive(get_mainTexture()))
        return;
    FillFromUVRects(positions, uvs, colours, uvRect, uvRect);
}

CORVANE_DEFINE_CLASS(KitTexture, WidgetKitAssembly, "", "KitTexture", corvane::kClassPublic,
                     CORVANE_FIELD(shownTexture, corvane::kFieldPublic),
                     CORVANE_FIELD(drawMaterial, corvane::kFieldPublic), CORVANE_FIELD(uvRect, corvane::kFieldPublic))
