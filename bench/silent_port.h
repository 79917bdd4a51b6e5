#pragma once
// A user port that shows nothing, so that benchmark runs keep no record.
#include "util/ui_port.h"

#include <string>

class SilentPort : public UserPort {
public:
    int MessageBox(const std::string&, const std::string&, unsigned flags) override { return DefaultAnswer(flags); }
    void ShowStatus(int, const std::string&) override {}
    void ProcessMessages() override {}
};
