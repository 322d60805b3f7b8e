/*
 * Calls the delegate's targets with a widget's fresh geometry by packing the typed arguments for
 * the untyped InvokeInto.
 */
#include "WidgetKit/Kernel/KitAfterFill.h"

#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/WidgetKitAssembly.h"

void KitAfterFill::Invoke(KitWidget* widget, int32_t firstIndex, KitGrowableList<KestrumEngine::Vector3>* positions,
                          KitGrowableList<KestrumEngine::Vector2>* uvs,
                          KitGrowableList<KestrumEngine::Color32>* colours)
{
    // firstIndex is a plain value and goes in by address, the objects as their own pointers. The
    // address is good only during this call. Nothing is returned, hence the null result.
    void* arguments[] = {widget, &firstIndex, positions, uvs, colours};
    InvokeInto(arguments, nullptr);
}

CORVANE_DEFINE_CLASS(KitAfterFill, WidgetKitAssembly, "", "KitAfterFill", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(KitWidget*, int32_t, KitGrowableList<KestrumEngine::Vector3>*,
                                                  KitGrowableList<KestrumEngine::Vector2>*,
                                                  KitGrowableList<KestrumEngine::Color32>*)>("Invoke"))
