/*
 * Blurs the camera's image by shrinking it into a smaller target and running pairs of shader
 * passes over it. OnRenderImage first calls PrepareResources, then keeps the current result in one
 * HeldTemporary and replaces it after each pass, so pooled textures go back as soon as they have
 * been read. The last result is copied to the destination. Without support or a material, the
 * source is copied unchanged.
 */
#include "Game/Views/Presentation/OptimizedBlurEffect.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Attributes/ComponentAttributes.h"
#include "ScriptAPI/Attributes/InspectorAttributes.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Graphics.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Textures/RenderTexture.h"

using KestrumEngine::FilterMode;
using KestrumEngine::Graphics;
using KestrumEngine::RenderTexture;

namespace
{
// Gives back the temporary it holds when the frame's work ends, however it ends.
class HeldTemporary
{
public:
    explicit HeldTemporary(RenderTexture* texture) : m_Texture(texture) {}
    ~HeldTemporary()
    {
        if (m_Texture != nullptr)
            RenderTexture::ReleaseTemporary(m_Texture);
    }
    // Not copyable: two holders of one texture would both release it.
    HeldTemporary(const HeldTemporary&) = delete;
    HeldTemporary& operator=(const HeldTemporary&) = delete;
    RenderTexture* Get() const { return m_Texture; }
    // Hands the texture to the caller, who must give it back; the destructor then finds null and
    // does nothing.
    RenderTexture* Release()
    {
        RenderTexture* texture = m_Texture;
        m_Texture = nullptr;
        return texture;
    }
    // Gives the held one back and holds the next.
    void Replace(RenderTexture* next)
    {
        RenderTexture* previous = m_Texture;
        m_Texture = next;
        if (previous != nullptr)
            RenderTexture::ReleaseTemporary(previous);
    }

private:
    RenderTexture* m_Texture;
};

// A pooled target of the working size, sampled bilinearly.
RenderTexture* WorkingTarget(int32_t width, int32_t height, RenderTexture* source)
{
    RenderTexture* target = RenderTexture::GetTemporary(width, height, 0, source->get_format());
    if (target != nullptr)
        target->set_filterMode(FilterMode::Bilinear);
    return target;
}
}

// Support is verified before the material is made or reused. The result reports support only, so
// the caller has to check the material as well.
bool OptimizedBlurEffect::PrepareResources()
{
    VerifySupport(false);
    effectMaterial = MaterialForShader(effectShader, effectMaterial);
    if (!effectSupported)
        LogAutoDisabled();
    return effectSupported;
}

void OptimizedBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // A shader found missing switches the effect off but leaves it supported: without a material
    // the frame goes through unchanged.
    if (!PrepareResources() || !KestrumEngine::Object::op_Implicit(effectMaterial))
    {
        Graphics::Blit(source, destination);
        return;
    }
    // The mask keeps the shift within 0 to 31, as shifting a 32-bit value by more is undefined in
    // C++.
    const int32_t shift = shrinkBits & 31;
    // The managed shift: 1 << 31 is the most negative integer.
    const float widthMod = 1.0f / static_cast<float>(static_cast<int32_t>(1u << shift));
    const int32_t parameter = KestrumEngine::Shader::PropertyToID(corvane::String::New(kParameterProperty));
    // With shrinkBits 1 and spread 3, widthMod is 0.5 and the vector starts with 1.5 and -1.5. The
    // factor scales the spread down along with the target.
    effectMaterial->SetVector(parameter, KestrumEngine::Vector4(spread * widthMod, -spread * widthMod, 0.0f, 0.0f));
    source->set_filterMode(FilterMode::Bilinear);
    // Each step of the shift halves both sides: 1920 by 1080 becomes 960 by 540 with a shift of 1,
    // and 480 by 270 with 2.
    const int32_t width = source->get_width() >> shift;
    const int32_t height = source->get_height() >> shift;

    HeldTemporary reduced(WorkingTarget(width, height, source));
    Graphics::Blit(source, reduced.Get(), effectMaterial, kReducePass);
    // Chooses the pair of blur passes: 1 and 2 for passSet 0, 3 and 4 for any other value.
    const int32_t passOffset = passSet == 0 ? 0 : 2;
    for (int32_t i = 0; i < iterations; ++i)
    {
        // Each round reaches one unit further. In the example above, the second round (i = 1) uses
        // 2.5 and -2.5.
        const float offset = static_cast<float>(i);
        effectMaterial->SetVector(
            parameter, KestrumEngine::Vector4(spread * widthMod + offset, -spread * widthMod - offset, 0.0f, 0.0f));
        for (int32_t pass : {1 + passOffset, 2 + passOffset})
        {
            // A pass reads one texture and writes another, so each needs a new target. Replace
            // releases the texture just read, and Release keeps next from giving back the one now
            // held in reduced.
            HeldTemporary next(WorkingTarget(width, height, source));
            Graphics::Blit(reduced.Get(), next.Get(), effectMaterial, pass);
            reduced.Replace(next.Release());
        }
    }
    // The reduced texture is still held during this copy and goes back to the pool when the method
    // returns.
    Graphics::Blit(reduced.Get(), destination);
}

void OptimizedBlurEffect::OnDisable()
{
    // The effect owns the material made from its shader, so it is destroyed here; PrepareResources
    // asks for one again when the next image is rendered.
    if (KestrumEngine::Object::op_Implicit(effectMaterial))
        KestrumEngine::Object::DestroyImmediate(effectMaterial);
}

using corvane::Attribute;

// The ranges are attributes of the fields, and OnRenderImage does not clamp to them. At the upper
// limit of 4 iterations, a frame takes one reducing blit, eight blur blits and the final copy.
CORVANE_DEFINE_CLASS(
    OptimizedBlurEffect, GameAssembly, "", "OptimizedBlurEffect", corvane::kClassPublic,
    corvane::ClassAttributes(
        Attribute<KestrumEngine::RequiredComponentAttribute>(corvane::TypeArgument<KestrumEngine::Camera>()),
        Attribute<KestrumEngine::ComponentMenuPathAttribute>("Image Effects/Blur/Blur (Optimized)")),
    CORVANE_FIELD(shrinkBits, corvane::kFieldPublic).With(Attribute<KestrumEngine::NumericRangeAttribute>(0.0f, 2.0f)),
    CORVANE_FIELD(spread, corvane::kFieldPublic).With(Attribute<KestrumEngine::NumericRangeAttribute>(0.0f, 10.0f)),
    CORVANE_FIELD(iterations, corvane::kFieldPublic).With(Attribute<KestrumEngine::NumericRangeAttribute>(1.0f, 4.0f)),
    CORVANE_FIELD(passSet, corvane::kFieldPublic), CORVANE_FIELD(effectShader, corvane::kFieldPublic),
    CORVANE_FIELD(effectMaterial, corvane::kFieldPrivate), CORVANE_METHOD(PrepareResources),
    CORVANE_METHOD(OnRenderImage), CORVANE_METHOD(OnDisable))
