#pragma once
#include <string>

// A text as one line of a file a simulator or an IBIS reader reads (netlists,
// sub-circuits, symbols with their SPICE lines, library entries, IBIS text, port
// files): every ASCII control character (CR, LF, tab, the others and DEL)
// becomes a blank, so that no file, folder or model name, title, pin or signal
// name, field or copied text can begin a line of its own (a ".control" line
// would make the simulator run commands; a "[" line would open an IBIS
// keyword). A blank is what a tab means to the simulators; the text keeps its
// length. Every writer of such lines puts outside text through this function.
std::string NetlistLineText(std::string text);
