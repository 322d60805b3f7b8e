#pragma once

// A fuzz target is one file of this folder, <Name>Fuzzer.cpp, that defines
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
//   void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds);
//
// The first reads one input and must survive any bytes; the second lays out the seed inputs with
// the project's own writers. Built with clang for the address sanitizer, a target is a libFuzzer
// program; otherwise it is a program that replays the inputs it is given. Either way the engine
// is started before the first input (FuzzMain.cpp), "-write_seeds=FOLDER" writes the seeds and
// exits, and reproducers kept in Tests/Fuzz/regressions/<Name>/ are replayed by the tests.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kestrum::fuzz
{
typedef std::vector<uint8_t> Bytes;

// Ends the run as a failure when a property a target checks does not hold.
inline void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Writes each seed as a file of the seed folder.
class SeedWriter
{
public:
    explicit SeedWriter(std::string folder) : m_Folder(std::move(folder)) {}
    void Add(const std::string& name, const Bytes& bytes);
    size_t Count() const { return m_Count; }

private:
    std::string m_Folder;
    size_t m_Count = 0;
};

// Takes values off the front of an input; past its end every value is 0 and every byte run empty.
class InputReader
{
public:
    InputReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    template<class T>
    T Take()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T value{};
        if (m_Size - m_Offset >= sizeof(T))
        {
            memcpy(&value, m_Data + m_Offset, sizeof(T));
            m_Offset += sizeof(T);
        }
        else
        {
            m_Offset = m_Size;
        }
        return value;
    }
    // At most count bytes.
    Bytes TakeBytes(size_t count)
    {
        const size_t taken = count < Remaining() ? count : Remaining();
        Bytes bytes(m_Data + m_Offset, m_Data + m_Offset + taken);
        m_Offset += taken;
        return bytes;
    }
    Bytes TakeRest() { return TakeBytes(Remaining()); }
    size_t Remaining() const { return m_Size - m_Offset; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// Appends values in the layout InputReader takes them, for seeds.
class InputBuilder
{
public:
    template<class T>
    InputBuilder& Put(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return PutBytes(&value, sizeof(T));
    }
    InputBuilder& PutBytes(const Bytes& bytes) { return PutBytes(bytes.data(), bytes.size()); }
    InputBuilder& PutText(std::string_view text) { return PutBytes(text.data(), text.size()); }
    // Grows the input and copies into the new end, as InputReader copies out.
    InputBuilder& PutBytes(const void* data, size_t size)
    {
        const size_t offset = m_Bytes.size();
        m_Bytes.resize(offset + size);
        if (size != 0)
            memcpy(m_Bytes.data() + offset, data, size);
        return *this;
    }
    const Bytes& Get() const { return m_Bytes; }

private:
    Bytes m_Bytes;
};
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds);
