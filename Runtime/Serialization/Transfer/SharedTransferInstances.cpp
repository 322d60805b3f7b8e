// The transfers of the value types several classes embed, instantiated once for every transfer
// kind that uses them.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Gradient.h"
#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

// All four fields are transferred before the repair, which therefore sees the complete curve.
// Writers and the type tree builder skip the repair and take the keys as they stand.
template<class T>
template<class TransferFunction>
void AnimationCurveTpl<T>::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Curve, "m_Curve", kMetaHideInEditor);
    transfer.Transfer(m_PreInfinity, "m_PreInfinity", kMetaHideInEditor);
    transfer.Transfer(m_PostInfinity, "m_PostInfinity", kMetaHideInEditor);
    transfer.Transfer(m_RotationOrder, "m_RotationOrder", kMetaHideInEditor);
    if constexpr (TransferFunction::kIsReading)
    {
        // Stored keys may be unsorted, repeated or non-finite; evaluation needs strictly
        // increasing finite times.
        const RepairReport report = RepairAfterRead();
        // A clean curve logs nothing. Two dropped keys plus a reordering report "2 dropped"
        // followed by ", the others sorted by time"; a reordering alone reports 0 dropped.
        if (report.droppedKeys != 0 || report.reordered)
            WarningStringF("Animation curve keys repaired on load: %d dropped (non-finite or repeated times)%s",
                           report.droppedKeys, report.reordered ? ", the others sorted by time" : "");
        // The member already holds the replacement here, so the message names the order in use and
        // not the stored one.
        if (report.rotationOrderReplaced)
            WarningStringF("Animation curve rotation order out of range on load; order %d is used instead",
                           static_cast<int>(m_RotationOrder));
    }
}

// The template's body is visible only in this .cpp, so other sources link against these
// instantiations. A further transfer kind needs its own line here.
template void AnimationCurveTpl<float>::Transfer<TypeTreeBuilder>(TypeTreeBuilder&);
template void AnimationCurveTpl<float>::Transfer<TypeTreeConvertingReader>(TypeTreeConvertingReader&);
template void AnimationCurveTpl<float>::Transfer<StreamedReader>(StreamedReader&);
template void AnimationCurveTpl<float>::Transfer<SwappedStreamedReader>(SwappedStreamedReader&);
template void AnimationCurveTpl<float>::Transfer<StreamedWriter>(StreamedWriter&);

// The vector and rotation forms, curves of animation clips.
#define KS_INSTANTIATE_CURVE_TRANSFERS(T)                                                                              \
    template void AnimationCurveTpl<T>::Transfer<TypeTreeBuilder>(TypeTreeBuilder&);                                   \
    template void AnimationCurveTpl<T>::Transfer<TypeTreeConvertingReader>(TypeTreeConvertingReader&);                 \
    template void AnimationCurveTpl<T>::Transfer<StreamedReader>(StreamedReader&);                                     \
    template void AnimationCurveTpl<T>::Transfer<SwappedStreamedReader>(SwappedStreamedReader&);                       \
    template void AnimationCurveTpl<T>::Transfer<StreamedWriter>(StreamedWriter&);
// Each use expands to the same five transfer kinds as the float form; a new key value type needs
// another use before the #undef.
KS_INSTANTIATE_CURVE_TRANSFERS(Vector3f)
KS_INSTANTIATE_CURVE_TRANSFERS(Quaternionf)
#undef KS_INSTANTIATE_CURVE_TRANSFERS

template<class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    // Eight names are listed in each table. A larger kMaxKeys would leave null names at the end,
    // and a smaller one would not compile.
    static const char* const kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
    // The three groups are stored one after another, not interleaved: "key7" is followed by
    // "ctime0", and "ctime7" by "atime0". Merging the loops would change the streamed layout.
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], kMetaHideInEditor);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorKeyTimes[i], kColorTimeNames[i], kMetaHideInEditor);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaKeyTimes[i], kAlphaTimeNames[i], kMetaHideInEditor);
    // The counts follow the slots and do not limit them: a gradient with 2 colour keys still
    // stores all of its slots.
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kMetaHideInEditor);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kMetaHideInEditor);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        // The fixes run last, when the keys, their times and both counts have been read.
        FixColorKeys();
        FixAlphaKeys();
    }
}

// As with the curves, each transfer kind used from other sources must be instantiated here.
template void Gradient::Transfer<TypeTreeBuilder>(TypeTreeBuilder&);
template void Gradient::Transfer<TypeTreeConvertingReader>(TypeTreeConvertingReader&);
template void Gradient::Transfer<StreamedReader>(StreamedReader&);
template void Gradient::Transfer<SwappedStreamedReader>(SwappedStreamedReader&);
template void Gradient::Transfer<StreamedWriter>(StreamedWriter&);
