/*
 * Decides whether two sets of layout settings would give the same text layout, and describes the
 * record to the script runtime. TextGenerator::Populate relies on that answer to reuse its last
 * result instead of laying out again.
 */
#include "ScriptAPI/Text/TextGenerationSettings.h"

#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Text/Font.h"

#include <cstddef>

namespace KestrumEngine
{
// The record crosses to script code as it is laid out here.
static_assert(offsetof(TextGenerationSettings, color) == 8 && offsetof(TextGenerationSettings, scaleFactor) == 36 &&
              offsetof(TextGenerationSettings, bestFitMinSize) == 52 &&
              offsetof(TextGenerationSettings, extents) == 72 &&
              offsetof(TextGenerationSettings, allowOutOfBounds) == 88);

namespace
{
// Compares x and y separately, so a difference in either one is enough to make the vectors
// unequal.
bool NearlyEqual(Vector2 a, Vector2 b)
{
    return Mathf::NearlyEqual(a.x, b.x) && Mathf::NearlyEqual(a.y, b.y);
}

bool NearlyEqual(const Color& a, const Color& b)
{
    return Mathf::NearlyEqual(a.r, b.r) && Mathf::NearlyEqual(a.g, b.g) && Mathf::NearlyEqual(a.b, b.b) &&
           Mathf::NearlyEqual(a.a, b.a);
}
}

// Whole numbers and flags must match exactly, floats only nearly: font sizes 14 and 15 differ,
// while scale factors a rounding error apart do not. A new field that affects the layout has to be
// compared here too, or Populate will return the old result when only that field changes.
bool TextGenerationSettings::Equals(const TextGenerationSettings& other) const
{
    return NearlyEqual(color, other.color) && fontSize == other.fontSize &&
           Mathf::NearlyEqual(scaleFactor, other.scaleFactor) && bestFitMinSize == other.bestFitMinSize &&
           bestFitMaxSize == other.bestFitMaxSize && Mathf::NearlyEqual(lineGap, other.lineGap) &&
           fontStyle == other.fontStyle && richText == other.richText && anchor == other.anchor &&
           alignToGeometry == other.alignToGeometry && bestFit == other.bestFit &&
           computeBounds == other.computeBounds && horizontalWrap == other.horizontalWrap &&
           verticalWrap == other.verticalWrap && NearlyEqual(extents, other.extents) &&
           NearlyEqual(pivot, other.pivot) && Object::op_Equality(font, other.font);
}

using corvane::kFieldPublic;

// The last flag sits at offset 88 and ends at 89; the 8-byte alignment of the font pointer rounds
// the size up to 96. The fields are listed in their memory order.
CORVANE_DEFINE_VALUE_TYPE(TextGenerationSettings, 96, KestrumEngineAssembly, "KestrumEngine", "TextGenerationSettings",
                          corvane::kClassPublic, CORVANE_FIELD(font, kFieldPublic), CORVANE_FIELD(color, kFieldPublic),
                          CORVANE_FIELD(fontSize, kFieldPublic), CORVANE_FIELD(lineGap, kFieldPublic),
                          CORVANE_FIELD(richText, kFieldPublic), CORVANE_FIELD(scaleFactor, kFieldPublic),
                          CORVANE_FIELD(fontStyle, kFieldPublic), CORVANE_FIELD(anchor, kFieldPublic),
                          CORVANE_FIELD(alignToGeometry, kFieldPublic), CORVANE_FIELD(bestFit, kFieldPublic),
                          CORVANE_FIELD(bestFitMinSize, kFieldPublic), CORVANE_FIELD(bestFitMaxSize, kFieldPublic),
                          CORVANE_FIELD(computeBounds, kFieldPublic), CORVANE_FIELD(verticalWrap, kFieldPublic),
                          CORVANE_FIELD(horizontalWrap, kFieldPublic), CORVANE_FIELD(extents, kFieldPublic),
                          CORVANE_FIELD(pivot, kFieldPublic), CORVANE_FIELD(allowOutOfBounds, kFieldPublic))
}
