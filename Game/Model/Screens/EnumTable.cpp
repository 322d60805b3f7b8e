/*
 * Holds the parts of the table template that need no type arguments: the shared warning, where a
 * null text leaves the gap empty, and the two-parameter generic definition that each concrete
 * table refers to.
 */
#include "Game/Model/Screens/EnumTable.h"

#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"

#include <string>

void EnumTableTexts::WarnNoRow(corvane::String* what)
{
    const std::string text =
        EnumTableTexts::kNoRowBefore + (what != nullptr ? what->ToUtf8() : std::string()) + EnumTableTexts::kNoRowAfter;
    GameLog::Warning(corvane::String::New(text.c_str()));
}

CORVANE_DEFINE_CLASS(EnumTableDefinition, GameAssembly, "", "EnumTable`2",
                     corvane::kClassPublic | corvane::kClassAbstract, corvane::GenericDefinition(2))
