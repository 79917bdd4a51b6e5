/*
 * Builds the French texts that the user sees for each exception from its arguments, and keeps
 * those arguments for later reading. ExceptionText gives the out-of-memory text for any
 * std::bad_alloc and passes every other exception's what() through.
 */
#include "util/errors.h"

#include <new>

ConversionError::ConversionError(const std::string& text)
    : RudeviError("'" + text + "' n'est pas une valeur entière correcte"), text_(text) {}

RangeError::RangeError() : RudeviError("Erreur de vérification d'étendue") {}

OverflowError::OverflowError() : RudeviError("Débordement d'entier") {}

InOutError::InOutError(int code, std::string path)
    : RudeviError("Erreur E/S " + std::to_string(code)), code_(code), path_(std::move(path)) {}

InOutError::InOutError(int code, std::string path, const std::string& reason)
    : RudeviError("Erreur E/S " + std::to_string(code) + " : \"" + path + "\" " + reason),
      code_(code),
      path_(std::move(path)),
      reason_(reason) {}

OutOfMemoryError::OutOfMemoryError() : RudeviError("Mémoire insuffisante") {}

std::string ExceptionText(const std::exception& e) {
    // A std::bad_alloc thrown by the library carries the library's own text, so the program's
    // out-of-memory message is shown in its place.
    if (dynamic_cast<const std::bad_alloc*>(&e)) return OutOfMemoryError().what();
    return e.what();
}
