#pragma once

namespace corvane
{
class Assembly;
}

// The widget kit's script assembly.
corvane::Assembly& WidgetKitAssembly();
