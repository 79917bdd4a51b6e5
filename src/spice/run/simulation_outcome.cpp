/*
 * Judges a finished simulator run from its log and from the files its netlist prints into. Before
 * a start, ExpectedResultsOf lists those files: for LTspice the netlist's ".raw" file, otherwise
 * each file that a "print" inside a .control block redirects into, with the signals printed there;
 * it also notes each file's time stamp, so it must be called before the simulator starts. After
 * the end, JudgeSimulation gathers the log's error lines and each file's first fault.
 * SimulationFailureText and SimulationFailureStatus then turn that outcome into the box and the
 * status line.
 */
#include "spice/run/simulation_outcome.h"

#include "schematic/messages.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/path_names.h"
#include "util/text_words.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Error lines a failure box shows at most.
constexpr size_t ShownErrorLines = 8;

std::string Lower(std::string s) {
    for (char& c : s) c = AsciiLower(c);
    return s;
}

// rfind from position 0 can only match at the start, so this is a prefix test; an empty head
// always matches.
bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// A line of a file without its carriage return and form feeds (ngspice begins
// each printed block with a form feed).
std::string Clean(std::string line) {
    // Removes every carriage return and form feed in the line, not only those at its ends.
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\f'; }), line.end());
    return line;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A final newline adds no empty last line: "a\n" gives one line, while "a\n\nb" gives three
    // with an empty middle one.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(Clean(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

// Compared in lower case, so "Error:" and "ERROR on line" both count; the caller passes the line
// already trimmed.
bool IsErrorLine(const std::string& trimmed) {
    const std::string l = Lower(trimmed);
    for (const char* head : {"error", "undefined parameter", "simulation interrupted", "run simulation(s) aborted",
                             "warning from checkvalid"})
        if (StartsWith(l, head)) return true;
    return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == ','; }

// The words of a print's signal text: blanks split them outside brackets and
// quotes, and an operator at the end of one word or the start of the next joins
// them into one expression, as ngspice reads "v(1) - v(2)".
std::vector<std::string> SignalWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    int depth = 0;
    bool quoted = false;
    // For "v(1) - v(2) i(x)", "-" joins "v(1)" because it starts with an operator, then "v(2)"
    // joins because the last word ends in "-", giving "v(1) - v(2)" and "i(x)".
    const auto flush = [&] {
        if (word.empty()) return;
        if (!words.empty() && (IsOperator(words.back().back()) || IsOperator(word.front())))
            words.back() += " " + word;
        else
            words.push_back(word);
        word.clear();
    };
    for (char c : text) {
        // The quote itself is kept in the word; brackets inside quotes leave the depth alone.
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '(' || c == '[')) ++depth;
        // The depth > 0 guard keeps a stray closing bracket from making the depth negative.
        if (!quoted && (c == ')' || c == ']') && depth > 0) --depth;
        if (IsBlank(c) && depth == 0 && !quoted)
            flush();
        else
            word += c;
    }
    flush();
    return words;
}

// The position of the redirection of a print (its last '>' outside brackets and
// quotes), npos when it prints to the screen.
size_t RedirectAt(const std::string& text) {
    size_t at = std::string::npos;
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(' || c == '[') ++depth;
        if ((c == ')' || c == ']') && depth > 0) --depth;
        // The last '>' is kept, so in "v(1) >> out.txt" this is the second '>', and the caller
        // finds the append by looking one character back.
        if (c == '>' && depth == 0) at = i;
    }
    return at;
}

// A name as compared with a column: lower case, without blanks.
std::string Compact(const std::string& name) {
    std::string s;
    for (char c : name)
        if (!IsBlank(c)) s += AsciiLower(c);
    return s;
}

std::string ReadIfExists(const std::string& path) { return FileExists(path) ? ReadTextFile(path) : std::string(); }

bool Stamp(const std::string& path, fs::file_time_type& time) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    time = fs::last_write_time(path, ec);
    return !ec;
}

// A path starting with '/' is taken as absolute; any other path is joined to the folder, or to the
// current folder when none is given.
std::string Absolute(const std::string& path, const std::string& folder) {
    const std::string p = NormalizeSeparators(path);
    if (!p.empty() && p[0] == '/') return fs::path(p).lexically_normal().string();
    return fs::path(JoinPath(folder.empty() ? CurrentDir() : folder, p)).lexically_normal().string();
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& s : items) text += (text.empty() ? "" : ", ") + s;
    return text;
}

// What is wrong with one result file after the run; empty when nothing is.
std::string Fault(const ExpectedResult& r) {
    const std::string name = Quoted(r.Path);
    fs::file_time_type now{};
    if (!Stamp(r.Path, now)) return name + " was not written.";
    // An existing file whose stamp equals the one noted before the start was never touched by this
    // run.
    if (r.Existed && now == r.Before) return name + " was not written by this run: it holds an earlier result.";
    const std::string text = ReadTextFile(r.Path);
    if (r.Raw) return RawFileRows(text) > 0 ? std::string() : name + " holds no data.";
    const PrintedTable table = ParsePrintedTable(text);
    if (table.Rows == 0)
        return name + " holds no data row." + (r.Existed ? " The result it held before the run is lost." : "");
    const std::vector<std::string> missing = MissingColumns(r.Signals, table.Columns);
    if (!missing.empty())
        return name + " lacks the printed column" + (missing.size() > 1 ? "s " : " ") + Joined(missing) + ".";
    return {};
}

}  // namespace

// When swapping the extension changes nothing, as for "a.log", ".log" is appended instead
// ("a.log.log"), so the log never overwrites the netlist.
std::string SimulatorLogName(const std::string& netlistFile) {
    const std::string log = ReplaceExtension(netlistFile, ".log");
    return log == netlistFile ? netlistFile + ".log" : log;
}

std::vector<std::string> LogErrorLines(const std::string& logText) {
    std::vector<std::string> errors;
    const std::vector<std::string> lines = Lines(logText);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = TrimBlanks(lines[i]);
        if (!IsErrorLine(line)) continue;
        errors.push_back(line);
        // The line matched a non-empty prefix, so back() is safe here.
        if (line.back() != ':') continue;
        // "Error on line 5 or its substitute:" is followed by the line and the reason.
        for (size_t k = i + 1, added = 0; k < lines.size() && added < 2; ++k) {
            const std::string detail = TrimBlanks(lines[k]);
            if (detail.empty()) continue;
            if (IsErrorLine(detail)) break;
            errors.push_back(detail);
            ++added;
            i = k;
        }
    }
    return errors;
}

std::vector<PrintCommand> NetlistPrintCommands(const std::vector<std::string>& netlistLines) {
    std::vector<PrintCommand> prints;
    bool control = false;
    for (const std::string& raw : netlistLines) {
        const std::string line = TrimBlanks(Clean(raw));
        const std::string word = Lower(FirstWord(line));
        // Only prints between .control and .endc count; a print outside them is a netlist card,
        // not a command.
        if (word == ".control") control = true;
        if (word == ".endc") control = false;
        if (!control || word != "print") continue;
        const std::string rest = AfterFirstWord(line);
        const size_t at = RedirectAt(rest);
        if (at == std::string::npos) continue;
        PrintCommand p;
        // With ">>", at points to the second '>', so the character before it marks the append.
        p.Append = at > 0 && rest[at - 1] == '>';
        std::string target = TrimBlanks(rest.substr(at + 1));
        if (target.size() >= 2 && target.front() == '"' && target.back() == '"')
            target = target.substr(1, target.size() - 2);
        if (target.empty()) continue;
        p.File = target;
        // The signal text stops before the redirection, one character earlier for ">>" so that the
        // first '>' is left out as well.
        p.Signals = SignalWords(rest.substr(0, p.Append ? at - 1 : at));
        // "print col ..." and "print line ...": a layout word, not a signal.
        if (!p.Signals.empty() && (Lower(p.Signals[0]) == "col" || Lower(p.Signals[0]) == "line"))
            p.Signals.erase(p.Signals.begin());
        prints.push_back(p);
    }
    return prints;
}

// After "Values:", each line whose first word is all digits starts one point, so it counts as a
// row. A binary file counts as 1 when any data follows the "Binary:" header and its line end; its
// rows are not counted.
int RawFileRows(const std::string& raw) {
    // LTspice may write the file in UTF-16: its ASCII characters with a NUL each.
    std::string text = raw;
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    bool values = false;
    int rows = 0;
    for (const std::string& line : Lines(text)) {
        if (values) {
            rows += IsAllDigits(FirstWord(line)) ? 1 : 0;
            continue;
        }
        const std::string head = TrimBlanks(line);
        if (StartsWith(head, "Binary:")) return text.size() > text.find("Binary:") + 8 ? 1 : 0;
        values = StartsWith(head, "Values:");
    }
    return rows;
}

std::vector<std::string> MissingColumns(const std::vector<std::string>& wanted,
                                        const std::vector<PrintedColumn>& columns) {
    // A column serves at most one wanted signal, so a signal printed twice needs two columns. A
    // column marked Cut matches any name that begins with its shown text.
    std::vector<bool> used(columns.size(), false);
    std::vector<std::string> missing;
    for (const std::string& s : wanted) {
        const std::string name = Compact(s);
        bool found = false;
        for (size_t i = 0; i < columns.size() && !found; ++i) {
            const std::string shown = Compact(columns[i].Name);
            if (used[i] || shown.empty()) continue;
            if (shown == name || (columns[i].Cut && StartsWith(name, shown))) found = used[i] = true;
        }
        if (!found) missing.push_back(s);
    }
    return missing;
}

std::vector<ExpectedResult> ExpectedResultsOf(const std::string& netlistFile, const std::string& workingDir,
                                              bool ltspice) {
    std::vector<ExpectedResult> results;
    if (ltspice) {
        ExpectedResult r;
        r.Path = Absolute(ReplaceExtension(netlistFile, ".raw"), workingDir);
        r.Raw = true;
        results.push_back(r);
    } else if (FileExists(netlistFile)) {
        for (const PrintCommand& p : NetlistPrintCommands(ReadTextLines(netlistFile))) {
            const std::string path = Absolute(p.File, workingDir);
            auto same =
                std::find_if(results.begin(), results.end(), [&](const ExpectedResult& r) { return r.Path == path; });
            if (same == results.end()) {
                // There is one entry per distinct absolute path. A later print without ">>" to the
                // same file overwrites it, so it replaces the signals; an appending print adds to
                // them.
                results.push_back({path, {}, false, false, {}});
                same = results.end() - 1;
            }
            if (!p.Append) same->Signals.clear();
            same->Signals.insert(same->Signals.end(), p.Signals.begin(), p.Signals.end());
        }
    }
    // These stamps are the "before" values that Fault compares with, so they must be taken before
    // the simulator writes anything.
    for (ExpectedResult& r : results) r.Existed = Stamp(r.Path, r.Before);
    return results;
}

SimulationOutcome JudgeSimulation(const std::string& logFile, const std::vector<ExpectedResult>& results) {
    SimulationOutcome o;
    o.LogFile = logFile;
    o.ErrorLines = LogErrorLines(ReadIfExists(logFile));
    for (const ExpectedResult& r : results) {
        std::string fault = Fault(r);
        if (!fault.empty()) o.Faults.push_back(std::move(fault));
    }
    return o;
}

std::string SimulationFailureText(const SimulationOutcome& outcome) {
    std::string text = "The simulation failed.";
    if (!outcome.ErrorLines.empty()) {
        text += "\n\nThe simulator reports:";
        // Only the first ShownErrorLines lines are shown, followed by "..." when there are more.
        for (size_t i = 0; i < outcome.ErrorLines.size() && i < ShownErrorLines; ++i)
            text += "\n" + outcome.ErrorLines[i];
        if (outcome.ErrorLines.size() > ShownErrorLines) text += "\n...";
    }
    if (!outcome.Faults.empty()) {
        text += "\n";
        for (const std::string& f : outcome.Faults) text += "\n" + f;
    }
    text += "\n\nThe simulator's output is in " + Quoted(outcome.LogFile) + ".";
    return text;
}

std::string SimulationFailureStatus(const SimulationOutcome& outcome) {
    return "Simulation failed: see " + Quoted(outcome.LogFile);
}
