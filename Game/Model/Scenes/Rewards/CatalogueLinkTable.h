#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// The catalogue links that interface elements hold by index.
enum class CatalogueLinkId : int32_t
{
    ShopFront = 0,
    DailyDeal = 1,
    StarterPack = 2,
};
CORVANE_DECLARE_ENUM(CatalogueLinkId)

// One link: the id text of the catalogue entry it names.
class CatalogueLinkRow : public corvane::Object
{
    CORVANE_CLASS(CatalogueLinkRow, corvane::Object)
    corvane::String* catalogueId = nullptr;
};

class CatalogueLinkTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(CatalogueLinkTable, KestrumEngine::ScriptableObject)
    corvane::Array<CatalogueLinkRow*>* rows = nullptr;

    // Row index, or null after the warning.
    CatalogueLinkRow* GetByIndex(int32_t index);
};
