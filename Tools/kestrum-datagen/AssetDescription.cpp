/*
 * Fills script objects from JSON by looking up each key as a field and writing at that field's
 * address. FillObject walks the keys, and FillValue picks the conversion by the field's type,
 * going back to FillObject for rows and to itself for list elements. The two callbacks decide
 * whether script assets and engine objects can be described. Every step passes on a path such as
 * "rows[2].name", which begins the reason when something fails. The first failure ends the whole
 * walk, and values written before it stay in place.
 */
#include "Tools/kestrum-datagen/AssetDescription.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace
{
typedef rapidjson::Value Json;

// The instance fields of a class and its bases up to the engine-object base, which carries no
// data of the description's.
const corvane::Field* FindDataField(const corvane::Class& klass, const char* name)
{
    // Starts at the class itself, so its field wins over a base's field of the same name.
    for (const corvane::Class* level = &klass; level != nullptr; level = level->GetParent())
    {
        // 14 is the length of "KestrumEngine.", so any class of that namespace ends the search,
        // even the starting one.
        if (std::strncmp(level->GetFullName(), "KestrumEngine.", 14) == 0 ||
            std::strcmp(level->GetFullName(), "System.Object") == 0)
            return nullptr;
        for (const corvane::Field& field : level->GetFields())
        {
            // A static or non-public field does not end the search; a base may still have a public
            // one of that name.
            if (!field.IsStatic() && (field.flags & corvane::kFieldAccessMask) == corvane::kFieldPublic &&
                std::strcmp(field.name, name) == 0)
                return &field;
        }
    }
    return nullptr;
}
}

// Keeps a reference to error, so the caller's string must outlive the reader. An empty callback
// switches off the field kinds that need it.
AssetDescriptionReader::AssetDescriptionReader(std::string& error, NewDescribedAsset newAsset,
                                               FindDescribedObject findObject)
    : m_Error(error),
      m_NewAsset(std::move(newAsset)),
      m_FindObject(std::move(findObject))
{
}

// Answers false so that callers can record and return in one statement. It replaces an earlier
// reason, so a caller that wants to keep one must check first, as MakeAsset does.
bool AssetDescriptionReader::Fail(const std::string& path, const std::string& what)
{
    m_Error = path + ": " + what;
    return false;
}

// The target must be an object of klass, because the offsets come from that class. Members are
// written in the order of the JSON, so a key given twice ends with its later value.
bool AssetDescriptionReader::FillObject(const Json& json, const corvane::Class& klass, corvane::Object* target,
                                        const std::string& path)
{
    if (!json.IsObject())
        return Fail(path, "must be an object");
    for (const auto& member : json.GetObject())
    {
        const std::string name = member.name.GetString();
        // An unknown key is an error, so a misspelled field name cannot pass unnoticed.
        const corvane::Field* field = FindDataField(klass, name.c_str());
        if (field == nullptr)
            return Fail(path, std::string(klass.GetName()) + " has no field \"" + name + "\"");
        // The offset counts from the start of the object. The path grows from "" to "rows" and
        // then to "rows[0].name".
        if (!FillValue(member.value, field->GetType(), reinterpret_cast<char*>(target) + field->offset,
                       path.empty() ? name : path + "." + name))
            return false;
    }
    return true;
}

// Returns null also when the asset was made but could not be filled; the reason then names the
// field.
corvane::Object* AssetDescriptionReader::MakeAsset(const Json& json, const corvane::Class& assetClass,
                                                   const std::string& path)
{
    corvane::Object* asset = m_NewAsset ? m_NewAsset(assetClass) : nullptr;
    // The maker's own reason, when it gave one, is kept.
    if (asset == nullptr)
    {
        // The general reason is written only while the error string is empty.
        if (m_Error.empty())
            Fail(path, "its asset could not be made");
        return nullptr;
    }
    return FillObject(json, assetClass, asset, path) ? asset : nullptr;
}

// T must be the field's exact width, since that many bytes are written. The range is checked
// before the cast: 40000 is refused for an int16_t, not wrapped. A number written as 2.0 is no
// integer to rapidjson and is refused as well.
template<class T>
bool AssetDescriptionReader::Integer(const Json& json, void* address, const std::string& path)
{
    if (!json.IsInt64() || json.GetInt64() < std::numeric_limits<T>::min() ||
        json.GetInt64() > std::numeric_limits<T>::max())
        return Fail(path, "must be an integer that fits its field");
    *static_cast<T*>(address) = static_cast<T>(json.GetInt64());
    return true;
}

// Writes four bytes, so the enumeration must be stored as int32_t; FillValue checks that before
// calling.
bool AssetDescriptionReader::Enumeration(const Json& json, const corvane::Class& enumClass, void* address,
                                         const std::string& path)
{
    if (json.IsString())
    {
        int64_t value = 0;
        corvane::String* name = corvane::String::New(json.GetString());
        if (!System::EnumServices::TryParse(enumClass, name, false, value) ||
            value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return Fail(path, std::string("\"") + json.GetString() + "\" names no " + enumClass.GetName());
        *static_cast<int32_t*>(address) = static_cast<int32_t>(value);
        return true;
    }
    // A number is checked only for its range, so a value without a named member is accepted.
    return Integer<int32_t>(json, address, path);
}

bool AssetDescriptionReader::List(const Json& json, const corvane::Class& arrayClass, void* address,
                                  const std::string& path)
{
    if (!json.IsArray())
        return Fail(path, "must be a list");
    const corvane::Class& elementClass = *arrayClass.GetElementClass();
    // Sized from the JSON, so an empty list gives an array of length 0, not a null field.
    corvane::ArrayBase* array = corvane::NewArray(elementClass, json.Size());
    // Stored before the elements are filled: when element 2 fails, the field keeps the array with
    // elements 0 and 1 written.
    ReferenceAt(address) = array;
    for (rapidjson::SizeType i = 0; i < json.Size(); ++i)
    {
        // Elements go through FillValue like fields do, so lists of rows, texts or further lists
        // need no code of their own.
        if (!FillValue(json[i], elementClass.GetType(), array->GetElementAddress(i),
                       path + "[" + std::to_string(i) + "]"))
            return false;
    }
    return true;
}

// The address must be storage of exactly this type, because the casts below are unchecked. Types
// with no case, and those that break out of theirs, end at the refusal after the switch.
bool AssetDescriptionReader::FillValue(const Json& json, const corvane::Type& type, void* address,
                                       const std::string& path)
{
    switch (type.GetKind())
    {
    case corvane::TypeKind::kBoolean:
        if (!json.IsBool())
            return Fail(path, "must be true or false");
        *static_cast<bool*>(address) = json.GetBool();
        return true;
    case corvane::TypeKind::kI2: return Integer<int16_t>(json, address, path);
    case corvane::TypeKind::kI4: return Integer<int32_t>(json, address, path);
    case corvane::TypeKind::kI8: return Integer<int64_t>(json, address, path);
    case corvane::TypeKind::kR4:
    case corvane::TypeKind::kR8:
        // IsNumber accepts integers too, so 3 fills a float field as 3.0.
        if (!json.IsNumber() || !std::isfinite(json.GetDouble()))
            return Fail(path, "must be a number");
        if (type.GetKind() == corvane::TypeKind::kR4)
            *static_cast<float*>(address) = json.GetFloat();
        else
            *static_cast<double*>(address) = json.GetDouble();
        return true;
    case corvane::TypeKind::kString:
        if (!json.IsString())
            return Fail(path, "must be a text");
        ReferenceAt(address) = corvane::String::New(json.GetString());
        return true;
    case corvane::TypeKind::kValueType:
        // Other structures, and enumerations of another width, are refused, since Enumeration
        // writes an int32_t.
        if (type.GetClass().IsEnum() && type.GetClass().GetElementClass() == &corvane::ClassOf<int32_t>())
            return Enumeration(json, type.GetClass(), address, path);
        break;
    case corvane::TypeKind::kSZArray: return List(json, type.GetClass(), address, path);
    // The order of these tests matters. With a maker, a ScriptableObject field is described in
    // place; only without one can it reach the finder below and be given as a path.
    case corvane::TypeKind::kClass:
        // A field of the engine's object class itself holds any engine object by reference.
        if (m_FindObject && &type.GetClass() == &corvane::ClassOf<KestrumEngine::Object>())
            return EngineObject(json, type.GetClass(), address, path);
        // Rows are plain serializable objects, described where they are used.
        if ((type.GetClass().GetFlags() & corvane::kClassSerializable) != 0)
        {
            corvane::Object* row = corvane::NewObject(type.GetClass());
            ReferenceAt(address) = row;
            // FillObject insists on an object, so null is no way to leave a row empty; the key has
            // to be left out.
            return FillObject(json, type.GetClass(), row, path);
        }
        // A referenced script asset is described where it is referenced and becomes an asset of
        // its own.
        if (m_NewAsset && type.GetClass().IsSubclassOf(corvane::ClassOf<KestrumEngine::ScriptableObject>(), false))
        {
            // A failed asset leaves null in the field, and MakeAsset has already recorded why.
            ReferenceAt(address) = MakeAsset(json, type.GetClass(), path);
            return ReferenceAt(address) != nullptr;
        }
        if (m_FindObject && type.GetClass().IsSubclassOf(corvane::ClassOf<KestrumEngine::Object>(), false))
            return EngineObject(json, type.GetClass(), address, path);
        break;
    default: break;
    }
    return Fail(path, std::string("a field of type ") + type.GetClass().GetName() + " cannot be described");
}

// Needs m_FindObject to be set, which FillValue tests before both calls; an empty std::function
// would throw. The field is written only once the found object has passed every check.
bool AssetDescriptionReader::EngineObject(const Json& json, const corvane::Class& fieldClass, void* address,
                                          const std::string& path)
{
    // An explicit null clears the reference, while a key left out keeps the field's default.
    if (json.IsNull())
    {
        ReferenceAt(address) = nullptr;
        return true;
    }
    // Exactly {"asset": "Path"}: a member lookup is only asked of an object.
    if (!json.IsObject() || json.MemberCount() != 1 || !json.HasMember("asset") || !json["asset"].IsString())
        return Fail(path, "must be {\"asset\": \"Path\"} or null");
    const std::string target = json["asset"].GetString();
    corvane::Object* found = m_FindObject(target);
    if (found == nullptr)
        return Fail(path, "\"" + target + "\" names no prefab or asset of the description");
    // A prefab stands for its component of the field's class.
    auto* prefab = dynamic_cast<KestrumEngine::GameObject*>(found);
    // For a field of a component class, the path of a prefab yields the prefab's component. For
    // other fields, such as one of GameObject, the prefab itself goes on to the class check.
    if (prefab != nullptr && fieldClass.IsSubclassOf(corvane::ClassOf<KestrumEngine::Component>(), false))
    {
        KestrumEngine::Component* component = prefab->GetComponent(System::Type::From(fieldClass));
        if (component == nullptr)
            return Fail(path, "\"" + target + "\" has no " + fieldClass.GetName());
        found = component;
    }
    // Covers assets and prefabs alike, so a path to an object of the wrong class never reaches the
    // field.
    if (!found->GetClass().IsSubclassOf(fieldClass, false))
        return Fail(path, "\"" + target + "\" is no " + fieldClass.GetName());
    ReferenceAt(address) = found;
    return true;
}
