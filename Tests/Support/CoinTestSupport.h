#pragma once

#include "Tests/Support/CorvaneTestSupport.h"

#include <initializer_list>

class CoinTypeTable;
class GameConfig;

namespace kestrum::test
{
// A live game configuration with a coin-type table of the exponents, installed as the running
// configuration (and the cached coin table cleared) while it lives; both caches are cleared after.
// Its members are the objects' only references while it is being built: it lives in scanned memory.
class InstalledCoinTypes : public CollectorScanned
{
public:
    explicit InstalledCoinTypes(std::initializer_list<int> exponents);
    ~InstalledCoinTypes();
    InstalledCoinTypes(const InstalledCoinTypes&) = delete;
    InstalledCoinTypes& operator=(const InstalledCoinTypes&) = delete;

    GameConfig* config = nullptr;
    CoinTypeTable* table = nullptr;

private:
    int m_NativeStandIn = 0;
};
}
