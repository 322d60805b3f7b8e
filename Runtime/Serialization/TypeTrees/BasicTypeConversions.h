#pragma once

// Registers the conversions between basic stored types the converting reader applies when a
// field's stored type name differs from the one the class asks for: float <-> double, int ->
// float, and every pair among UInt64, int, unsigned int, UInt16, SInt16, UInt8, SInt8 and bool
// (stored) to UInt64, SInt64, int, unsigned int, UInt16, SInt16, UInt8, SInt8 and bool (expected):
// 75 functions. The persistent manager registers them when it is created and clears the map
// (TypeTreeConvertingReader::ClearConverters) when it is destroyed.
void RegisterBasicTypeConversions();
