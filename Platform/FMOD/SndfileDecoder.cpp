/*
 * Decodes audio files to interleaved float by letting libsndfile pull bytes from a ByteSource
 * through callbacks. OpenFileDecoder refuses types meant for other decoders, wraps the source in a
 * SndfileDecoder and hands it out only after Open has succeeded. Open must come before Read and
 * Seek, as it creates the handle and fills the format they depend on. The handle keeps a raw
 * pointer to the source, so the decoder owns both and closes the handle first.
 */
#include "Platform/FMOD/Decoder.h"

#include <sndfile.h>

// WAV, AIFF, FLAC, Ogg Vorbis and MP3 through libsndfile, reading the kit's byte sources.

namespace akit::detail
{
namespace
{
sf_count_t VirtualLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<ByteSource*>(user)->Size());
}

// Turns the three whence forms into one absolute position: SEEK_END with offset -128 in a
// 1000-byte source gives 872. A negative target is refused before the cast to unsigned could make
// it huge.
sf_count_t VirtualSeek(sf_count_t offset, int whence, void* user)
{
    ByteSource& source = *static_cast<ByteSource*>(user);
    int64_t base = whence == SEEK_CUR ? int64_t(source.Tell()) : whence == SEEK_END ? int64_t(source.Size()) : 0;
    int64_t target = base + offset;
    if (target < 0 || source.Seek(uint64_t(target)) != kOk)
        return -1;
    return target;
}

sf_count_t VirtualRead(void* buffer, sf_count_t count, void* user)
{
    if (count <= 0)
        return 0;
    size_t got = 0;
    Result result = static_cast<ByteSource*>(user)->Read(buffer, size_t(count), &got);
    // Reaching the end still delivers the bytes read before it; other errors report 0 bytes, which
    // libsndfile takes as the end of the data.
    return result == kOk || result == kErrFileEof ? sf_count_t(got) : 0;
}

// Files are opened with SFM_READ, so this only fills the slot in the table.
sf_count_t VirtualWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t VirtualTell(void* user)
{
    return static_cast<sf_count_t>(static_cast<ByteSource*>(user)->Tell());
}

// The order is fixed by SF_VIRTUAL_IO: length, seek, read, write, tell.
SF_VIRTUAL_IO g_VirtualIo = {VirtualLength, VirtualSeek, VirtualRead, VirtualWrite, VirtualTell};

int TypeOfMajorFormat(int format)
{
    // The mask drops the sample encoding and byte order bits, leaving only the container type.
    switch (format & SF_FORMAT_TYPEMASK)
    {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX: return kSoundTypeWav;
    case SF_FORMAT_AIFF: return kSoundTypeAiff;
    case SF_FORMAT_FLAC: return kSoundTypeFlac;
    case SF_FORMAT_OGG: return kSoundTypeOggVorbis;
    case SF_FORMAT_MPEG: return kSoundTypeMpeg;
    default: return kSoundTypeUnknown;
    }
}

bool IsTrackerType(int type)
{
    return type == kSoundTypeIt || type == kSoundTypeMod || type == kSoundTypeS3m || type == kSoundTypeXm;
}

class SndfileDecoder : public Decoder
{
public:
    SndfileDecoder(KitPtr<ByteSource> source) : m_Source(std::move(source)) {}
    ~SndfileDecoder() override
    {
        // Runs before m_Source is destroyed, so libsndfile can still reach the source while
        // closing. The handle is null if Open failed early.
        if (m_File)
            sf_close(m_File);
    }

    Result Open()
    {
        // libsndfile reads from where the source stands.
        if (m_Source->Seek(0) != kOk)
            return kErrFileBad;
        // libsndfile expects a zeroed format field when it is to detect the type itself.
        SF_INFO info = {};
        m_File = sf_open_virtual(&g_VirtualIo, SFM_READ, &info, m_Source.get());
        if (!m_File)
            return kErrFormat;
        const int type = TypeOfMajorFormat(info.format);
        // The sign of frames is tested before the cast, since a negative count would turn into a
        // very large one.
        if (type == kSoundTypeUnknown || !IsPlausibleFormat(info.channels, info.samplerate) || info.frames < 0 ||
            uint64_t(info.frames) > kMaxFrames)
            return kErrFormat;
        m_Format.channels = info.channels;
        m_Format.rate = info.samplerate;
        m_Format.frames = uint64_t(info.frames);
        m_Format.type = type;
        // Describes the file's encoding, not the output, which is float in all cases. Encodings
        // without a listed width, such as Vorbis, report 32.
        const int subtype = info.format & SF_FORMAT_SUBMASK;
        m_Format.bits = subtype == SF_FORMAT_PCM_16                                  ? 16
                        : subtype == SF_FORMAT_PCM_24                                ? 24
                        : subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_S8 ? 8
                                                                                     : 32;
        return kOk;
    }

    size_t Read(float* out, size_t frames) override
    {
        // Counts frames, not samples, so out needs room for frames times channels floats. Errors
        // and the end of the data both come back as 0.
        sf_count_t got = sf_readf_float(m_File, out, sf_count_t(frames));
        return got > 0 ? size_t(got) : 0;
    }

    bool Seek(uint64_t frame) override
    {
        // A frame equal to the length is accepted and places the decoder at the end.
        return frame <= m_Format.frames && sf_seek(m_File, sf_count_t(frame), SEEK_SET) == sf_count_t(frame);
    }

private:
    KitPtr<ByteSource> m_Source;
    SNDFILE* m_File = nullptr;
};
}

// The source is taken by value, so the caller gives it up even when opening fails; *decoder is
// changed only on success.
Result OpenFileDecoder(KitPtr<ByteSource> source, int suggestedType, KitPtr<Decoder>* decoder)
{
    // Tracker modules and banks are not files libsndfile reads.
    if (IsTrackerType(suggestedType) || suggestedType == kSoundTypeBank)
        return kErrFormat;
    KitPtr<SndfileDecoder> opened = MakeKit<SndfileDecoder>(std::move(source));
    if (!opened)
        return kErrMemory;
    Result result = opened->Open();
    if (result != kOk)
        return result;
    decoder->reset(opened.release());
    return kOk;
}
}
