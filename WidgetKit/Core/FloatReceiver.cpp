/*
 * Registers FloatReceiver with the kit's assembly as a public abstract class.
 */
#include "WidgetKit/Core/FloatReceiver.h"

#include "WidgetKit/WidgetKitAssembly.h"

CORVANE_DEFINE_CLASS(FloatReceiver, WidgetKitAssembly, "", "FloatReceiver",
                     corvane::kClassPublic | corvane::kClassAbstract)
