/*
 * Tests the array kernels that multiply, copy and transpose 4x4 matrices. One test fetches the
 * kernel table of each supported instruction set and compares it with the double precision
 * product; the others call the free functions. Tolerances apply only against that reference. Where
 * the same operation runs with a different destination, or elements are merely moved, the 64 bytes
 * of a matrix (16 floats) must be identical.
 */
#include "Runtime/CoreServices/Math/MatrixKernels.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/VectorKernelSet.h"
#include "Tests/Runtime/CoreServices/Math/KernelTestHelpers.h"
#include "Tests/Runtime/CoreServices/Math/MathTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace kestrum::test;

namespace
{
// Draws all matrices from the caller's generator, so two calls in a row give different arrays.
std::vector<Matrix4x4f> RandomMatrices(std::mt19937& rng, size_t count)
{
    std::vector<Matrix4x4f> matrices;
    for (size_t i = 0; i < count; ++i)
        matrices.push_back(RandomMatrix(rng));
    return matrices;
}

TEST(MatrixKernelsTests, EverySetMultipliesLikeTheReference)
{
    std::mt19937 rng(41);
    // An odd count, so a kernel that took matrices in pairs would have one left over.
    const size_t count = 5;
    const std::vector<Matrix4x4f> a = RandomMatrices(rng, count), b = RandomMatrices(rng, count);
    const Matrix4x4f base = RandomMatrix(rng);
    for (VectorInstructionSet set : SupportedInstructionSets())
    {
        const VectorKernelSet& kernels = GetVectorKernelSet(set);
        Matrix4x4f single;
        kernels.multiplyMatrices4x4(a[0], b[0], single);
        // The single product is checked first, apart from the loop over arrays.
        EXPECT_LT(MaxDifference(ReferenceProduct(a[0], b[0]), single), 1e-5f) << SetName(set);

        std::vector<Matrix4x4f> products(count + 1);
        products[count] = Identity4(); // one past the end stays untouched
        kernels.multiplyMatrixArrays4x4(a.data(), b.data(), products.data(), count);
        std::vector<Matrix4x4f> withBase(count);
        kernels.multiplyMatrixArrayWithBase4x4(base, a.data(), b.data(), withBase.data(), count);
        for (size_t i = 0; i < count; ++i)
        {
            EXPECT_LT(MaxDifference(ReferenceProduct(a[i], b[i]), products[i]), 1e-5f) << SetName(set) << " " << i;
            // Two products in a row, with the intermediate result rounded to float in the
            // reference, add up more error than one, hence 1e-4 instead of 1e-5.
            EXPECT_LT(MaxDifference(ReferenceProduct(ReferenceProduct(base, a[i]), b[i]), withBase[i]), 1e-4f)
                << SetName(set) << " " << i;
        }
        const Matrix4x4f identity = Identity4();
        EXPECT_EQ(0, std::memcmp(products[count].m_Data, identity.m_Data, 64)) << SetName(set);
    }
}

TEST(MatrixKernelsTests, OutputMayBeAnInputArray)
{
    std::mt19937 rng(42);
    const size_t count = 4;
    const std::vector<Matrix4x4f> a = RandomMatrices(rng, count), b = RandomMatrices(rng, count);
    const Matrix4x4f base = RandomMatrix(rng);

    std::vector<Matrix4x4f> expected(count);
    MultiplyMatrixArrayWithBase4x4(base, a.data(), b.data(), expected.data(), count);

    // Element i of the output replaces element i of an input, so a kernel has to load both a[i]
    // and b[i] before it stores. Storing the first column too early would spoil the remaining
    // ones.
    std::vector<Matrix4x4f> overA = a;
    MultiplyMatrixArrayWithBase4x4(base, overA.data(), b.data(), overA.data(), count);
    std::vector<Matrix4x4f> overB = b;
    MultiplyMatrixArrayWithBase4x4(base, a.data(), overB.data(), overB.data(), count);
    std::vector<Matrix4x4f> products(count), productsOverA = a;
    MultiplyMatrixArrays4x4(a.data(), b.data(), products.data(), count);
    MultiplyMatrixArrays4x4(productsOverA.data(), b.data(), productsOverA.data(), count);
    for (size_t i = 0; i < count; ++i)
    {
        EXPECT_EQ(0, std::memcmp(expected[i].m_Data, overA[i].m_Data, 64)) << i;
        EXPECT_EQ(0, std::memcmp(expected[i].m_Data, overB[i].m_Data, 64)) << i;
        EXPECT_EQ(0, std::memcmp(products[i].m_Data, productsOverA[i].m_Data, 64)) << i;
    }
}

TEST(MatrixKernelsTests, ZeroCountWritesNothingAndCopyCopies)
{
    std::mt19937 rng(43);
    const Matrix4x4f a = RandomMatrix(rng);
    const Matrix4x4f identity = Identity4();
    // Holds the identity and not a product, so a single matrix written despite the count of 0
    // would show.
    Matrix4x4f out = identity;
    MultiplyMatrixArrays4x4(&a, &a, &out, 0);
    MultiplyMatrixArrayWithBase4x4(a, &a, &a, &out, 0);
    EXPECT_EQ(0, std::memcmp(out.m_Data, identity.m_Data, 64));

    CopyMatrix4x4f(a, out);
    EXPECT_EQ(0, std::memcmp(out.m_Data, a.m_Data, 64));
}

TEST(MatrixKernelsTests, TransposeSwapsRowsAndColumnsAlsoInPlace)
{
    Matrix4x4f m;
    // Sixteen different values, so an element that ends up in the wrong place can't go unnoticed.
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = static_cast<float>(i);
    // A signalling NaN moves bit for bit.
    const uint32_t signallingNaN = 0x7F800001u;
    std::memcpy(&m.m_Data[1], &signallingNaN, 4);

    Matrix4x4f transposed;
    TransposeMatrix4x4(m, transposed);
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(0, std::memcmp(&transposed.m_Data[row + column * 4], &m.m_Data[column + row * 4], 4));
    }

    Matrix4x4f inPlace = m;
    TransposeMatrix4x4(inPlace, inPlace);
    EXPECT_EQ(0, std::memcmp(inPlace.m_Data, transposed.m_Data, 64));
    // Transposing twice must restore every byte, the NaN's included.
    TransposeMatrix4x4(inPlace, inPlace);
    EXPECT_EQ(0, std::memcmp(inPlace.m_Data, m.m_Data, 64));
}
} // namespace
