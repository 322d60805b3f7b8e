#include "Tools/kestrum-datagen/GameDataDescription.h"

#include "Tools/kestrum-datagen/DescriptionJson.h"

#include "Game/Creatures/Heroes/HeroTable.h"
#include "Game/GameData/GameData.h"
#include "Game/GameData/TableRowLookup.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
typedef rapidjson::Value Json;

// The rows the game reads by fixed number: every built asset must hold them.
struct FixedRow
{
    const char* member;
    int32_t row;
};
constexpr FixedRow kFixedRows[] = {
    {"heroTable", HeroTable::kTapUpgradeRow},
    {"rowTable", 0},
    {"tuningTable", 4},
    {"tuningTable", 5},
    {"tuningTable", 9},
    {"tuningTable", 17},
    {"tuningTable", 36},
    {"tuningTable", 44},
    {"tuningTable", 45},
    {"tuningTable", 50},
    {"tuningTable", 56},
    {"tuningTable", 58},
    {"tuningTable", 59},
    {"tuningTable", 60},
    {"tuningTable", 63},
    {"stageRangeTable", 3},
    {"stageRangeTable", 4},
    {"stageRangeTable", 6},
};

corvane::Object*& ReferenceAt(void* address)
{
    return *static_cast<corvane::Object**>(address);
}

// The instance fields of a class and its bases up to the engine-object base, which carries no
// data of the description's.
const corvane::Field* FindDataField(const corvane::Class& klass, const char* name)
{
    for (const corvane::Class* level = &klass; level != nullptr; level = level->GetParent())
    {
        if (std::strncmp(level->GetFullName(), "KestrumEngine.", 14) == 0 ||
            std::strcmp(level->GetFullName(), "System.Object") == 0)
            return nullptr;
        for (const corvane::Field& field : level->GetFields())
        {
            if (!field.IsStatic() && (field.flags & corvane::kFieldAccessMask) == corvane::kFieldPublic &&
                std::strcmp(field.name, name) == 0)
                return &field;
        }
    }
    return nullptr;
}

class DescriptionReader
{
public:
    explicit DescriptionReader(std::string& error) : m_Error(error) {}

    bool Fail(const std::string& path, const std::string& what)
    {
        m_Error = path + ": " + what;
        return false;
    }

    // Every key of the object a field of the class, written into the object at target.
    bool FillObject(const Json& json, const corvane::Class& klass, corvane::Object* target, const std::string& path)
    {
        if (!json.IsObject())
            return Fail(path, "must be an object");
        for (const auto& member : json.GetObject())
        {
            const std::string name = member.name.GetString();
            const corvane::Field* field = FindDataField(klass, name.c_str());
            if (field == nullptr)
                return Fail(path, std::string(klass.GetName()) + " has no field \"" + name + "\"");
            if (!FillValue(member.value, field->GetType(), reinterpret_cast<char*>(target) + field->offset,
                           path + "." + name))
                return false;
        }
        return true;
    }

private:
    template<class T>
    bool Integer(const Json& json, void* address, const std::string& path)
    {
        if (!json.IsInt64() || json.GetInt64() < std::numeric_limits<T>::min() ||
            json.GetInt64() > std::numeric_limits<T>::max())
            return Fail(path, "must be an integer that fits its field");
        *static_cast<T*>(address) = static_cast<T>(json.GetInt64());
        return true;
    }

    bool Enumeration(const Json& json, const corvane::Class& enumClass, void* address, const std::string& path)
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
        return Integer<int32_t>(json, address, path);
    }

    bool List(const Json& json, const corvane::Class& arrayClass, void* address, const std::string& path)
    {
        if (!json.IsArray())
            return Fail(path, "must be a list");
        const corvane::Class& elementClass = *arrayClass.GetElementClass();
        corvane::ArrayBase* array = corvane::NewArray(elementClass, json.Size());
        ReferenceAt(address) = array;
        for (rapidjson::SizeType i = 0; i < json.Size(); ++i)
        {
            if (!FillValue(json[i], elementClass.GetType(), array->GetElementAddress(i),
                           path + "[" + std::to_string(i) + "]"))
                return false;
        }
        return true;
    }

    bool FillValue(const Json& json, const corvane::Type& type, void* address, const std::string& path)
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
            if (type.GetClass().IsEnum() && type.GetClass().GetElementClass() == &corvane::ClassOf<int32_t>())
                return Enumeration(json, type.GetClass(), address, path);
            break;
        case corvane::TypeKind::kSZArray: return List(json, type.GetClass(), address, path);
        case corvane::TypeKind::kClass:
            // Rows are plain serializable objects; references to other assets are not described.
            if ((type.GetClass().GetFlags() & corvane::kClassSerializable) != 0)
            {
                corvane::Object* row = corvane::NewObject(type.GetClass());
                ReferenceAt(address) = row;
                return FillObject(json, type.GetClass(), row, path);
            }
            break;
        default: break;
        }
        return Fail(path, std::string("a field of type ") + type.GetClass().GetName() + " cannot be described");
    }

    std::string& m_Error;
};

const corvane::Field* FindMember(const char* name)
{
    for (const corvane::Field& field : corvane::ClassOf<GameData>().GetFields())
    {
        if (!field.IsStatic() && field.declaringClass == &corvane::ClassOf<GameData>() &&
            std::strcmp(field.name, name) == 0)
            return &field;
    }
    return nullptr;
}

// The member's row count: every member's first field is its array of rows.
int32_t RowCountOf(GameData& root, const char* member)
{
    const corvane::Field* field = FindMember(member);
    corvane::Object* table = ReferenceAt(reinterpret_cast<char*>(&root) + field->offset);
    const corvane::Field& rows = table->GetClass().GetFields().front();
    return GameDataLookup::RowCount(
        static_cast<corvane::ArrayBase*>(ReferenceAt(reinterpret_cast<char*>(table) + rows.offset)));
}
}

bool ReadGameDataDescription(const std::string& json, GameData& root, const NewTableAsset& newAsset, std::string& error)
{
    rapidjson::Document document;
    // The reader follows the tables' fields, never the input's nesting.
    if (!ParseDescriptionJson(json, document, error))
        return false;
    DescriptionReader reader(error);
    const Json& members = document;
    if (!members.IsObject())
        return reader.Fail("game data", "must be an object");
    for (const auto& member : members.GetObject())
    {
        if (FindMember(member.name.GetString()) == nullptr)
            return reader.Fail("game data", std::string("unknown member \"") + member.name.GetString() + "\"");
    }
    for (const corvane::Field& field : corvane::ClassOf<GameData>().GetFields())
    {
        if (field.IsStatic() || field.declaringClass != &corvane::ClassOf<GameData>())
            continue;
        const auto described = members.FindMember(field.name);
        if (described == members.MemberEnd())
            return reader.Fail("game data", std::string("has no ") + field.name);
        const corvane::Class& tableClass = field.GetType().GetClass();
        corvane::Object* table = newAsset(tableClass);
        // The maker's own reason, when it gave one, is kept.
        if (table == nullptr)
            return error.empty() ? reader.Fail(field.name, "its asset could not be made") : false;
        ReferenceAt(reinterpret_cast<char*>(&root) + field.offset) = table;
        if (!reader.FillObject(described->value, tableClass, table, field.name))
            return false;
    }
    for (const FixedRow& fixed : kFixedRows)
    {
        if (RowCountOf(root, fixed.member) <= fixed.row)
            return reader.Fail(fixed.member,
                               "has no row " + std::to_string(fixed.row) + ", which the game reads by its number");
    }
    return true;
}
