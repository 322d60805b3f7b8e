/*
 * Shows a long list of lines through a small set of reused rows. Refresh first settles the row
 * height, because the row count, the first visible line and the place of each new row are all
 * computed from it. It then makes the rows it needs, fills them, sizes the content for the whole
 * list so that scrolling spans all lines, and moves the row container to the first visible line.
 * Rows keep their places inside the container; only their texts change.
 */
#include "Game/Views/Scenes/Views/LogView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Views/Scenes/Views/LogRow.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/RectTransform.h"

#include <algorithm>
#include <string>

namespace
{
bool IsLogPartAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

// The line on one row: line breaks become spaces, and a line longer than the view keeps is cut.
corvane::String* LogRowText(corvane::String* line)
{
    if (line == nullptr)
        return corvane::String::Empty();
    // The cut comes before the replacement, so at most 1000 characters are copied and scanned for
    // a row, which matters as this runs for each visible line in every frame.
    const int32_t length = std::min(line->GetLength(), LogView::kMaxLineLength);
    std::u16string text(line->GetChars(), static_cast<size_t>(length));
    std::replace(text.begin(), text.end(), u'\n', u' ');
    return corvane::String::NewUtf16(text.data(), text.size());
}
}

corvane::String* LogView::GetLine(int32_t index)
{
    if (lines == nullptr || index < 0 || index >= lines->get_Count())
        return corvane::String::Empty();
    corvane::String* line = lines->get_Item(index);
    return line != nullptr ? line : corvane::String::Empty();
}

float LogView::get_RowHeight()
{
    // The default of -1 counts as not set. A prefab height of 0 is stored but fails this test, so
    // the prefab is asked again on the next call.
    if (rowHeight > 0)
        return rowHeight;
    if (IsLogPartAlive(rowPrefab) && IsLogPartAlive(rowPrefab->rectTransform))
        rowHeight = rowPrefab->rectTransform->get_rect().height;
    return rowHeight;
}

int32_t LogView::get_VisibleRowCount()
{
    const float height = get_RowHeight();
    if (!(height > 0) || !IsLogPartAlive(viewport))
        return 0;
    const float rows = viewport->get_rect().height / height;
    // The negated test also catches infinity and not-a-number, which must not reach the rounding
    // below.
    if (!(rows <= static_cast<float>(kMaxRows)))
    {
        if (!tooManyRowsReported)
            GameLog::Error(corvane::String::New((kTooManyRowsMessage + std::to_string(kMaxRows)).c_str()));
        tooManyRowsReported = true;
        return kMaxRows;
    }
    // A part of a row counts as a whole one: a viewport of 300 with rows of 40 gives 7.5, so 8
    // rows.
    return std::max(0, KestrumEngine::Mathf::CeilToInt(rows));
}

int32_t LogView::get_FirstVisibleIndex()
{
    const float height = get_RowHeight();
    if (!(height > 0) || !IsLogPartAlive(content))
        return 0;
    // At a scroll position of 95 with rows of 40 the result is 2. Pulled past the top to -10 it is
    // -1, and Refresh leaves the row for that index empty.
    return KestrumEngine::Mathf::FloorToInt(content->get_anchoredPosition().y / height);
}

void LogView::EnsureRows(int32_t count)
{
    if (rows == nullptr)
        rows = Rows::New();
    // Without a usable prefab this ends with fewer rows than asked for, which is why the loop in
    // Refresh checks both limits.
    while (rows->get_Count() < count && IsLogPartAlive(rowPrefab))
    {
        KestrumEngine::GameObject* made = KestrumEngine::Object::Instantiate(rowPrefab->get_gameObject());
        LogRow* row = made->GetComponent<LogRow>();
        KestrumEngine::Transform* placed = made->get_transform();
        placed->SetParent(rowContainer, false);
        // The number of rows already made gives the place: with a height of 40 the third row goes
        // to -80. The place is set once, when the row is made.
        placed->set_localPosition(KestrumEngine::Vector3(0, -(get_RowHeight() * rows->get_Count()), 0));
        placed->SetAsLastSibling();
        rows->Add(row);
    }
    for (int32_t i = 0; i < rows->get_Count(); ++i)
    {
        LogRow* row = rows->get_Item(i);
        if (IsLogPartAlive(row))
            row->SetShown(i < count);
    }
}

void LogView::Refresh()
{
    if (lines == nullptr)
        return;
    if (!(get_RowHeight() > 0))
    {
        if (!noRowHeightReported)
            GameLog::Error(corvane::String::New(kNoRowHeightMessage));
        noRowHeightReported = true;
        // Hides the rows made while there was a usable height.
        EnsureRows(0);
        return;
    }
    const int32_t count = get_VisibleRowCount();
    EnsureRows(count);
    const int32_t first = get_FirstVisibleIndex();
    float width = IsLogPartAlive(viewport) ? std::max(kMinWidth, viewport->get_rect().width) : kMinWidth;
    for (int32_t i = 0; i < count && i < rows->get_Count(); ++i)
    {
        LogRow* row = rows->get_Item(i);
        if (!IsLogPartAlive(row))
            continue;
        // Added in 64 bits so that a far scroll position cannot overflow the sum.
        const int64_t index = static_cast<int64_t>(first) + i;
        if (index >= 0 && index < lines->get_Count())
        {
            row->SetText(LogRowText(lines->get_Item(static_cast<int32_t>(index))));
            // Measured after the text is set. Only the visible lines count, so the content width
            // can change while scrolling.
            width = std::max(width, row->get_Size().x);
        }
        else
            row->SetText(corvane::String::Empty());
    }
    const float height = get_RowHeight();
    // The height covers the whole list, not just the rows: 200 lines of 40 make 8000.
    if (IsLogPartAlive(content))
        content->set_sizeDelta(KestrumEngine::Vector2(width + kWidthMargin, lines->get_Count() * height));
    if (IsLogPartAlive(rowContainer))
        rowContainer->set_anchoredPositionXYZ(KestrumEngine::Vector3(0, -(first * height), 0));
}

CORVANE_DEFINE_CLASS(LogView, GameAssembly, "", "LogView", corvane::kClassPublic,
                     CORVANE_FIELD(viewport, corvane::kFieldPublic), CORVANE_FIELD(content, corvane::kFieldPublic),
                     CORVANE_FIELD(rowContainer, corvane::kFieldPublic),
                     CORVANE_FIELD(rowPrefab, corvane::kFieldPublic), CORVANE_FIELD(rows, corvane::kFieldPrivate),
                     CORVANE_FIELD(lines, corvane::kFieldPrivate), CORVANE_FIELD(rowHeight, corvane::kFieldPublic),
                     CORVANE_FIELD(noRowHeightReported, corvane::kFieldPrivate),
                     CORVANE_FIELD(tooManyRowsReported, corvane::kFieldPrivate), CORVANE_METHOD(set_Lines),
                     CORVANE_METHOD(GetLine), CORVANE_METHOD(Update), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(get_RowHeight), CORVANE_METHOD(get_VisibleRowCount),
                     CORVANE_METHOD(get_FirstVisibleIndex), CORVANE_METHOD(EnsureRows))
