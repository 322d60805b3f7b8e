#pragma once

#include <cstdint>

// The 155 values of a humanoid character that clips address by name through float curves on the
// animator: 0-6 root motion, 7-13 the root, 14-41 the four limb goals, 42-93 the muscles, 94-133 the
// finger muscles of both hands, 134-154 the translation degrees of freedom.
constexpr int kHumanBindingCount = 155;
// Indices above this one drive the humanoid body rather than root motion or the root.
constexpr int kLastRootBindingIndex = 13;

// Builds the name and hash tables (thread-safe, once); the animator's class registration calls it and
// a lookup before that builds them itself.
void BuildHumanBindingNames();
// The name at the index ("RootT.x", "Spine Front-Back", "LeftHand.Index.Spread"...); null outside
// the table.
const char* GetHumanBindingName(int index);
// The index whose name has this CRC-32, or -1.
int FindHumanBindingIndex(uint32_t hash);
