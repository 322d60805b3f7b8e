/*
 * Reduces the environment, the skybox material and lights to 128-bit hashes, and supplies the
 * light list, ambient colours and falloff table that go with them. A hash is built as a chain:
 * each value is mixed into the result so far, so the order of the mixing calls is part of the
 * result. Directions and matrices are rounded before hashing, while colours, intensities and
 * ranges go in with their exact bits. The environment hash builds on the skybox hash, which in
 * turn builds on the material hash.
 */
#include "Runtime/GI/Enlighten/GIChangeDetection.h"

#include "Platform/Enlighten/KitSolver.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/LightSelection.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Material.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
constexpr int32_t kEnvironmentHashTag = 0x0C02C18A;
constexpr int32_t kAreaLightType = 3;
constexpr int32_t kDirectionalLightType = 1;
constexpr int32_t kAreaLightBakeType = 2;

// Hashes the raw bytes of the value and continues from what the hash already holds. Types with
// padding or pointers must not be passed, since equal values could then hash differently.
template<typename T>
void Mix(Hash128& hash, const T& value)
{
    ComputeHash128(&value, sizeof(T), hash);
}

void MixText(Hash128& hash, std::string_view text)
{
    ComputeHash128(text.data(), text.size(), hash);
}

// Mixed in beside colours so that switching the colour space changes the hash even when the
// settings stay the same.
int32_t LinearFlag()
{
    return GetActiveColorSpace() == ColorSpace::kLinear ? 1 : 0;
}

// Alpha is scaled along with the colour channels, unlike in ToLinear, which leaves it alone.
ColorRGBAf ScaledByIntensity(const ColorRGBAf& colour, float intensity)
{
    return ColorRGBAf(colour.r * intensity, colour.g * intensity, colour.b * intensity, colour.a * intensity);
}

ColorRGBAf ToLinear(const ColorRGBAf& colour)
{
    return ColorRGBAf(GammaToLinearSpace(colour.r), GammaToLinearSpace(colour.g), GammaToLinearSpace(colour.b),
                      colour.a);
}

// The quantised values hashed from zero.
template<size_t Count>
Hash128 QuantisedHash(const float (&values)[Count])
{
    int32_t quantised[Count];
    for (size_t i = 0; i < Count; ++i)
        quantised[i] = QuantiseForHash(values[i]);
    Hash128 hash;
    ComputeHash128(quantised, sizeof(quantised), hash);
    return hash;
}

// Null when the component has no game object; callers have to handle that.
Transform* TransformOf(const Kestrum::Component& component)
{
    Kestrum::GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// Turns the local negative z axis by the sun's transform. Without a sun, or when the reference is
// not a light, the unrotated axis is used, so the skybox hash still has a defined direction.
Vector3f SunDirection(const RenderSettings& settings)
{
    const Vector3f forward(0.0f, 0.0f, -1.0f);
    auto* sun = dynamic_cast<Light*>(settings.GetSun().Deref());
    Transform* transform = sun != nullptr ? TransformOf(*sun) : nullptr;
    return transform != nullptr ? transform->TransformDirection(forward) : forward;
}

bool TakesPart(const Light& light, int32_t bakeTypeMask, bool all)
{
    if (!light.GetEnabled() || !light.IsActive() || light.IsPersistent())
        return false;
    const SharedLightData& data = light.GetLightData();
    // Area lights count as bake type 2 whatever their own setting says. With mask 2 such a light
    // passes, as 2 & ~2 is 0, while a light of type 4 leaves bit 4 over and is rejected.
    const int32_t bakeType = data.m_Type == kAreaLightType ? kAreaLightBakeType : data.m_Lightmapping;
    return all || (bakeType & ~bakeTypeMask) == 0;
}
}

int32_t QuantiseForHash(float value)
{
    return static_cast<int32_t>(value * 1000.0f + 0.5f);
}

ColorRGBAf GetAmbientSky(const RenderSettings& settings)
{
    return ScaledByIntensity(settings.GetAmbientSkyColor(), settings.GetAmbientIntensity());
}

ColorRGBAf GetAmbientEquator(const RenderSettings& settings)
{
    return ScaledByIntensity(settings.GetAmbientEquatorColor(), settings.GetAmbientIntensity());
}

ColorRGBAf GetAmbientGround(const RenderSettings& settings)
{
    return ScaledByIntensity(settings.GetAmbientGroundColor(), settings.GetAmbientIntensity());
}

// The intensity is applied before the conversion. As the conversion is not linear, swapping the
// two steps would give another colour.
ColorRGBAf GetLinearAmbientSky(const RenderSettings& settings)
{
    return ToLinear(GetAmbientSky(settings));
}

ColorRGBAf GetLinearAmbientEquator(const RenderSettings& settings)
{
    return ToLinear(GetAmbientEquator(settings));
}

ColorRGBAf GetLinearAmbientGround(const RenderSettings& settings)
{
    return ToLinear(GetAmbientGround(settings));
}

Hash128 ComputeEnvironmentHash(const RenderSettings& settings)
{
    const float intensity = settings.GetAmbientIntensity();
    if (intensity <= 0.0f)
        return Hash128();
    Hash128 hash;
    const int32_t mode = settings.GetAmbientMode();
    // Skybox mode without a material does not enter here and is hashed as a flat sky further down.
    // The intensity and the colour space flag are already part of the skybox hash, so this branch
    // returns without mixing them again.
    if (mode == kAmbientModeSkybox && settings.GetSkyboxMaterial().GetInstanceID() != 0)
    {
        hash = ComputeSkyboxHash(settings);
        Mix(hash, kEnvironmentHashTag);
        return hash;
    }
    if (mode == kAmbientModeTrilight)
    {
        Mix(hash, GetLinearAmbientSky(settings));
        Mix(hash, GetLinearAmbientEquator(settings));
        Mix(hash, GetLinearAmbientGround(settings));
        Mix(hash, LinearFlag());
    }
    else
    {
        const ColorRGBAf sky = GetLinearAmbientSky(settings);
        // Alpha does not count when deciding whether the sky is black.
        if (sky.r != 0.0f || sky.g != 0.0f || sky.b != 0.0f)
        {
            Mix(hash, sky);
            Mix(hash, LinearFlag());
        }
    }
    Mix(hash, intensity);
    Mix(hash, kEnvironmentHashTag);
    return hash;
}

Hash128 ComputeSkyboxHash(const RenderSettings& settings)
{
    // A missing material, or an object of another type, contributes a zero hash, and the sun,
    // colour space and intensity are still mixed in.
    Hash128 hash = ComputeMaterialHash(dynamic_cast<const Material*>(settings.GetSkyboxMaterial().Deref()));
    const Vector3f sun = SunDirection(settings);
    const float direction[3] = {sun.x, sun.y, sun.z};
    Mix(hash, QuantisedHash(direction));
    Mix(hash, LinearFlag());
    Mix(hash, settings.GetAmbientIntensity());
    return hash;
}

Hash128 ComputeMaterialHash(const Material* material)
{
    if (material == nullptr)
        return Hash128();
    const KestrumPropertySheet& saved = material->m_SavedProperties;
    // Each property gets a hash of its own, with its name included, so moving a value from one
    // property to another is noticed.
    std::vector<Hash128> entries;
    entries.reserve(saved.m_TexEnvs.size() + saved.m_Floats.size() + saved.m_Colors.size());
    for (const auto& [name, texture] : saved.m_TexEnvs)
    {
        Hash128 entry;
        MixText(entry, name.GetName());
        Mix(entry, texture.m_Scale);
        Mix(entry, texture.m_Offset);
        entries.push_back(entry);
    }
    for (const auto& [name, value] : saved.m_Floats)
    {
        Hash128 entry;
        MixText(entry, name.GetName());
        Mix(entry, value);
        entries.push_back(entry);
    }
    for (const auto& [name, colour] : saved.m_Colors)
    {
        Hash128 entry;
        MixText(entry, name.GetName());
        Mix(entry, colour);
        entries.push_back(entry);
    }
    // Sorting makes the result independent of the order in which the properties are stored.
    // Comparing second when first is equal gives different hashes a fixed order.
    std::sort(entries.begin(), entries.end(), [](const Hash128& a, const Hash128& b) {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    Hash128 hash;
    ComputeHash128(entries.data(), entries.size() * sizeof(Hash128), hash);
    Mix(hash, material->m_LightmapFlags);
    const CoreString& keywords = material->GetShaderKeywordString();
    MixText(hash, std::string_view(keywords.c_str(), keywords.size()));
    return hash;
}

Hash128 ComputeLightHash(const Light& light)
{
    const SharedLightData& data = light.GetLightData();
    Hash128 hash;
    Mix(hash, data.m_Type);
    Transform* transform = TransformOf(light);
    // The live transform takes precedence; the matrix kept in the light data serves only when the
    // light has no game object or transform.
    Matrix4x4f world = transform != nullptr ? transform->GetLocalToWorldMatrix() : data.GetLocalToWorld();
    if (data.m_Type == kDirectionalLightType)
    {
        // A directional light lights the same from anywhere.
        world.Get(0, 3) = 0.0f;
        world.Get(1, 3) = 0.0f;
        world.Get(2, 3) = 0.0f;
        world.Get(3, 3) = 1.0f;
    }
    // All 16 rounded elements are hashed together, so scale counts as well as rotation and
    // position.
    Mix(hash, QuantisedHash(world.m_Data));
    Mix(hash, data.m_Range);
    Mix(hash, data.m_SpotAngle);
    Mix(hash, data.m_Color);
    Mix(hash, data.m_Intensity);
    Mix(hash, light.GetBounceIntensity());
    Mix(hash, data.m_Shadows.m_Type);
    // These 16 zero bytes are the same for each light and tell none apart, but they are part of
    // the chain: dropping them would change every light hash.
    const uint8_t zeros[8] = {};
    ComputeHash128(zeros, 4, hash);
    ComputeHash128(zeros, 4, hash);
    ComputeHash128(zeros, 8, hash);
    return hash;
}

// The list is not cleared first, so lights already in it stay and are not part of the returned
// count. The pointers are borrowed from the light manager, which keeps the lights.
int32_t CollectLights(std::vector<Light*>& lights, int32_t bakeTypeMask, bool all)
{
    LightManager* manager = GetLightManager();
    if (manager == nullptr)
        return 0;
    int32_t appended = 0;
    for (ListNode<Light>& node : manager->GetAllLights())
    {
        Light* light = node.GetData();
        if (light == nullptr || !TakesPart(*light, bakeTypeMask, all))
            continue;
        lights.push_back(light);
        ++appended;
    }
    return appended;
}

const float* GILightFalloffTable::Get()
{
    if (m_Filled)
        return m_Entries;
    // The kit's fill has to run first, because the engine's values then overwrite entries 0 to 14;
    // in the other order they would be lost.
    gikit::InitialiseFalloffTable(m_Entries);
    m_Entries[0] = 0.0f;
    m_Entries[1] = 0.0f;
    // The 13 distances land in entries 2 to 14: i = 0 writes entry 2 and i = 12 writes entry 14.
    for (int i = 0; i < 13; ++i)
        m_Entries[2 + i] = LightAttenuation(gikit::kFalloffTableDistances[i]);
    m_Filled = true;
    // Points into this object, so it stays valid only as long as the table itself; later calls
    // return the same address without filling again.
    return m_Entries;
}
