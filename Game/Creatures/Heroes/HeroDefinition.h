#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

class HeroRow;

// A hero's definition asset; its design row is found once by its id text and kept.
class HeroDefinition : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(HeroDefinition, KestrumEngine::ScriptableObject)
    corvane::String* id = nullptr;

    // Raises the null-reference exception when no game data is loaded.
    HeroRow* get_TableRow();

    HeroRow* m_TableRow = nullptr;
    bool m_TableRowFound = false;
};
