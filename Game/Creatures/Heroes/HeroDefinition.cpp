/*
 * Looks up a hero's design row in the loaded game data on first use and answers from the
 * definition afterwards.
 */
#include "Game/Creatures/Heroes/HeroDefinition.h"

#include "Game/Creatures/Heroes/HeroTable.h"
#include "Game/GameAssembly.h"
#include "Game/GameData/GameData.h"
#include "Platform/Corvane/Exceptions.h"

HeroRow* HeroDefinition::get_TableRow()
{
    if (!m_TableRowFound)
    {
        GameData* data = GameData::get_Instance();
        if (data == nullptr || data->heroTable == nullptr)
            corvane::Raise(nullptr);
        m_TableRow = data->heroTable->GetById(id);
        // Set even when GetById returned null, so a missing row is not searched for again. When
        // the raise above is taken the flag stays false and a later call tries again.
        m_TableRowFound = true;
    }
    return m_TableRow;
}

CORVANE_DEFINE_CLASS(HeroDefinition, GameAssembly, "", "HeroDefinition", corvane::kClassPublic,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(m_TableRow, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_TableRowFound, corvane::kFieldPrivate))
