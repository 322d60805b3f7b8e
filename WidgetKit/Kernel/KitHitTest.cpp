/*
 * Passes a world point by address through the delegate's untyped call, then copies the yes or no
 * answer out of the first bytes of the result slot.
 */
#include "WidgetKit/Kernel/KitHitTest.h"

#include "WidgetKit/WidgetKitAssembly.h"

#include <cstring>

bool KitHitTest::Invoke(KestrumEngine::Vector3 worldPoint)
{
    void* arguments[] = {&worldPoint};
    corvane::ResultSlot slot{};
    InvokeInto(arguments, &slot);
    bool accepted = false;
    std::memcpy(&accepted, slot.bytes, sizeof(accepted));
    return accepted;
}

CORVANE_DEFINE_CLASS(KitHitTest, WidgetKitAssembly, "", "KitHitTest", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<bool(KestrumEngine::Vector3)>("Invoke"))
