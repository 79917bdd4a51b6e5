#pragma once
// The waveform equation of the signal generator: a text in the time variable t,
// such as "0.01*sin(2*pi*1000*t)*(1+sin(2*pi*100*t))", prepared once per
// sampling run and then evaluated at each sample time.
//
// There is no operator-precedence parser. Preparing the text (1) checks its
// characters and the balance of its parentheses and moves its blanks to the end,
// (2) cuts it into tokens, each replaced in the text by a run of '$', and (3)
// encloses the term that follows every '+' or '-' in parentheses. Each
// parenthesis level is then evaluated strictly from left to right, with the last
// operator seen in force until another comes; the bracketing of step 3 is what
// gives '*' and '/' precedence over '+' and '-'.
//
// One object serves one equation at a time. The RMS and AVG accumulators are
// never reset: they run over every sample of every run of the object's life.
#include <array>
#include <string>
#include <string_view>

// True when every character of the text is a digit or '.', or an 'E'/'e' at the
// second position or later, or a '-' at the second position or later directly
// after an 'E'/'e'. The empty text is numeric; '+', ',' and a leading sign are not.
bool AllNumeric(std::string_view text);

struct TokenRecord {
    std::string Name;  // as typed
    int Kind = 0;      // 0 number (or PI, P2), 1 time, 2.. functions
    double Value = 0;  // kind 0 only
};

class WaveformEquation {
public:
    // The longest prepared text and the most tokens an equation may have.
    static constexpr int MaxText = 128;
    static constexpr int MaxTokens = 64;

    // EquationError codes.
    static constexpr int NoError = 0;
    static constexpr int UnknownCharacter = 1;
    static constexpr int UnbalancedParentheses = 2;
    static constexpr int UnknownFunction = 4;
    // More than MaxTokens tokens, or a text longer than MaxText characters
    // before or after the bracketing.
    static constexpr int TooLong = 8;

    std::string EquationText;
    int EquationError = NoError;
    std::string UnknownName;  // the bad character (code 1) or upper-cased name (code 4)
    std::array<TokenRecord, MaxTokens + 1> TokenTable{};  // 1..MaxTokens
    int TokenCount = 0;

    double RmsSum = 0, AvgSum = 0;
    int RmsCount = 0, AvgCount = 0;

    // The calling order of one sampling run: the error cleared, the text taken
    // whole, the syntax checked; when `evaluated` and no error so far, the text
    // tokenized and its signed terms bracketed. Returns true without error.
    bool Prepare(const std::string& text, bool evaluated = true);

    void CheckEquationSyntax();
    void TokenizeEquation();
    void BracketSignedTerms();
    // The value of the prepared equation at time t (seconds).
    double EvaluateEquation(double t);

    // The message of EquationError ("" for no error).
    std::string ErrorMessage() const;

private:
    double EvaluateLevel();
    void ApplyOperator(char op, double& acc, double operand);
    void SkipTokenMarks();
    void SkipToOpenParen();
    double Function(int kind, double x);

    // Evaluation state of one EvaluateEquation call; positions count from 1.
    int pos_ = 0;
    int cursor_ = 0;
    double t_ = 0;
    bool domainError_ = false;
};
