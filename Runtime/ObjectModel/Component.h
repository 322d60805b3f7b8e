#pragma once

#include "Runtime/ObjectModel/EditorExtension.h"
#include "Runtime/Serialization/ObjectTransfer.h"
#include "Runtime/Serialization/PPtr.h"

class GameObject;

// GameObject is class 1; references to it can be stored before the class itself is built.
template<>
struct PPtrClassIDOf<GameObject>
{
    static constexpr int32_t value = 1;
};

// An object attached to one game object. Serialized: "m_GameObject" ("PPtr<GameObject>", flags
// 0x10041), left out while serialized state is copied between objects.
class Component : public EditorExtension
{
public:
    static constexpr int32_t kClassID = 2;

    Component(MemoryLabel label, ObjectCreationMode mode);
    ~Component() override;

    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // The game object the component is attached to (null reference when detached).
    PPtr<GameObject> GetGameObjectPtr() const { return m_GameObject; }
    void SetGameObjectPtr(PPtr<GameObject> gameObject) { m_GameObject = gameObject; }

protected:
    PPtr<GameObject> m_GameObject;
};

extern const ClassImplementation kComponentImplementation;
