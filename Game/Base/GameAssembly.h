#pragma once

namespace corvane
{
class Assembly;
}

// The game's script assembly, "Game.dll": every game script class registers here.
corvane::Assembly& GameAssembly();
