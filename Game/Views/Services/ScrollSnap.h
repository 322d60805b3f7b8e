#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ScrollRect;

// A horizontal scroll view of equal pages: it goes to a page at once or glides there, and once the
// player lets the content go it settles on the nearest page.
class ScrollSnap : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScrollSnap, KestrumEngine::CorvaneBehaviour)

    // A paged view starts on its first page (or the one it was sent to before).
    void Start() { GoToPage(targetPage, gliding); }
    // The page is clamped to the pages there are.
    void GoToPage(int32_t page, bool animate);
    // The page nearest to the scroll position.
    int32_t GetCurrentPage();
    void Update();

    // How much of the remaining way a glide covers per second.
    static constexpr float kGlideRate = 12.0f;
    // Below this scroll speed a free content settles on its nearest page.
    static constexpr float kSettleSpeed = 50.0f;
    // How near a page's position counts as on it.
    static constexpr float kOnPage = 0.001f;

    ScrollRect* scroll = nullptr;
    int32_t pageCount = 1;
    bool gliding = false;
    int32_t targetPage = 0;

private:
    float PositionOf(int32_t page);
};
