/*
 * Writes and reads the power-ground plane's files. PGConfigText builds the configuration through
 * ConfigBuilder, one tagged line per field with tabs for nesting. ImportConfigText feeds each line
 * after the first to a ConfigReader working on a copy of the plane; the reader's current port,
 * load and model numbers carry from line to line. CheckModelReferences then checks the copy before
 * it replaces the plane. The port coordinate readers likewise edit a copy and move it into place
 * only at the end, so a throw leaves the plane as it was.
 */
#include "interconnect/planes/pg_plane_files.h"

#include "util/clock.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>
#include <charconv>

namespace {

// Marks are written as "y" or "n"; the reader takes only "y" as true, so any other word reads as
// false.
const char* YesNo(bool b) { return b ? "y" : "n"; }

// A decimal integer, '-' or '+' allowed before it; ConversionError otherwise.
int ReadInteger(const std::string& text) {
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars accepts a leading '-' but not '+', so a single '+' is skipped first. "+7" reads
    // 7, while "7a" or "" throws because the parse must consume the whole text.
    if (b != e && *b == '+') ++b;
    int v = 0;
    const auto r = std::from_chars(b, e, v);
    if (b == e || r.ec != std::errc() || r.ptr != e) throw ConversionError(text);
    return v;
}

// A count of the file above the plane's limit; the text names the tag, the
// count and the limit.
class CountAboveLimit : public RudeviError {
public:
    using RudeviError::RudeviError;
};

// The count of a <NbPorts> or <NbLoad> line, refused above `limit` before any
// port or load is added for it.
int CountAtMost(const std::string& tag, const std::string& value, int limit, const char* things) {
    const int n = ReadInteger(value);
    // A negative count passes here and adds nothing, since the callers' loops run from n down to
    // 1. The message is left without its closing parenthesis; ImportConfigText appends the line
    // number and closes it.
    if (n > limit)
        throw CountAboveLimit(std::string(PGConfigAboveLimitMessage) + " (<" + tag + "> " + value + ", at most " +
                              std::to_string(limit) + " " + things);
    return n;
}

// Accumulates the configuration text, one LF per line. Value indents by `tabs` tab characters,
// e.g. Value(2, "NbLoad", "1") gives two tabs and "<NbLoad> 1".
class ConfigBuilder {
public:
    void Line(const std::string& text) { text_ += text + "\n"; }
    void Value(int tabs, const std::string& tag, const std::string& value) {
        Line(std::string(std::size_t(tabs), '\t') + "<" + tag + "> " + value);
    }
    void Real(int tabs, const std::string& tag, double v) { Value(tabs, tag, FloatToStrDot(v)); }
    // Rvalue-qualified, so the text is moved out once the builder is finished with.
    std::string Text() && { return std::move(text_); }

private:
    std::string text_;
};

// The tagged lines into a copy of the plane (Algorithms of the configuration
// reader); a number that cannot be read throws.
class ConfigReader {
public:
    explicit ConfigReader(PGPlane& pg) : pg_(pg) {}

    void Read(const std::string& line) {
        const int words = WordCount(line);
        const std::string first = NthWord(line, 1);
        // An empty or one-character first word has no brackets to strip. Closing tags such as
        // "</PortNum>" become "/PortNum", match nothing and are ignored.
        if (first.size() < 2) return;
        const std::string tag = first.substr(1, first.size() - 2);
        // Texts that may hold blanks (names, paths) are the rest of the line
        // after the tag and one blank; other values are the second word of a
        // two-word line.
        if (tag == "PortName" || tag == "TouchstoneModelName" || tag == "TouchstoneModelFile") {
            // `at` is just past the first occurrence of the tag word, and one blank after it is
            // skipped; a line ending at the tag gives an empty text. Example: "\t\t<PortName> Vcc
            // core" gives "Vcc core".
            const std::size_t at = line.find(first) + first.size();
            const std::string rest = at < line.size() ? line.substr(at + 1) : std::string();
            if (tag == "PortName" && PortOk()) pg_.PortCarac[std::size_t(port_ - 1)].PortName = rest;
            else if (tag == "TouchstoneModelName" && ModelOk()) Model().ModelName = rest;
            else if (tag == "TouchstoneModelFile" && ModelOk()) Model().FileName = rest;
            return;
        }
        // A model starts at its tag whatever follows; a value needs a line of
        // exactly two words, other lines leave the field as it was.
        if (tag == "TouchstoneModel") {
            // Models are numbered by order of appearance, not by the number on the tag line. Past
            // NbTouchstoneModelMax none is added, and the following model fields are ignored
            // because ModelOk fails.
            model_ = pg_.NbTouchstoneModel() + 1;
            if (ModelOk()) pg_.TouchstoneModel.emplace_back();
        } else if (words == 2) {
            value_ = NthWord(line, 2);
            Dispatch(tag);
        }
    }

private:
    void Dispatch(const std::string& tag) {
        // Plain real fields, set through member pointers; each value goes through ParseEngValue,
        // which throws on a word it cannot read.
        static const std::pair<const char*, double PGPlane::*> reals[] = {
            {"PCBwidth", &PGPlane::Wpcb}, {"PCBlength", &PGPlane::Lpcb}, {"PCBthick", &PGPlane::Tpcb},
            {"Portwidth", &PGPlane::PortSize}, {"epsr", &PGPlane::epsr}, {"losstan", &PGPlane::TanD},
            {"cond", &PGPlane::cond}};
        for (const auto& [name, field] : reals)
            if (tag == name) {
                pg_.*field = ParseEngValue(value_);
                return;
            }
        // Sweep values go through SetParamPGPlane under its keys; NbFDec is passed as "NbFreqDec".
        static const std::pair<const char*, const char*> sweep[] = {
            {"Fmin", "Fmin"}, {"Fmax", "Fmax"}, {"NbF", "NbF"}, {"NbFDec", "NbFreqDec"}};
        for (const auto& [name, key] : sweep)
            if (tag == name) {
                pg_.SetParamPGPlane(key, ParseEngValue(value_));
                return;
            }
        if (tag == "NbPorts") {
            for (int i = CountAtMost(tag, value_, PGPlane::NbPortMax, "ports"); i >= 1; --i)
                pg_.AddPort("", 0, 0, false);
        } else if (tag == "PortNum") {
            // port_, load_ and model_ are the context for the lines that follow, and they stay set
            // until the next PortNum, NumLoad or TouchstoneModel line.
            port_ = ReadInteger(value_);
        } else if (tag == "PortPosX" || tag == "PortPosY") {
            // The number is parsed before the range check, so an unreadable value throws even when
            // the current port is out of range.
            const double v = ParseEngValue(value_);
            if (PortOk()) (tag == "PortPosX" ? Port().PortPosUser.x : Port().PortPosUser.y) = v;
        } else if (tag == "PortObs") {
            pg_.SetPortObserv(port_, value_ == "y");
        } else if (tag == "LoadEnable") {
            // Remembered so that loads added by a later NbLoad line take this mark.
            loadEnable_ = value_ == "y";
            pg_.SetPortLoad(port_, loadEnable_);
        } else if (tag == "NbLoad") {
            for (int i = CountAtMost(tag, value_, PGPlane::NbLoadMaxPerPort, "loads a port"); i >= 1; --i)
                pg_.AddLoad(port_, loadEnable_);
        } else if (tag == "NumLoad") {
            load_ = ReadInteger(value_);
        } else if (tag == "TypLoad") {
            if (LoadOk()) Load().LoadNature = value_;
        } else if (tag == "R" || tag == "L" || tag == "C") {
            const double v = ParseEngValue(value_);
            if (LoadOk()) (tag == "R" ? Load().R : tag == "L" ? Load().L : Load().C) = v;
        } else if (tag == "TouchFileModel") {
            const int v = ReadInteger(value_);
            if (LoadOk()) Load().TouchFileModel = v;
        } else if (tag == "TouchstoneModelNbPort" || tag == "TouchstoneModelNbUse") {
            const int v = ReadInteger(value_);
            if (ModelOk()) (tag == "TouchstoneModelNbPort" ? Model().NbPort : Model().NbUse) = v;
        } else if (tag == "OrderX" || tag == "OrderY") {
            // substr(5) leaves only the axis letter, "X" or "Y".
            pg_.SetModelOrderOnOneAxis(tag.substr(5), ReadInteger(value_));
        } else if (tag == "SweepFreqType") {
            pg_.SetFreqSweepType(value_);
        } else if (tag == "Sum") {
            pg_.SimpleSum = value_ == "Simple";
        } else if (tag == "ConsiderPortSize") {
            pg_.ConsiderPortSize = value_ == "y";
        } else if (tag == "AdaptativeOrder") {
            pg_.AdaptativeOrderZ12 = value_ == "y";
        }
    }

    // The bounds are the plane's maxima, not the current port or load counts.
    bool PortOk() const { return port_ >= 1 && port_ <= PGPlane::NbPortMax; }
    bool LoadOk() const { return PortOk() && load_ >= 1 && load_ <= PGPlane::NbLoadMaxPerPort; }
    bool ModelOk() const { return model_ >= 1 && model_ <= PGPlane::NbTouchstoneModelMax; }
    PGPort& Port() { return pg_.PortCarac[std::size_t(port_ - 1)]; }
    LoadCaracType& Load() { return Port().PortLoads.LoadCarac[std::size_t(load_ - 1)]; }
    TouchstoneModelType& Model() { return pg_.TouchstoneModel[std::size_t(model_ - 1)]; }

    PGPlane& pg_;
    std::string value_;
    int port_ = 0, load_ = 0, model_ = 0;
    bool loadEnable_ = false;
};

// Every Touchstone load must name a listed model, of one or two ports (the
// loads take Z11 or Z12 of it); a model's use count is at
// least the number of loads naming it, so that deleting those loads never
// removes a model still in use. Returns the refusal, or "".
std::string CheckModelReferences(PGPlane& pg) {
    // Every load is checked before any model, so a bad reference is reported ahead of a bad port
    // count.
    for (int p = 1; p <= pg.NbPort; ++p)
        for (int n = 1; n <= pg.GetPortLoadNb(p); ++n) {
            const LoadCaracType& e = pg.GetLoad(p, n);
            if (e.LoadNature != "Touchstone") continue;
            if (e.TouchFileModel < 1 || e.TouchFileModel > pg.NbTouchstoneModel())
                return std::string(PGConfigModelRefMessage) + " (port " + Str(p) + ", load " + Str(n) + ", model " +
                       Str(e.TouchFileModel) + ").";
        }
    for (int i = 1; i <= pg.NbTouchstoneModel(); ++i) {
        const int ports = pg.TouchstoneModel[std::size_t(i - 1)].NbPort;
        if (ports != 1 && ports != 2)
            return std::string(PGConfigModelPortsMessage) + " (model " + Str(i) + ", " + Str(ports) + " ports).";
        int uses = 0;
        for (int p = 1; p <= pg.NbPort; ++p)
            for (int n = 1; n <= pg.GetPortLoadNb(p); ++n)
                if (pg.GetLoad(p, n).LoadNature == "Touchstone" && pg.GetLoad(p, n).TouchFileModel == i) ++uses;
        TouchstoneModelType& m = pg.TouchstoneModel[std::size_t(i - 1)];
        // Example: a model listed with NbUse 1 and named by three loads leaves with NbUse 3; a
        // larger listed count is kept.
        m.NbUse = std::max(m.NbUse, uses);
    }
    return "";
}

// A port's name or position written straight into its record is an edit of
// the port: marking it as it already is makes the last results invalid.
void MarkEdited(PGPlane& pg, int p) { pg.SetPortObserv(p, pg.IsPortObserv(p)); }

// Reads a port's x and y: an empty or missing field reads as 0.
double FieldValue(const std::string& line, int n) {
    const std::string f = TrimRightBlanks(NthField(line, ";", n));
    return ParseEngValue(f);
}

}  // namespace

std::string PGConfigFileName(const std::string& chosen) {
    const std::string ext = ".pgconf";
    // Example: "plane.pgconf" is kept as is, while "plane.cfg" becomes "plane.pgconf".
    if (chosen.size() >= ext.size() && chosen.compare(chosen.size() - ext.size(), ext.size(), ext) == 0) return chosen;
    return StripExtension(chosen) + ext;
}

std::string PGConfigText(const PGPlane& pg, const std::string& now) {
    ConfigBuilder b;
    // ImportConfigText demands this signature exactly. The date line that follows is not read
    // back.
    b.Line(PGConfigFirstLine);
    b.Value(0, "date", now);
    b.Line("<PCBgeometry>");
    b.Real(1, "PCBwidth", pg.Wpcb);
    b.Real(1, "PCBlength", pg.Lpcb);
    b.Real(1, "PCBthick", pg.Tpcb);
    b.Real(1, "Portwidth", pg.PortSize);
    b.Line("</PCBgeometry>");
    b.Line("<PCBelec>");
    b.Real(1, "epsr", pg.epsr);
    b.Real(1, "losstan", pg.TanD);
    b.Real(1, "cond", pg.cond);
    b.Line("</PCBelec>");
    b.Line("<Ports>");
    b.Value(1, "NbPorts", Str(pg.NbPort));
    for (int i = 1; i <= pg.NbPort; ++i) {
        const PGPort& port = pg.PortCarac[std::size_t(i - 1)];
        b.Value(1, "PortNum", Str(i));
        b.Value(2, "PortName", port.PortName);
        b.Real(2, "PortPosX", port.PortPosUser.x);
        b.Real(2, "PortPosY", port.PortPosUser.y);
        b.Value(2, "PortObs", YesNo(port.PortObserv));
        b.Value(2, "LoadEnable", YesNo(port.PortLoads.LoadEnable));
        b.Value(2, "NbLoad", Str(port.PortLoads.PortNbLoad));
        for (int k = 1; k <= port.PortLoads.PortNbLoad; ++k) {
            const LoadCaracType& e = port.PortLoads.LoadCarac[std::size_t(k - 1)];
            b.Value(2, "NumLoad", Str(k));
            b.Value(3, "TypLoad", e.LoadNature);
            // Only RLC loads write values and only Touchstone loads write a model number; loads of
            // any other nature write just TypLoad.
            if (e.LoadNature == "RLC") {
                b.Real(3, "R", e.R);
                b.Real(3, "L", e.L);
                b.Real(3, "C", e.C);
            } else if (e.LoadNature == "Touchstone") {
                b.Value(3, "TouchFileModel", Str(e.TouchFileModel));
            }
            // Closing tags keep the nesting readable; the reader ignores them.
            b.Line("\t\t</NumLoad>");
        }
        b.Line("\t</PortNum>");
    }
    b.Line("</Ports>");
    if (pg.NbTouchstoneModel() > 0) {
        b.Line("<TouchstoneModelList>");
        for (int i = 1; i <= pg.NbTouchstoneModel(); ++i) {
            const TouchstoneModelType& m = pg.TouchstoneModel[std::size_t(i - 1)];
            b.Value(1, "TouchstoneModel", Str(i));
            b.Value(2, "TouchstoneModelName", m.ModelName);
            b.Value(2, "TouchstoneModelFile", m.FileName);
            b.Value(2, "TouchstoneModelNbPort", Str(m.NbPort));
            b.Value(2, "TouchstoneModelNbUse", Str(m.NbUse));
            b.Line("\t</TouchstoneModel>");
        }
        b.Line("</TouchstoneModelList>");
    }
    b.Line("<SolverConfig>");
    b.Value(1, "OrderX", Str(pg.OrderX));
    b.Value(1, "OrderY", Str(pg.OrderY));
    b.Line("\t<Freq>");
    b.Value(2, "SweepFreqType", pg.SweepFreqType);
    b.Real(2, "Fmin", pg.Fmin);
    b.Real(2, "Fmax", pg.Fmax);
    // Only the point count belonging to the sweep type is written: NbF for Lin, NbFDec for Log.
    if (pg.SweepFreqType == "Lin") b.Value(2, "NbF", Str(pg.NbFreq));
    if (pg.SweepFreqType == "Log") b.Value(2, "NbFDec", Str(pg.NbFreqPerDec));
    b.Line("\t</Freq>");
    b.Line("\t<Options>");
    b.Value(2, "Sum", pg.SimpleSum ? "Simple" : "Double");
    b.Value(2, "ConsiderPortSize", YesNo(pg.ConsiderPortSize));
    b.Value(2, "AdaptativeOrder", YesNo(pg.AdaptativeOrderZ12));
    b.Line("\t</Options>");
    b.Line("</SolverConfig>");
    return std::move(b).Text();
}

std::string ExportPortConfig(const PGPlane& pg, const std::string& FileName) {
    const std::string file = PGConfigFileName(FileName);
    WriteTextFileAtomic(file, PGConfigText(pg, NowDateTimeText()));
    return file;
}

bool ImportConfigText(PGPlane& pg, const std::string& text) {
    const std::vector<std::string> lines = SplitTextLines(text);
    // Empty text or a different first line is refused before the plane is copied.
    if (lines.empty() || lines[0] != PGConfigFirstLine) {
        pg.MessageError = PGConfigNotConfigMessage;
        return false;
    }
    // All work happens on `read`. Ports, marks and models are cleared so that only the file
    // supplies them, while board, sweep and solver fields start from the plane's current values.
    PGPlane read = pg;
    read.DeleteAllPorts();
    read.SetNonePortObserv();
    read.DeleteAllTouchstoneModel();
    ConfigReader reader(read);
    // Index 0 is the signature. i + 1 is the 1-based line number shown in the messages.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        try {
            reader.Read(lines[i]);
        } catch (const CountAboveLimit& e) {
            pg.MessageError = e.what() + ("; line " + std::to_string(i + 1) + ").");
            return false;
        } catch (const RudeviError&) {
            pg.MessageError = PGConfigUnreadableLineMessage + std::to_string(i + 1) + ": " + TrimBlanks(lines[i]);
            return false;
        }
    }
    if (std::string refused = CheckModelReferences(read); !refused.empty()) {
        pg.MessageError = refused;
        return false;
    }
    // A success clears any earlier reason before the copy replaces the plane.
    read.MessageError.clear();
    pg = std::move(read);
    return true;
}

bool ImportConfig(PGPlane& pg, const std::string& FileName) { return ImportConfigText(pg, ReadTextFile(FileName)); }

std::string PortCoordinateFileName(const std::string& chosen) { return StripExtension(chosen) + ".txt"; }

std::string PortCoordinateText(const PGPlane& pg) {
    std::string text = "|Port number |Port name |x (m) |y (m) |Observable (y/n) |\n";
    for (int i = 1; i <= pg.NbPort; ++i) {
        const PGPort& port = pg.PortCarac[std::size_t(i - 1)];
        text += Str(i) + "\t" + port.PortName + "\t" + FloatToStrDot(port.PortPosUser.x) + "\t" +
                FloatToStrDot(port.PortPosUser.y) + "\t" + YesNo(port.PortObserv) + "\n";
    }
    return text;
}

std::string ExportPortCoordinate(const PGPlane& pg, const std::string& FileName) {
    const std::string file = PortCoordinateFileName(FileName);
    WriteTextFileAtomic(file, PortCoordinateText(pg));
    return file;
}

void ImportPortCoordinateText(PGPlane& pg, const std::string& text) {
    const std::vector<std::string> lines = SplitTextLines(text);
    if (lines.empty()) return;
    PGPlane read = pg;
    // Header columns beyond NbPortMax are dropped. port[k] is the plane's port for the k-th header
    // name, 0 meaning no match; slot 0 is unused.
    const int names = std::min(FieldCount(lines[0], ";"), PGPlane::NbPortMax);
    std::vector<int> port(std::size_t(names) + 1, 0);
    for (int k = 1; k <= names; ++k) port[std::size_t(k)] = read.FindPortNbFromName(TrimRightBlanks(NthField(lines[0], ";", k)));
    for (std::size_t i = 1; i < lines.size(); ++i)
        for (int k = 1; k <= names; ++k) {
            // Column k owns fields 2k-1 and 2k, e.g. the third name takes fields 5 and 6. Both are
            // parsed before the match is tested, so a non-number under an unmatched name still
            // throws.
            const double x = FieldValue(lines[i], 2 * k - 1), y = FieldValue(lines[i], 2 * k);
            const int p = port[std::size_t(k)];
            if (p == 0) continue;
            read.SetPortPos(p, x, y);
            const Point2DType u = read.GetPortPos(p);
            // The computed position is measured from the board corner: centred x -0.02 on a 0.1 m
            // wide board becomes 0.03. It is taken from GetPortPos, so it follows whatever
            // position SetPortPos left.
            read.PortCarac[std::size_t(p - 1)].PortPosCalcul = {u.x + read.Wpcb / 2, u.y + read.Lpcb / 2};
        }
    pg = std::move(read);
}

void ImportPortCoordinate(PGPlane& pg, const std::string& FileName) {
    ImportPortCoordinateText(pg, ReadTextFile(FileName));
}

void ImportPortCoordinate_oldText(PGPlane& pg, const std::string& text) {
    PGPlane read = pg;
    int accepted = 0;
    for (const std::string& line : SplitTextLines(text)) {
        if (accepted > read.NbPort) break;
        // The header starts with '|' and fails the digit test. A name holding blanks changes the
        // word count, so that line is skipped. The fifth word, the mark, is not read.
        if (line.empty() || line[0] < '0' || line[0] > '9' || WordCount(line) != 5) continue;
        const int p = ReadInteger(NthWord(line, 1));
        // Port numbers outside 1..NbPort are skipped; a port listed twice takes its last line.
        if (p < 1 || p > read.NbPort) continue;
        PGPort& port = read.PortCarac[std::size_t(p - 1)];
        port.PortName = NthWord(line, 2);
        port.PortPosUser = {ParseEngValue(NthWord(line, 3)), ParseEngValue(NthWord(line, 4))};
        MarkEdited(read, p);
        ++accepted;
    }
    pg = std::move(read);
}

void ImportPortCoordinate_old(PGPlane& pg, const std::string& FileName) {
    ImportPortCoordinate_oldText(pg, ReadTextFile(FileName));
}
