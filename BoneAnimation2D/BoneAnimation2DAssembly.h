#pragma once

namespace corvane
{
class Assembly;
}

// The 2D bone animation runtime's script assembly.
corvane::Assembly& BoneAnimation2DAssembly();
