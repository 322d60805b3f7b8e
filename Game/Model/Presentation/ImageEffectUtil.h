#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Vector2.h"

namespace KestrumEngine
{
class Material;
class RenderTexture;
}

// Blits of the camera effects; the rotation blit hands its material a rotation matrix, a centre
// and radius and an angle, mirrored for a source whose rows run the other way.
class ImageEffectUtil : public corvane::Object
{
    CORVANE_CLASS(ImageEffectUtil, corvane::Object)

public:
    static constexpr char kRotationMatrixProperty[] = "_RotationMatrix";
    static constexpr char kCentreRadiusProperty[] = "_CentreRadius";
    static constexpr char kAngleProperty[] = "_Angle";
    static constexpr float kDegreesToRadians = 0.0174532924f;
    static constexpr char kCopyBlitObsolete[] = "Use Graphics.Blit(source,dest) instead";
    static constexpr char kMaterialBlitObsolete[] = "Use Graphics.Blit(source, destination, material) instead";

    // The angle in degrees; the centre and radius in texture coordinates. Without a material the
    // source is copied unchanged.
    static void RenderRotation(KestrumEngine::Material* material, KestrumEngine::RenderTexture* source,
                               KestrumEngine::RenderTexture* destination, float angle, KestrumEngine::Vector2 centre,
                               KestrumEngine::Vector2 radius);
    static void CopyBlit(KestrumEngine::RenderTexture* source, KestrumEngine::RenderTexture* destination);
    static void MaterialBlit(KestrumEngine::Material* material, KestrumEngine::RenderTexture* source,
                             KestrumEngine::RenderTexture* destination);
};
