/*
 * Reads the edit's text as an engineering value, either throwing the reader's error or showing it
 * in the error box and returning nothing.
 */
#include "platform/eng_edit.h"

#include "platform/guard.h"
#include "util/eng_number.h"
#include "util/errors.h"

namespace plat {

double EngEdit::Value() const { return ParseEngValue(Text()); }

std::optional<double> EngEdit::Read() const {
    try {
        return Value();
    } catch (const RudeviError& e) {
        ShowExceptionBox(ExceptionText(e));
        return std::nullopt;
    }
}

}  // namespace plat
