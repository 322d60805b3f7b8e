#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <cstdint>

namespace KestrumEngine
{
class Transform;
}
namespace System
{
class Action;
template<class T>
class Comparison;
}
class KitPanel;

// Arranges the direct children of its object in a grid whose columns are as wide as their widest
// child and rows as tall as their tallest, by the children's widget bounds. It lays out at start
// and on each request, then switches itself off until the next one.
class KitTable : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitTable, KestrumEngine::CorvaneBehaviour)

    using Children = KitGrowableList<KestrumEngine::Transform*>;

    enum class Ordering : int32_t
    {
        ChildOrder = 0,
        ByName = 1,
        ByX = 2,
        ByYDescending = 3,
        Custom = 4,
    };

    // True requests a layout at the next update; false does nothing.
    void set_layoutRequested(bool value);
    virtual void OrderChildren(Children* children);
    virtual Children* CollectChildren();
    virtual void Prepare();
    virtual void LayOut();

    // Engine messages.
    void Start();
    void Update();

    // Children per row; 0 or less puts all in one row.
    int32_t columnCount = 0;
    // 0 rows go downwards, 1 upwards.
    int32_t growth = 0;
    Ordering ordering = Ordering::ChildOrder;
    // Pivot cells 0-8: where the whole grid sits, and where a child sits in its cell.
    int32_t anchorPoint = 0;
    int32_t cellAnchor = 0;
    bool skipInactive = true;
    bool stayInPanel = false;
    // Added on each side of a cell.
    KestrumEngine::Vector2 spacing{0.0f, 0.0f};
    System::Action* onLaidOut = nullptr;
    // The order of the custom ordering; without it the children go by OrderChildren.
    System::Comparison<KestrumEngine::Transform*>* customOrder = nullptr;
    KitPanel* hostPanel = nullptr;
    bool initialised = false;
    bool layoutPending = false;

private:
    void PlaceInGrid(Children* children);
    void ShiftToAnchor();
};
CORVANE_DECLARE_ENUM(KitTable::Ordering)
