/*
 * Scans the shader text byte by byte and hands out one token per NextToken call. The loop there
 * skips blanks, line breaks, comments and directives, then tries strings, bracketed names,
 * numbers, mask values and words, and falls back to a single character. The Match helpers only
 * measure from m_Position; their callers move it and store the result in members that later tokens
 * overwrite. The lexer state selects the keyword set in WordToken, and certain tokens change it.
 * Once Finish has run, the end is permanent.
 */
#include "Runtime/Shaders/TextParsing/ShaderLexer.h"

#include "Runtime/CoreServices/Utilities/NumberConversion.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/TextParsing/ShaderKeywordTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// '#' counts as a name character so that #line, #warning and #error come out of MatchWord as whole
// words.
bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bits of one colour-mask letter, -1 for a byte that is not one.
int32_t ColorMaskBits(char c)
{
    // The bits are combined by OR, so "RGB" gives 8 + 4 + 2 = 14. '0' is valid but adds no bits,
    // which is why other bytes need -1 and not 0.
    switch (LowerAscii(c))
    {
    case 'r': return 8;
    case 'g': return 4;
    case 'b': return 2;
    case 'a': return 1;
    case '0': return 0;
    default: return -1;
    }
}

bool IsCombinerSourceWithAlphaForm(int32_t value)
{
    return value >= 0 && value <= 3;
}

constexpr size_t kMaxLineDigits = 255;
}

// Null text gets length 0, so AtEnd holds from the start and m_Data is never read.
ShaderLexer::ShaderLexer(const char* text, size_t length, ShaderErrors* errors)
    : m_Data(text),
      m_Length(text != nullptr ? length : 0),
      m_Errors(errors)
{
}

// The bounds check lets the matchers look ahead near the end. A real zero byte gives the same
// answer as the end, so code that must tell them apart also tests AtEnd or the length.
char ShaderLexer::Peek(size_t offset) const
{
    return m_Position + offset < m_Length ? m_Data[m_Position + offset] : '\0';
}

// Latches the end: NextToken answers kTokenEnd from here on, even if SetState is called or text
// remains.
int32_t ShaderLexer::Finish()
{
    m_Finished = true;
    return kTokenEnd;
}

void ShaderLexer::ReportParseError(const char* text)
{
    // Set before the null check, so HasFailed answers correctly even without a ShaderErrors.
    m_Failed = true;
    if (m_Errors != nullptr)
        m_Errors->AddError(std::string("Parse error: ") + text, m_Line, false);
}

int32_t ShaderLexer::NextToken()
{
    if (m_Finished)
        return kTokenEnd;
    for (;;)
    {
        // Tested first, because in this state blanks, comments and strings have no meaning of
        // their own.
        if (m_State == ShaderLexerState::kColorMaterial)
            return NextColorMaterialToken();
        if (AtEnd())
            return Finish();
        const char c = Peek();
        if (IsBlank(c))
        {
            while (!AtEnd() && IsBlank(Peek()))
                ++m_Position;
            continue;
        }
        if (c == '\r' || c == '\n')
        {
            // CR LF and LF CR are one line break each.
            const char next = Peek(1);
            // A pair is one break only when its bytes differ: CR LF moves two bytes and one line,
            // while LF LF is counted as two breaks in two passes.
            m_Position += (next != c && (next == '\r' || next == '\n')) ? 2 : 1;
            ++m_Line;
            continue;
        }
        if (c == '/' && Peek(1) == '/')
        {
            while (!AtEnd() && Peek() != '\r' && Peek() != '\n')
                ++m_Position;
            continue;
        }
        if (c == '/' && Peek(1) == '*')
        {
            m_Position += 2;
            if (!SkipBlockComment())
                return Finish();
            continue;
        }
        if (c == '"')
        {
            // A string runs to the next quote, with no escapes, and may hold zero bytes. Without a
            // closing quote nothing is consumed here, and the quote comes out below as a plain
            // character.
            const void* close = std::memchr(m_Data + m_Position + 1, '"', m_Length - m_Position - 1);
            if (close != nullptr)
            {
                const char* begin = m_Data + m_Position + 1;
                const char* end = static_cast<const char*>(close);
                m_Text.assign(begin, end);
                for (const char* p = begin; p != end; ++p)
                    m_Line += *p == '\n' ? 1 : 0;
                m_Position = static_cast<size_t>(end - m_Data) + 1;
                return kTokenString;
            }
        }

        const size_t bracketLength = MatchBracketName();
        if (bracketLength != 0)
        {
            // The length covers both brackets: "[_Color]" measures 8 and leaves the 6 characters
            // of _Color.
            m_Text.assign(m_Data + m_Position + 1, bracketLength - 2);
            m_Position += bracketLength;
            return kTokenBracketName;
        }
        // 2D and 3D start with a digit, so MatchWord cannot match them and MatchNumber would take
        // the digit alone. In other states "2D" does become the number 2 and the word D.
        const bool dimensionKeywords = m_State == ShaderLexerState::kInitial || m_State == ShaderLexerState::kTexture;
        if (dimensionKeywords && (c == '2' || c == '3') && LowerAscii(Peek(1)) == 'd')
            return WordToken(2);
        const size_t numberLength = MatchNumber();
        const size_t wordLength = MatchWord();
        if (m_State == ShaderLexerState::kColorMask)
        {
            int32_t bits = 0;
            const size_t maskLength = MatchColorMaskValue(bits);
            // The longest match wins and a tie goes to the mask. "0" has length 1 as mask and as
            // number, so it is a mask; "0.5" has length 3 as a number and stays one.
            if (maskLength != 0 && maskLength >= numberLength && maskLength >= wordLength)
            {
                m_Position += maskLength;
                m_Value = bits;
                m_State = ShaderLexerState::kInitial;
                return kTokenColorMaskValue;
            }
        }
        if (numberLength != 0)
        {
            // The copy gives ParseSimpleFloat a terminated string that stops where the number
            // does.
            m_Text.assign(m_Data + m_Position, numberLength);
            m_Number = ParseSimpleFloat(m_Text.c_str());
            m_Position += numberLength;
            return kTokenNumber;
        }
        if (wordLength != 0)
        {
            const std::string_view word(m_Data + m_Position, wordLength);
            if (word == "#line")
            {
                m_Position += wordLength;
                ReadLineDirective();
                continue;
            }
            if (word == "#warning" || word == "#error")
            {
                m_Position += wordLength;
                if (!ReadMessageDirective(word == "#warning"))
                    return Finish();
                continue;
            }
            return WordToken(wordLength);
        }

        ++m_Position;
        // The closing brace ends the block's own keyword set, so the token after it is already
        // read with the initial keywords.
        if (c == '}' && (m_State == ShaderLexerState::kFog || m_State == ShaderLexerState::kStencil ||
                         m_State == ShaderLexerState::kTexture))
            m_State = ShaderLexerState::kInitial;
        // Code 0 means the end, so a zero byte in the text needs a token of its own.
        if (c == '\0')
            return kTokenUndefined;
        // The signed cast gives bytes from 0x80 up the same negative code on every platform: 0xC3
        // becomes -61.
        return static_cast<int32_t>(static_cast<signed char>(c));
    }
}

// A keyword sets m_Value and perhaps the state but leaves m_Text alone; an identifier sets m_Text,
// with its case kept, and leaves m_Value alone.
int32_t ShaderLexer::WordToken(size_t length)
{
    const char* word = m_Data + m_Position;
    const ShaderKeyword* keyword = FindShaderKeyword(m_State, word, length);
    size_t matched = length;
    if (keyword != nullptr && keyword->token == kTokenCombinerSource && IsCombinerSourceWithAlphaForm(keyword->value))
    {
        // "texture alpha" and its kin: exactly one blank, then the word alpha in any case.
        static const char kAlpha[] = " alpha";
        bool alphaForm = true;
        for (size_t i = 0; i < sizeof(kAlpha) - 1 && alphaForm; ++i)
            alphaForm = LowerAscii(Peek(length + i)) == kAlpha[i];
        if (alphaForm)
        {
            matched = length + sizeof(kAlpha) - 1;
            keyword = FindShaderKeyword(m_State, word, matched);
        }
    }
    // Moved only now, because the look-ahead above counts its offsets from the start of the word.
    m_Position += matched;
    if (keyword == nullptr)
    {
        m_Text.assign(word, length);
        return kTokenIdent;
    }
    m_Value = keyword->value;
    if (keyword->nextState != ShaderLexerState::kCount)
        m_State = keyword->nextState;
    return keyword->token;
}

// A name start must follow the opening bracket directly. A line break, a byte not allowed in the
// name or the end of the text gives 0, and NextToken then returns the bracket as a plain
// character.
size_t ShaderLexer::MatchBracketName() const
{
    if (Peek() != '[' || !IsNameStart(Peek(1)))
        return 0;
    size_t length = 2;
    for (;;)
    {
        if (m_Position + length >= m_Length)
            return 0;
        const char c = Peek(length);
        if (c == ']')
            return length + 1;
        if (!IsNameChar(c) && !IsBlank(c) && c != '(' && c != ')' && c != ',' && c != '.')
            return 0;
        ++length;
    }
}

// Accepts an optional minus, then forms such as "5", "5.", "5.25" or ".5". There is no exponent:
// "1e5" yields 1 and then the word e5.
size_t ShaderLexer::MatchNumber() const
{
    size_t length = Peek() == '-' ? 1 : 0;
    if (IsDigit(Peek(length)))
    {
        while (IsDigit(Peek(length)))
            ++length;
        if (Peek(length) == '.')
        {
            ++length;
            while (IsDigit(Peek(length)))
                ++length;
        }
        return length;
    }
    if (Peek(length) == '.' && IsDigit(Peek(length + 1)))
    {
        length += 1;
        while (IsDigit(Peek(length)))
            ++length;
        return length;
    }
    return 0;
}

size_t ShaderLexer::MatchWord() const
{
    if (!IsNameStart(Peek()))
        return 0;
    size_t length = 1;
    while (m_Position + length < m_Length && IsNameChar(Peek(length)))
        ++length;
    return length;
}

size_t ShaderLexer::MatchColorMaskValue(int32_t& bits) const
{
    size_t length = 0;
    bits = 0;
    while (m_Position + length < m_Length && ColorMaskBits(Peek(length)) >= 0)
        bits |= ColorMaskBits(Peek(length++));
    // A name character right behind the letters rejects the match, so "RGBX" is a word and not the
    // mask RGB followed by X.
    if (length == 0 || (m_Position + length < m_Length && IsNameChar(Peek(length))))
        return 0;
    return length;
}

int32_t ShaderLexer::NextColorMaterialToken()
{
    // Only the two mode words exist here; everything else is skipped byte by byte, line breaks
    // uncounted.
    static const char kEmission[] = "emission";
    static const char kAmbientAndDiffuse[] = "ambientanddiffuse";
    for (; !AtEnd(); ++m_Position)
    {
        const char* mode = nullptr;
        size_t modeLength = 0;
        for (const char* candidate : {kEmission, kAmbientAndDiffuse})
        {
            const size_t length = std::strlen(candidate);
            size_t i = 0;
            while (i < length && LowerAscii(Peek(i)) == candidate[i])
                ++i;
            if (i == length)
            {
                mode = candidate;
                modeLength = length;
            }
        }
        if (mode != nullptr)
        {
            m_Position += modeLength;
            // Comparing pointers works here because mode was set from one of the two arrays above.
            m_Value = mode == kEmission ? 1 : 2;
            m_State = ShaderLexerState::kInitial;
            return kTokenColorMaterialMode;
        }
    }
    return Finish();
}

bool ShaderLexer::SkipBlockComment()
{
    int32_t depth = 1;
    // -1 at the end; a zero byte ends the comment the same way.
    auto next = [this]() -> int {
        if (AtEnd() || Peek() == '\0')
            return -1;
        // Going through unsigned char keeps byte 0xFF at 255, distinct from the -1 for the end.
        return static_cast<unsigned char>(m_Data[m_Position++]);
    };
    for (;;)
    {
        int c = next();
        if (c < 0)
            break;
        if (c == '\n')
        {
            ++m_Line;
        }
        else if (c == '\r')
        {
            ++m_Line;
            c = next();
            if (c < 0)
                break;
            if (c == '\r')
                ++m_Line;
        }
        else if (c == '*')
        {
            while ((c = next()) == '*')
            {
            }
            if (c < 0)
                break;
            if (c == '/')
            {
                if (--depth == 0)
                    return true;
                c = next();
                if (c < 0)
                    break;
                if (c == '*')
                    ++depth;
            }
        }
        else if (c == '/')
        {
            c = next();
            if (c < 0)
                break;
            if (c == '*')
                ++depth;
        }
    }
    ReportParseError("Block comment not closed (EOF in comment)");
    return false;
}

void ShaderLexer::ReadLineDirective()
{
    while (!AtEnd() && IsBlank(Peek()))
        ++m_Position;
    // 64 bits hold the step before the clamp: 2147483647 * 10 + 9 does not fit in 32.
    int64_t line = 0;
    size_t digits = 0;
    while (digits < kMaxLineDigits && !AtEnd() && IsDigit(Peek()))
    {
        // Saturates: a longer number than a line counter holds is the largest line.
        line = std::min<int64_t>(line * 10 + (Peek() - '0'), std::numeric_limits<int32_t>::max());
        ++m_Position;
        ++digits;
    }
    // The character after the number (usually the line break) is consumed uncounted.
    if (!AtEnd())
        ++m_Position;
    m_Line = static_cast<int32_t>(line);
}

// Passes the rest of the line to the errors. An #error with a message does not set m_Failed and
// lexing goes on; a directive without a message fails and ends the text.
bool ShaderLexer::ReadMessageDirective(bool warning)
{
    while (!AtEnd() && IsBlank(Peek()))
        ++m_Position;
    const char first = Peek();
    if (AtEnd() || first == '\0' || first == '\n' || first == '\r')
    {
        ReportParseError(warning ? "#warning not terminated" : "#error not terminated");
        return false;
    }
    const size_t begin = m_Position;
    while (!AtEnd() && Peek() != '\n' && Peek() != '\r')
        ++m_Position;
    if (m_Errors != nullptr)
        m_Errors->AddError(std::string(m_Data + begin, m_Position - begin), m_Line, warning);
    if (!AtEnd())
        ++m_Position;
    return true;
}
