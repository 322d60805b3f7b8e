// Bodies of the vector kernels. VectorKernels.cpp includes this file once per instruction set, inside a
// namespace of its own, with KERNEL_FUSED_MULTIPLY_ADD set to 0 (multiply, then add) or 1 (fused) and
// KERNEL_TARGET giving every function the instruction set it may use.
// Vertex data is read and written with exact widths: 12 bytes for a position or normal, so no store
// ever reaches past the field it writes.

KERNEL_TARGET inline __m128 MulAdd(__m128 a, __m128 b, __m128 c)
{
#if KERNEL_FUSED_MULTIPLY_ADD
    return _mm_fmadd_ps(a, b, c);
#else
    return _mm_add_ps(_mm_mul_ps(a, b), c);
#endif
}

KERNEL_TARGET inline __m128 SplatX(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
}
KERNEL_TARGET inline __m128 SplatY(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
}
KERNEL_TARGET inline __m128 SplatZ(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
}
KERNEL_TARGET inline __m128 SplatW(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
}

// (x, y, z, 0) from three floats, reading exactly 12 bytes.
KERNEL_TARGET inline __m128 Load3(const uint8_t* p)
{
    const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
    const __m128 z = _mm_load_ss(reinterpret_cast<const float*>(p) + 2);
    return _mm_movelh_ps(xy, z);
}

// Writes x, y, z: exactly 12 bytes.
KERNEL_TARGET inline void Store3(uint8_t* p, __m128 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
    _mm_store_ss(reinterpret_cast<float*>(p) + 2, _mm_movehl_ps(v, v));
}

struct Columns
{
    __m128 c0, c1, c2, c3;
};

KERNEL_TARGET inline Columns LoadColumns(const Matrix4x4f& m)
{
    const float* d = m.m_Data;
    return Columns{_mm_loadu_ps(d), _mm_loadu_ps(d + 4), _mm_loadu_ps(d + 8), _mm_loadu_ps(d + 12)};
}

KERNEL_TARGET inline void StoreColumns(Matrix4x4f& m, const Columns& c)
{
    float* d = m.m_Data;
    _mm_storeu_ps(d, c.c0);
    _mm_storeu_ps(d + 4, c.c1);
    _mm_storeu_ps(d + 8, c.c2);
    _mm_storeu_ps(d + 12, c.c3);
}

// col0 * x + col1 * y + col2 * z + col3
KERNEL_TARGET inline __m128 TransformPoint(const Columns& m, __m128 p)
{
    return MulAdd(m.c0, SplatX(p), MulAdd(m.c1, SplatY(p), MulAdd(m.c2, SplatZ(p), m.c3)));
}

// col0 * x + col1 * y + col2 * z
KERNEL_TARGET inline __m128 TransformDirection(const Columns& m, __m128 d)
{
    return MulAdd(m.c0, SplatX(d), MulAdd(m.c1, SplatY(d), _mm_mul_ps(m.c2, SplatZ(d))));
}

KERNEL_TARGET inline __m128 MultiplyColumn(const Columns& a, __m128 b)
{
    return MulAdd(a.c0, SplatX(b), MulAdd(a.c1, SplatY(b), MulAdd(a.c2, SplatZ(b), _mm_mul_ps(a.c3, SplatW(b)))));
}

KERNEL_TARGET inline Columns Multiply(const Columns& a, const Columns& b)
{
    return Columns{MultiplyColumn(a, b.c0), MultiplyColumn(a, b.c1), MultiplyColumn(a, b.c2), MultiplyColumn(a, b.c3)};
}

KERNEL_TARGET void MultiplyMatrices4x4Kernel(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    // Both inputs are in registers before the output is written, so out may be a or b.
    const Columns ca = LoadColumns(a);
    const Columns cb = LoadColumns(b);
    StoreColumns(out, Multiply(ca, cb));
}

KERNEL_TARGET void MultiplyMatrixArrays4x4Kernel(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                                 size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const Columns ca = LoadColumns(a[i]);
        const Columns cb = LoadColumns(b[i]);
        StoreColumns(out[i], Multiply(ca, cb));
    }
}

KERNEL_TARGET void MultiplyMatrixArrayWithBase4x4Kernel(const Matrix4x4f& base, const Matrix4x4f* a,
                                                        const Matrix4x4f* b, Matrix4x4f* out, size_t count)
{
    const Columns cbase = LoadColumns(base);
    for (size_t i = 0; i < count; ++i)
    {
        const Columns left = Multiply(cbase, LoadColumns(a[i]));
        const Columns cb = LoadColumns(b[i]);
        StoreColumns(out[i], Multiply(left, cb));
    }
}

template<int kExtraBytes, bool kNormal, bool kTangent>
KERNEL_TARGET void TransformVerticesStridedKernel(const void* source, const void* sourceEnd, const void* extra,
                                                  const Matrix4x4f& matrix, void* destination, int stride,
                                                  const void* tangent)
{
    const Columns m = LoadColumns(matrix);
    const uint8_t* position = static_cast<const uint8_t*>(source);
    const uint8_t* const end = static_cast<const uint8_t*>(sourceEnd);
    const uint8_t* extraBytes = static_cast<const uint8_t*>(extra);
    const uint8_t* tangentBytes = static_cast<const uint8_t*>(tangent);
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (position < end)
    {
        Store3(out, TransformPoint(m, Load3(position)));
        out += 12;
        if constexpr (kNormal)
        {
            Store3(out, TransformDirection(m, Load3(position + 12)));
            out += 12;
        }
        if constexpr (kExtraBytes > 0)
        {
            std::memcpy(out, extraBytes, kExtraBytes);
            out += kExtraBytes;
            extraBytes += stride;
        }
        if constexpr (kTangent)
        {
            Store3(out, TransformDirection(m, Load3(tangentBytes)));
            std::memcpy(out + 12, tangentBytes + 12, 4);
            out += 16;
            tangentBytes += stride;
        }
        position += stride;
    }
}

template<bool kNormal, bool kTangent>
KERNEL_TARGET void TransformSpriteVerticesKernel(const void* source, const void* sourceEnd, const Matrix4x4f& matrix,
                                                 void* destination, uint32_t color)
{
    const Columns m = LoadColumns(matrix);
    const __m128 normal = _mm_xor_ps(m.c2, _mm_set1_ps(-0.0f));
    const __m128 tangent = _mm_setr_ps(matrix.m_Data[0], matrix.m_Data[1], matrix.m_Data[2], -1.0f);
    const uint8_t* vertex = static_cast<const uint8_t*>(source);
    const uint8_t* const end = static_cast<const uint8_t*>(sourceEnd);
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (vertex < end)
    {
        Store3(out, TransformPoint(m, Load3(vertex)));
        out += 12;
        if constexpr (kNormal)
        {
            Store3(out, normal);
            out += 12;
        }
        std::memcpy(out, &color, 4);
        std::memcpy(out + 4, vertex + 12, 8);
        out += 12;
        if constexpr (kTangent)
        {
            _mm_storeu_ps(reinterpret_cast<float*>(out), tangent);
            out += 16;
        }
        vertex += kSpriteSourceVertexSize;
    }
}

KERNEL_TARGET inline Columns BoneColumns(const Matrix4x4f* bones, int32_t index, [[maybe_unused]] int boneCount)
{
    MATH_DEBUG_ASSERT(static_cast<uint32_t>(index) < static_cast<uint32_t>(boneCount), "Bone index out of range");
    return LoadColumns(bones[index]);
}

KERNEL_TARGET inline Columns Blend(const Columns& m, __m128 weight, const Columns& sum)
{
    return Columns{MulAdd(m.c0, weight, sum.c0), MulAdd(m.c1, weight, sum.c1), MulAdd(m.c2, weight, sum.c2),
                   MulAdd(m.c3, weight, sum.c3)};
}

KERNEL_TARGET inline Columns Scaled(const Columns& m, __m128 weight)
{
    return Columns{_mm_mul_ps(m.c0, weight), _mm_mul_ps(m.c1, weight), _mm_mul_ps(m.c2, weight),
                   _mm_mul_ps(m.c3, weight)};
}

template<int kBones>
KERNEL_TARGET Columns InfluenceMatrix(const Matrix4x4f* bones, const uint8_t* influence, int boneCount)
{
    if constexpr (kBones == 1)
    {
        int32_t index;
        std::memcpy(&index, influence, sizeof(index));
        return BoneColumns(bones, index, boneCount);
    }
    else
    {
        using Record = std::conditional_t<kBones == 2, BoneInfluence2, BoneInfluence>;
        Record record;
        std::memcpy(&record, influence, sizeof(record));
        Columns sum = Scaled(BoneColumns(bones, record.boneIndex[0], boneCount), _mm_set1_ps(record.weight[0]));
        for (int k = 1; k < kBones; ++k)
            sum = Blend(BoneColumns(bones, record.boneIndex[k], boneCount), _mm_set1_ps(record.weight[k]), sum);
        return sum;
    }
}

template<int kBones, int kChannels>
KERNEL_TARGET void SkinVerticesKernel(const Matrix4x4f* bones, const void* source, const void* sourceEnd,
                                      const void* influences, void* destination, int boneCount)
{
    constexpr size_t kVertexSize = kChannels == kSkinPosition ? 12 : kChannels == kSkinPositionNormal ? 24 : 40;
    constexpr size_t kInfluenceSize = kBones == 1   ? sizeof(int32_t)
                                      : kBones == 2 ? sizeof(BoneInfluence2)
                                                    : sizeof(BoneInfluence);
    const uint8_t* vertex = static_cast<const uint8_t*>(source);
    const uint8_t* const end = static_cast<const uint8_t*>(sourceEnd);
    const uint8_t* influence = static_cast<const uint8_t*>(influences);
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (vertex < end)
    {
        const Columns m = InfluenceMatrix<kBones>(bones, influence, boneCount);
        Store3(out, TransformPoint(m, Load3(vertex)));
        if constexpr (kChannels != kSkinPosition)
            Store3(out + 12, TransformDirection(m, Load3(vertex + 12)));
        if constexpr (kChannels == kSkinPositionNormalTangent)
        {
            Store3(out + 24, TransformDirection(m, Load3(vertex + 24)));
            std::memcpy(out + 36, vertex + 36, 4);
        }
        vertex += kVertexSize;
        out += kVertexSize;
        influence += kInfluenceSize;
    }
}

const VectorKernelSet kKernelSet = {
    MultiplyMatrices4x4Kernel,
    MultiplyMatrixArrays4x4Kernel,
    MultiplyMatrixArrayWithBase4x4Kernel,
    {
        TransformVerticesStridedKernel<0, false, false>,
        TransformVerticesStridedKernel<4, false, false>,
        TransformVerticesStridedKernel<8, false, false>,
        TransformVerticesStridedKernel<12, false, false>,
        TransformVerticesStridedKernel<16, false, false>,
        TransformVerticesStridedKernel<20, false, false>,
        TransformVerticesStridedKernel<0, true, false>,
        TransformVerticesStridedKernel<4, true, false>,
        TransformVerticesStridedKernel<8, true, false>,
        TransformVerticesStridedKernel<12, true, false>,
        TransformVerticesStridedKernel<16, true, false>,
        TransformVerticesStridedKernel<20, true, false>,
        TransformVerticesStridedKernel<0, true, true>,
        TransformVerticesStridedKernel<4, true, true>,
        TransformVerticesStridedKernel<8, true, true>,
        TransformVerticesStridedKernel<12, true, true>,
        TransformVerticesStridedKernel<16, true, true>,
        TransformVerticesStridedKernel<20, true, true>,
    },
    {
        TransformSpriteVerticesKernel<false, false>,
        TransformSpriteVerticesKernel<true, false>,
        TransformSpriteVerticesKernel<true, true>,
    },
    {
        {SkinVerticesKernel<1, kSkinPosition>, SkinVerticesKernel<1, kSkinPositionNormal>,
         SkinVerticesKernel<1, kSkinPositionNormalTangent>},
        {SkinVerticesKernel<2, kSkinPosition>, SkinVerticesKernel<2, kSkinPositionNormal>,
         SkinVerticesKernel<2, kSkinPositionNormalTangent>},
        {SkinVerticesKernel<4, kSkinPosition>, SkinVerticesKernel<4, kSkinPositionNormal>,
         SkinVerticesKernel<4, kSkinPositionNormalTangent>},
    },
};
