#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"

#include "Runtime/Animation/Bindings/PropertyTable.h"
#include "Runtime/Animation/HumanBindingNames.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"

#include <cmath>
#include <cstring>

namespace
{
AnimationBindingRegistry* s_Registry = nullptr;

// A replacing load may bring scripts of another layout; the animators drop their bindings on the
// same list, so every table is built again from the scripts as they are now.
void ResetRegistryScriptTables()
{
    if (s_Registry != nullptr)
        s_Registry->ResetScriptTables();
}

void CreateAnimationBindingRegistry(void*)
{
    if (s_Registry != nullptr)
        return;
    s_Registry = KS_NEW_ALIGNED(AnimationBindingRegistry, MemoryLabel::Animation, 16)();
    GetEngineCallbackRegistry().afterReplacingLoad.Register(&ResetRegistryScriptTables);
}

void DestroyAnimationBindingRegistry(void*)
{
    GetEngineCallbackRegistry().afterReplacingLoad.Unregister(&ResetRegistryScriptTables);
    KS_DELETE(s_Registry, MemoryLabel::Animation);
    s_Registry = nullptr;
}

[[maybe_unused]] const int s_RegistryLifetime =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &CreateAnimationBindingRegistry, &DestroyAnimationBindingRegistry, 0);

bool IsBoundFloatOn(float value)
{
    return value > 0.001f || value < -0.001f;
}
}

AnimationBindingRegistry* GetAnimationBindingRegistry()
{
    return s_Registry;
}

uint32_t AnimationNameHash(const char* text)
{
    return Crc32Finish(Crc32Update(Crc32Init(), text, text != nullptr ? std::strlen(text) : 0));
}

AnimationBindingRegistry::AnimationBindingRegistry()
    : m_CustomBindings(),
      m_ClassTables(),
      m_ActiveStateAttribute(AnimationNameHash("m_IsActive"))
{
}

AnimationBindingRegistry::~AnimationBindingRegistry()
{
    for (PropertyTable* table : m_ClassTables)
        DestroyPropertyTable(table);
    ResetScriptTables();
}

void AnimationBindingRegistry::RegisterCustomBinding(int32_t classID, int32_t customType, IAnimationBinding* binding)
{
    if (customType < 0 || customType >= kCustomBindingSlots)
        return;
    m_Registrations.push_back(Registration{classID, customType});
    m_CustomBindings[customType] = binding;
}

IAnimationBinding* AnimationBindingRegistry::GetCustomBinding(int32_t customType) const
{
    return customType >= 0 && customType < kCustomBindingSlots ? m_CustomBindings[customType] : nullptr;
}

PropertyTable** AnimationBindingRegistry::ClassTableSlot(int32_t classID)
{
    return classID >= 0 && classID < kClassTableSlots ? &m_ClassTables[classID] : nullptr;
}

PropertyTable* AnimationBindingRegistry::ScriptTable(ScriptingClassPtr scriptClass, ScriptingObjectPtr instance,
                                                     Object& behaviour)
{
    for (PropertyTable* table : m_ScriptTables)
    {
        if (table->scriptClass == scriptClass)
            return table;
    }
    m_ScriptTables.push_back(BuildPropertyTable(kBehaviourScriptClassID, instance, scriptClass, behaviour));
    return m_ScriptTables.back();
}

void AnimationBindingRegistry::ResetScriptTables()
{
    for (PropertyTable* table : m_ScriptTables)
        DestroyPropertyTable(table);
    m_ScriptTables.clear();
}

GenericBinding MakeGenericBinding(const char* path, int32_t classID, int32_t scriptInstanceID, const char* attribute,
                                  bool isPPtrCurve)
{
    GenericBinding binding;
    binding.path = AnimationNameHash(path);
    binding.attribute = AnimationNameHash(attribute);
    binding.classID = static_cast<uint16_t>(classID);
    binding.script = PPtr<Object>(scriptInstanceID);
    binding.customType = 0;
    binding.isPPtrCurve = isPPtrCurve ? 1 : 0;
    if (classID == AnimationBindingRegistry::kAnimatorClassID && !isPPtrCurve)
    {
        const int32_t human = FindHumanBindingIndex(binding.attribute);
        if (human >= 0)
        {
            binding.attribute = static_cast<uint32_t>(human);
            binding.customType = AnimationBindingRegistry::kHumanBindingType;
            return binding;
        }
    }
    AnimationBindingRegistry* registry = GetAnimationBindingRegistry();
    if (registry == nullptr)
        return binding;
    for (const AnimationBindingRegistry::Registration& registration : registry->GetRegistrations())
    {
        if (!ClassRegistry::IsDerivedFrom(classID, registration.classID))
            continue;
        IAnimationBinding* custom = registry->GetCustomBinding(registration.customType);
        if (custom != nullptr && custom->GenerateBinding(attribute, isPPtrCurve, binding))
        {
            binding.customType = static_cast<uint8_t>(registration.customType);
            break;
        }
    }
    return binding;
}

Kestrum::Component* FindComponentOfClassAndScript(const Kestrum::GameObject& gameObject, int32_t classID,
                                                  Object* script)
{
    if (classID != CorvaneBehaviour::kClassID)
        return gameObject.QueryComponentDerivedFrom(classID);
    auto* asset = dynamic_cast<CorvaneScript*>(script);
    ScriptingClassPtr wanted = asset != nullptr ? asset->GetScriptClass() : nullptr;
    if (wanted == nullptr)
        return nullptr;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        auto* behaviour = dynamic_cast<CorvaneBehaviour*>(gameObject.GetComponentAtIndex(i));
        if (behaviour == nullptr)
            continue;
        ScriptingClassPtr own = behaviour->GetScriptClass();
        if (own != nullptr && (own == wanted || ScriptingClassHasParent(own, wanted)))
            return behaviour;
    }
    return nullptr;
}

namespace
{
// The object a binding's script instance ID names when it is a script asset.
Object* ScriptAssetOf(const GenericBinding& binding)
{
    Object* script = InstanceIDToObject(binding.script.GetInstanceID());
    return script != nullptr && ClassRegistry::IsDerivedFrom(script->GetClassID(), CorvaneScript::kClassID) ? script
                                                                                                            : nullptr;
}

int32_t ResolveCustomBinding(const GenericBinding& binding, Transform& transform, BoundCurve& bound)
{
    AnimationBindingRegistry* registry = GetAnimationBindingRegistry();
    IAnimationBinding* custom = registry != nullptr ? registry->GetCustomBinding(binding.customType) : nullptr;
    Kestrum::GameObject* gameObject = transform.GetGameObjectPtr();
    if (custom == nullptr || gameObject == nullptr)
        return -1;
    Object* script = binding.classID == CorvaneBehaviour::kClassID ? ScriptAssetOf(binding) : nullptr;
    Kestrum::Component* target = FindComponentOfClassAndScript(*gameObject, binding.classID, script);
    if (target == nullptr)
        return -1;
    BoundCurve prepared;
    prepared.kind = binding.customType;
    prepared.customBinding = custom;
    prepared.targetObject = target;
    const int32_t type = custom->BindValue(*target, binding, prepared);
    if (type != -1)
        bound = prepared;
    return type;
}
}

int32_t ResolveBinding(const GenericBinding& binding, Transform& transform, BoundCurve& bound)
{
    AnimationBindingRegistry* registry = GetAnimationBindingRegistry();
    if (registry == nullptr)
        return -1;
    if (binding.customType != 0)
        return ResolveCustomBinding(binding, transform, bound);
    switch (binding.classID)
    {
    case AnimationBindingRegistry::kBehaviourScriptClassID:
        return BindScriptProperty(*registry, binding, transform, bound);
    // The animator reads such curves itself, as parameters.
    case AnimationBindingRegistry::kAnimatorClassID: return kBindFloat;
    case AnimationBindingRegistry::kGameObjectClassID:
        // An animation never switches off the game object it plays on.
        if (binding.attribute != registry->GetActiveStateAttribute() || binding.path == 0)
            return -1;
        bound.targetPtr = nullptr;
        bound.kind = 7;
        bound.customBinding = nullptr;
        bound.targetObject = transform.GetGameObjectPtr();
        return kBindFloatToBool;
    default: return BindComponentProperty(*registry, binding, transform, bound);
    }
}

float GetBoundFloat(const BoundCurve& bound)
{
    switch (bound.kind)
    {
    case 5: return *static_cast<const float*>(bound.targetPtr);
    case 6: return *static_cast<const uint8_t*>(bound.targetPtr) != 0 ? 1.0f : 0.0f;
    case 7: return static_cast<const Kestrum::GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0f : 0.0f;
    default: return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

bool SetBoundFloat(const BoundCurve& bound, float value)
{
    switch (bound.kind)
    {
    case 7: static_cast<Kestrum::GameObject*>(bound.targetObject)->SetActive(IsBoundFloatOn(value)); return false;
    case 6:
    {
        uint8_t& stored = *static_cast<uint8_t*>(bound.targetPtr);
        const uint8_t written = IsBoundFloatOn(value) ? 1 : 0;
        const bool changed = stored != written;
        stored = written;
        return changed;
    }
    case 5:
    {
        float& stored = *static_cast<float*>(bound.targetPtr);
        // Compared as floats: a NaN always counts as a change.
        const bool changed = !(stored == value);
        stored = value;
        return changed;
    }
    default:
        if (bound.customBinding != nullptr)
            bound.customBinding->SetFloatValue(bound, value);
        return false;
    }
}

int32_t GetBoundObjectReference(const BoundCurve& bound)
{
    if (bound.kind == 9)
        return ScriptingObjectGetInstanceID(*static_cast<ScriptingObjectPtr const*>(bound.targetPtr));
    return bound.customBinding != nullptr ? bound.customBinding->GetPPtrValue(bound) : 0;
}

bool SetBoundObjectReference(const BoundCurve& bound, int32_t instanceID)
{
    if (bound.kind == 9)
    {
        ScriptingObjectPtr wrapper = GetScriptingWrapper(InstanceIDToObject(instanceID));
        auto& field = *static_cast<ScriptingObjectPtr*>(bound.targetPtr);
        const bool changed = field != wrapper;
        field = wrapper;
        return changed;
    }
    if (bound.customBinding != nullptr)
        bound.customBinding->SetPPtrValue(bound, instanceID);
    return false;
}
