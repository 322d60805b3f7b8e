#pragma once

#include <string>

// The player's events of the tapped battle that the frame benchmarks measure: a new player's way
// into the battle at a generous pace (the notice's confirm, the world map's play button), the guide's
// intro and its welcome dialog confirmed (it holds every tap until then), then a tap on the enemy
// every other frame through the measured frames. The events count display refreshes, two to a frame
// at the game's 30 frames a second.
std::string TappedBattleEvents();
