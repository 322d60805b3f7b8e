#pragma once

#include <cstdint>

class Light;
class MeshRenderer;
class Object;

// The object with the instance ID when it is exactly of the class (a subclass does not match);
// null otherwise.
Object* FindObjectOfExactClass(int32_t instanceID, int32_t classID);
MeshRenderer* FindMeshRenderer(int32_t instanceID);
// Terrains are not part of this engine: nothing is ever found.
Object* FindTerrain(int32_t instanceID);
Light* FindLight(int32_t instanceID);
