/*
 * Converts a JSON node to a scalar or string by testing its kind in a fixed order and falling back
 * to zero, false or empty text. Doubles pass through a clamp or a saturation before they are
 * narrowed, because casting an out-of-range double to an integer is undefined in C++. No rule
 * reports failure, so a caller cannot tell a fallback from a node that really held zero.
 */
#include "Runtime/JsonSerialization/JsonReadRules.h"

#include "Runtime/CoreServices/Logging/Format.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <strings.h>

namespace
{
// Decimal text as the float rule reads it: accumulated in double, no exponent.
double ParseDecimalPrefix(const char* text)
{
    // "-12.5e3" gives -12.5: the digits build 1 then 12, the 5 adds 0.5 at scale 0.1, and the 'e'
    // ends the loop. Leading spaces are not skipped, so " 7" gives 0.
    double sign = 1.0;
    if (*text == '+' || *text == '-')
        sign = *text++ == '-' ? -1.0 : 1.0;
    double value = 0.0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10.0 + (*text - '0');
    if (*text == '.')
    {
        double scale = 1.0;
        for (++text; *text >= '0' && *text <= '9'; ++text)
        {
            scale /= 10.0;
            value += (*text - '0') * scale;
        }
    }
    return sign * value;
}

uint32_t ReadIntegerRule(const JsonNode& node, bool isSigned)
{
    // Negative values travel as their 32-bit pattern: -5 returns 4294967291, and a caller casting
    // that to int8_t keeps the low byte 251, which is -5 again.
    if (isSigned ? node.IsInt() : node.IsUint())
        return isSigned ? static_cast<uint32_t>(node.GetInt()) : node.GetUint();
    if (node.IsNumber())
        return ClampDoubleToUInt32(node.GetDouble());
    if (node.IsString())
        return static_cast<uint32_t>(strtol(node.GetString(), nullptr, 10));
    return 0;
}
}

uint32_t ClampDoubleToUInt32(double value)
{
    // Written as a negated comparison so that NaN, which compares false with everything, takes
    // this branch too.
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967296.0)
        return 4294967295u;
    return static_cast<uint32_t>(value);
}

uint32_t ReadSignedIntegerRule(const JsonNode& node)
{
    return ReadIntegerRule(node, true);
}

uint32_t ReadUnsignedIntegerRule(const JsonNode& node)
{
    return ReadIntegerRule(node, false);
}

uint64_t Read64BitIntegerRule(const JsonNode& node)
{
    // RapidJSON reports integers up to 2^63-1 as Int64, so the unsigned test below catches just
    // the larger ones.
    if (node.IsInt64())
        return static_cast<uint64_t>(node.GetInt64());
    if (node.IsUint64())
        return node.GetUint64();
    return 0;
}

float SaturatingDoubleToFloat(double value)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    // NaN fails both range tests and stays NaN through the cast.
    if (value > kLargest)
        return std::numeric_limits<float>::max();
    if (value < -kLargest)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

float ReadFloatRule(const JsonNode& node)
{
    if (node.IsNumber())
        return SaturatingDoubleToFloat(node.GetDouble());
    if (node.IsString())
        return SaturatingDoubleToFloat(ParseDecimalPrefix(node.GetString()));
    return 0.0f;
}

double ReadDoubleRule(const JsonNode& node)
{
    if (node.IsNumber())
        return node.GetDouble();
    if (node.IsString())
        return static_cast<double>(SaturatingDoubleToFloat(ParseDecimalPrefix(node.GetString())));
    return 0.0;
}

bool ReadBoolRule(const JsonNode& node)
{
    if (node.IsBool())
        return node.GetBool();
    if (node.IsString())
        return strcasecmp(node.GetString(), "true") == 0;
    if (node.IsNumber())
        return node.GetDouble() != 0.0;
    return false;
}

std::string ReadStringRule(const JsonNode& node)
{
    if (node.IsString())
        return std::string(node.GetString());
    if (node.IsBool())
        return node.GetBool() ? "true" : "false";
    if (node.IsInt())
        return Format("%i", node.GetInt());
    if (node.IsUint())
        return Format("%u", node.GetUint());
    if (node.IsInt64())
        return Format("%lli", static_cast<long long>(node.GetInt64()));
    if (node.IsUint64())
        return Format("%llu", static_cast<unsigned long long>(node.GetUint64()));
    // Comes after the integer tests because IsNumber holds for integers as well, and 7 would
    // otherwise become "7.000000".
    if (node.IsNumber())
        return Format("%f", node.GetDouble());
    return std::string();
}
