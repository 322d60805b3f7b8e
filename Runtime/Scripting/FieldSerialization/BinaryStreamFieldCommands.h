#pragma once

// Registers the script field commands of the binary stream kinds (the writer, the reader and the
// reader of the other byte order) with the command list builder.
void RegisterBinaryStreamFieldCommands();
