#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <limits>
#include <string>

class DescriptionFaults;

// A readable name and the number it stands for, in lists ended by a null name.
struct NamedValue
{
    const char* name;
    int32_t value;
};

// "a, b, c" of a null-ended key list; "\"A\", \"B\"" of a null-ended name list.
std::string Listed(const char* const* keys);
std::string Listed(const NamedValue* names);

// An open end of a number's range.
inline constexpr float kNoLimit = std::numeric_limits<float>::max();

// Reads the readable members of one described object (a light, render settings, a flare element)
// into a document of the fields they set, recording a fault at the member's path for each bad or
// unknown one. Members left out set nothing.
class DescribedMembers
{
public:
    // keys: the members the object takes (null-ended), null where its other members are fields
    // that are checked elsewhere (an asset's); what names the object in faults ("\"light\"").
    DescribedMembers(const rapidjson::Value& object, const std::string& path, const char* what, const char* const* keys,
                     DescriptionFaults& faults);

    // False once a fault was recorded.
    bool Valid() const { return m_Valid; }
    rapidjson::Document& Out() { return m_Out; }
    // The member, null when left out.
    const rapidjson::Value* Find(const char* key) const;
    std::string PathOf(const char* key) const;

    // A number from low to high (above low when lowOpen; -kNoLimit and kNoLimit leave an end open).
    void Number(const char* key, const char* field, float low, float high, bool lowOpen = false);
    // A whole number from low to high; why, when given, follows the range in the fault.
    void Whole(const char* key, const char* field, int32_t low, int32_t high, const std::string& why = std::string());
    // [r, g, b] or [r, g, b, a] from 0 to 1, stored with four channels (alpha 1 when left out).
    void Colour(const char* key, const char* field);
    void Flag(const char* key, const char* field);
    // One of the names, stored as its number.
    void Named(const char* key, const char* field, const NamedValue* names);
    // The number of one of the names in out; false when it is none of them (a fault at path).
    bool Named(const rapidjson::Value& value, const std::string& path, const NamedValue* names, int32_t& out);

    void Set(const char* field, rapidjson::Value value);
    void Set(rapidjson::Value& object, const char* field, rapidjson::Value value);
    void Fault(const std::string& path, const std::string& what);

private:
    const rapidjson::Value& m_Object;
    std::string m_Path;
    DescriptionFaults& m_Faults;
    rapidjson::Document m_Out;
    bool m_Valid = true;
};
