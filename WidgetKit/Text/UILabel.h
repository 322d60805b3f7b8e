#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "WidgetKit/Kernel/KitWidget.h"

#include <cstdint>

namespace KestrumEngine
{
class Font;
class Material;
}
class UIFont;

enum class LabelOverflow : int32_t
{
    ShrinkContent = 0,
    CropContent = 1,
    SizeToText = 2,
    HeightToText = 3,
};

enum class LabelEffect : int32_t
{
    None = 0,
    DropShadow = 1,
    FourWayOutline = 2,
    EightWayOutline = 3,
};

enum class CrispMode : int32_t
{
    Off = 0,
    DesktopOnly = 1,
    Everywhere = 2,
};

// The kit's text widget: a text with markup drawn with a kit font asset or an engine dynamic
// font. It lays its text out lazily (wrapping, and shrinking or resizing by its overflow mode)
// through the shared text engine, prints glyph quads with optional shadow or outline copies, and
// answers which character, word or link lies under a point.
class UILabel : public KitWidget
{
    CORVANE_CLASS(UILabel, KitWidget)

    using LabelList = KitGrowableList<UILabel*>;
    using Positions = KitGrowableList<KestrumEngine::Vector3>;
    using UVs = KitGrowableList<KestrumEngine::Vector2>;
    using Colours = KitGrowableList<KestrumEngine::Color32>;

    static constexpr int32_t kLargestSize = 256;
    // The message the localization sends to every root when the language changes.
    static constexpr char kLanguageChangedMessage[] = "OnLanguageChanged";
    // Key codes of the caret moves.
    static constexpr int32_t kKeyUp = 273;
    static constexpr int32_t kKeyDown = 274;
    static constexpr int32_t kKeyHome = 278;
    static constexpr int32_t kKeyEnd = 279;

    // Properties.
    corvane::String* get_text() { return text; }
    void set_text(corvane::String* value);
    KestrumEngine::Font* get_engineFont() { return engineFont; }
    void set_engineFont(KestrumEngine::Font* value);
    UIFont* get_bitmapFont() { return bitmapFont; }
    void set_bitmapFont(UIFont* value);
    int32_t get_textSize() { return textSize; }
    void set_textSize(int32_t value);
    int32_t get_textStyle() { return textStyle; }
    void set_textStyle(int32_t value);
    // Left while a listed language is shown and the label asks for it, else the stored value.
    int32_t get_textAlignment();
    void set_textAlignment(int32_t value);
    void set_parseMarkup(bool value);
    void set_symbolMode(int32_t value);
    void set_overflowMethod(LabelOverflow value);
    void set_effectMode(LabelEffect value);
    void set_effectOffset(KestrumEngine::Vector2 value);
    void set_fractionalGaps(bool value);
    int32_t get_lineLimit() { return lineLimit; }
    void set_lineLimit(int32_t value);
    bool get_multiLine() { return lineLimit != 1; }
    void set_multiLine(bool value);
    void set_effectTint(KestrumEngine::Color value);
    void set_useGradient(bool value);
    void set_gradientUpper(KestrumEngine::Color value);
    void set_gradientLower(KestrumEngine::Color value);
    void set_charGap(int32_t value);
    void set_lineGap(int32_t value);
    void set_charGapF(float value);
    void set_lineGapF(float value);
    void set_materialOverride(KestrumEngine::Material* value);
    bool get_needsLayout() { return needsLayout; }
    void set_needsLayout(bool value);
    // The name callers elsewhere use.
    void set_gradientEnabled(bool value) { set_useGradient(value); }
    // Obsolete forms, kept with their messages.
    bool get_shrinkToFit() { return Overflow() == LabelOverflow::ShrinkContent; }
    // True switches another mode to shrinking; false does nothing.
    void set_shrinkToFit(bool value);
    int32_t get_lineWidth() { return get_width(); }
    void set_lineWidth(int32_t value) { set_width(value); }
    int32_t get_lineHeight() { return get_height(); }
    void set_lineHeight(int32_t value) { set_height(value); }
    int32_t GetCharacterIndex(KestrumEngine::Vector3 worldPosition)
    {
        return GetCharacterAtWorldPosition(worldPosition, false);
    }
    int32_t GetCharacterIndex(KestrumEngine::Vector2 localPosition)
    {
        return GetCharacterAtPosition(localPosition, false);
    }

    // Derived values.
    KestrumEngine::Font* get_effectiveDynamicFont();
    int32_t get_defaultSize();
    bool get_hasFont();
    KestrumEngine::Vector2 get_effectiveGaps();
    bool get_isCrisp();
    KestrumEngine::Vector2 get_textExtent();
    KestrumEngine::Material* get_material() override;
    KestrumEngine::Texture* get_mainTexture() override;
    KestrumEngine::Shader* get_shader() override;

    // Layout.
    corvane::String* GetProcessedText();
    void RefreshLayout();
    void RunLayout() { RunLayout(false, true); }
    void RunLayout(bool legacy, bool push);
    void PushLayoutState();
    bool TryWrap(corvane::String* source, corvane::String*& wrapped);
    bool TryWrap(corvane::String* source, corvane::String*& wrapped, int32_t height);
    void SizeToContent();
    bool ApplyLanguageFont();
    void OnLanguageChanged();
    // Shows the selection of the popup list whose change is being reported, localized when the
    // list's entries are keys; nothing while no list reports.
    void ShowCurrentSelection();
    // The text ShowCurrentSelection shows, false while no list reports; the popup list installs
    // it before main (Widgets/UIPopupList.cpp).
    using SelectionSource = bool (*)(corvane::String*& text);
    static inline SelectionSource currentSelection = nullptr;
    // Show the value of the progress bar whose change is being reported, with two decimals, or as
    // a whole percentage; nothing while no bar reports.
    void ShowCurrentProgress();
    void ShowCurrentPercent();
    // The value those show, false while no bar reports; the progress bar installs it before main
    // (Widgets/KitProgressBar.cpp).
    using ProgressSource = bool (*)(float& value);
    static inline ProgressSource currentProgress = nullptr;

    // Geometry and character queries.
    void FillGeometry(Positions* positions, UVs* uvs, Colours* colours) override;
    KestrumEngine::Vector2 AlignVertices(Positions* positions, int32_t first);
    void AddEffectCopy(Positions* positions, UVs* uvs, Colours* colours, int32_t start, int32_t end, float x, float y);
    void BuildCaretAndSelection(int32_t start, int32_t end, KitGeometry* caret, KitGeometry* selection,
                                KestrumEngine::Color caretColour, KestrumEngine::Color selectionColour);
    int32_t GetCharacterAtPosition(KestrumEngine::Vector2 localPosition, bool precise);
    int32_t GetCharacterAtWorldPosition(KestrumEngine::Vector3 worldPosition, bool precise);
    int32_t MoveCharacterIndex(int32_t current, int32_t key);
    corvane::String* WordAt(int32_t index);
    corvane::String* WordAtPoint(KestrumEngine::Vector2 localPosition);
    corvane::String* LinkAt(int32_t index);
    corvane::String* LinkAtPoint(KestrumEngine::Vector2 localPosition);
    int32_t FitOffset(corvane::String* source);

    // Life cycle.
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnSetup() override;
    void OnBegin() override;
    void OnAnchorsChanged() override;
    void SnapToPixels() override;
    void NoteChange(bool alphaChanged) override;
    // Old data that sized the text by the transform's scale and bounded it by the legacy fields
    // becomes the label's own size and overflow mode; the widget base runs it while setting up a
    // label still stored that way.
    void UpgradeLegacy();
    void UpgradeFromScale() override { UpgradeLegacy(); }
    static void OnFontTextureRebuilt(KestrumEngine::Font* font);
    static LabelList* get_enabledLabels();

    int32_t crispMode = static_cast<int32_t>(CrispMode::DesktopOnly);
    KestrumEngine::Font* engineFont = nullptr;
    UIFont* bitmapFont = nullptr;
    corvane::String* text = corvane::String::Empty();
    int32_t textSize = 16;
    int32_t textStyle = 0;
    int32_t textAlignment = 0;
    bool parseMarkup = true;
    int32_t lineLimit = 0;
    bool leftAlignListedLanguages = false;
    int32_t effectMode = static_cast<int32_t>(LabelEffect::None);
    KestrumEngine::Color effectTint{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t symbolMode = 1;
    KestrumEngine::Vector2 effectOffset{1.0f, 1.0f};
    int32_t overflowMethod = static_cast<int32_t>(LabelOverflow::ShrinkContent);
    KestrumEngine::Material* materialOverride = nullptr;
    bool useGradient = false;
    KestrumEngine::Color gradientUpper{1.0f, 1.0f, 1.0f, 1.0f};
    KestrumEngine::Color gradientLower{0.7f, 0.7f, 0.7f, 1.0f};
    int32_t charGap = 0;
    int32_t lineGap = 0;
    bool fractionalGaps = false;
    float charGapF = 0.0f;
    float lineGapF = 0.0f;
    bool legacyShrink = false;
    int32_t legacyMaxWidth = 0;
    int32_t legacyMaxHeight = 0;
    float legacyLineWidth = 0.0f;
    bool legacyMultiline = true;
    KestrumEngine::Font* activeFont = nullptr;
    float pixelDensity = 1.0f;
    bool needsLayout = true;
    corvane::String* laidOutText = nullptr;
    bool premultipliedShader = false;
    KestrumEngine::Vector2 textExtent{0.0f, 0.0f};
    float fitScale = 1.0f;
    int32_t effectiveSize = 0;
    int32_t layoutWidth = 0;
    int32_t layoutHeight = 0;
    KestrumEngine::Font* savedFont = nullptr;
    UIFont* savedBitmapFont = nullptr;

private:
    LabelOverflow Overflow() { return static_cast<LabelOverflow>(overflowMethod); }
    // Sets the changed flag and asks for a layout, without running it.
    void AskLayout();
    // AskLayout, then the layout right away.
    void Relayout();
    void TrackActiveFont(KestrumEngine::Font* font);
    float RootPixelDensity(float current);
    void ClearStateFonts();
    KestrumEngine::Color VertexColour();

    static inline LabelList* s_EnabledLabels = nullptr;
    static inline bool s_RebuildHandlerAdded = false;
    static inline Positions* s_ScratchPoints = nullptr;
    static inline KitGrowableList<int32_t>* s_ScratchIndices = nullptr;
};
