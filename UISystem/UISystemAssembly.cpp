/*
 * Defines the script assembly that UISystemAssembly() returns for the UI classes.
 */
#include "UISystem/UISystemAssembly.h"

#include "Platform/Corvane/Assembly.h"

CORVANE_ASSEMBLY(UISystemAssembly, "KestrumEngine.UI.dll")
