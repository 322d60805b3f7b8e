#pragma once

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>
#include <vector>

struct PropertyTable;
class Transform;
namespace Kestrum
{
class Component;
class GameObject;
}

// The process-wide list of custom bindings other modules register for their classes, the property
// tables of classes and scripts built on first use, and the id of the active-state attribute.
class AnimationBindingRegistry
{
public:
    static constexpr int32_t kCustomBindingSlots = 26;
    static constexpr int32_t kClassTableSlots = 327;
    // Custom type 8: the animator's human bindings, which have no binding object.
    static constexpr uint8_t kHumanBindingType = 8;
    static constexpr int32_t kGameObjectClassID = 1;
    static constexpr int32_t kAnimatorClassID = 95;
    static constexpr int32_t kBehaviourScriptClassID = 114;

    AnimationBindingRegistry();
    ~AnimationBindingRegistry();
    AnimationBindingRegistry(const AnimationBindingRegistry&) = delete;
    AnimationBindingRegistry& operator=(const AnimationBindingRegistry&) = delete;

    // A second registration of one custom type replaces its slot; both pairs stay listed. Types
    // outside the slots are ignored.
    void RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding);
    // Null for types outside the slots.
    IAnimationBinding* GetCustomBinding(int32_t customType) const;
    uint32_t GetActiveStateAttribute() const { return m_ActiveStateAttribute; }

    // The class's table slot (null for class IDs outside the slots, or not built yet).
    PropertyTable** ClassTableSlot(int32_t classID);
    // The script class's table, built from the behaviour when none exists yet.
    PropertyTable* ScriptTable(ScriptingClassPtr scriptClass, ScriptingObjectPtr instance, Object& behaviour);
    // The scripts' layouts may have changed: their tables are built again on next use. Runs after
    // every replacing load.
    void ResetScriptTables();
    // How many script classes have a table now.
    size_t GetScriptTableCount() const { return m_ScriptTables.size(); }

    struct Registration
    {
        int32_t classID;
        int32_t customType;
    };
    const std::vector<Registration>& GetRegistrations() const { return m_Registrations; }

private:
    std::vector<Registration> m_Registrations;
    IAnimationBinding* m_CustomBindings[kCustomBindingSlots];
    PropertyTable* m_ClassTables[kClassTableSlots];
    std::vector<PropertyTable*> m_ScriptTables;
    uint32_t m_ActiveStateAttribute;
};

// The registry, or null before the runtime's initialisation and after its clean-up.
AnimationBindingRegistry* GetAnimationBindingRegistry();

// The text's CRC-32.
uint32_t AnimationNameHash(const char* text);

// A binding of a property named by text; custom bindings that recognise the attribute set its type.
GenericBinding MakeGenericBinding(const char* path, int32_t classID, int32_t scriptInstanceID, const char* attribute,
                                  bool isPPtrCurve);
// Resolves the binding on the transform found under its path; the value type or -1 (unbound).
int32_t ResolveBinding(const GenericBinding& binding, Transform& transform, BoundCurve& bound);

float GetBoundFloat(const BoundCurve& bound);
// True when the stored value changed (kinds 5 and 6 only).
bool SetBoundFloat(const BoundCurve& bound, float value);
int32_t GetBoundObjectReference(const BoundCurve& bound);
bool SetBoundObjectReference(const BoundCurve& bound, int32_t instanceID);

// The component of the game object of the class or a derived one; for script behaviours (class 114)
// the first whose script class is the script's or derives from it (none without a script).
Kestrum::Component* FindComponentOfClassAndScript(const Kestrum::GameObject& gameObject, int32_t classID,
                                                  Object* script);
