/*
 * Registers the abstract graphic class, which adds nothing to its base here.
 */
#include "UISystem/Graphics/MaskedGraphic.h"

#include "UISystem/UISystemAssembly.h"

CORVANE_DEFINE_CLASS(MaskedGraphic, UISystemAssembly, "KestrumEngine.UI", "MaskedGraphic",
                     corvane::kClassPublic | corvane::kClassAbstract)
