#pragma once

namespace corvane
{
class Assembly;
}

// The sample scenes' script assembly, "Samples.dll": the behaviours the sample data describes.
corvane::Assembly& SamplesAssembly();
