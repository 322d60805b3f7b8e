/*
 * Keeps the set of graphics registered on each canvas, in one instance made on first use. Graphics
 * come and go through the static calls, and GetGraphicsForCanvas hands out the stored set itself.
 * Entries of destroyed canvases are dropped when a new canvas registers or when such a canvas is
 * asked for.
 */
#include "UISystem/Graphics/CanvasGraphicRegistry.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/UI/Canvas.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Canvas;

CanvasGraphicRegistry* CanvasGraphicRegistry::get_instance()
{
    // s_EmptyList is made together with the instance, so code that returns it has to call
    // get_instance first.
    if (s_Instance == nullptr)
    {
        auto* made = static_cast<CanvasGraphicRegistry*>(corvane::NewObject(corvane::ClassOf<CanvasGraphicRegistry>()));
        made->m_Graphics = System::Collections::Generic::Dictionary<Canvas*, GraphicSet*>::New();
        s_Instance = made;
        s_EmptyList = GraphicSet::New();
    }
    return s_Instance;
}

void CanvasGraphicRegistry::DropDestroyedCanvases()
{
    // Collected first and removed afterwards, since removing entries while walking the keys would
    // disturb the walk.
    System::Collections::Generic::List<Canvas*>* gone = System::Collections::Generic::List<Canvas*>::New();
    for (Canvas* canvas : m_Graphics->get_Keys())
    {
        if (KestrumEngine::Object::op_Equality(canvas, nullptr))
            gone->Add(canvas);
    }
    for (int32_t i = 0; i < gone->get_Count(); ++i)
        m_Graphics->Remove(gone->get_Item(i));
}

void CanvasGraphicRegistry::RegisterGraphicForCanvas(Canvas* canvas, Graphic* graphic)
{
    if (KestrumEngine::Object::op_Equality(canvas, nullptr))
        return;
    CanvasGraphicRegistry* registry = get_instance();
    GraphicSet* graphics = nullptr;
    if (registry->m_Graphics->TryGetValue(canvas, &graphics))
    {
        graphics->AddUnique(graphic);
        return;
    }
    // A new canvas: the moment to forget the canvases destroyed since the last one came.
    registry->DropDestroyedCanvases();
    graphics = GraphicSet::New();
    graphics->Add(graphic);
    registry->m_Graphics->Add(canvas, graphics);
}

void CanvasGraphicRegistry::UnregisterGraphicForCanvas(Canvas* canvas, Graphic* graphic)
{
    if (KestrumEngine::Object::op_Equality(canvas, nullptr))
        return;
    GraphicSet* graphics = nullptr;
    // A set emptied here keeps its entry, ready for the canvas's next graphic.
    if (get_instance()->m_Graphics->TryGetValue(canvas, &graphics))
        graphics->Remove(graphic);
}

GraphicSet* CanvasGraphicRegistry::GetGraphicsForCanvas(Canvas* canvas)
{
    // Tests the pointer itself: a destroyed canvas passes, as it can still be a key in the map,
    // and is dropped further down.
    if (canvas == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("key"));
    CanvasGraphicRegistry* registry = get_instance();
    GraphicSet* graphics = nullptr;
    // An unknown canvas gets the shared empty list, the same object for each such caller, so
    // callers must not change it.
    if (!registry->m_Graphics->TryGetValue(canvas, &graphics))
        return s_EmptyList;
    if (KestrumEngine::Object::op_Equality(canvas, nullptr))
    {
        registry->m_Graphics->Remove(canvas);
        return s_EmptyList;
    }
    return graphics;
}

CORVANE_DEFINE_CLASS(CanvasGraphicRegistry, UISystemAssembly, "KestrumEngine.UI", "CanvasGraphicRegistry",
                     corvane::kClassPublic, CORVANE_FIELD(m_Graphics, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_EmptyList, corvane::kFieldPrivate), CORVANE_METHOD(get_instance))
