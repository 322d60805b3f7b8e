#pragma once

#include "Runtime/Shaders/TextParsing/ShaderTokens.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ShaderErrors;

// Turns the bytes of one shader text into tokens. Which keywords exist depends on the lexer state,
// and some keywords switch it. Comments, blanks and line directives produce no token; the line
// counter follows every line break. The text is read within its length only: a zero byte is a
// character like any other.
class ShaderLexer
{
public:
    // The text must outlive the lexer; messages go to the errors (may be null).
    ShaderLexer(const char* text, size_t length, ShaderErrors* errors);

    // The next token code: a ShaderToken, a character's own code, or 0 at the end. Once the end is
    // reached (or a comment or directive left open ended the text) every call answers 0.
    int32_t NextToken();

    // The value of the last token: the text of an identifier, string or bracketed name, the number,
    // or the value of a keyword class.
    const std::string& GetText() const { return m_Text; }
    float GetNumber() const { return m_Number; }
    int32_t GetValue() const { return m_Value; }

    int32_t GetLine() const { return m_Line; }
    // True once a comment or directive left open ended the text: the text is malformed even when
    // the tokens before it formed a whole shader.
    bool HasFailed() const { return m_Failed; }
    ShaderLexerState GetState() const { return m_State; }
    void SetState(ShaderLexerState state) { m_State = state; }

private:
    bool AtEnd() const { return m_Position >= m_Length; }
    // The byte at the offset from the position; 0 past the end.
    char Peek(size_t offset = 0) const;
    // Skips the colour-material state's filler; answers its mode keyword's token or 0 at the end.
    int32_t NextColorMaterialToken();
    // Each answers the length it matched at the position, 0 for none.
    size_t MatchBracketName() const;
    size_t MatchNumber() const;
    size_t MatchWord() const;
    size_t MatchColorMaskValue(int32_t& bits) const;
    int32_t WordToken(size_t length);
    // False when the text ended inside the comment (reported).
    bool SkipBlockComment();
    void ReadLineDirective();
    // False when the directive is unterminated (reported).
    bool ReadMessageDirective(bool warning);
    void ReportParseError(const char* text);
    int32_t Finish();

    const char* m_Data;
    size_t m_Length;
    size_t m_Position = 0;
    ShaderErrors* m_Errors;
    ShaderLexerState m_State = ShaderLexerState::kInitial;
    int32_t m_Line = 1;
    bool m_Finished = false;
    bool m_Failed = false;
    std::string m_Text;
    float m_Number = 0.0f;
    int32_t m_Value = 0;
};
