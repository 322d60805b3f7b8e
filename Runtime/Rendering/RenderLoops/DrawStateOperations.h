#pragma once

#include <cstdint>

class Material;
class Shader;
struct Matrix4x4f;

// Small operations the render loops run around each draw.

// Hands the object's world matrix and transform type to the graphics device.
void ApplyObjectMatrix(const Matrix4x4f& worldMatrix, uint32_t transformType);
// Whether the current quality level renders soft vegetation.
bool IsSoftVegetationEnabled();
// Whether the options the pass of the material's active subshader requires are all on in the
// current quality level; false for a pass that does not exist.
bool PassRequirementsMet(int32_t passIndex, const Material& material);
// The subshader of the replacement shader a camera draws the shader with, -1 when none carries
// the tag value.
int32_t GetReplacementSubshaderIndex(const Shader& shader, const Shader* replacement, int32_t tagNameID,
                                     int32_t tagValue);
