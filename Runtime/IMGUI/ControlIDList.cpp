/*
 * Puts every field but the entries back to its initial value for a new scan.
 */
#include "Runtime/IMGUI/ControlIDList.h"

void ControlIDList::Rewind()
{
    scanPosition = 0;
    firstKeyboardControl = -1;
    lastKeyboardControl = -1;
    previousKeyboardControl = -1;
    nextKeyboardControl = -1;
    hasKeyboardControl = false;
    tabState = kLookingForKeyboardControl;
}
