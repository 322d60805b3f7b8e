#pragma once

#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <initializer_list>
#include <memory>

class HeroDefinition;
class PlayerProgress;

namespace kestrum::test
{
// The heroes and effects of the hero offer over installed game data: heroes Aldric (first kind)
// and Brenna, Corwin, Dalia (second kind) in the catalog; effects 1 (temporary, 60 s, icon
// "effect-1") and 2 (permanent, icon "effect-2") besides effect 0, which is never picked; the offer
// refreshes every 100 s. Everything is put back when it goes. It keeps the heroes in its members,
// so it lives in scanned memory.
class InstalledOfferHeroes : public CollectorScanned
{
public:
    InstalledOfferHeroes();
    ~InstalledOfferHeroes();
    InstalledOfferHeroes(const InstalledOfferHeroes&) = delete;
    InstalledOfferHeroes& operator=(const InstalledOfferHeroes&) = delete;

    // Gives the progress the heroes of the indices; Aldric and Brenna are the active heroes of
    // their kinds, so the other owned heroes are the eligible ones.
    void Own(PlayerProgress* progress, std::initializer_list<int32_t> heroes);

    std::unique_ptr<InstalledGameData> installed;
    HeroDefinition* heroes[4] = {};

private:
    std::unique_ptr<InstalledCoinTypes> m_CoinTypes;
};
}
