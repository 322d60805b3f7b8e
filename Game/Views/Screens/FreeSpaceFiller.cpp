/*
 * Tiles the part of an area not covered by given rectangles with items from a pool. Fill turns the
 * hole elements into plain rectangles, Layout slices the area into horizontal bands at their lower
 * and upper edges, FillBand cuts a band at the sides of the holes crossing it, and Place fits one
 * item to a free cell. usedCount ties the steps together: Layout zeroes it, Place takes the item
 * at that index and raises it, and Layout finally hides the items from that index on.
 */
#include "Game/Views/Screens/FreeSpaceFiller.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"

#include <algorithm>

using KestrumEngine::Rect;
using KestrumEngine::RectTransform;

namespace
{
// The area's two bounds and every rectangle edge strictly between them, ascending, with edges
// closer than the tolerance to the one below dropped.
std::vector<float> EdgesWithin(float low, float high, const std::vector<float>& candidates)
{
    std::vector<float> edges{high, low};
    for (float edge : candidates)
    {
        if (edge > low && edge < high)
            edges.push_back(edge);
    }
    std::sort(edges.begin(), edges.end());
    // Runs from the top down, so an erase shifts only edges already compared. Of 0, 50, 50.00005
    // and 100 the third is dropped; kept, it would produce a sliver of a cell with an item of its
    // own.
    for (size_t i = edges.size() - 1; i > 0; --i)
    {
        if (edges[i] - edges[i - 1] < FreeSpaceFiller::kEdgeTolerance)
            edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return edges;
}

// Half-open on both axes, so a point on the border shared by two adjoining rectangles belongs to
// just one of them.
bool HoldsPoint(const Rect& rect, float x, float y)
{
    return rect.get_xMin() <= x && x < rect.get_xMax() && rect.get_yMin() <= y && y < rect.get_yMax();
}
}

void FreeSpaceFiller::Fill(RectList* holes, int32_t count)
{
    if (holes == nullptr)
        return;
    std::vector<Rect> rects;
    // A count of zero or less leaves no holes, and a non-empty area is then one single cell.
    const int32_t used = std::min(holes->get_Count(), count);
    for (int32_t i = 0; i < used; ++i)
    {
        RectTransform* hole = &corvane::Required(holes->get_Item(i));
        const KestrumEngine::Vector3 position = hole->get_localPosition();
        const KestrumEngine::Vector2 size = hole->get_rect().get_size();
        // The local position is taken as the hole's centre, so holes need a centred pivot and a
        // parent space that matches the area's rectangle. Position (10, 0) with size 4 by 2 gives
        // the corner (8, -1).
        rects.emplace_back(position.x - size.x * 0.5f, position.y - size.y * 0.5f, size.x, size.y);
    }
    Layout(rects);
}

void FreeSpaceFiller::InitPool()
{
    KestrumEngine::Transform& parent = corvane::Required(poolParent);
    if (pool != nullptr)
        pool->Clear();
    else
        pool = RectList::New(std::max(parent.get_childCount(), kLeastPoolCapacity));
    for (int32_t i = 0; i < parent.get_childCount(); ++i)
    {
        auto* item = parent.GetChild(i)->GetComponent<RectTransform>();
        if (KestrumEngine::Object::op_Implicit(item))
            pool->Add(item);
    }
}

void FreeSpaceFiller::Layout(const std::vector<Rect>& holes)
{
    usedCount = 0;
    const Rect bounds = corvane::Required(area).get_rect();
    std::vector<float> rowCandidates;
    for (const Rect& hole : holes)
    {
        rowCandidates.push_back(hole.get_yMin());
        rowCandidates.push_back(hole.get_yMax());
    }
    const std::vector<float> rows = EdgesWithin(bounds.get_yMin(), bounds.get_yMax(), rowCandidates);
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        FillBand(holes, bounds, rows[i], rows[i + 1]);
    // Place creates the pool on demand, so a null pool here means that no cell was free and there
    // is nothing to hide.
    if (pool == nullptr)
        return;
    for (int32_t i = usedCount; i < pool->get_Count(); ++i)
        pool->get_Item(i)->get_gameObject()->SetActive(false);
}

void FreeSpaceFiller::FillBand(const std::vector<Rect>& holes, const Rect& bounds, float y0, float y1)
{
    const float mid = (y0 + y1) * 0.5f;
    std::vector<Rect> band;
    std::vector<float> columnCandidates;
    for (const Rect& hole : holes)
    {
        if (hole.get_yMin() < mid && mid < hole.get_yMax())
        {
            band.push_back(hole);
            columnCandidates.push_back(hole.get_xMin());
            columnCandidates.push_back(hole.get_xMax());
        }
    }
    // With an area of 0 to 100 and a hole of 40 to 60 both ways, the middle band gets columns 0,
    // 40, 60, 100 and two items; the bands below and above have no hole and get one full-width
    // item each.
    const std::vector<float> columns = EdgesWithin(bounds.get_xMin(), bounds.get_xMax(), columnCandidates);
    for (size_t i = 0; i + 1 < columns.size(); ++i)
    {
        const float x = (columns[i] + columns[i + 1]) * 0.5f;
        const bool inHole =
            std::any_of(band.begin(), band.end(), [&](const Rect& hole) { return HoldsPoint(hole, x, mid); });
        if (!inHole)
            Place(columns[i], y0, columns[i + 1], y1);
    }
}

void FreeSpaceFiller::Place(float x0, float y0, float x1, float y1)
{
    if (pool == nullptr)
        InitPool();
    if (pool->get_Count() == 0)
    {
        GameLog::Error(corvane::String::New(kEmptyPoolMessage));
        return;
    }
    // usedCount grows by one per placed item, so a single clone is enough to make its index valid.
    if (usedCount >= pool->get_Count())
    {
        RectTransform* first = pool->get_Item(0);
        auto* copy =
            static_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(first->get_gameObject()));
        auto* item = copy->GetComponent<RectTransform>();
        item->SetParent(first->get_parent(), false);
        pool->Add(item);
    }
    RectTransform* item = pool->get_Item(usedCount);
    item->set_localPosition(KestrumEngine::Vector3((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f));
    item->set_sizeDelta(KestrumEngine::Vector2(x1 - x0, y1 - y0));
    item->get_gameObject()->SetActive(true);
    ++usedCount;
}

CORVANE_DEFINE_CLASS(FreeSpaceFiller, GameAssembly, "", "FreeSpaceFiller", corvane::kClassPublic,
                     CORVANE_FIELD(poolParent, corvane::kFieldPublic), CORVANE_FIELD(area, corvane::kFieldPublic),
                     CORVANE_FIELD(pool, corvane::kFieldPrivate), CORVANE_FIELD(usedCount, corvane::kFieldPrivate),
                     CORVANE_METHOD(Fill), CORVANE_METHOD(InitPool))
