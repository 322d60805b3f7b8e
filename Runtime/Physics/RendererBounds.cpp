/*
 * Forwards requests for a renderer's local bounds to one installed function, and answers false
 * while none is installed.
 */
#include "Runtime/Physics/RendererBounds.h"

namespace
{
RendererLocalBoundsFunction s_RendererLocalBounds = nullptr;
}

void SetRendererLocalBoundsFunction(RendererLocalBoundsFunction function)
{
    s_RendererLocalBounds = function;
}

bool GetRendererLocalBounds(Kestrum::GameObject& gameObject, AABB& bounds)
{
    return s_RendererLocalBounds != nullptr && s_RendererLocalBounds(gameObject, bounds);
}
