#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include <cstdint>

// A fixed-depth stack of matrices. Slot 0 is the base and is never popped; Push saves a matrix
// below a new top, so the matching Pop makes that matrix the top again.
class MatrixStack
{
public:
    static constexpr int32_t kMaxDepth = 16;

    MatrixStack() { Reset(); }

    // Depth 1 with the identity as the base.
    void Reset();
    // Logs "Matrix stack full depth reached" and changes nothing when every slot is in use.
    void Push(const Matrix4x4f& matrix);
    // Logs "Matrix stack empty" and changes nothing on the base.
    void Pop();

    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    int32_t GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kMaxDepth];
    int32_t m_Depth;
};

// The stacks behind the script calls that save and restore the device's matrices.
MatrixStack& GetWorldMatrixStack();
MatrixStack& GetViewMatrixStack();
MatrixStack& GetProjectionMatrixStack();
