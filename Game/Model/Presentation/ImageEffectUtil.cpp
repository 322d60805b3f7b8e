/*
 * Draws one render texture into another: plainly, through a material, or through a material first
 * loaded with a rotation about a centre. RenderRotation sets a matrix, a centre with radius and an
 * angle on the material and then blits; those settings stay on the material afterwards. The other
 * two methods are bare forwards to Graphics::Blit.
 */
#include "Game/Model/Presentation/ImageEffectUtil.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Math/Vector4.h"
#include "ScriptAPI/Rendering/Graphics.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Textures/RenderTexture.h"

using KestrumEngine::Graphics;
using KestrumEngine::Material;
using KestrumEngine::RenderTexture;

void ImageEffectUtil::RenderRotation(Material* material, RenderTexture* source, RenderTexture* destination, float angle,
                                     KestrumEngine::Vector2 centre, KestrumEngine::Vector2 radius)
{
    // Without a usable material the source is still copied, unrotated, so the destination gets a
    // picture.
    if (!KestrumEngine::Object::op_Implicit(material))
    {
        Graphics::Blit(source, destination);
        return;
    }
    // A source whose rows run downwards turns the other way round a mirrored centre.
    const bool flipped = source->get_texelSize().y < 0.0f;
    // With a flipped source, an angle of 30 becomes -30 and a centre of (0.5, 0.2) becomes (0.5,
    // 0.8) below. The two changes belong together; the radius, being a size and not a place, stays
    // as it is.
    const float turned = flipped ? -angle : angle;
    // No translation and unit scale leave a pure turn about the z axis.
    const KestrumEngine::Matrix4x4 rotation = KestrumEngine::Matrix4x4::TRS(
        KestrumEngine::Vector3::get_zero(), KestrumEngine::Quaternion::Euler(0.0f, 0.0f, turned),
        KestrumEngine::Vector3::get_one());
    material->SetMatrix(corvane::String::New(kRotationMatrixProperty), rotation);
    const float centreY = flipped ? 1.0f - centre.y : centre.y;
    // One vector carries both pairs: the centre in x and y, the radius in z and w.
    material->SetVector(corvane::String::New(kCentreRadiusProperty),
                        KestrumEngine::Vector4(centre.x, centreY, radius.x, radius.y));
    // Euler above takes degrees, while this property gets the converted value. Both start from
    // turned, so matrix and angle agree in direction.
    material->SetFloat(corvane::String::New(kAngleProperty), turned * kDegreesToRadians);
    // The blit comes last because it draws with the values the material holds at that moment.
    Graphics::Blit(source, destination, material);
}

void ImageEffectUtil::CopyBlit(RenderTexture* source, RenderTexture* destination)
{
    Graphics::Blit(source, destination);
}

void ImageEffectUtil::MaterialBlit(Material* material, RenderTexture* source, RenderTexture* destination)
{
    Graphics::Blit(source, destination, material);
}

using corvane::Attribute;

// CopyBlit and MaterialBlit stay registered for callers but carry the obsolete attribute, each
// with its own message.
CORVANE_DEFINE_CLASS(
    ImageEffectUtil, GameAssembly, "", "ImageEffectUtil", corvane::kClassPublic,
    corvane::ClassAttributes(Attribute<KestrumEngine::ComponentMenuPathAttribute>("")), CORVANE_METHOD(RenderRotation),
    CORVANE_METHOD(CopyBlit).With(Attribute<System::ObsoleteAttribute>(ImageEffectUtil::kCopyBlitObsolete)),
    CORVANE_METHOD(MaterialBlit).With(Attribute<System::ObsoleteAttribute>(ImageEffectUtil::kMaterialBlitObsolete)))
