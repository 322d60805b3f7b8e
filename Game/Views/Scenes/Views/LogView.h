#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class LogRow;
namespace KestrumEngine
{
class RectTransform;
}

// A scrolling view of many text lines that keeps only as many rows as the viewport shows and
// rewrites their texts from the scroll position every frame. The lines belong to whoever hands
// them over; the view never changes them.
class LogView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LogView, KestrumEngine::CorvaneBehaviour)

public:
    using Lines = System::Collections::Generic::List<corvane::String*>;
    using Rows = System::Collections::Generic::List<LogRow*>;

    void set_Lines(Lines* value) { lines = value; }
    // The empty text outside the list.
    corvane::String* GetLine(int32_t index);
    void Update() { Refresh(); }
    // A row height that is not above 0 (a prefab of no height) is logged once and nothing is shown.
    void Refresh();
    // The set height, or (when none is set) the row prefab's, kept from then on.
    float get_RowHeight();
    // 0 without a usable row height; never more than kMaxRows.
    int32_t get_VisibleRowCount();
    int32_t get_FirstVisibleIndex();
    // Rows up to the count are made from the prefab and stacked; those below the count are shown,
    // the others hidden. Rows are never destroyed.
    void EnsureRows(int32_t count);

    static constexpr int32_t kMaxLineLength = 1000;
    static constexpr float kMinWidth = 100.0f;
    static constexpr float kWidthMargin = 10.0f;
    // Far more than any screen shows; a row height near 0 cannot make rows without bound.
    static constexpr int32_t kMaxRows = 500;
    static constexpr char kNoRowHeightMessage[] = "The log view has no row height above 0; it shows nothing";
    static constexpr char kTooManyRowsMessage[] = "The log view's viewport holds more rows than it keeps; rows kept: ";

    KestrumEngine::RectTransform* viewport = nullptr;
    KestrumEngine::RectTransform* content = nullptr;
    KestrumEngine::RectTransform* rowContainer = nullptr;
    LogRow* rowPrefab = nullptr;
    Rows* rows = nullptr;
    Lines* lines = nullptr;
    float rowHeight = -1.0f;
    // Each problem is reported once.
    bool noRowHeightReported = false;
    bool tooManyRowsReported = false;
};
