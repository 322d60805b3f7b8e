#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/LayerMask.h"
#include "UISystem/EventSystem/Raycasters/RaycasterBase.h"

namespace KestrumEngine
{
class Canvas;
}
class Graphic;

// Which physics objects can hide the graphics of a canvas from the pointer.
enum class BlockingObjects : int32_t
{
    None = 0,
    TwoD = 1,
    ThreeD = 2,
    All = 3,
};
CORVANE_DECLARE_ENUM(BlockingObjects)

using GraphicList = System::Collections::Generic::List<Graphic*>;

// The raycaster of a canvas: the raycast-target graphics of the canvas on its object that lie
// under the pointer, front-most first, facing the viewer and in front of any blocking physics.
class GraphicRaycaster : public RaycasterBase
{
    CORVANE_CLASS(GraphicRaycaster, RaycasterBase)

    KestrumEngine::Canvas* get_canvas();
    // The canvas's sorting order on an overlay canvas; behind everything otherwise.
    int32_t get_sortOrderPriority() override;
    int32_t get_renderOrderPriority() override;
    KestrumEngine::Camera* get_eventCamera() override;
    bool get_ignoreReversedGraphics() { return m_IgnoreReversedGraphics; }
    void set_ignoreReversedGraphics(bool value) { m_IgnoreReversedGraphics = value; }
    BlockingObjects get_blockingObjects() { return m_BlockingObjects; }
    void set_blockingObjects(BlockingObjects value) { m_BlockingObjects = value; }

    void Raycast(PointerEventRecord* eventData, RaycastResultList* resultAppendList) override;
    // The canvas's graphics under the pointer, drawn last first, appended to the list.
    static void Raycast(KestrumEngine::Canvas* canvas, KestrumEngine::Camera* eventCamera,
                        KestrumEngine::Vector2 pointerPosition, GraphicList* results);

    bool m_IgnoreReversedGraphics = true;
    BlockingObjects m_BlockingObjects = BlockingObjects::None;
    KestrumEngine::LayerMask m_BlockingMask{-1};
    KestrumEngine::Canvas* m_Canvas = nullptr;
    GraphicList* m_RaycastResults = nullptr;

    static inline GraphicList* s_SortedGraphics = nullptr;
    static inline System::Comparison<Graphic*>* s_ByDepth = nullptr;
    static int32_t CompareDepths(Graphic* a, Graphic* b);

private:
    // How far along the pointer's ray the nearest blocking physics object lies.
    float BlockingDistance(KestrumEngine::Camera* camera, const KestrumEngine::Ray& ray);
};
