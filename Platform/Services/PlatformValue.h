#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace services
{
// A value of the platform's property-list kind, as notification payloads and user-info dictionaries
// hold them: dictionaries (in their enumeration order), arrays, texts, byte data, dates (seconds
// since 2001-01-01 00:00:00 UTC), numbers with their one-letter type code, and the null marker a
// payload uses for a JSON null.
class PlatformValue
{
public:
    enum class Kind
    {
        kNull,
        kDictionary,
        kArray,
        kString,
        kData,
        kDate,
        kNumber,
    };
    using Entry = std::pair<PlatformValue, PlatformValue>;

    PlatformValue() = default;

    static PlatformValue Null() { return PlatformValue(); }
    static PlatformValue Dictionary(std::vector<Entry> entries = {});
    static PlatformValue Array(std::vector<PlatformValue> elements = {});
    static PlatformValue String(std::string text);
    static PlatformValue Data(std::vector<uint8_t> bytes);
    static PlatformValue Date(double secondsSinceReferenceDate);
    // Type codes: 'c' bool, 'i' int32, 'q' int64, 'f' float, 'd' double; other codes are kept as
    // given (a number of a kind scripts have no form for).
    static PlatformValue Bool(bool value);
    static PlatformValue Int32(int32_t value);
    static PlatformValue Int64(int64_t value);
    static PlatformValue Float(float value);
    static PlatformValue Double(double value);
    static PlatformValue Number(std::string typeCode, double value);

    Kind GetKind() const { return m_Kind; }
    bool Is(Kind kind) const { return m_Kind == kind; }

    // Dictionary access: the value of the text key, null when absent or not a dictionary.
    const PlatformValue* Find(const std::string& key) const;
    // Adds the entry, or replaces the value of an equal key.
    void Set(PlatformValue key, PlatformValue value);
    const std::vector<Entry>& Entries() const { return m_Entries; }
    const std::vector<PlatformValue>& Elements() const { return m_Elements; }
    void Append(PlatformValue element) { m_Elements.push_back(std::move(element)); }

    // A text's characters; empty for every other kind.
    const std::string& Text() const;
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    double Seconds() const { return m_Number; }
    // A number's type code; empty for every other kind.
    const std::string& TypeCode() const;

    // Number readings, converting as the platform does (a text reads as its leading number).
    bool BoolValue() const;
    int32_t IntValue() const;
    int64_t IntegerValue() const;
    float FloatValue() const;
    double DoubleValue() const;

    bool operator==(const PlatformValue& other) const;
    bool operator!=(const PlatformValue& other) const { return !(*this == other); }

private:
    explicit PlatformValue(Kind kind) : m_Kind(kind) {}

    Kind m_Kind = Kind::kNull;
    std::string m_Text; // a text, or a number's type code
    std::vector<uint8_t> m_Bytes;
    std::vector<Entry> m_Entries;
    std::vector<PlatformValue> m_Elements;
    double m_Number = 0; // a number's value (exact for 64-bit integers below 2^53), a date's seconds
    int64_t m_Integer = 0;
};
}
