/*
 * Supplies a kit widget with the texture, shader and geometry for one tinted quad. The widget's
 * own texture wins over the material's, whereas the shader comes from the material whenever there
 * is one.
 */
#include "Samples/Scripts/KitPicture.h"

#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Textures/Texture.h"

namespace Showcase
{
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

KestrumEngine::Texture* KitPicture::get_mainTexture()
{
    if (KitAlive(texture))
        return texture;
    return KitAlive(material) ? material->get_baseTexture() : nullptr;
}

KestrumEngine::Shader* KitPicture::get_shader()
{
    if (KitAlive(material))
        return material->get_shader();
    // The result is kept so that the lookup by name is not repeated on each call; if nothing was
    // found, the next call tries again.
    if (!KitAlive(defaultShader))
        defaultShader = KestrumEngine::Shader::Find(corvane::String::New("Kit/Tinted"));
    return defaultShader;
}

void KitPicture::FillGeometry(KitGrowableList<Vector3>* positions, KitGrowableList<Vector2>* uvs,
                              KitGrowableList<KestrumEngine::Color32>* colours)
{
    const KestrumEngine::Vector4 rect = DrawRect();
    // The corners run (x, y), (x, w), (z, w), (z, y), around the edge of the rectangle. The
    // texture coordinates below follow the same order, so a change to one list has to be made in
    // the other, or the picture is flipped or twisted.
    positions->Add(Vector3(rect.x, rect.y, 0.0f));
    positions->Add(Vector3(rect.x, rect.w, 0.0f));
    positions->Add(Vector3(rect.z, rect.w, 0.0f));
    positions->Add(Vector3(rect.z, rect.y, 0.0f));
    uvs->Add(Vector2(0.0f, 0.0f));
    uvs->Add(Vector2(0.0f, 1.0f));
    uvs->Add(Vector2(1.0f, 1.0f));
    uvs->Add(Vector2(1.0f, 0.0f));
    const KestrumEngine::Color32 tint = KestrumEngine::Color32(color);
    // One colour for each of the four corners, to keep the three lists the same length.
    for (int i = 0; i < 4; ++i)
        colours->Add(tint);
}
}

CORVANE_DEFINE_CLASS(Showcase::KitPicture, SamplesAssembly, "Showcase", "KitPicture", corvane::kClassPublic,
                     CORVANE_FIELD(material, corvane::kFieldPublic), CORVANE_FIELD(texture, corvane::kFieldPublic),
                     CORVANE_FIELD(defaultShader, corvane::kFieldPrivate))
