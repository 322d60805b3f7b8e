#pragma once

// Registers the script field commands of the reference remapper: every object reference a script
// instance holds (directly, in arrays and lists, in GUI styles and in nested classes) is passed to
// the remapper's functor with the meta flags in force.
void RegisterRemapperFieldCommands();
