#pragma once

// Registers the script field commands of the type-tree builder: the nodes that describe a script
// instance's serialized fields, in the order, widths and alignment of their binary stream layout.
void RegisterTypeTreeFieldCommands();
