/*
 * Defines the assembly that the sample behaviours' class definitions name.
 */
#include "Samples/Scripts/SamplesAssembly.h"

#include "Platform/Corvane/Assembly.h"

CORVANE_ASSEMBLY(SamplesAssembly, "Samples.dll")
