#pragma once

#include "Game/Model/Screens/PurchaseStateModel.h"

class BoostProductDef;

// The pack boost's handler: the boost makes every gem pack bigger by its row's value, so its effect
// can take hold only while the catalog offers it (enabled, with a value above 0) and still sells the
// player at least one pack it enlarges; buying it otherwise would pay for nothing.
class DefaultBoostEffect : public BoostEffect
{
    CORVANE_CLASS(DefaultBoostEffect, BoostEffect)

    static DefaultBoostEffect* New();
    int32_t get_ProductId() override;
    bool IsUsable(PlayerProgress* progress) override;
    // The row's value (the share the packs grow by) as a boxed double; null without an offered row.
    corvane::Object* GetValue() override;

private:
    static BoostProductDef* OfferedRow();
};
