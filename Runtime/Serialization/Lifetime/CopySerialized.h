#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class Object;

// Writes the object's streamed state into the byte array (cleared first) with the transfer
// options. Logs "Error while writing serialized data." when the write cannot be finished or its
// length differs from the array's.
void WriteObjectToVector(Object& object, dynamic_array<uint8_t>& bytes, uint32_t options);

// Reads the object's state from the whole array with the transfer options. Logs "Error while
// reading serialized data." when the object asks for more bytes than the array holds (those
// read as zeros); the object keeps what was read.
void ReadObjectFromVector(Object& object, const dynamic_array<uint8_t>& bytes, uint32_t options);

// Gives the destination the source's serialized state (references copied as they are; a
// component keeps its own game object), then wakes it as a copied object. Objects of different
// classes, or script behaviours whose layouts differ, are refused with "Source and Destination
// Types do not match" and the destination is left untouched.
void CopySerialized(Object& source, Object& destination);
