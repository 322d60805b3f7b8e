/*
 * Reads and writes light settings for animation, addressing each by the CRC-32 of its attribute
 * name. Binding checks the hash against a fixed table; afterwards every read or write looks the
 * hash up again, and the row found selects the field. Writes take different routes, since some
 * settings need a consistency check or a refresh of render data after the store. The binding
 * object holds only the hashes and nothing about a light, so the target has to come in with each
 * BoundCurve.
 */
#include "Runtime/Animation/Bindings/LightPropertyBinding.h"

#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"

#include <cstring>

namespace
{
// The row index is used as a LightAttribute value, so both lists must keep the same order:
// "m_Range" is row 7, which is kRange.
const char* const kLightAttributes[LightPropertyBinding::kAttributeCount] = {"m_Color.r",
                                                                             "m_Color.g",
                                                                             "m_Color.b",
                                                                             "m_Color.a",
                                                                             "m_CookieSize",
                                                                             "m_DrawHalo",
                                                                             "m_Intensity",
                                                                             "m_Range",
                                                                             "m_Shadows.m_Strength",
                                                                             "m_Shadows.m_Bias",
                                                                             "m_Shadows.m_NormalBias",
                                                                             "m_SpotAngle"};

enum LightAttribute
{
    kColorR = 0,
    kColorG,
    kColorB,
    kColorA,
    kCookieSize,
    kDrawHalo,
    kIntensity,
    kRange,
    kShadowStrength,
    kShadowBias,
    kShadowNormalBias,
    kSpotAngle
};

LightPropertyBinding* s_LightPropertyBinding = nullptr;

uint32_t AttributeHash(const char* name)
{
    return Crc32Finish(Crc32Update(Crc32Init(), name, std::strlen(name)));
}

// The cast is unchecked, so targetObject must already be a light and not null.
Light* TargetLight(const BoundCurve& bind)
{
    return static_cast<Light*>(bind.targetObject);
}

// Store, check and refresh: the path of settings that have a valid range.
void StoreChecked(Light& light, float SharedLightData::*field, float value)
{
    // Unsharing comes before GetLightData, so the store goes to the data the light holds
    // afterwards. The refresh comes last, once the check has seen the new value.
    light.UnshareLightData();
    light.GetLightData().*field = value;
    light.CheckConsistency();
    light.RefreshRenderData();
}
}

LightPropertyBinding::LightPropertyBinding()
{
    for (int i = 0; i < kAttributeCount; ++i)
        m_Hashes[i] = AttributeHash(kLightAttributes[i]);
}

int LightPropertyBinding::FindAttribute(uint32_t hash) const
{
    for (int i = 0; i < kAttributeCount; ++i)
    {
        if (m_Hashes[i] == hash)
            return i;
    }
    return -1;
}

float LightPropertyBinding::GetFloatValue(const BoundCurve& bind) const
{
    const SharedLightData& data = TargetLight(bind)->GetLightData();
    switch (FindAttribute(bind.attribute))
    {
    case kColorR: return data.m_Color.r;
    case kColorG: return data.m_Color.g;
    case kColorB: return data.m_Color.b;
    case kColorA: return data.m_Color.a;
    case kCookieSize: return data.m_CookieSize;
    case kDrawHalo: return data.m_DrawHalo != 0 ? 1.0f : 0.0f;
    case kIntensity: return data.m_Intensity;
    case kRange: return data.m_Range;
    case kShadowStrength: return data.m_Shadows.m_Strength;
    case kShadowBias: return data.m_Shadows.m_Bias;
    case kShadowNormalBias: return data.m_Shadows.m_NormalBias;
    case kSpotAngle: return data.m_SpotAngle;
    // An unknown hash reads as 0, which a caller cannot tell from a real 0.
    default: return 0.0f;
    }
}

void LightPropertyBinding::SetFloatValue(const BoundCurve& bind, float value) const
{
    Light& light = *TargetLight(bind);
    const int attribute = FindAttribute(bind.attribute);
    if (attribute >= kColorR && attribute <= kColorA)
    {
        // SetColor takes a whole colour, so one channel is replaced in a copy and the other three
        // keep their values. The index into channels needs the four colour rows to stay adjacent
        // and in r, g, b, a order.
        ColorRGBAf color = light.GetColor();
        float* channels[] = {&color.r, &color.g, &color.b, &color.a};
        *channels[attribute - kColorR] = value;
        light.SetColor(color);
        return;
    }
    switch (attribute)
    {
    case kCookieSize: StoreChecked(light, &SharedLightData::m_CookieSize, value); break;
    case kSpotAngle: StoreChecked(light, &SharedLightData::m_SpotAngle, value); break;
    case kIntensity: light.SetIntensity(value); break;
    case kDrawHalo:
        light.UnshareLightData();
        // Every value but zero turns the halo on, so 0.0005 is on here, while IsLegacyFloatOn
        // would treat it as off.
        light.GetLightData().m_DrawHalo = value != 0.0f ? 1 : 0;
        break;
    case kRange:
        light.UnshareLightData();
        // Written so that NaN also becomes 0.
        light.GetLightData().m_Range = value > 0.0f ? value : 0.0f;
        light.RefreshRenderData();
        break;
    case kShadowStrength:
        light.UnshareLightData();
        light.GetLightData().m_Shadows.m_Strength = value;
        break;
    case kShadowBias:
        light.UnshareLightData();
        light.GetLightData().m_Shadows.m_Bias = value;
        break;
    case kShadowNormalBias:
        light.UnshareLightData();
        light.GetLightData().m_Shadows.m_NormalBias = value;
        break;
    default: break;
    }
}

// The hash is written even for an unknown name; only the return value tells whether this binding
// handles it.
bool LightPropertyBinding::GenerateBinding(const char* attribute, bool, GenericBinding& outBinding) const
{
    outBinding.attribute = AttributeHash(attribute);
    return FindAttribute(outBinding.attribute) >= 0;
}

// Object reference curves and unknown hashes give -1. targetObject is not set here, so the caller
// has to fill it in before the first read or write.
int32_t LightPropertyBinding::BindValue(Object&, const GenericBinding& inputBinding, BoundCurve& bound) const
{
    if (inputBinding.isPPtrCurve != 0)
        return -1;
    bound.attribute = inputBinding.attribute;
    const int attribute = FindAttribute(inputBinding.attribute);
    if (attribute < 0)
        return -1;
    return attribute == kDrawHalo ? kBindFloatToBool : kBindFloat;
}

void RegisterLightPropertyBinding()
{
    IAnimation* animation = GetZerezerAnimation();
    // Without the animation module nothing is created, so a later call can still register. Once an
    // instance exists, further calls do nothing.
    if (animation == nullptr || s_LightPropertyBinding != nullptr)
        return;
    s_LightPropertyBinding = KS_NEW(LightPropertyBinding, MemoryLabel::Renderer)();
    animation->RegisterAnimationBinding(Light::kClassID, LightPropertyBinding::kCustomBindingType,
                                        s_LightPropertyBinding);
}

// The instance stays owned here after registration, so this call belongs after the last use
// through the animation module. The null lets a later call register a new one.
void CleanupLightPropertyBinding()
{
    KS_DELETE(s_LightPropertyBinding, MemoryLabel::Renderer);
    s_LightPropertyBinding = nullptr;
}
