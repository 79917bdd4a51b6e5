#pragma once
// An edit for engineering values ("10k", "2.2u", "1MEG"): its text read with
// ParseEngValue. A text it cannot read shows the conversion error of the reader
// in the framework's error box.
#include "platform/controls.h"

#include <optional>
#include <string>

namespace plat {

class EngEdit : public Edit {
public:
    using Edit::Edit;
    // The value; throws the reader's ConversionError or OverflowError, which the
    // handler guard shows before it abandons the handler.
    double Value() const;
    // The value, or nothing after showing the reader's error.
    std::optional<double> Read() const;
};

}  // namespace plat
