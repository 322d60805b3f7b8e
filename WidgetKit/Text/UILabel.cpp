#include "WidgetKit/Text/UILabel.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Text/Font.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Text/UIFont.h"
#include "WidgetKit/Text/ZindleText.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"

using KestrumEngine::Color;
using KestrumEngine::Mathf;
using KestrumEngine::Vector2;

void UILabel::AskLayout()
{
    isChanged = true;
    needsLayout = true;
}

void UILabel::Relayout()
{
    AskLayout();
    RefreshLayout();
}

void UILabel::NoteChange(bool alphaChanged)
{
    isChanged = true;
    needsLayout = true;
    KitWidget::NoteChange(alphaChanged);
}

void UILabel::set_text(corvane::String* value)
{
    if (value == text || (value != nullptr && text != nullptr && corvane::String::op_Equality(value, text)))
        return;
    if (corvane::String::IsNullOrEmpty(value))
    {
        if (corvane::String::IsNullOrEmpty(text))
            return;
        text = corvane::String::Empty();
    }
    else
        text = value;
    FlagChanged(false);
    RefreshLayout();
}

void UILabel::set_engineFont(KestrumEngine::Font* value)
{
    if (value == engineFont)
        return;
    TrackActiveFont(nullptr);
    DetachFromPanel();
    engineFont = value;
    bitmapFont = nullptr;
    AskLayout();
    TrackActiveFont(value);
    RefreshLayout();
    if (KitAlive(activeFont))
        KitWidget::NoteChange(false);
}

void UILabel::set_bitmapFont(UIFont* value)
{
    if (value == bitmapFont)
        return;
    DetachFromPanel();
    engineFont = nullptr;
    bitmapFont = value;
    FlagChanged(false);
}

void UILabel::set_textSize(int32_t value)
{
    value = Mathf::Clamp(value, 0, kLargestSize);
    if (value == textSize)
        return;
    textSize = value;
    Relayout();
}

void UILabel::set_textStyle(int32_t value)
{
    if (value == textStyle)
        return;
    textStyle = value;
    Relayout();
}

int32_t UILabel::get_textAlignment()
{
    if (leftAlignListedLanguages)
    {
        corvane::String* language = KitGameHooks::CurrentLanguage();
        corvane::Array<corvane::String*>* names = KitGameHooks::LanguageNames();
        for (int32_t i = 0; language != nullptr && names != nullptr && i < static_cast<int32_t>(names->GetLength());
             ++i)
            if (corvane::String::op_Equality(language, (*names)[i]))
                return static_cast<int32_t>(TextAlign::Left);
    }
    return textAlignment;
}

void UILabel::set_textAlignment(int32_t value)
{
    if (value == textAlignment)
        return;
    textAlignment = value;
    Relayout();
}

void UILabel::set_parseMarkup(bool value)
{
    if (value == parseMarkup)
        return;
    parseMarkup = value;
    AskLayout();
}

void UILabel::set_symbolMode(int32_t value)
{
    if (value == symbolMode)
        return;
    symbolMode = value;
    AskLayout();
}

void UILabel::set_overflowMethod(LabelOverflow value)
{
    if (static_cast<int32_t>(value) == overflowMethod)
        return;
    overflowMethod = static_cast<int32_t>(value);
    AskLayout();
}

void UILabel::set_effectMode(LabelEffect value)
{
    if (static_cast<int32_t>(value) == effectMode)
        return;
    effectMode = static_cast<int32_t>(value);
    AskLayout();
}

void UILabel::set_effectOffset(Vector2 value)
{
    if (value == effectOffset)
        return;
    effectOffset = value;
    AskLayout();
}

void UILabel::set_fractionalGaps(bool value)
{
    if (value == fractionalGaps)
        return;
    fractionalGaps = value;
    AskLayout();
}

void UILabel::set_lineLimit(int32_t value)
{
    value = Mathf::Max(value, 0);
    if (value == lineLimit)
        return;
    lineLimit = value;
    AskLayout();
    if (Overflow() == LabelOverflow::ShrinkContent)
        FlagChanged(false);
}

void UILabel::set_multiLine(bool value)
{
    if (value == get_multiLine())
        return;
    lineLimit = value ? 0 : 1;
    AskLayout();
}

void UILabel::set_effectTint(Color value)
{
    if (value == effectTint)
        return;
    effectTint = value;
    if (effectMode != static_cast<int32_t>(LabelEffect::None))
        AskLayout();
}

void UILabel::set_useGradient(bool value)
{
    if (value == useGradient)
        return;
    useGradient = value;
    FlagChanged(false);
}

void UILabel::set_gradientUpper(Color value)
{
    if (value == gradientUpper)
        return;
    gradientUpper = value;
    if (useGradient)
        FlagChanged(false);
}

void UILabel::set_gradientLower(Color value)
{
    if (value == gradientLower)
        return;
    gradientLower = value;
    if (useGradient)
        FlagChanged(false);
}

void UILabel::set_charGap(int32_t value)
{
    if (value == charGap)
        return;
    charGap = value;
    FlagChanged(false);
}

void UILabel::set_lineGap(int32_t value)
{
    if (value == lineGap)
        return;
    lineGap = value;
    FlagChanged(false);
}

void UILabel::set_charGapF(float value)
{
    if (Mathf::Approximately(value, charGapF))
        return;
    charGapF = value;
    FlagChanged(false);
}

void UILabel::set_lineGapF(float value)
{
    if (Mathf::Approximately(value, lineGapF))
        return;
    lineGapF = value;
    FlagChanged(false);
}

void UILabel::set_materialOverride(KestrumEngine::Material* value)
{
    if (value == materialOverride)
        return;
    DetachFromPanel();
    materialOverride = value;
    FlagChanged(false);
}

void UILabel::set_shrinkToFit(bool value)
{
    if (!value || Overflow() == LabelOverflow::ShrinkContent)
        return;
    overflowMethod = static_cast<int32_t>(LabelOverflow::ShrinkContent);
    AskLayout();
}

void UILabel::set_needsLayout(bool value)
{
    needsLayout = value;
    if (value)
        isChanged = true;
}

KestrumEngine::Font* UILabel::get_effectiveDynamicFont()
{
    if (KitAlive(engineFont))
        return engineFont;
    return KitAlive(bitmapFont) ? bitmapFont->get_sourceFont() : nullptr;
}

int32_t UILabel::get_defaultSize()
{
    if (KitAlive(get_effectiveDynamicFont()))
        return textSize;
    return KitAlive(bitmapFont) ? bitmapFont->get_defaultSize() : 16;
}

bool UILabel::get_hasFont()
{
    return KitAlive(bitmapFont) || KitAlive(engineFont);
}

Vector2 UILabel::get_effectiveGaps()
{
    if (fractionalGaps)
        return Vector2(charGapF, lineGapF);
    return Vector2(static_cast<float>(charGap), static_cast<float>(lineGap));
}

bool UILabel::get_isCrisp()
{
    return KitAlive(get_effectiveDynamicFont()) && crispMode == static_cast<int32_t>(CrispMode::Everywhere);
}

Vector2 UILabel::get_textExtent()
{
    if (needsLayout)
        RunLayout(false, true);
    return textExtent;
}

void UILabel::ShowCurrentSelection()
{
    corvane::String* text = nullptr;
    if (currentSelection != nullptr && currentSelection(text))
        set_text(text);
}

void UILabel::ShowCurrentProgress()
{
    float value = 0.0f;
    if (currentProgress != nullptr && currentProgress(value))
        set_text(System::Single::ToString(value, corvane::String::New("F2")));
}

void UILabel::ShowCurrentPercent()
{
    float value = 0.0f;
    if (currentProgress != nullptr && currentProgress(value))
        set_text(corvane::String::Concat(System::Int32::ToString(Mathf::RoundToInt(value * 100.0f)),
                                         corvane::String::New("%")));
}

KestrumEngine::Material* UILabel::get_material()
{
    if (KitAlive(materialOverride))
        return materialOverride;
    if (KitAlive(bitmapFont))
        return bitmapFont->get_material();
    return KitAlive(engineFont) ? engineFont->get_material() : nullptr;
}

KestrumEngine::Texture* UILabel::get_mainTexture()
{
    KestrumEngine::Material* material = get_material();
    return KitAlive(material) ? material->get_baseTexture() : nullptr;
}

KestrumEngine::Shader* UILabel::get_shader()
{
    KestrumEngine::Material* material = get_material();
    return KitAlive(material) ? material->get_shader() : nullptr;
}

UILabel::LabelList* UILabel::get_enabledLabels()
{
    if (s_EnabledLabels == nullptr)
        s_EnabledLabels = LabelList::New();
    return s_EnabledLabels;
}

namespace ui_label_obsolete
{
using corvane::Attribute;
constexpr const char* kShrinkObsolete = "Use 'overflowMethod == UILabel.Overflow.ShrinkContent' instead";
constexpr const char* kWidthObsolete = "Use 'width' instead";
constexpr const char* kHeightObsolete = "Use 'height' instead";
constexpr const char* kIndexObsolete = "Use UILabel.GetCharacterAtPosition instead";
}

using ui_label_obsolete::Attribute;

CORVANE_DEFINE_CLASS(
    UILabel, WidgetKitAssembly, "", "UILabel", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Zindle Label")),
    CORVANE_FIELD(crispMode, corvane::kFieldPublic), CORVANE_FIELD(engineFont, corvane::kFieldPublic),
    CORVANE_FIELD(bitmapFont, corvane::kFieldPublic), CORVANE_FIELD(text, corvane::kFieldPublic),
    CORVANE_FIELD(textSize, corvane::kFieldPublic), CORVANE_FIELD(textStyle, corvane::kFieldPublic),
    CORVANE_FIELD(textAlignment, corvane::kFieldPublic), CORVANE_FIELD(parseMarkup, corvane::kFieldPublic),
    CORVANE_FIELD(lineLimit, corvane::kFieldPublic), CORVANE_FIELD(leftAlignListedLanguages, corvane::kFieldPublic),
    CORVANE_FIELD(effectMode, corvane::kFieldPublic), CORVANE_FIELD(effectTint, corvane::kFieldPublic),
    CORVANE_FIELD(symbolMode, corvane::kFieldPublic), CORVANE_FIELD(effectOffset, corvane::kFieldPublic),
    CORVANE_FIELD(overflowMethod, corvane::kFieldPublic), CORVANE_FIELD(materialOverride, corvane::kFieldPublic),
    CORVANE_FIELD(useGradient, corvane::kFieldPublic), CORVANE_FIELD(gradientUpper, corvane::kFieldPublic),
    CORVANE_FIELD(gradientLower, corvane::kFieldPublic), CORVANE_FIELD(charGap, corvane::kFieldPublic),
    CORVANE_FIELD(lineGap, corvane::kFieldPublic), CORVANE_FIELD(fractionalGaps, corvane::kFieldPublic),
    CORVANE_FIELD(charGapF, corvane::kFieldPublic), CORVANE_FIELD(lineGapF, corvane::kFieldPublic),
    CORVANE_FIELD(legacyShrink, corvane::kFieldPublic), CORVANE_FIELD(legacyMaxWidth, corvane::kFieldPublic),
    CORVANE_FIELD(legacyMaxHeight, corvane::kFieldPublic), CORVANE_FIELD(legacyLineWidth, corvane::kFieldPublic),
    CORVANE_FIELD(legacyMultiline, corvane::kFieldPublic),
    CORVANE_FIELD(activeFont, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(laidOutText, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(savedFont, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(savedBitmapFont, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_STATIC_FIELD(s_EnabledLabels, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ScratchPoints, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_ScratchIndices, corvane::kFieldPrivate), CORVANE_METHOD(Awake, corvane::kMethodPrivate),
    CORVANE_METHOD(OnEnable, corvane::kMethodPrivate), CORVANE_METHOD(OnDisable, corvane::kMethodPrivate),
    CORVANE_METHOD(OnLanguageChanged), CORVANE_METHOD(ShowCurrentSelection), CORVANE_METHOD(ShowCurrentProgress),
    CORVANE_METHOD(ShowCurrentPercent), CORVANE_METHOD(OnFontTextureRebuilt), CORVANE_METHOD(get_text),
    CORVANE_METHOD(set_text),
    CORVANE_METHOD(get_shrinkToFit).With(Attribute<System::ObsoleteAttribute>(ui_label_obsolete::kShrinkObsolete)),
    CORVANE_METHOD(set_shrinkToFit).With(Attribute<System::ObsoleteAttribute>(ui_label_obsolete::kShrinkObsolete)),
    CORVANE_METHOD(get_lineWidth).With(Attribute<System::ObsoleteAttribute>(ui_label_obsolete::kWidthObsolete)),
    CORVANE_METHOD(set_lineWidth).With(Attribute<System::ObsoleteAttribute>(ui_label_obsolete::kWidthObsolete)),
    CORVANE_METHOD(get_lineHeight).With(Attribute<System::ObsoleteAttribute>(ui_label_obsolete::kHeightObsolete)),
    CORVANE_METHOD(set_lineHeight).With(Attribute<System::ObsoleteAttribute>(ui_label_obsolete::kHeightObsolete)),
    CORVANE_METHOD_NAMED("GetCharacterIndex", static_cast<int32_t (UILabel::*)(Vector2)>(&UILabel::GetCharacterIndex))
        .With(Attribute<System::ObsoleteAttribute>(ui_label_obsolete::kIndexObsolete)),
    CORVANE_METHOD_NAMED("GetCharacterIndex",
                         static_cast<int32_t (UILabel::*)(KestrumEngine::Vector3)>(&UILabel::GetCharacterIndex))
        .With(Attribute<System::ObsoleteAttribute>(ui_label_obsolete::kIndexObsolete)),
    CORVANE_METHOD(AddEffectCopy), CORVANE_METHOD(AlignVertices), CORVANE_METHOD(BuildCaretAndSelection),
    CORVANE_METHOD(FillGeometry), CORVANE_METHOD(FitOffset), CORVANE_METHOD(GetCharacterAtPosition),
    CORVANE_METHOD(GetProcessedText), CORVANE_METHOD(LinkAt), CORVANE_METHOD(LinkAtPoint),
    CORVANE_METHOD(MoveCharacterIndex), CORVANE_METHOD(NoteChange), CORVANE_METHOD(OnAnchorsChanged),
    CORVANE_METHOD(OnBegin), CORVANE_METHOD(OnSetup), CORVANE_METHOD(PushLayoutState), CORVANE_METHOD(RefreshLayout),
    CORVANE_METHOD_NAMED("RunLayout", static_cast<void (UILabel::*)()>(&UILabel::RunLayout)),
    CORVANE_METHOD_NAMED("RunLayout", static_cast<void (UILabel::*)(bool, bool)>(&UILabel::RunLayout)),
    CORVANE_METHOD(SizeToContent), CORVANE_METHOD(SnapToPixels), CORVANE_METHOD(TrackActiveFont),
    CORVANE_METHOD_NAMED("TryWrap",
                         static_cast<bool (UILabel::*)(corvane::String*, corvane::String*&)>(&UILabel::TryWrap)),
    CORVANE_METHOD_NAMED(
        "TryWrap", static_cast<bool (UILabel::*)(corvane::String*, corvane::String*&, int32_t)>(&UILabel::TryWrap)),
    CORVANE_METHOD(UpgradeFromScale), CORVANE_METHOD(UpgradeLegacy), CORVANE_METHOD(WordAt),
    CORVANE_METHOD(WordAtPoint), CORVANE_METHOD(get_defaultSize), CORVANE_METHOD(get_material),
    CORVANE_METHOD(get_needsLayout), CORVANE_METHOD(get_textExtent), CORVANE_METHOD(set_needsLayout))
