/*
 * Crosses between the rebuild interface and the script object by dynamic cast, giving null when an
 * object lacks the other side.
 */
#include "UISystem/Rebuild/CanvasRebuildElement.h"

#include "Platform/Corvane/Object.h"

corvane::Object* ScriptObjectOf(CanvasRebuildElement* element)
{
    return dynamic_cast<corvane::Object*>(element);
}

CanvasRebuildElement* RebuildElementOf(corvane::Object* object)
{
    return dynamic_cast<CanvasRebuildElement*>(object);
}
