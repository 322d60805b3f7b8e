#pragma once

// Ends every loaded scene before a replacing load awakes the new one: destroys the root game objects
// of the loaded scenes (the objects kept across loads are no longer roots of a scene), lets the
// scene manager unload all scenes but those still loading, raises the scene-objects-destroyed
// callbacks and prints "UnloadTime: %f ms".
void UnloadLoadedScenes();
