#include "Benchmarks/TappedBattleEvents.h"

namespace
{
constexpr char kIntoTheBattle[] = "refresh 30\ntouch-down 1 622 508\nrefresh 10\ntouch-up 1 622 508\nrefresh 100\n"
                                  "touch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 100\n";
constexpr char kThroughTheWelcome[] = "refresh 200\ntouch-down 1 622 508\nrefresh 10\ntouch-up 1 622 508\nrefresh 30\n";
constexpr char kTapOnTheEnemy[] = "touch-down 1 512 420\nrefresh 2\ntouch-up 1 512 420\nrefresh 2\n";
constexpr int kTaps = 240;
}

std::string TappedBattleEvents()
{
    std::string events = std::string(kIntoTheBattle) + kThroughTheWelcome;
    for (int tap = 0; tap < kTaps; ++tap)
        events += kTapOnTheEnemy;
    return events + "refresh 600\n";
}
