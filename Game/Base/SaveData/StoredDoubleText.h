#pragma once

namespace corvane
{
class String;
}

// The text a double is kept as in a key-value store: the fewest significant digits that read back
// to the same double (so 2^53, the largest double and the smallest subnormal survive, and -0 keeps
// its sign), in the invariant culture's general form ("0.1", "9007199254740992", "1E+300",
// "2.5E-06"); "NaN", "Infinity" and "-Infinity" for the values that are no number. Every text a
// store ever wrote, with 15 significant digits included, is read with the same number parser.
corvane::String* StoredDoubleText(double value);
