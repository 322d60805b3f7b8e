#pragma once

namespace corvane
{
class Assembly;
}

// The retained-mode UI system's script assembly, "KestrumEngine.UI.dll".
corvane::Assembly& UISystemAssembly();
