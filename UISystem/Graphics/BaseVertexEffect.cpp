/*
 * Registers an empty abstract class with the runtime; it lists no members.
 */
#include "UISystem/Graphics/BaseVertexEffect.h"

#include "UISystem/UISystemAssembly.h"

CORVANE_DEFINE_CLASS(BaseVertexEffect, UISystemAssembly, "KestrumEngine.UI", "BaseVertexEffect",
                     corvane::kClassPublic | corvane::kClassAbstract)
