#pragma once

// Sets the number on the application's icon to 0. The second form takes a number it ignores, as
// the script side's second entry point passes one.
extern "C" void ClearApplicationBadge();
extern "C" void ClearApplicationBadgeWith(int ignored);
