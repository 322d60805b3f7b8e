/*
 * Turns a label's laid-out text into glyph, caret and selection vertices, and maps points and
 * caret keys to character indexes. The methods that draw or locate text share one order:
 * GetProcessedText brings the layout up to date, PushLayoutState loads the shared ZindleText
 * fields, ZindleText builds, and ClearStateFonts drops the fonts. The layout comes first because a
 * layout run can end by clearing those fonts. AlignVertices then moves the result into the label's
 * own space. Word and link lookups cut from the raw text.
 */
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/QualitySettings.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Text/ZindleText.h"

#include <string_view>

using KestrumEngine::Color;
using KestrumEngine::Color32;
using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace ui_label_geometry
{
constexpr int32_t kLinearColorSpace = 1;
// What ends a word for WordAt.
constexpr char16_t kWordEnds[] = u" ,.\n";
constexpr std::u16string_view kLinkOpening = u"[url=";
constexpr std::u16string_view kLinkClosing = u"[/url]";

// Converts only in the linear colour space, where 0.5 becomes about 0.218; alpha keeps its value.
Color ToLinear(Color colour)
{
    if (KestrumEngine::QualitySettings::get_activeColorSpace() == kLinearColorSpace)
    {
        colour.r = Mathf::Pow(colour.r, 2.2f);
        colour.g = Mathf::Pow(colour.g, 2.2f);
        colour.b = Mathf::Pow(colour.b, 2.2f);
    }
    return colour;
}
}

// effectiveAlpha replaces the colour's own alpha instead of multiplying it. Premultiplying comes
// before the power curve; swapping them would change the result.
Color UILabel::VertexColour()
{
    Color colour = get_color();
    colour.a = effectiveAlpha;
    if (KitAlive(bitmapFont) && bitmapFont->get_premultipliedAlphaShader())
        colour = ZindleTools::PremultiplyAlpha(colour);
    return ui_label_geometry::ToLinear(colour);
}

void UILabel::FillGeometry(Positions* positions, UVs* uvs, Colours* colours)
{
    if (!get_hasFont())
        return;
    const Color colour = VertexColour();
    corvane::String* shown = GetProcessedText();
    const int32_t first = positions->count;
    PushLayoutState();
    ZindleText::baseTint = colour;
    ZindleText::BuildTextMesh(shown, positions, uvs, colours);
    ClearStateFonts();
    AlignVertices(positions, first);
    // A packed shader ends the fill here, without effect copies and without RunAfterFill.
    if (KitAlive(bitmapFont) && bitmapFont->get_packedShader())
        return;
    const float x = effectOffset.x;
    const float y = effectOffset.y;
    int32_t start = first;
    int32_t end = positions->count;
    // The start of the range the last effect step moved (the text itself without effects).
    int32_t lastMoved = first;
    // Each step shifts and tints the current range and appends its untouched twin, which becomes
    // the next range. With one quad at 0 to 3, the first step makes that the shadow and puts the
    // clean text at 4 to 7, so the text stays last, over its copies.
    const auto copy = [&](float dx, float dy) {
        lastMoved = start;
        AddEffectCopy(positions, uvs, colours, start, end, dx, dy);
        start = end;
        end = positions->count;
    };
    const auto mode = static_cast<LabelEffect>(effectMode);
    if (mode != LabelEffect::None)
        copy(x, -y);
    if (mode == LabelEffect::FourWayOutline || mode == LabelEffect::EightWayOutline)
    {
        copy(-x, y);
        copy(x, y);
        copy(-x, -y);
    }
    if (mode == LabelEffect::EightWayOutline)
    {
        copy(-x, 0.0f);
        copy(x, 0.0f);
        copy(0.0f, y);
        copy(0.0f, -y);
    }
    // After a four-way outline of one quad starting at 0, lastMoved is 12, the last copy, and the
    // clean text begins at 16.
    RunAfterFill(lastMoved, positions, uvs, colours);
}

void UILabel::AddEffectCopy(Positions* positions, UVs* uvs, Colours* colours, int32_t start, int32_t end, float x,
                            float y)
{
    if (start >= end)
        return;
    const float a = effectTint.a * effectiveAlpha;
    const bool premultiplied = KitAlive(bitmapFont) && bitmapFont->get_premultipliedAlphaShader();
    for (int32_t i = start; i < end; ++i)
    {
        // The twin is appended before the vertex is shifted and tinted, or it would carry the
        // effect instead of the text.
        positions->Add(positions->GetAt(i));
        uvs->Add(uvs->GetAt(i));
        colours->Add(colours->GetAt(i));
        Vector3 p = positions->GetAt(i);
        p.x += x;
        p.y += y;
        positions->SetAt(i, p);
        const Color32 original = colours->GetAt(i);
        Color effect(effectTint.r, effectTint.g, effectTint.b, a);
        // A see-through glyph fades its effect in proportion: with a at 0.5 and a vertex alpha of
        // 51, the effect gets 0.5 * 0.2 = 0.1.
        if (original.a != 255)
            effect.a = a * (static_cast<float>(original.a) / 255.0f);
        if (premultiplied)
            effect = ZindleTools::PremultiplyAlpha(effect);
        colours->SetAt(i, Color32(effect));
    }
}

// Shifts the vertices from first on to suit the pivot and returns the shift. With width 100,
// height 40, text height 20 and pivot fractions of 0.5, x moves by -50 and y by 20 - 10 = 10.
Vector2 UILabel::AlignVertices(Positions* positions, int32_t first)
{
    const Vector2 pivotFraction = PivotFraction();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const auto lerp = [](float a, float b, float t) { return a + (b - a) * Mathf::Saturate(t); };
    float fx = lerp(0.0f, -w, pivotFraction.x);
    // Before rounding the two terms add up to textExtent.y * (1 - pivot y): the full text height
    // at 0, nothing at 1.
    float fy = lerp(h, 0.0f, pivotFraction.y) + lerp(textExtent.y - h, 0.0f, pivotFraction.y);
    fx = static_cast<float>(KitMath::RoundHalfEven(fx));
    fy = static_cast<float>(KitMath::RoundHalfEven(fy));
    for (int32_t i = first; i < positions->count; ++i)
    {
        Vector3 p = positions->GetAt(i);
        p.x += fx;
        p.y += fy;
        positions->SetAt(i, p);
    }
    return Vector2(fx, fy);
}

// Both geometries are emptied before the early return, so a label without a font keeps no stale
// caret. Without a caret geometry the selection is not built either.
void UILabel::BuildCaretAndSelection(int32_t start, int32_t end, KitGeometry* caret, KitGeometry* selection,
                                     Color caretColour, Color selectionColour)
{
    if (caret != nullptr)
        caret->Reset();
    if (selection != nullptr)
        selection->Reset();
    if (!get_hasFont() || caret == nullptr)
        return;
    corvane::String* shown = GetProcessedText();
    PushLayoutState();
    const int32_t c0 = caret->positions->count;
    // ZindleText is handed only position lists, so this adds one texture coordinate and one colour
    // per new position to keep the three lists level.
    const auto paint = [this](KitGeometry* geometry, int32_t from, Color colour) {
        colour.a *= effectiveAlpha;
        for (int32_t i = from; i < geometry->positions->count; ++i)
        {
            geometry->texCoords->Add(Vector2(0.5f, 0.5f));
            geometry->colours->Add(Color32(colour));
        }
    };
    if (start != end && selection != nullptr)
    {
        const int32_t s0 = selection->positions->count;
        ZindleText::BuildCaretAndSelection(shown, start, end, caret->positions, selection->positions);
        if (selection->positions->count > s0)
        {
            AlignVertices(selection->positions, s0);
            paint(selection, s0, selectionColour);
        }
    }
    else
        ZindleText::BuildCaretAndSelection(shown, start, end, caret->positions, nullptr);
    AlignVertices(caret->positions, c0);
    paint(caret, c0, caretColour);
    ClearStateFonts();
}

// A precise query tests character boxes, the other takes the nearest caret stop. No font and empty
// text both answer 0.
int32_t UILabel::GetCharacterAtPosition(Vector2 localPosition, bool precise)
{
    if (!get_hasFont())
        return 0;
    corvane::String* shown = GetProcessedText();
    if (corvane::String::IsNullOrEmpty(shown))
        return 0;
    // The two lists are created together, so testing one is enough. All labels share them, so each
    // use has to leave them empty for the next.
    if (s_ScratchPoints == nullptr)
    {
        s_ScratchPoints = Positions::New();
        s_ScratchIndices = KitGrowableList<int32_t>::New();
    }
    PushLayoutState();
    if (precise)
        ZindleText::BuildCharacterBoxes(shown, s_ScratchPoints, s_ScratchIndices);
    else
        ZindleText::BuildCaretStops(shown, s_ScratchPoints, s_ScratchIndices);
    int32_t found = 0;
    if (s_ScratchPoints->count > 0)
    {
        AlignVertices(s_ScratchPoints, 0);
        found =
            precise
                ? ZindleText::FindCharacterInBoxes(s_ScratchPoints, s_ScratchIndices, localPosition.x, localPosition.y)
                : ZindleText::FindNearestCharacter(s_ScratchPoints, s_ScratchIndices, localPosition.x, localPosition.y);
        s_ScratchPoints->Clear();
        s_ScratchIndices->Clear();
    }
    ClearStateFonts();
    return found;
}

int32_t UILabel::GetCharacterAtWorldPosition(Vector3 worldPosition, bool precise)
{
    const Vector3 local = get_transformCache()->InverseTransformPoint(worldPosition);
    return GetCharacterAtPosition(Vector2(local.x, local.y), precise);
}

// Shifts the point of the current caret stop and takes the stop nearest to it. When that yields no
// other stop, Up and Home go to 0, Down and End to the length of the shown text, and other keys
// keep the index.
int32_t UILabel::MoveCharacterIndex(int32_t current, int32_t key)
{
    if (!get_hasFont())
        return current;
    corvane::String* shown = GetProcessedText();
    if (corvane::String::IsNullOrEmpty(shown))
        return 0;
    if (s_ScratchPoints == nullptr)
    {
        s_ScratchPoints = Positions::New();
        s_ScratchIndices = KitGrowableList<int32_t>::New();
    }
    const float h = static_cast<float>(get_defaultSize());
    PushLayoutState();
    ZindleText::BuildCaretStops(shown, s_ScratchPoints, s_ScratchIndices);
    if (s_ScratchPoints->count > 0)
        AlignVertices(s_ScratchPoints, 0);
    const float lineStep = h + get_effectiveGaps().y;
    for (int32_t i = 0; i < s_ScratchIndices->count; ++i)
    {
        if (s_ScratchIndices->GetAt(i) != current)
            continue;
        Vector3 p = s_ScratchPoints->GetAt(i);
        if (key == kKeyUp)
            p.y += lineStep;
        else if (key == kKeyDown)
            p.y -= lineStep;
        else if (key == kKeyHome)
            p.x -= 1000.0f;
        else if (key == kKeyEnd)
            p.x += 1000.0f;
        const int32_t nearest = ZindleText::FindNearestCharacter(s_ScratchPoints, s_ScratchIndices, p.x, p.y);
        if (nearest != current)
        {
            s_ScratchPoints->Clear();
            s_ScratchIndices->Clear();
            ClearStateFonts();
            return nearest;
        }
        break;
    }
    s_ScratchPoints->Clear();
    s_ScratchIndices->Clear();
    ClearStateFonts();
    if (key == kKeyUp || key == kKeyHome)
        return 0;
    if (key == kKeyDown || key == kKeyEnd)
        return shown->GetLength();
    return current;
}

corvane::String* UILabel::WordAt(int32_t index)
{
    if (index == -1 || text == nullptr || index >= text->GetLength())
        return nullptr;
    if (index < 0)
        return nullptr;
    const std::u16string_view view(text->GetChars(), static_cast<size_t>(text->GetLength()));
    // The start looks back for a space or newline only, while the end also stops at a comma or
    // full stop. In "go to, now" index 3 gives 3 to 5, "to"; index 6, the space, gives start 7 and
    // end 6, so null.
    const size_t lastBreak = view.find_last_of(u" \n", static_cast<size_t>(index));
    const int32_t start = lastBreak == std::u16string_view::npos ? 0 : static_cast<int32_t>(lastBreak) + 1;
    const size_t found = view.find_first_of(ui_label_geometry::kWordEnds, static_cast<size_t>(index));
    const int32_t end = found == std::u16string_view::npos ? text->GetLength() : static_cast<int32_t>(found);
    if (end <= start)
        return nullptr;
    return ZindleText::StripSymbols(text->Substring(start, end - start));
}

corvane::String* UILabel::WordAtPoint(Vector2 localPosition)
{
    return WordAt(GetCharacterAtPosition(localPosition, true));
}

// Returns the target of the link around the index. In "[url=a]hi[/url]" index 7 finds the opening
// at 0, the target at 5 and the bracket at 6, giving "a".
corvane::String* UILabel::LinkAt(int32_t index)
{
    using ui_label_geometry::kLinkClosing;
    using ui_label_geometry::kLinkOpening;
    if (index == -1 || text == nullptr || index < 0 || index >= text->GetLength() - 6)
        return nullptr;
    const std::u16string_view view(text->GetChars(), static_cast<size_t>(text->GetLength()));
    size_t opening = view.compare(static_cast<size_t>(index), kLinkOpening.size(), kLinkOpening) == 0
                         ? static_cast<size_t>(index)
                         : view.rfind(kLinkOpening, static_cast<size_t>(index));
    if (opening == std::u16string_view::npos)
        return nullptr;
    const size_t targetStart = opening + kLinkOpening.size();
    const size_t closing = view.find(u']', targetStart);
    if (closing == std::u16string_view::npos)
        return nullptr;
    // A closing tag that starts before the index means the link is already over. A link without
    // one runs to the end of the text.
    const size_t endTag = view.find(kLinkClosing, closing);
    if (endTag != std::u16string_view::npos && endTag < static_cast<size_t>(index))
        return nullptr;
    return text->Substring(static_cast<int32_t>(targetStart), static_cast<int32_t>(closing - targetStart));
}

corvane::String* UILabel::LinkAtPoint(Vector2 localPosition)
{
    return LinkAt(GetCharacterAtPosition(localPosition, true));
}

// The two overrides have to follow the push, which writes the label's own settings to the same
// fields; the next push writes them again.
int32_t UILabel::FitOffset(corvane::String* source)
{
    PushLayoutState();
    ZindleText::parseMarkup = false;
    ZindleText::symbolMode = SymbolMode::Off;
    const int32_t offset = ZindleText::FitTailOffset(source);
    ClearStateFonts();
    return offset;
}
