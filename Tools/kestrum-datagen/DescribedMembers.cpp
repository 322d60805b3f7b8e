#include "Tools/kestrum-datagen/DescribedMembers.h"

#include "Tools/kestrum-datagen/DescriptionFaults.h"

#include <cmath>
#include <cstring>

namespace
{
typedef rapidjson::Value Json;

std::string RangeText(float low, float high, bool lowOpen)
{
    auto text = [](float number) {
        std::string written = std::to_string(number);
        written.erase(written.find_last_not_of('0') + 1);
        if (!written.empty() && written.back() == '.')
            written.pop_back();
        return written;
    };
    if (low == -kNoLimit)
        return std::string();
    if (high == kNoLimit)
        return std::string(lowOpen ? "above " : "from ") + text(low);
    return std::string(lowOpen ? "above " : "from ") + text(low) + (lowOpen ? " up to " : " to ") + text(high);
}
}

std::string Listed(const char* const* keys)
{
    std::string list;
    for (const char* const* key = keys; *key != nullptr; ++key)
        list += (list.empty() ? "" : ", ") + std::string(*key);
    return list;
}

std::string Listed(const NamedValue* names)
{
    std::string list;
    for (const NamedValue* named = names; named->name != nullptr; ++named)
        list += (list.empty() ? "\"" : ", \"") + std::string(named->name) + "\"";
    return list;
}

DescribedMembers::DescribedMembers(const Json& object, const std::string& path, const char* what,
                                   const char* const* keys, DescriptionFaults& faults)
    : m_Object(object),
      m_Path(path),
      m_Faults(faults),
      m_Out(rapidjson::kObjectType)
{
    if (!object.IsObject())
    {
        m_Valid = m_Faults.Add(path, std::string(what) + " must be an object");
        return;
    }
    if (keys == nullptr)
        return;
    for (const auto& member : object.GetObject())
    {
        bool known = false;
        for (const char* const* key = keys; *key != nullptr; ++key)
            known = known || std::strcmp(*key, member.name.GetString()) == 0;
        if (!known)
            m_Valid = m_Faults.Add(JsonMemberPath(path, member.name.GetString()),
                                   std::string(what) + " takes " + Listed(keys));
    }
}

const Json* DescribedMembers::Find(const char* key) const
{
    if (!m_Object.IsObject())
        return nullptr;
    const auto found = m_Object.FindMember(key);
    return found == m_Object.MemberEnd() ? nullptr : &found->value;
}

std::string DescribedMembers::PathOf(const char* key) const
{
    return JsonMemberPath(m_Path, key);
}

void DescribedMembers::Number(const char* key, const char* field, float low, float high, bool lowOpen)
{
    const Json* value = Find(key);
    if (value == nullptr)
        return;
    const float number = value->IsNumber() ? value->GetFloat() : 0.0f;
    if (!value->IsNumber() || !std::isfinite(number) || number < low || number > high || (lowOpen && number <= low))
    {
        const std::string range = RangeText(low, high, lowOpen);
        m_Valid = m_Faults.Add(PathOf(key), "must be a number" + (range.empty() ? range : " " + range));
        return;
    }
    Set(field, Json(number));
}

void DescribedMembers::Whole(const char* key, const char* field, int32_t low, int32_t high, const std::string& why)
{
    const Json* value = Find(key);
    if (value == nullptr)
        return;
    if (!value->IsInt() || value->GetInt() < low || value->GetInt() > high)
    {
        m_Valid = m_Faults.Add(PathOf(key), "must be a whole number from " + std::to_string(low) + " to " +
                                                std::to_string(high) + (why.empty() ? why : ": " + why));
        return;
    }
    Set(field, Json(value->GetInt()));
}

void DescribedMembers::Colour(const char* key, const char* field)
{
    const Json* value = Find(key);
    if (value == nullptr)
        return;
    bool good = value->IsArray() && (value->Size() == 3 || value->Size() == 4);
    for (rapidjson::SizeType i = 0; good && i < value->Size(); ++i)
        good = (*value)[i].IsNumber() && (*value)[i].GetFloat() >= 0.0f && (*value)[i].GetFloat() <= 1.0f;
    if (!good)
    {
        m_Valid = m_Faults.Add(PathOf(key), "must be a colour, [r, g, b] or [r, g, b, a] from 0 to 1");
        return;
    }
    Json colour(rapidjson::kArrayType);
    for (rapidjson::SizeType i = 0; i < 4; ++i)
        colour.PushBack(Json(i < value->Size() ? (*value)[i].GetFloat() : 1.0f), m_Out.GetAllocator());
    Set(field, std::move(colour));
}

void DescribedMembers::Flag(const char* key, const char* field)
{
    const Json* value = Find(key);
    if (value == nullptr)
        return;
    if (!value->IsBool())
    {
        m_Valid = m_Faults.Add(PathOf(key), "must be true or false");
        return;
    }
    Set(field, Json(value->GetBool()));
}

bool DescribedMembers::Named(const Json& value, const std::string& path, const NamedValue* names, int32_t& out)
{
    if (value.IsString())
    {
        for (const NamedValue* named = names; named->name != nullptr; ++named)
        {
            if (std::strcmp(named->name, value.GetString()) == 0)
                return out = named->value, true;
        }
    }
    return m_Valid = m_Faults.Add(path, "must be one of " + Listed(names));
}

void DescribedMembers::Named(const char* key, const char* field, const NamedValue* names)
{
    const Json* value = Find(key);
    int32_t number = 0;
    if (value != nullptr && Named(*value, PathOf(key), names, number))
        Set(field, Json(number));
}

void DescribedMembers::Set(const char* field, Json value)
{
    Set(m_Out, field, std::move(value));
}

void DescribedMembers::Set(Json& object, const char* field, Json value)
{
    object.AddMember(rapidjson::StringRef(field), std::move(value), m_Out.GetAllocator());
}

void DescribedMembers::Fault(const std::string& path, const std::string& what)
{
    m_Valid = m_Faults.Add(path, what);
}
