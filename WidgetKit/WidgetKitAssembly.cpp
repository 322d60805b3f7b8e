/*
 * Defines WidgetKitAssembly under the name KestrumWidgets.dll, for class definitions to name.
 */
#include "WidgetKit/WidgetKitAssembly.h"

#include "Platform/Corvane/Assembly.h"

CORVANE_ASSEMBLY(WidgetKitAssembly, "KestrumWidgets.dll")
