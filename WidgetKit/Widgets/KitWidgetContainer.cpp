/*
 * Registers a component base class that adds no members.
 */
#include "WidgetKit/Widgets/KitWidgetContainer.h"

#include "WidgetKit/WidgetKitAssembly.h"

CORVANE_DEFINE_CLASS(KitWidgetContainer, WidgetKitAssembly, "", "KitWidgetContainer", corvane::kClassPublic)
