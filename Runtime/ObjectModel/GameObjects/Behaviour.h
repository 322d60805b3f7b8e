#pragma once

#include "Runtime/ObjectModel/GameObjects/Component.h"

#include <cstdint>

// A component that can be switched on and off. It is in its manager exactly while it is enabled and
// its game object is active in the hierarchy; the manager depends on the subclass, which says how
// it enters and leaves it. Serialized: the component part, then "m_Enabled" ("UInt8", flags 0x101)
// and alignment.
class Behaviour : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 8;
    static constexpr char kClassName[] = "Behaviour";

    Behaviour(MemoryLabel label, ObjectCreationMode mode);
    ~Behaviour() override;

    // Joins or leaves the manager as the game object's active-in-hierarchy state says.
    void AwakeFromLoad(int32_t awakeMode) override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()
    // Leaves the manager when it is in it.
    void Deactivate(int32_t reason) override;

    // The per-pass operations the update managers call.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    // Nothing when the value is unchanged; else stored and the manager membership brought in line.
    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled != 0; }
    // Enabled and active: the behaviour is in its manager (the script property isActiveAndEnabled).
    bool IsInManager() const { return m_InManager != 0; }
    // Brings the manager membership in line with the enabled flag and the given active state. The
    // flag changes before the hook runs, so a hook sees the new state.
    void ApplyEnabledState(bool active);

protected:
    // Called only by ApplyEnabledState and Deactivate, after m_InManager was updated.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    // Serialized enabled flag.
    uint8_t m_Enabled;

private:
    uint8_t m_InManager;
};

template<>
inline constexpr bool kIsAbstractClass<Behaviour> = true;
