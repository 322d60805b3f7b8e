#pragma once

// Registers the script field commands of the converting reader: fields written under an older
// layout of the class are found by name (or a registered former name) in the stored type tree,
// converted when their stored type differs, and left as they are when nothing is stored.
void RegisterConvertingReadFieldCommands();
