#pragma once

// Registers the commands that move script fields of the GUI style type (single and in arrays)
// through the binary stream kinds, the reference remapper and the
// type-tree kinds.
void RegisterGUIStyleFieldCommands();
