#pragma once
// A netlist run set up by hand for the closing sections: options, the sweep the
// test left in Spice(), the split result-file name and measurement tables that a
// test fills itself.
#include "spice/netlist/netlist_writer.h"
#include "util/text_words.h"

#include <string>
#include <vector>

inline NetlistRun MakeControlRun(NetlistDialect dialect, const NetlistOptions& options) {
    NetlistRun run(dialect, 1, options, RequestedSweep());
    run.OutFileName = ExtractFileNamePart(options.OutFile);
    run.OutFileDir = ExtractDirPart(options.OutFile);
    return run;
}
