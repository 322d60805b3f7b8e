/*
 * Keeps a bounded matrix stack and three process-wide instances of it, each built on the first
 * call to its getter.
 */
#include "Runtime/CoreServices/Geometry/MatrixStack.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Matrices[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    // The base takes one of the 16 slots, so 15 pushes fit and a sixteenth without a Pop is
    // refused.
    KS_ERROR_RETURN_IF(m_Depth >= kMaxDepth, , "Matrix stack full depth reached");
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    KS_ERROR_RETURN_IF(m_Depth <= 1, , "Matrix stack empty");
    --m_Depth;
}

MatrixStack& GetWorldMatrixStack()
{
    static MatrixStack stack;
    return stack;
}

MatrixStack& GetViewMatrixStack()
{
    static MatrixStack stack;
    return stack;
}

MatrixStack& GetProjectionMatrixStack()
{
    static MatrixStack stack;
    return stack;
}
