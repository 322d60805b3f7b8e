#pragma once

#include "Runtime/ObjectModel/Component.h"

// A component that can be switched on and off; each kind registers with its own manager while it
// is enabled. Serialized: the component part, then "m_Enabled" ("UInt8", flags 0x101) and
// alignment.
class Behaviour : public Component
{
public:
    static constexpr int32_t kClassID = 8;

    Behaviour(MemoryLabel label, ObjectCreationMode mode);
    ~Behaviour() override;

    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    bool GetEnabled() const { return m_Enabled != 0; }
    // Whether the behaviour is in its manager now.
    bool IsAddedToManager() const { return m_InManager != 0; }

    // Each kind of behaviour registers with its own system.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

protected:
    uint8_t m_Enabled;
    uint8_t m_InManager;
};

extern const ClassImplementation kBehaviourImplementation;
