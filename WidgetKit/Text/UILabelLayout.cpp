/*
 * Wraps and scales a label's text, resizes the label where its mode asks for it, and keeps the
 * result until the text or size needs a new pass. RunLayout and PushLayoutState lean on each
 * other: a layout loads the shared ZindleText fields through the push, and the push runs a nested
 * layout when the pixel density differs. Those fields are static and serve all labels, so they are
 * loaded right before use and the fonts are cleared after it. The rest swaps language fonts,
 * follows font texture rebuilds and converts legacy data.
 */
#include "Platform/Corvane/ManagedConversions.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Text/Font.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Text/ZindleText.h"

using KestrumEngine::Mathf;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace ui_label_layout
{
constexpr int32_t kUnbounded = 1000000;
constexpr int32_t kMeasuringSize = 100000;

int32_t Nearest(float value)
{
    return KitMath::RoundHalfEven(value);
}

// Odd sizes go up by one, 33 to 34, so half the size is a whole number.
int32_t Evened(int32_t value)
{
    return (value & 1) != 0 ? value + 1 : value;
}
}

using ui_label_layout::Nearest;

// Only the fonts are dropped; the other fields keep this label's values until the next push.
void UILabel::ClearStateFonts()
{
    ZindleText::kitFont = nullptr;
    ZindleText::engineFont = nullptr;
}

float UILabel::RootPixelDensity(float current)
{
    KitRoot* root = get_owningRoot();
    return KitAlive(root) ? root->get_PixelAdjustment() : current;
}

// Comparing with the remembered size catches a resize that did not set needsLayout. Without a font
// RunLayout returns at once, so this hands back the previous text, or null if there was none.
corvane::String* UILabel::GetProcessedText()
{
    if (width != layoutWidth || height != layoutHeight)
    {
        layoutWidth = width;
        layoutHeight = height;
        needsLayout = true;
    }
    if (needsLayout)
        RunLayout(false, true);
    return laidOutText;
}

void UILabel::RefreshLayout()
{
    if (get_hasFont())
        RunLayout(false, true);
}

// With legacy set, the size comes from the transform's scale and the measured text becomes the
// widget's size. With push false, the caller has already loaded the ZindleText state and still
// needs its fonts afterwards.
void UILabel::RunLayout(bool legacy, bool push)
{
    using ui_label_layout::kUnbounded;
    if (!get_hasFont())
        return;
    needsLayout = false;
    isChanged = true;
    const int32_t boxW = legacy ? (legacyMaxWidth != 0 ? legacyMaxWidth : kUnbounded) : width;
    const int32_t boxH = legacy ? (legacyMaxHeight != 0 ? legacyMaxHeight : kUnbounded) : height;
    ZindleText::boxWidth = boxW;
    ZindleText::boxHeight = boxH;
    const Vector4 region = get_visibleRegion();
    const float rx = region.z - region.x;
    const float ry = region.w - region.y;
    // The text wraps within the visible share of the box: width 200 with a region from 0.25 to
    // 0.75 wraps at 100.
    ZindleText::wrapWidth = rx != 1.0f ? Nearest(rx * static_cast<float>(boxW)) : boxW;
    ZindleText::wrapHeight = ry != 1.0f ? Nearest(ry * static_cast<float>(boxH)) : boxH;
    KestrumEngine::Transform* transform = get_transformCache();
    // A legacy scale of 24 means text size 24; the absolute value covers a mirrored, negative
    // scale.
    effectiveSize = corvane::AbsInt32(legacy ? Nearest(transform->get_localScale().x) : get_defaultSize());
    fitScale = 1.0f;
    // No room to wrap gives empty text and leaves textExtent as it was. A wrap height of 0 still
    // goes on.
    if (ZindleText::wrapWidth < 1 || ZindleText::wrapHeight < 0)
    {
        laidOutText = corvane::String::Empty();
        return;
    }
    if (get_isCrisp())
        pixelDensity = RootPixelDensity(pixelDensity);
    else
        pixelDensity = 1.0f;
    if (push)
        PushLayoutState();
    const LabelOverflow mode = Overflow();
    // The unbounded limits have to come after the push, which writes the widget's own size to the
    // same fields.
    if (mode == LabelOverflow::SizeToText)
        ZindleText::boxWidth = ZindleText::wrapWidth = kUnbounded;
    if (mode == LabelOverflow::SizeToText || mode == LabelOverflow::HeightToText)
        ZindleText::boxHeight = ZindleText::wrapHeight = kUnbounded;
    if (effectiveSize < 1)
    {
        transform->set_localScale(Vector3::get_one());
        laidOutText = corvane::String::Empty();
        fitScale = 1.0f;
    }
    else
    {
        const bool dynamicFont = KitAlive(get_effectiveDynamicFont());
        // A kit font that is not dynamic has glyphs of one fixed size, so text size 24 on a
        // default size of 16 scales by 1.5. Dynamic fonts get 1.
        const float fontScale = dynamicFont || !KitAlive(bitmapFont) || bitmapFont->get_defaultSize() == 0
                                    ? 1.0f
                                    : static_cast<float>(textSize) / static_cast<float>(bitmapFont->get_defaultSize());
        int32_t newWidth = width;
        int32_t newHeight = height;
        // Shrinking tries each whole size downwards: from 20, a fit at 15 leaves fitScale at 0.75.
        // The other modes stop after the first pass, fitting or not. If size 1 still fails, the
        // text wrapped at that size stays.
        for (int32_t s = effectiveSize; s >= 1; --s)
        {
            fitScale = static_cast<float>(s) / static_cast<float>(effectiveSize);
            ZindleText::glyphScale = fitScale * fontScale;
            ZindleText::RefreshMetrics(false);
            corvane::String* wrapped = nullptr;
            const bool fits = ZindleText::Wrap(text, wrapped, true);
            laidOutText = wrapped;
            if (!fits && mode == LabelOverflow::ShrinkContent)
                continue;
            textExtent = ZindleText::MeasureText(laidOutText);
            if (mode == LabelOverflow::SizeToText || mode == LabelOverflow::HeightToText)
            {
                if (mode == LabelOverflow::SizeToText)
                {
                    newWidth = Mathf::Max(get_minimumWidth(), Nearest(textExtent.x));
                    // Undoes the region share: 50 units of text in half the width need a widget
                    // 100 wide.
                    if (rx != 1.0f)
                        newWidth = Nearest(static_cast<float>(newWidth) / rx);
                    newWidth = ui_label_layout::Evened(newWidth);
                }
                newHeight = Mathf::Max(get_minimumHeight(), Nearest(textExtent.y));
                if (ry != 1.0f)
                    newHeight = Nearest(static_cast<float>(newHeight) / ry);
                newHeight = ui_label_layout::Evened(newHeight);
            }
            if (legacy)
            {
                newWidth = Nearest(textExtent.x);
                newHeight = Nearest(textExtent.y);
                transform->set_localScale(Vector3::get_one());
            }
            break;
        }
        if (newWidth != width || newHeight != height)
        {
            ApplySize(newWidth, newHeight);
            // The new size is the laid-out one: no second pass for it.
            layoutWidth = width;
            layoutHeight = height;
            needsLayout = false;
        }
    }
    // Only the run that pushed clears the fonts; a nested run leaves them for the outer push.
    if (push)
        ClearStateFonts();
}

// Loads what ZindleText needs to wrap or print this label. Callers finish with ClearStateFonts.
void UILabel::PushLayoutState()
{
    const Vector4 region = get_visibleRegion();
    // Run a second time after a nested layout, which may have left the limits unbounded. It reads
    // width and height afresh because that layout may also have resized the widget.
    const auto setBoxes = [this, region]() {
        ZindleText::boxWidth = width;
        ZindleText::boxHeight = height;
        ZindleText::wrapWidth = Nearest(static_cast<float>(width) * (region.z - region.x));
        ZindleText::wrapHeight = Nearest(static_cast<float>(height) * (region.w - region.y));
    };
    ZindleText::textSize = effectiveSize;
    ZindleText::textStyle = textStyle;
    setBoxes();
    ZindleText::useGradient = useGradient && !(KitAlive(bitmapFont) && bitmapFont->get_packedShader());
    ZindleText::gradientLower = gradientLower;
    ZindleText::gradientUpper = gradientUpper;
    ZindleText::parseMarkup = parseMarkup;
    ZindleText::premultiplyColors = premultipliedShader;
    ZindleText::symbolMode = static_cast<SymbolMode>(symbolMode);
    ZindleText::lineLimit = lineLimit;
    const KestrumEngine::Vector2 gaps = get_effectiveGaps();
    ZindleText::charSpacing = gaps.x;
    ZindleText::lineSpacing = gaps.y;
    KestrumEngine::Font* dynamicFont = get_effectiveDynamicFont();
    if (KitAlive(dynamicFont) || !KitAlive(bitmapFont) || bitmapFont->get_defaultSize() == 0)
        ZindleText::glyphScale = fitScale;
    else
        ZindleText::glyphScale =
            fitScale * (static_cast<float>(textSize) / static_cast<float>(bitmapFont->get_defaultSize()));
    if (KitAlive(bitmapFont))
    {
        // The font at the end of the chain supplies the glyphs. One of the two font fields is set
        // to null each time, so no earlier label's font remains beside the new one.
        UIFont* last = bitmapFont->ChainEnd();
        if (last->get_isDynamic())
        {
            ZindleText::engineFont = last->sourceFont;
            ZindleText::kitFont = nullptr;
        }
        else
        {
            ZindleText::kitFont = last;
            ZindleText::engineFont = nullptr;
        }
    }
    else
    {
        ZindleText::engineFont = dynamicFont;
        ZindleText::kitFont = nullptr;
    }
    if (KitAlive(dynamicFont) && get_isCrisp())
        ZindleText::pixelDensity = RootPixelDensity(ZindleText::pixelDensity);
    else
        ZindleText::pixelDensity = 1.0f;
    // The stored layout was made for another density, so it is redone before anything is printed.
    // Passing push as false stops the two methods from calling each other endlessly.
    if (pixelDensity != ZindleText::pixelDensity)
    {
        RunLayout(false, false);
        setBoxes();
    }
    const auto align = static_cast<TextAlign>(get_textAlignment());
    if (align != TextAlign::Auto)
        ZindleText::textAlignment = align;
    else
    {
        // Auto alignment follows the pivot: column 0 is left, 1 is right, anything between is
        // middle.
        const float column = PivotFraction().x;
        ZindleText::textAlignment =
            column == 0.0f ? TextAlign::Left : (column == 1.0f ? TextAlign::Right : TextAlign::Middle);
    }
    ZindleText::RefreshMetrics(true);
}

bool UILabel::TryWrap(corvane::String* source, corvane::String*& wrapped)
{
    return TryWrap(source, wrapped, ui_label_layout::kUnbounded);
}

// Wraps at the label's width but with the given height, set after the push so that it replaces the
// label's own. The stored layout text is not replaced by the result.
bool UILabel::TryWrap(corvane::String* source, corvane::String*& wrapped, int32_t wrapHeight)
{
    PushLayoutState();
    ZindleText::boxHeight = wrapHeight;
    ZindleText::wrapHeight = wrapHeight;
    const bool fits = ZindleText::Wrap(source, wrapped, false);
    ClearStateFonts();
    return fits;
}

// Measures in a box too large to constrain ordinary text, then takes the extent: 33 by 18 becomes
// 34 by 18.
void UILabel::SizeToContent()
{
    if (!get_hasFont())
        return;
    ApplySize(ui_label_layout::kMeasuringSize, ui_label_layout::kMeasuringSize);
    RunLayout(false, true);
    ApplySize(ui_label_layout::Evened(Nearest(textExtent.x)), ui_label_layout::Evened(Nearest(textExtent.y)));
    FlagChanged(false);
}

// True means the current language is listed, even when there is no language font to set. Outside
// play mode nothing changes.
bool UILabel::ApplyLanguageFont()
{
    if (!KestrumEngine::Application::get_isPlaying())
        return false;
    corvane::String* language = KitGameHooks::CurrentLanguage();
    corvane::Array<corvane::String*>* names = KitGameHooks::LanguageNames();
    for (int32_t i = 0; language != nullptr && names != nullptr && i < static_cast<int32_t>(names->GetLength()); ++i)
        if (corvane::String::op_Equality(language, (*names)[i]))
        {
            if (KestrumEngine::Font* font = KitGameHooks::LanguageFont())
                set_engineFont(font);
            return true;
        }
    return false;
}

void UILabel::OnLanguageChanged()
{
    if (ApplyLanguageFont())
        return;
    // A label of a kit font gets that font back: the language font's setter cleared it.
    if (KitAlive(savedBitmapFont))
        set_bitmapFont(savedBitmapFont);
    else
        set_engineFont(savedFont);
}

void UILabel::Awake()
{
    // Both fonts are saved before the language font can replace them; OnLanguageChanged restores
    // from these.
    savedFont = engineFont;
    savedBitmapFont = bitmapFont;
    ApplyLanguageFont();
}

void UILabel::TrackActiveFont(KestrumEngine::Font* font)
{
    if (font != activeFont)
        activeFont = font;
}

void UILabel::OnSetup()
{
    KitWidget::OnSetup();
    // A label listed twice would be handled twice on each font texture rebuild.
    if (!get_enabledLabels()->Contains(this))
        get_enabledLabels()->Add(this);
    TrackActiveFont(get_effectiveDynamicFont());
}

void UILabel::OnEnable()
{
    KitRect::OnEnable();
    if (s_RebuildHandlerAdded)
        return;
    // The handler is static and walks all enabled labels, so one registration is enough.
    s_RebuildHandlerAdded = true;
    KestrumEngine::Font::add_textureRebuilt(
        System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::FontTextureRebuiltHandler>(), nullptr,
                                       *corvane::ClassOf<UILabel>().FindMethod("OnFontTextureRebuilt", 1)));
}

void UILabel::OnDisable()
{
    TrackActiveFont(nullptr);
    get_enabledLabels()->Remove(this);
    KitWidget::OnDisable();
}

// Two passes in this order: all labels on the font first request their characters, then each
// rejoins its panel. In a single pass a later request could still change the texture after an
// earlier label had rejoined.
void UILabel::OnFontTextureRebuilt(KestrumEngine::Font* font)
{
    LabelList* labels = get_enabledLabels();
    for (int32_t i = 0; i < labels->count; ++i)
    {
        UILabel* label = labels->GetAt(i);
        if (KitAlive(label) && label->get_effectiveDynamicFont() == font && label->text != nullptr)
            font->RequestCharactersInTexture(label->text, label->effectiveSize, label->textStyle);
    }
    for (int32_t i = 0; i < labels->count; ++i)
    {
        UILabel* label = labels->GetAt(i);
        if (KitAlive(label) && label->get_effectiveDynamicFont() == font)
        {
            label->DetachFromPanel();
            label->AttachToPanel();
        }
    }
}

void UILabel::OnBegin()
{
    KitWidget::OnBegin();
    if (legacyLineWidth > 0.0f)
    {
        // The old value is reset once converted, so a second start does not convert it again.
        legacyMaxWidth = Nearest(legacyLineWidth);
        legacyLineWidth = 0.0f;
    }
    if (!legacyMultiline)
    {
        lineLimit = 1;
        legacyMultiline = true;
    }
    KestrumEngine::Material* material = get_material();
    KestrumEngine::Shader* shader = KitAlive(material) ? material->get_shader() : nullptr;
    corvane::String* shaderName = KitAlive(shader) ? shader->get_name() : nullptr;
    // Has to be known before RefreshLayout, whose push copies it to ZindleText.
    premultipliedShader =
        shaderName != nullptr && shaderName->Contains(corvane::String::New(UIFont::kPremultipliedFragment));
    RefreshLayout();
}

// The legacy layout runs first because it reads the scale and the limits that are reset here.
void UILabel::UpgradeLegacy()
{
    RunLayout(true, true);
    if (legacyShrink)
    {
        overflowMethod = static_cast<int32_t>(LabelOverflow::ShrinkContent);
        lineLimit = 0;
    }
    if (legacyMaxWidth != 0)
    {
        // A width limit is kept: with a line limit the height follows the text, otherwise the text
        // shrinks. The shrink branch above set lineLimit to 0, so such a label keeps shrinking.
        set_width(legacyMaxWidth);
        overflowMethod =
            static_cast<int32_t>(lineLimit > 0 ? LabelOverflow::HeightToText : LabelOverflow::ShrinkContent);
    }
    else
        overflowMethod = static_cast<int32_t>(LabelOverflow::SizeToText);
    if (legacyMaxHeight != 0)
        set_height(legacyMaxHeight);
    if (KitAlive(bitmapFont))
    {
        const int32_t size = bitmapFont->get_defaultSize();
        if (height < size)
            set_height(size);
        set_textSize(size);
    }
    legacyMaxWidth = 0;
    legacyMaxHeight = 0;
    legacyShrink = false;
    ZindleTools::FitWidgetCollider(get_gameObject(), true);
}

// Anchors that fix the height, or all sides, would compete with a mode that sizes the widget from
// its text, so the label switches to shrinking.
void UILabel::OnAnchorsChanged()
{
    const LabelOverflow mode = Overflow();
    if ((mode == LabelOverflow::HeightToText && topLink->HasLiveTarget() && bottomLink->HasLiveTarget()) ||
        (mode == LabelOverflow::SizeToText && get_isFullyLinked()))
        overflowMethod = static_cast<int32_t>(LabelOverflow::ShrinkContent);
    KitWidget::OnAnchorsChanged();
}

void UILabel::SnapToPixels()
{
    if (!get_hasFont())
    {
        KitWidget::SnapToPixels();
        return;
    }
    KestrumEngine::Transform* transform = get_transformCache();
    const Vector3 position = transform->get_localPosition();
    transform->set_localPosition(Vector3(static_cast<float>(Nearest(position.x)),
                                         static_cast<float>(Nearest(position.y)),
                                         static_cast<float>(Nearest(position.z))));
    transform->set_localScale(Vector3::get_one());
    if (Overflow() == LabelOverflow::SizeToText)
    {
        SizeToContent();
        return;
    }
    const int32_t w = width;
    const int32_t h = height;
    const int32_t saved = overflowMethod;
    const int32_t measuring = ui_label_layout::kMeasuringSize;
    // HeightToText keeps its width so the lines break as before; other modes are measured
    // unbounded. The temporary shrink mode keeps RunLayout from resizing the widget itself.
    ApplySize(Overflow() != LabelOverflow::HeightToText ? measuring : width, measuring);
    overflowMethod = static_cast<int32_t>(LabelOverflow::ShrinkContent);
    RunLayout(false, true);
    overflowMethod = saved;
    // The widget may grow but not shrink: width 50 with text 73 wide becomes 73, with text 30 wide
    // stays 50. Neither side ends below 2.
    ApplySize(Mathf::Max(w, Mathf::Max(Nearest(textExtent.x), 2)), Mathf::Max(h, Mathf::Max(Nearest(textExtent.y), 2)));
    FlagChanged(false);
}
