#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "UISystem/EventSystem/IndexedUniqueList.h"

namespace KestrumEngine
{
class Canvas;
}
class Graphic;

using GraphicSet = IndexedUniqueList<Graphic*>;

// Which graphics belong to which canvas, so a raycast tests only the graphics of its own canvas.
// A live canvas keeps its set, empty or not; a destroyed canvas's entry is dropped when a new
// canvas is first registered and when it is asked for, so canvases made and destroyed over and
// over (every dropdown opening) neither grow the map nor keep their graphics alive.
class CanvasGraphicRegistry : public corvane::Object
{
    CORVANE_CLASS(CanvasGraphicRegistry, corvane::Object)

    static CanvasGraphicRegistry* get_instance();
    // Nothing for a null or destroyed canvas; a graphic is held once.
    static void RegisterGraphicForCanvas(KestrumEngine::Canvas* canvas, Graphic* graphic);
    static void UnregisterGraphicForCanvas(KestrumEngine::Canvas* canvas, Graphic* graphic);
    // The canvas's set; the shared empty set when it has none. A null canvas raises the
    // argument-null failure.
    static GraphicSet* GetGraphicsForCanvas(KestrumEngine::Canvas* canvas);

    System::Collections::Generic::Dictionary<KestrumEngine::Canvas*, GraphicSet*>* m_Graphics = nullptr;
    static inline CanvasGraphicRegistry* s_Instance = nullptr;
    static inline GraphicSet* s_EmptyList = nullptr;

private:
    void DropDestroyedCanvases();
};
