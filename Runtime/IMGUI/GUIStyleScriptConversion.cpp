#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/FieldSerialization/WrappedValueConversion.h"

// Script fields of the GUI style type convert to and from the native style, copied whole.
KS_INSTANTIATE_WRAPPED_CONVERSIONS(GUIStyle)
