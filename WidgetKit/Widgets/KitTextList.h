#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <cstdint>

class KitProgressBar;
class UILabel;

// One paragraph of a text list: the text as added and its wrapped lines.
class KitTextListParagraph : public corvane::Object
{
    CORVANE_CLASS(KitTextListParagraph, corvane::Object)
    static KitTextListParagraph* New();

    corvane::String* text = nullptr;
    corvane::Array<corvane::String*>* wrappedLines = nullptr;
};

// A scrolling history of text paragraphs shown in one label, a log or a chat box: it keeps at most
// a number of paragraphs, wraps each to the label's width and shows the lines that fit the label's
// height from the scroll position on. A scroll bar, the wheel, drags or code scroll it.
class KitTextList : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitTextList, KestrumEngine::CorvaneBehaviour)

    using ParagraphList = KitGrowableList<KitTextListParagraph*>;

    // Written between the shown lines.
    static constexpr char kLineSeparator[] = "\n";
    // The line step without a label.
    static constexpr float kDefaultLineStep = 20.0f;

    enum Layout : int32_t
    {
        TextLayout = 0,
        ChatLayout = 1,
    };

    bool get_IsUsable();
    float get_LineStep();
    int32_t get_ScrollableLines();
    float get_scrollPosition() { return scrollPosition; }
    void set_scrollPosition(float value);

    void AddParagraph(corvane::String* paragraphText);
    void ClearParagraphs();
    void HandleScrollNotice(float delta);
    void HandleDragNotice(KestrumEngine::Vector2 delta);
    void OnScrollBarChanged();
    void RewrapAll();
    void RefreshVisibleText();

    // The event camera's notifications.
    void OnScrollBy(float delta) { HandleScrollNotice(delta); }
    void OnDragMove(KestrumEngine::Vector2 delta) { HandleDragNotice(delta); }

    // Engine messages.
    void Start();
    void Update();

    UILabel* textLabel = nullptr;
    KitProgressBar* scrollBar = nullptr;
    int32_t layoutMode = TextLayout;
    int32_t maxParagraphs = 50;
    ParagraphList* paragraphs = ParagraphList::New();
    float scrollPosition = 0.0f;
    int32_t lineCount = 0;
    int32_t lastLabelWidth = 0;
    int32_t lastLabelHeight = 0;
};
