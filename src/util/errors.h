#pragma once
// The program's exceptions. The logic throws them; the platform layer's handler
// guard catches them, shows their text in the framework's message box and
// abandons only the running handler. The texts are the ones the user sees.
#include <stdexcept>
#include <string>

class RudeviError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An invalid integer text: "'%s' n'est pas une valeur entière correcte"
// ("'%s' is not a valid integer value").
class ConversionError : public RudeviError {
public:
    explicit ConversionError(const std::string& text);
    const std::string& Text() const { return text_; }
private:
    std::string text_;
};

// An index or argument outside its range: "Erreur de vérification d'étendue"
// ("range check error").
class RangeError : public RudeviError {
public:
    RangeError();
};

// Integer arithmetic beyond its type: "Débordement d'entier" ("integer overflow").
class OverflowError : public RudeviError {
public:
    OverflowError();
};

// A file input/output failure: "Erreur E/S %d" ("I/O error %d"). With a reason,
// the text goes on with the file's name and why: "Erreur E/S 5 : "a.txt" is ...".
class InOutError : public RudeviError {
public:
    explicit InOutError(int code, std::string path = {});
    InOutError(int code, std::string path, const std::string& reason);
    int Code() const { return code_; }
    const std::string& Path() const { return path_; }
    // The reason as given, the words that follow the file's name; empty when none.
    const std::string& Reason() const { return reason_; }
private:
    int code_;
    std::string path_;
    std::string reason_;
};

// A failed allocation: "Mémoire insuffisante" ("out of memory").
class OutOfMemoryError : public RudeviError {
public:
    OutOfMemoryError();
};

// The message text that the framework shows for any exception.
std::string ExceptionText(const std::exception& e);
