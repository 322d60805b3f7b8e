#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

#include <cstdint>

class SharedLightData;

// A light source in the scene. Its settings live in a SharedLightData record that rendering holds
// by reference; the light makes the record its own before it changes it, so a record handed out
// never changes. While enabled on an active game object it is in the light manager's list.
// Stored as "Light" version 6.
class Light : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 108;
    static constexpr char kClassName[] = "Light";

    Light(MemoryLabel label, ObjectCreationMode mode);
    ~Light() override;

    // Class hooks: the light list and the animation binding of light properties.
    static void InitializeClass();
    static void CleanupClass();

    // The settings of a new light and a bounce intensity of 1.
    void Reset() override;
    // Releases the record.
    void CleanupBeforeDelete() override;
    // Names the light as the record's owner and refreshes the derived values.
    void AwakeFromLoad(int32_t awakeMode) override;
    // Drops a cookie of the wrong kind and clamps the settings into their ranges.
    void CheckConsistency() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // Replaces a record that others also hold by a copy of the light's own (same memory label as
    // the light).
    void UnshareLightData();
    // For reading; writers call UnshareLightData first.
    SharedLightData& GetLightData() { return *m_LightData; }
    const SharedLightData& GetLightData() const { return *m_LightData; }
    const ColorRGBAf& GetColor() const;
    // Makes the record the light's own first, so a record rendering still holds keeps its colour.
    void SetColor(const ColorRGBAf& color);
    // Clamped to [0, 8].
    void SetIntensity(float intensity);
    // Recomputes the record's derived values (cookie, final colour, spot values), then refreshes the
    // halo and the flare.
    void RefreshRenderData();
    // Registers, updates or withdraws the light's halo with the halo manager and its lens flare
    // with the flare manager, as the light's settings and the scene's render settings ask.
    void RefreshHalo();
    void RefreshFlare();
    // The light's transform moved, turned or was re-parented: while the light is in the light
    // list its record takes the new transform and its halo and flare follow.
    void HandleTransformChanged();
    // 0 while no halo is registered.
    int32_t GetHaloHandle() const { return m_HaloHandle; }
    // -1 while no flare is registered.
    int32_t GetFlareHandle() const { return m_FlareHandle; }
    float GetBounceIntensity() const { return m_BounceIntensity; }
    void SetBounceIntensity(float intensity) { m_BounceIntensity = intensity; }
    bool IsInLightManager() const { return m_ListNode.IsInList(); }

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    // Enabled on an active game object: the halo and flare are shown.
    bool IsShown() const;
    void WithdrawHalo();
    void WithdrawFlare();

    ListNode<Light> m_ListNode;
    SharedLightData* m_LightData;
    float m_BounceIntensity;
    int32_t m_HaloHandle;
    int32_t m_FlareHandle;
};

// The intensity of a light stored before version 6 as the current version reads it: doubled, then
// taken to gamma space while the project renders in linear space.
float ConvertIntensityOfOldVersions(float storedIntensity);
