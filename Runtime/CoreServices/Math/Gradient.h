#pragma once

#include "Runtime/CoreServices/Math/Color.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A colour ramp of up to eight colour keys and eight alpha keys, each set in increasing time
// order. The two sets share the key colours: the r, g, b bytes of key i belong to colour key i,
// its a byte to alpha key i. Times are fractions of 65535 (0 the start, 65535 the end).
// Serialized as "GradientNEW".
class Gradient
{
public:
    static constexpr int kMaxKeys = 8;

    // Two opaque white colour keys and two alpha keys at 0 and 65535; the other keys zero.
    Gradient();

    // Fewer than two colour keys: key 0's colour is repeated as key 1, the two at 0 and 65535.
    // More than eight (corrupted data): the first eight are kept, with a warning.
    void FixColorKeys();
    // The same for the alpha keys.
    void FixAlphaKeys();

    static const char* GetTypeString() { return "GradientNEW"; }
    static constexpr bool kMightContainReferences = false;
    // Eight key words, sixteen times, two counts, aligned.
    static constexpr size_t kMinimumStreamedSize = 68;

    // "key0"-"key7" ("ColorRGBA"), "ctime0"-"ctime7", "atime0"-"atime7" ("UInt16"),
    // "m_NumColorKeys", "m_NumAlphaKeys" ("UInt8"), aligned; key counts are repaired after reading.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorKeyTimes[kMaxKeys];
    uint16_t m_AlphaKeyTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

static_assert(sizeof(Gradient) == 66 && std::is_standard_layout_v<Gradient>);

// A gradient flattened for fast evaluation: one entry per distinct key time (colour and alpha
// merged), each with the gradient's colour there. inverseSpans[j] = 2^24 / (times[j] - times[j-1])
// + 1 belongs to the segment ending at entry j; entry 0 has none.
struct GradientEvaluationTable
{
    static constexpr int kMaxEntries = 2 * Gradient::kMaxKeys;

    ColorRGBA32 colors[kMaxEntries];
    uint32_t times[kMaxEntries];
    uint32_t inverseSpans[kMaxEntries];
    uint32_t count;
};

static_assert(sizeof(GradientEvaluationTable) == 196 && std::is_standard_layout_v<GradientEvaluationTable>);

void BuildGradientEvaluationTable(const Gradient& gradient, GradientEvaluationTable& table);
