#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <cstdint>

namespace corvane
{
class String;
class ArrayBase;
}

namespace System
{
class Type;
}

namespace KestrumEngine
{
enum class HideFlags : int32_t
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
CORVANE_DECLARE_ENUM(HideFlags)

// The argument exception's message of Instantiate(null).
inline constexpr char kInstantiateNullMessage[] = "The Object you want to instantiate is null.";

// The script twin of an engine object: its instance ID and the engine object's address (zero once
// the engine object is destroyed). A destroyed twin equals null and tests false; compare twins with
// op_Equality or hold them through Ref<T> (Ref.h), never with a raw pointer comparison.
class Object : public corvane::Object
{
    CORVANE_CLASS(Object, corvane::Object)
    int32_t m_InstanceID = 0;
    void* m_CachedPtr = nullptr;

    int32_t GetInstanceID() const { return m_InstanceID; }
    int32_t GetHashCode() override { return m_InstanceID; }
    void* GetNativePointer() const { return m_CachedPtr; }
    // The same engine object, where null also stands for every destroyed object.
    bool Equals(corvane::Object* other) override;

    // Null raises the null-reference exception; otherwise whether the engine object is alive.
    static bool IsAlive(Object* object);
    static bool SameEngineObject(Object* a, Object* b);
    static bool op_Equality(Object* a, Object* b) { return SameEngineObject(a, b); }
    static bool op_Inequality(Object* a, Object* b) { return !SameEngineObject(a, b); }
    // The truth test: false for null and destroyed objects; never raises.
    static bool op_Implicit(Object* object) { return object != nullptr && object->m_CachedPtr != nullptr; }

    corvane::String* get_name();
    void set_name(corvane::String* name);
    HideFlags get_hideFlags();
    void set_hideFlags(HideFlags flags);
    // "name (Type)", made by the engine; the static form accepts null and destroyed objects.
    corvane::String* ToString() { return ToString(this); }
    static corvane::String* ToString(Object* object);

    // Raises the argument exception carrying the message when value is null.
    static void RequireArgument(corvane::Object* value, corvane::String* message);
    static void RequireArgument(corvane::Object* value, const char* message);
    static Object* Instantiate(Object* source);
    static Object* Instantiate(Object* source, Vector3 position, Quaternion rotation);
    static Object* Internal_InstantiateSingle(Object* source, Vector3 position, Quaternion rotation);
    static Object* Internal_CloneSingle(Object* source);
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    static void DestroyObject(Object* object, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object* object, bool allowDestroyingAssets = false);
    static void DontDestroyOnLoad(Object* object);
    // Arrays of the searched class (Object[] to script code).
    static corvane::ArrayBase* FindObjectsOfType(System::Type* type);
    // The first live scene object of the type, or null; a type that is not an engine-object type
    // raises the null-reference exception (after the engine's log).
    static Object* FindObjectOfType(System::Type* type);
    static corvane::ArrayBase* FindSceneObjectsOfType(System::Type* type);
    static corvane::ArrayBase* FindObjectsOfTypeIncludingAssets(System::Type* type);
    static bool DoesObjectWithInstanceIDExist(int32_t instanceID);

    // Typed forms; a result that is not a T raises the invalid-cast exception.
    template<class T>
    static T* Instantiate(T* source);
    template<class T>
    static T* FindObjectOfType();
    template<class T>
    static corvane::Array<T*>* FindObjectsOfType();
};
}

namespace KestrumEngine
{
template<class T>
T* Object::Instantiate(T* source)
{
    RequireArgument(source, kInstantiateNullMessage);
    return StrictCast<T>(Internal_CloneSingle(source));
}

template<class T>
T* Object::FindObjectOfType()
{
    return StrictCast<T>(FindObjectOfType(TypeOf<T>()));
}

template<class T>
corvane::Array<T*>* Object::FindObjectsOfType()
{
    return CastObjectArray<T>(FindObjectsOfType(TypeOf<T>()));
}
}
