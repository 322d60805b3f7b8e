/*
 * Keeps a light's settings in a reference-held record and mirrors them to the light list, the halo
 * manager and the flare manager. Methods that write the record call UnshareLightData first, then
 * usually RefreshRenderData, which recomputes the derived values and brings halo and flare up to
 * date. Joining the light list registers the halo and flare where the settings ask for them, and
 * leaving it withdraws both. The handles 0 (halo) and -1 (flare) mean that nothing is registered,
 * so refreshing and withdrawing can be repeated. Transfer reads and writes the same record and
 * converts values stored by older versions.
 */
#include "Runtime/Rendering/Lighting/Light.h"

#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Rendering/Flares/Flare.h"
#include "Runtime/Rendering/Flares/FlareManager.h"
#include "Runtime/Rendering/Halos/HaloManager.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <algorithm>

// The record is allocated at 16-byte alignment under the light's own label, the label that is
// later passed to Release.
Light::Light(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_ListNode(this),
      m_LightData(KS_NEW_ALIGNED(SharedLightData, label, 16)()),
      m_BounceIntensity(1.0f),
      m_HaloHandle(0),
      m_FlareHandle(-1)
{
    m_LightData->m_MemoryLabel = label;
}

// CleanupBeforeDelete leaves the pointer null, so the reference is given up once whichever way the
// light is destroyed.
Light::~Light()
{
    // Set when the light is deleted without its main-thread clean-up.
    if (m_LightData != nullptr)
        m_LightData->Release(GetMemoryLabel());
}

namespace
{
void HandleLightTransformChanged(Object* receiver, int32_t, MessageData*)
{
    // The cast holds because InitializeClass registers this handler under Light's class ID.
    static_cast<Light*>(receiver)->HandleTransformChanged();
}
}

void Light::InitializeClass()
{
    CreateLightManager();
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleLightTransformChanged, kIntegerMessageParameter);
}

void Light::CleanupClass()
{
    DestroyLightManager();
}

void Light::Reset()
{
    Super::Reset();
    // Unsharing comes before the record's Reset; otherwise another holder would see its settings
    // fall back to the defaults.
    UnshareLightData();
    m_LightData->Reset();
    m_BounceIntensity = 1.0f;
}

void Light::CleanupBeforeDelete()
{
    Super::CleanupBeforeDelete();
    if (m_LightData != nullptr)
        m_LightData->Release(GetMemoryLabel());
    // Null tells the destructor that the reference is gone. Nothing that reads the record may be
    // called from here on, since the accessors dereference it unchecked.
    m_LightData = nullptr;
}

void Light::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UnshareLightData();
    m_LightData->m_Owner = GetInstanceID();
    RefreshRenderData();
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    // Validate may rewrite settings, so it needs a record of the light's own.
    UnshareLightData();
    m_LightData->Validate();
}

int32_t Light::GetDynamicClassID() const
{
    return kClassID;
}

// This can make m_LightData point to a different object. Take pointers and references into the
// record after the call, not before it.
void Light::UnshareLightData()
{
    MakeThreadSharedObjectUnique(m_LightData, GetMemoryLabel());
}

const ColorRGBAf& Light::GetColor() const
{
    return m_LightData->m_Color;
}

void Light::SetColor(const ColorRGBAf& color)
{
    UnshareLightData();
    m_LightData->m_Color = color;
    RefreshRenderData();
}

void Light::SetIntensity(float intensity)
{
    UnshareLightData();
    // The clamp runs before the refresh, so the halo and flare see the limited value: 10 is stored
    // as 8, and -1 as 0.
    m_LightData->m_Intensity = std::clamp(intensity, 0.0f, 8.0f);
    RefreshRenderData();
}

// The halo and flare read colour, intensity, range and type straight from the record, so a change
// to any of these needs this call to become visible in them.
void Light::RefreshRenderData()
{
    UnshareLightData();
    m_LightData->ComputeDerivedValues();
    RefreshHalo();
    RefreshFlare();
}

void Light::HandleTransformChanged()
{
    // Leaving before the unshare means that moving a light outside the list never copies a shared
    // record.
    if (!IsInLightManager())
        return;
    UnshareLightData();
    if (const Transform* transform = GetGameObjectPtr()->GetTransform())
        m_LightData->SetTransform(*transform);
    RefreshRenderData();
}

// RefreshHalo and RefreshFlare dereference the game object without a test of their own; they rely
// on this returning false when there is none.
bool Light::IsShown() const
{
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() && GetEnabled();
}

void Light::RefreshHalo()
{
    HaloManager* halos = GetHaloManager();
    const RenderSettings* settings = GetRenderSettingsIfAny();
    // If any of these conditions fails, control falls through to WithdrawHalo, so switching the
    // halo off or losing the render settings also removes a registered halo.
    if (m_LightData->m_DrawHalo != 0 && IsShown() && halos != nullptr && settings != nullptr)
    {
        const float strength = settings->GetHaloStrength();
        if (m_HaloHandle == 0)
            m_HaloHandle = halos->AddHalo();
        // The manager gave no handle. There is nothing to update or withdraw, and the next refresh
        // tries again.
        if (m_HaloHandle == 0)
            return;
        // Strength counts twice: converted to gamma space it dims the colour, and unconverted it
        // scales the size below. With strength 0.5 and range 10 the size is 5.
        const float scale = m_LightData->m_Intensity * LinearToGammaSpace(strength);
        const ColorRGBAf& color = m_LightData->m_Color;
        const ColorRGBA32 packed =
            ColorRGBAfToColorRGBA32(ColorRGBAf(color.r * scale, color.g * scale, color.b * scale, color.a * scale));
        const Kestrum::GameObject& gameObject = *GetGameObjectPtr();
        const Transform* transform = gameObject.GetTransform();
        const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
        // The layer number becomes a one-bit mask, so layer 5 is passed as 32. The unsigned 1
        // keeps the shift defined for layer 31.
        halos->UpdateHalo(m_HaloHandle, position, packed, static_cast<int32_t>(1u << gameObject.GetLayer()),
                          strength * m_LightData->m_Range);
        return;
    }
    WithdrawHalo();
}

void Light::WithdrawHalo()
{
    if (m_HaloHandle == 0)
        return;
    if (HaloManager* halos = GetHaloManager())
        halos->DeleteHalo(m_HaloHandle);
    // The handle is cleared even when the manager no longer exists, so a stale one is never used
    // with a later manager.
    m_HaloHandle = 0;
}

void Light::WithdrawFlare()
{
    if (m_FlareHandle == -1)
        return;
    if (FlareManager* flares = GetFlareManagerIfAny())
        flares->FreeFlare(m_FlareHandle);
    m_FlareHandle = -1;
}

void Light::RefreshFlare()
{
    // The occlusion ray of a light's flare passes through layers 1 and 2.
    constexpr int32_t kFlareIgnoreLayers = 6;
    constexpr int32_t kDirectionalLight = 1;
    Object* asset = m_LightData->m_Flare.Deref();
    // The reference may resolve to an object of another class, so the class ID is compared before
    // the cast; a mismatch counts as no flare.
    Flare* flare = asset != nullptr && asset->GetClassID() == Flare::kClassID ? static_cast<Flare*>(asset) : nullptr;
    const RenderSettings* settings = GetRenderSettingsIfAny();
    if (flare != nullptr && IsShown() && settings != nullptr)
    {
        const Kestrum::GameObject& gameObject = *GetGameObjectPtr();
        const Transform* transform = gameObject.GetTransform();
        const bool directional = m_LightData->m_Type == kDirectionalLight;
        // For a directional light this holds a direction, the light's local +Z axis in world
        // space, instead of a place. The directional flag passed to UpdateFlare tells the two
        // apart.
        Vector3f position(0.0f, 0.0f, 0.0f);
        if (transform != nullptr)
            position =
                directional ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform->GetPosition();
        FlareManager& flares = GetFlareManager();
        if (m_FlareHandle == -1)
            m_FlareHandle = flares.AddFlare();
        const ColorRGBAf& color = m_LightData->m_Color;
        const float intensity = m_LightData->m_Intensity;
        // Unlike the halo's, the flare's colour is scaled by intensity alone and stays in floating
        // point; strength and fade speed are passed separately.
        flares.UpdateFlare(
            m_FlareHandle, flare, position, directional,
            ColorRGBAf(color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity),
            static_cast<int32_t>(1u << gameObject.GetLayer()), kFlareIgnoreLayers, settings->GetFlareStrength(),
            settings->GetFlareFadeSpeed());
        return;
    }
    WithdrawFlare();
}

// Without a light manager the list step is skipped, yet the halo and flare are still refreshed,
// because they depend on IsShown and not on list membership.
void Light::AddToManager()
{
    if (LightManager* manager = GetLightManager())
        manager->AddLight(m_ListNode);
    RefreshHalo();
    RefreshFlare();
}

void Light::RemoveFromManager()
{
    if (LightManager* manager = GetLightManager())
        manager->RemoveLight(m_ListNode);
    // Withdrawn directly and not through a refresh, which would register them again if IsShown
    // still returned true at this point.
    WithdrawHalo();
    WithdrawFlare();
}

// A stored 0.5 becomes 1 in a gamma-space project; in a linear one that 1 is then converted to
// gamma space.
float ConvertIntensityOfOldVersions(float storedIntensity)
{
    const float doubled = storedIntensity * 2.0f;
    return GetActiveColorSpace() == ColorSpace::kLinear ? LinearToGammaSpace(doubled) : doubled;
}

template<class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    // Reading changes the record: it must not change another holder's.
    if constexpr (TransferFunction::kIsReading)
        UnshareLightData();
    if constexpr (TransferFunction::kIsRemapper)
    {
        // A remapper changes the record only when it writes references back, so a pass that merely
        // visits them leaves a shared record shared.
        if (transfer.IsWriteBack())
            UnshareLightData();
    }
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(6);
    // Bound only after the unsharing above, which may have replaced the record.
    SharedLightData& data = *m_LightData;
    transfer.Transfer(data.m_Type, "m_Type", kMetaDebugProperty);
    transfer.Transfer(data.m_Color, "m_Color", kMetaDebugProperty);
    transfer.Transfer(data.m_Intensity, "m_Intensity");
    transfer.Transfer(data.m_Range, "m_Range", kMetaDebugProperty);
    transfer.Transfer(data.m_SpotAngle, "m_SpotAngle", kMetaDebugProperty);
    bool cookieSizeFromSpotAngle = false;
    if constexpr (TransferFunction::kIsConvertingReader)
        cookieSizeFromSpotAngle = transfer.IsStoredVersionAtMost(2);
    // Data of version 2 or lower has its cookie size derived, not read: a spot angle of 30 gives
    // 60. The spot angle must therefore be transferred before this point.
    if (cookieSizeFromSpotAngle)
        data.m_CookieSize = 2.0f * data.m_SpotAngle;
    else
        transfer.Transfer(data.m_CookieSize, "m_CookieSize");
    transfer.Transfer(data.m_Shadows, "m_Shadows");
    transfer.TransferWithTypeString(data.m_Cookie, "m_Cookie", "PPtr<Texture>");
    const char* boolType = GetCommonString(kCommonBool);
    transfer.TransferWithTypeString(data.m_DrawHalo, "m_DrawHalo", boolType, kMetaDebugProperty);
    transfer.TransferWithTypeString(data.m_ActuallyLightmapped, "m_ActuallyLightmapped", boolType,
                                    kMetaDontAnimate | kMetaHideInEditor);
    transfer.Align();
    transfer.TransferWithTypeString(data.m_Flare, "m_Flare", "PPtr<Flare>");
    transfer.Transfer(data.m_RenderMode, "m_RenderMode");
    transfer.Transfer(data.m_CullingMask, "m_CullingMask");
    transfer.Transfer(data.m_Lightmapping, "m_Lightmapping");
    transfer.Transfer(m_BounceIntensity, "m_BounceIntensity");
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        // Runs after the intensity has been read, and in addition to the cookie rule: data of
        // version 2 goes through both conversions.
        if (transfer.IsStoredVersionAtMost(5))
            data.m_Intensity = ConvertIntensityOfOldVersions(data.m_Intensity);
    }
}

IMPLEMENT_OBJECT_TRANSFER(Light)
