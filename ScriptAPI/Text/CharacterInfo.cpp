/*
 * Turns the float metrics of a glyph record into whole numbers and describes the record's layout
 * to the script runtime. Nothing is stored: each metric is worked out from the rectangles on every
 * call.
 */
#include "ScriptAPI/Text/CharacterInfo.h"

#include "Platform/Corvane/ManagedConversions.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <cstddef>

namespace KestrumEngine
{
// Fonts fill the record in place, so its layout is the one their natives write.
static_assert(offsetof(CharacterInfo, uv) == 4 && offsetof(CharacterInfo, vert) == 20 &&
              offsetof(CharacterInfo, width) == 36 && offsetof(CharacterInfo, flipped) == 48);

int32_t CharacterInfo::get_advance() const
{
    return corvane::ConvertToInt32(width);
}

int32_t CharacterInfo::get_minX() const
{
    return corvane::ConvertToInt32(vert.x);
}

// Adds before converting, so the fractions count together: x 1.6 and width 6.6 give 8, where
// converting each first would give 7.
int32_t CharacterInfo::get_maxX() const
{
    return corvane::ConvertToInt32(vert.x + vert.width);
}

// The height is negative, so the sum is the lower edge: y 10 and height -12 give a minimum of -2
// and a maximum of 10.
int32_t CharacterInfo::get_minY() const
{
    return corvane::ConvertToInt32(vert.y + vert.height);
}

int32_t CharacterInfo::get_maxY() const
{
    return corvane::ConvertToInt32(vert.y);
}

using corvane::kFieldPublic;

// 52 is the flag's offset 48 plus its one byte, rounded up to the 4-byte alignment.
CORVANE_DEFINE_VALUE_TYPE(CharacterInfo, 52, KestrumEngineAssembly, "KestrumEngine", "CharacterInfo",
                          corvane::kClassPublic, CORVANE_FIELD(index, kFieldPublic), CORVANE_FIELD(uv, kFieldPublic),
                          CORVANE_FIELD(vert, kFieldPublic), CORVANE_FIELD(width, kFieldPublic),
                          CORVANE_FIELD(size, kFieldPublic), CORVANE_FIELD(style, kFieldPublic),
                          CORVANE_FIELD(flipped, kFieldPublic), CORVANE_METHOD(get_advance), CORVANE_METHOD(get_minX),
                          CORVANE_METHOD(get_maxX), CORVANE_METHOD(get_minY), CORVANE_METHOD(get_maxY),
                          CORVANE_METHOD(get_uvBottomLeft), CORVANE_METHOD(get_uvBottomRight),
                          CORVANE_METHOD(get_uvTopRight), CORVANE_METHOD(get_uvTopLeft),
                          CORVANE_METHOD(get_uvLowerLeftRaw), CORVANE_METHOD(get_uvLowerRightRaw),
                          CORVANE_METHOD(get_uvUpperRightRaw), CORVANE_METHOD(get_uvUpperLeftRaw))
}
