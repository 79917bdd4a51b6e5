/*
 * Reads near-field scan files into the shared scan planes, either an XML emission-scan file with
 * the data files it names or a plain XY text file, as ReadScanFile's mode chooses. Both reads
 * start in OpenScanFile, which clears planes 1..ScanPlaneLast and opens only a regular file.
 * XmlScanReader pulls tags one by one from a CharSource and keeps flags for the section it is in
 * (image, data, probe, measurement, frequencies, perf factor); these flags decide what a unit,
 * list or step tag means. Each point is mapped from file units to a grid cell through origin, step
 * and the x unit, stored per frequency plane and folded into MaxOfFreqsPlane. Settings that
 * outlive a read sit in a namespace-scope ScanFileState; counts, memo lines and status go into a
 * ScanReadResult, so step, origin, units and frequency lists must come before the points that use
 * them.
 */
#include "nearfield/scan/scan_file.h"

#include "schematic/spice_names.h"
#include "schematic/tables.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/rounding.h"
#include "util/scalar_math.h"
#include "util/xml_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// The file settings every read shares, handed out by ScanFiles; they persist between reads except
// for what ReadEmissionScanFile clears, and the registered reset lambda restores their defaults.
ScanFileState files;
const GlobalStateReset filesReset([] { files = ScanFileState{}; });

// The value Get and Peek return at the end, matching what sbumpc and sgetc return there.
constexpr int EndOfFile = std::char_traits<char>::eof();
constexpr char MaxOfAllFreqs[] = "Max of all freqs";

// Each byte goes through unsigned char so that bytes above 127 never reach tolower as negative
// values.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Only `text` is folded, so the pattern must already be lowercase: "</LIST>" matches "</list>",
// but the pattern "</LIST>" would never match.
bool StartsWithNoCase(const std::string& text, const std::string& lowerPattern) {
    if (text.size() < lowerPattern.size()) return false;
    for (std::size_t i = 0; i < lowerPattern.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowerPattern[i]) return false;
    return true;
}

// Only blanks and tabs are trimmed; CR and LF stay. A string of nothing but blanks and tabs gives
// "".
std::string TrimBlanksAndTabs(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A number of a file within [lo, hi]; false when it is none or outside.
bool Number(const std::string& text, double lo, double hi, double& value) {
    // ParseSpiceReal clears ok for text that is not a number or lies outside [lo, hi]; `value` is
    // then not to be used.
    bool ok = false;
    ParseSpiceReal(text, value, ok, lo, hi, 0);
    return ok;
}

// The characters of an open file, one by one.
class CharSource {
public:
    // Reads straight from the stream buffer, one character at a time; a stream without a buffer
    // reads as immediately ended.
    explicit CharSource(std::istream& in) : buf_(in.rdbuf()) {}
    int Get() { return buf_ ? buf_->sbumpc() : EndOfFile; }
    int Peek() { return buf_ ? buf_->sgetc() : EndOfFile; }

    // The next tag's text after its '<', up to and including its '>'; false at
    // the end of the file before a '<'. Only the first ScanXmlTagLimit
    // characters are kept.
    bool Tag(std::string& tag) {
        // Everything up to the next '<' is skipped, including element text no branch of Run reads.
        int c;
        do c = Get();
        while (c != EndOfFile && c != '<');
        if (c == EndOfFile) return false;
        tag.clear();
        while ((c = Get()) != EndOfFile) {
            // Characters past the limit are dropped, but reading goes on to the '>', so the next
            // Tag starts after this tag.
            if (tag.size() < ScanXmlTagLimit) tag.push_back(static_cast<char>(c));
            if (c == '>') break;
        }
        return true;
    }
    // An element's text up to the next '<' (consumed), without line breaks,
    // its entities replaced by their characters.
    std::string Text() {
        // The '<' that ends the text is consumed, so the closing tag that follows (e.g. "/x0>"
        // after "<x0>1") is skipped by the next Tag call and never reaches Run.
        std::string t;
        int c;
        while ((c = Get()) != EndOfFile && c != '<')
            if (c != '\r' && c != '\n' && t.size() < ScanXmlTextLimit) t.push_back(static_cast<char>(c));
        return XmlUnescape(t);
    }
    // The next blank-separated token; empty when a '<' (left in place) or the
    // end of the file comes first.
    std::string Token() {
        while (IsSpace(Peek())) Get();
        std::string t;
        int c;
        while ((c = Peek()) != EndOfFile && c != '<' && !IsSpace(c)) {
            Get();
            if (t.size() < ScanTokenLimit) t.push_back(static_cast<char>(c));
        }
        return t;
    }
    // A data file's token: blank, tab and line-break separated; empty at the end.
    std::string DataToken() {
        while (IsSpace(Peek())) Get();
        std::string t;
        int c;
        while ((c = Peek()) != EndOfFile && !IsSpace(c)) {
            Get();
            if (t.size() < ScanTokenLimit) t.push_back(static_cast<char>(c));
        }
        return t;
    }
    // The rest of the line (without its CR LF); false at the end of the file.
    bool Line(std::string& line) {
        // An empty line still returns true; characters beyond 8192 are dropped while the rest of
        // the line is still consumed.
        line.clear();
        int c = Get();
        if (c == EndOfFile) return false;
        constexpr std::size_t limit = 8192;
        for (; c != EndOfFile && c != '\n'; c = Get())
            if (c != '\r' && line.size() < limit) line.push_back(static_cast<char>(c));
        return true;
    }

private:
    std::streambuf* buf_;
};

// Words of a point line: blank or tab separated, at most ScanPointWordLimit
// kept (the count of all is returned).
int SplitPointWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    int count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        const std::size_t b = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (count++ < ScanPointWordLimit) words.push_back(line.substr(b, i - b));
    }
    return count;
}

// How the values of a point follow each other.
enum class ValueFormat { Single, MagnitudeAngle, RealImaginary, MagnitudeMaybePaired };

// Prefixes after trimming and lowering: "MA" or "ma_deg" give MagnitudeAngle, "RI..."
// RealImaginary; only an exact "m" gives MagnitudeMaybePaired; anything else, "" included, is
// Single.
ValueFormat FormatFromText(const std::string& text) {
    const std::string t = Lower(TrimBlanksAndTabs(text));
    if (t.rfind("ma", 0) == 0) return ValueFormat::MagnitudeAngle;
    if (t.rfind("ri", 0) == 0) return ValueFormat::RealImaginary;
    if (t == "m") return ValueFormat::MagnitudeMaybePaired;
    return ValueFormat::Single;
}

// One XML read.
class XmlScanReader {
public:
    // folder_ is the XML file's folder, "." when the name has none; image and data file names are
    // resolved against it.
    XmlScanReader(const std::string& name, const ScanStatusSink& status, ScanReadResult& r)
        : name_(name), status_(status), r_(r) {
        const std::filesystem::path p(name);
        folder_ = p.has_parent_path() ? p.parent_path().string() : std::string(".");
    }

    // The loop ends at the end of the file or at the first Error, which only DataFiles sets;
    // Finish runs only when there is no error.
    void Run(CharSource& in) {
        ScanState& s = Scan();
        std::string tag;
        while (r_.Error.empty() && in.Tag(tag)) {
            // Tags are lowered and matched by prefix; tags that match no branch are ignored, and
            // their text is skipped by the next Tag call.
            const std::string t = Lower(tag);
            auto is = [&](const char* pattern) { return t.rfind(pattern, 0) == 0; };
            if (is("?xml")) {
                Note("XML : " + tag);
            } else if (is("!--") || is("revision /") || is("/revision>")) {
            } else if (is("revision>")) {
                Note("XML revision " + in.Text());
            } else if (is("emissionscan>") || is("/emissionscan>")) {
            } else if (is("source /") || is("/source>")) {
            } else if (is("source>")) {
                Note("XML source " + in.Text());
            } else if (is("date /") || is("/date>")) {
            } else if (is("date>")) {
                Note("XML date " + in.Text());
            } else if (is("image>") || is("/image>")) {
                // Section flags are set by the opening tag and cleared by the closing one; they do
                // not count nesting, so any closing tag of that name clears its flag.
                image_ = is("image>");
            } else if (is("data>") || is("/data>")) {
                data_ = is("data>");
            } else if (is("probe>") || is("/probe>")) {
                probe_ = is("probe>");
            } else if (is("probe_name>")) {
            } else if (is("field>")) {
                if (probe_) {
                    const std::string text = in.Text();
                    Note("XML - Proble field " + text);
                    const int item = ComponentFromKeyword(text);
                    if (item >= 0) r_.DisplayItem = item;
                }
            } else if (is("/field>") || is("/notes>")) {
            } else if (is("notes>")) {
                Note("XML note :" + in.Text());
            } else if (is("disclaimer /")) {
            } else if (is("disclaimer>") || is("copyright>")) {
                in.Text();
            } else if (is("copyright /") || is("/copyright>")) {
            } else if (is("measurement>") || is("/measurement>")) {
                measurement_ = is("measurement>");
            } else if (is("frequencies>") || is("/frequencies>")) {
                frequencies_ = is("frequencies>");
            } else if (is("perf_factor>") || is("/perf_factor")) {
                perfFactor_ = is("perf_factor>");
            } else if (is("x0>") || is("y0>")) {
                // The origin of the grid, metres.
                double v;
                // The origin is stored as read; StorePoint subtracts it after scaling the point
                // coordinates by xUnit_.
                if (Number(in.Text(), -1e9, 1e9, v)) (is("x0>") ? s.ScanOriginX : s.ScanOriginY) = v;
            } else if (is("xmax>") || is("/xmax>") || is("ymax>") || is("/ymax>")) {
                in.Text();
            } else if (is("/x0>") || is("/y0>") || is("/z0>")) {
            } else if (is("z0>")) {
                if (data_) {
                    bool ok;
                    // ok is not checked, so whatever ParseSpiceReal leaves in ScanAltitude stands.
                    ParseSpiceReal(in.Text(), s.ScanAltitude, ok, 0, 1e9, 0.002);
                }
            } else if (is("xoffset>") || is("yoffset>")) {
                double v;
                // Offsets and sizes are scaled by the ImageUnit in force when they are read, so an
                // image unit tag given after them does not affect them.
                if (image_ && Number(in.Text(), -1e9, 1e9, v))
                    (is("xoffset>") ? files.ImageXOffset : files.ImageYOffset) = v * files.ImageUnit;
            } else if (is("/xoffset>") || is("/yoffset>") || is("/xsize>") || is("/ysize>") || is("/path>") ||
                       is("/format>") || is("/xstep>") || is("/ystep>") || is("/unit>") || is("/unit_x>") ||
                       is("/priority>") || is("/list>")) {
            } else if (is("xsize>") || is("ysize>")) {
                double v;
                if (image_ && Number(in.Text(), 1e-9, 1e9, v))
                    (is("xsize>") ? files.ImageXSize : files.ImageYSize) = v * files.ImageUnit;
            } else if (is("path>")) {
                if (image_) ImagePath(in.Text());
            } else if (is("format>")) {
                format_ = FormatFromText(in.Text());
                // PairedValues is set only for magnitude-angle data, not for real-imaginary.
                files.PairedValues = format_ == ValueFormat::MagnitudeAngle;
            } else if (is("xstep>")) {
                if (data_) Step(in.Text());
            } else if (is("ystep>")) {
                if (data_) {
                    // Only the text is kept here; Finish compares it with the x step, since the
                    // grid has a single step.
                    yStepText_ = in.Text();
                    yStepGiven_ = true;
                }
            } else if (is("unit>")) {
                Unit(in.Text());
            } else if (is("unit_x>")) {
                const std::string text = in.Text();
                const std::string l = Lower(text);
                // "mm" and "um" are checked before "m", which as a prefix would match both; an
                // unknown unit keeps the previous factor.
                if (l.rfind("mm", 0) == 0)
                    xUnit_ = 0.001;
                else if (l.rfind("um", 0) == 0)
                    xUnit_ = 1e-6;
                else if (l.rfind("m", 0) == 0)
                    xUnit_ = 1.0;
                Note("XML - X unit in " + text);
            } else if (is("priority>")) {
                PriorityList(in);
            } else if (is("list>")) {
                List(in);
            } else if (is("data_files>")) {
                DataFiles(in);
            }
        }
        if (!r_.Error.empty()) return;
        Finish();
    }

private:
    // A line for the information memo; a file of endless tags adds no more
    // than ScanMemoLimit of them.
    void Note(const std::string& line) {
        // Once the memo reaches ScanMemoLimit, exactly one "dropped" line is added and every later
        // note is discarded.
        if (static_cast<int>(r_.Memo.size()) < ScanMemoLimit)
            r_.Memo.push_back(line);
        else if (static_cast<int>(r_.Memo.size()) == ScanMemoLimit)
            r_.Memo.push_back("XML - further messages dropped");
    }

    void Status(const std::string& text) {
        r_.Status = text;
        // The sink is optional; r_.Status is set whether or not it exists.
        if (status_) status_(text);
    }

    void Step(const std::string& text) {
        double v;
        // Example: "0.5e-3" sets ScanStep to 0.0005; "0", "-1" or non-numeric text leaves the step
        // as it was and only adds a note.
        if (Number(text, -1e9, 1e9, v) && v > 0) {
            Scan().ScanStep = v;
            stepGiven_ = true;
            return;
        }
        // A step of 0 or less would put every point at an infinite or undefined index.
        Note("XML - ERROR: Xstep \"" + text + "\" refused: the step must be greater than 0; the step stays " +
                          MillimetreText(Scan().ScanStep) + " mm");
    }

    void Unit(const std::string& text) {
        // The same <unit> tag means different things by section; the first matching combination
        // wins, and a data unit in the measurement section is only noted.
        if (probe_ && perfFactor_) {
            files.PPFUnit = "PPF Unit : " + text;
        } else if (image_) {
            Note("XML - Image unit in " + text);
            files.ImageUnit = UnitFactorFromText(text);
        } else if (data_ && measurement_) {
            Note("XML - Data unit in " + text);
        } else if (data_ && frequencies_) {
            Note("XML - Frequency unit in " + text);
            files.FrequencyUnit = UnitFactorFromText(text);
        }
    }

    void ImagePath(const std::string& text) {
        std::string why;
        // A refused name leaves ImageFile as it was (ReadEmissionScanFile clears it before each
        // read) and ImagePathGiven false.
        const std::string path = ResolveScanSubfile(folder_, text, why);
        if (path.empty()) {
            Note("XML - ERROR: image \"" + text + "\" refused: " + why);
            return;
        }
        files.ImageFile = path;
        r_.ImagePathGiven = true;
    }

    void AddFrequencyItem(double v) {
        // The item is text in MHz: 100 with a MHz FrequencyUnit gives 100 × 1e6 × 1e-6 = 100.
        // Items past ScanFileFrequencyLimit are dropped.
        if (static_cast<int>(r_.FreqItems.size()) >= ScanFileFrequencyLimit) return;
        r_.FreqItems.push_back(FixedDot(v * files.FrequencyUnit * 1e-6, 6, 4));
    }

    void PriorityList(CharSource& in) {
        // The flag is set even outside a data frequencies section, and from then on List adds no
        // frequency items.
        files.PriorityListPresent = true;
        files.PriorityFrequencies.clear();
        if (!(data_ && frequencies_)) return;
        // Stops at the first non-number (the empty token before the closing tag's '<') or once the
        // box holds more than ScanFreqBoxLimit items.
        do {
            double v;
            if (!Number(in.Token(), 1, 1e12, v)) break;
            AddFrequencyItem(v);
            if (static_cast<int>(files.PriorityFrequencies.size()) < ScanPriorityLimit)
                files.PriorityFrequencies.push_back(v);
        } while (static_cast<int>(r_.FreqItems.size()) <= ScanFreqBoxLimit);
    }

    void List(CharSource& in) {
        double v;
        if (data_ && frequencies_) {
            do {
                if (!Number(in.Token(), 1, 1e12, v)) break;
                if (!files.PriorityListPresent) AddFrequencyItem(v);
                // Past the limit the last entry is overwritten, so the list ends with the last
                // frequency of the file.
                if (static_cast<int>(files.FileFrequencies.size()) < ScanFileFrequencyLimit)
                    files.FileFrequencies.push_back(v);
                else
                    files.FileFrequencies.back() = v;
            } while (static_cast<int>(r_.FreqItems.size()) <= ScanFreqBoxLimit);
        } else if (probe_ && frequencies_) {
            while (Number(in.Token(), 1, 1e12, v))
                if (static_cast<int>(files.PPFFrequencies.size()) < ScanFileFrequencyLimit)
                    files.PPFFrequencies.push_back(v * 1e-6);
        } else if (probe_ && perfFactor_) {
            while (Number(in.Token(), -1e6, 1e6, v))
                if (static_cast<int>(files.PPFValues.size()) < ScanFileFrequencyLimit) files.PPFValues.push_back(v);
        } else if (data_ && measurement_) {
            std::string line;
            std::vector<std::string> words;
            // The first Line returns the rest of the "<list>" line; only lines of more than 3
            // words (x, y, z and values) become points, and the "</list>" line ends the loop,
            // being consumed as text rather than read as a tag.
            while (in.Line(line)) {
                const int count = SplitPointWords(line, words);
                if (count > ScanPointWordLimit) truncatedWords_ = std::max(truncatedWords_, count);
                const bool last = !words.empty() && StartsWithNoCase(words[0], "</list>");
                if (words.size() > 3) StorePoint(words);
                if (last) break;
            }
        }
    }

    void DataFiles(CharSource& in) {
        // The first name is the text up to the next '<'; after each file, the text following that
        // '<' (tag name included) is the next name unless it begins with "/data_files>".
        std::string text = in.Text();
        for (;;) {
            std::string why;
            const std::string trimmed = TrimBlanksAndTabs(text);
            std::string path = ResolveScanSubfile(folder_, trimmed, why);
            if (path.empty()) {
                Note("XML - ERROR: subfile \"" + trimmed + "\" refused: " + why);
                return;
            }
            // When the resolved path does not exist, FindExistingFile may return an existing path
            // to use instead.
            if (!std::filesystem::exists(path)) {
                const std::string other = FindExistingFile(path);
                if (!other.empty()) path = other;
            }
            std::error_code ec;
            // A path that exists but is not a regular file, such as a folder, is refused before
            // any open.
            if (std::filesystem::exists(path, ec) && !FileExists(path)) {
                Note("XML - ERROR: subfile \"" + trimmed + "\" is not a regular file");
                return;
            }
            if (!FileExists(path)) {
                Note("XML - ERROR: subfile \"" + trimmed + "\" not found");
                return;
            }
            // A data file named again adds nothing but its reading time: it is
            // read once however often the XML names it.
            std::error_code same;
            // Keys are canonical, so "a.txt" and "./a.txt" count as one file; when
            // canonicalisation fails the plain path is the key.
            const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, same);
            const std::filesystem::path key = same ? std::filesystem::path(path) : canonical;
            if (readFiles_.insert(key).second) {
                std::ifstream sub(path, std::ios::binary);
                if (!sub) {
                    // A named file that cannot be opened is the only hard error: it sets
                    // CoreErrorCode 5 and Error, which stops Run and skips Finish.
                    Sch().CoreErrorCode = 5;
                    r_.Error = "Cannot open data file " + path;
                    Status(r_.Error);
                    return;
                }
                Status("Open " + path + " data file...");
                Note("XML - open subfile \"" + path + "\"");
                ++r_.DataFiles;
                CharSource src(sub);
                ReadDataFile(src);
            } else if (repeatedFiles_.insert(key).second) {
                Note("XML - subfile \"" + trimmed + "\" named again, read once");
            }
            text = in.Text();
            if (StartsWithNoCase(TrimBlanksAndTabs(text), "/data_files>")) return;
        }
    }

    void ReadDataFile(CharSource& src) {
        // The column count comes from the <list> of file frequencies, so that list must come
        // before <data_files>.
        const int freqs = static_cast<int>(files.FileFrequencies.size());
        std::vector<std::string> words;
        int widest = 0;
        for (;;) {
            words.clear();
            std::string tok = src.DataToken();
            if (tok.empty()) break;
            // With a priority list, a point is x, y, z and then two tokens per file frequency, of
            // which the second is discarded; each priority frequency keeps the maximum value over
            // the file frequencies within 2 % of it: priority 100 MHz takes 101 (1 %) but not 103
            // (3 %).
            if (files.PriorityListPresent) {
                const int pc = static_cast<int>(files.PriorityFrequencies.size());
                // A priority frequency that no file frequency matches stays at -100.
                std::vector<double> maxima(pc, -100.0);
                words.push_back(tok);
                words.push_back(src.DataToken());
                words.push_back(src.DataToken());
                // A point whose z is missing ends the file.
                bool complete = !words.back().empty();
                for (int k = 0; k < freqs && complete; ++k) {
                    const std::string value = src.DataToken();
                    complete = !value.empty() && !src.DataToken().empty();
                    double v;
                    // An unreadable value is skipped but both of its tokens are consumed, keeping
                    // the following columns aligned.
                    if (!complete || !Number(value, -1e6, 1e6, v)) continue;
                    const double fk = files.FileFrequencies[k];
                    for (int q = 0; q < pc; ++q) {
                        const double p = files.PriorityFrequencies[q];
                        if (std::fabs(p - fk) / p < 0.02) maxima[q] = std::max(maxima[q], v);
                    }
                }
                if (!complete) break;
                for (int q = 0; q < pc && static_cast<int>(words.size()) < ScanPointWordLimit; ++q)
                    words.push_back(FixedDot(maxima[q], 3, 2));
                // The point is stored as Single, one column per priority frequency after x, y and
                // z.
                StorePoint(words, ValueFormat::Single);
            } else {
                // Every value of the point is read, so that the next point
                // starts where it should; words beyond the limit are dropped.
                const bool paired = format_ == ValueFormat::MagnitudeAngle || format_ == ValueFormat::RealImaginary;
                // Example: 3 frequencies in a paired format give 3 + 3 × 2 = 9 words per point.
                const int total = 3 + freqs * (paired ? 2 : 1);
                words.push_back(tok);
                bool complete = true;
                for (int u = 2; u <= total; ++u) {
                    tok = src.DataToken();
                    if (tok.empty()) {
                        complete = false;
                        break;
                    }
                    if (u <= ScanPointWordLimit) words.push_back(tok);
                }
                if (!complete) break;
                if (total > ScanPointWordLimit) widest = std::max(widest, total);
                StorePoint(words);
            }
        }
        if (widest > 0)
            Note("XML - data file points hold " + Str(widest) + " words; words beyond " +
                              Str(ScanPointWordLimit) + " were dropped");
    }

    void StorePoint(const std::vector<std::string>& words) { StorePoint(words, format_); }

    // Stores one point: x, y, z, then the values of its frequency columns.
    void StorePoint(const std::vector<std::string>& words, ValueFormat format) {
        ScanState& s = Scan();
        // Unreadable coordinates read as 0; y is scaled by xUnit_ as well.
        const double x = SpiceRealOr(words[0], -1e9, 1e9, 0);
        const double y = SpiceRealOr(words[1], -1e9, 1e9, 0);
        // Example: x = 12 with xUnit_ 0.001, origin 0.002 and step 0.001 gives (0.012 − 0.002) /
        // 0.001 = 10.
        const double gx = (x * xUnit_ - s.ScanOriginX) / s.ScanStep;
        const double gy = (y * xUnit_ - s.ScanOriginY) / s.ScanStep;
        // A point beyond the grid is counted, not piled onto the border.
        auto inside = [](double g) { return std::isfinite(g) && g > -0.5 && g < ScanGridLast + 0.5; };
        if (!inside(gx) || !inside(gy)) {
            ++r_.OutsidePoints;
            return;
        }
        const int ix = std::clamp(RoundToInt(gx), 0, ScanGridLast);
        const int iy = std::clamp(RoundToInt(gy), 0, ScanGridLast);
        const int count = static_cast<int>(words.size());
        const int values = count - 3;
        bool paired = format == ValueFormat::MagnitudeAngle || format == ValueFormat::RealImaginary;
        // The plain "m" format written with a phase after each magnitude.
        if (format == ValueFormat::MagnitudeMaybePaired && !files.FileFrequencies.empty() &&
            values == 2 * static_cast<int>(files.FileFrequencies.size()))
            paired = true;
        // An unreadable value is stored as -100.
        auto value = [&](int u) { return SpiceRealOr(words[u - 1], -1e12, 1e12, -100); };
        for (int u = 4; u <= count; u += paired ? 2 : 1) {
            // Single values: u = 4 goes to plane 1, u = 5 to plane 2; paired values: u = 4 to
            // plane 1, u = 6 to plane 2. Plane 0 is never written here.
            const int plane = paired ? u / 2 - 1 : u - 3;
            // Columns past ScanPlaneLast are dropped.
            if (plane > ScanPlaneLast) break;
            double v;
            if (format == ValueFormat::RealImaginary) {
                // The magnitude in dB is taken from the real and imaginary parts; a missing
                // imaginary part counts as 0. In magnitude-angle data the angle is ignored.
                const double im = u + 1 <= count ? SpiceRealOr(words[u], -1e12, 1e12, 0) : 0;
                v = TwentyLog10(std::hypot(SpiceRealOr(words[u - 1], -1e12, 1e12, 0), im));
            } else {
                v = value(u);
            }
            s.Planes.At(ix, iy, plane) = v;
            // MaxOfFreqsPlane holds the running maximum of every value stored at the cell.
            double& top = s.Planes.At(ix, iy, MaxOfFreqsPlane);
            top = std::max(v, top);
        }
        ++r_.Points;
        // A status every 100 points keeps long reads visible without a call per point.
        if (r_.Points % 100 == 0) Status("Read " + Str(r_.Points) + " scan points...");
    }

    void Finish() {
        ScanState& s = Scan();
        // An unreadable or different y step only adds a note; the grid always uses the x step.
        if (yStepGiven_) {
            double v;
            const bool readable = Number(yStepText_, -1e9, 1e9, v);
            if (!readable || v != s.ScanStep)
                Note("XML - Ystep " + TrimBlanksAndTabs(yStepText_) + " differs from Xstep " +
                                  FloatToStrDot(s.ScanStep) + "; the grid uses Xstep");
        }
        if (r_.DataFiles > 0)
            Status("Read " + Str(r_.Points) + " scan values in " + Str(r_.DataFiles) + " data files");
        else
            Status("Read " + Str(r_.Points) + " scan values");
        Note("XML - Read " + Str(r_.Points) + " scan values");
        Note("XML - Read " + Str(static_cast<int>(files.FileFrequencies.size())) + " scan frequencies");
        if (!files.PriorityFrequencies.empty())
            Note("XML - Read " + Str(static_cast<int>(files.PriorityFrequencies.size())) +
                              " priority scan frequencies");
        if (r_.OutsidePoints > 0)
            Note("XML - " + Str(r_.OutsidePoints) + " scan points outside the grid were not stored");
        if (truncatedWords_ > 0)
            Note("XML - point lines hold " + Str(truncatedWords_) + " words; words beyond " +
                              Str(ScanPointWordLimit) + " were dropped");
        // "Max of all freqs" always comes after the frequency items of a read that ends without
        // error.
        r_.FreqItems.push_back(MaxOfAllFreqs);
    }

    std::string name_, folder_;
    std::set<std::filesystem::path> readFiles_, repeatedFiles_;  // data files read, and named again
    const ScanStatusSink& status_;
    ScanReadResult& r_;
    bool image_ = false, data_ = false, probe_ = false, measurement_ = false, frequencies_ = false,
         perfFactor_ = false;
    bool stepGiven_ = false, yStepGiven_ = false;
    std::string yStepText_;
    double xUnit_ = 1.0;
    ValueFormat format_ = ValueFormat::Single;
    int truncatedWords_ = 0;
};

std::string FileNamePart(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The start of every read; false (with the error set) when the file cannot be opened.
bool OpenScanFile(const std::string& name, std::ifstream& in, const ScanStatusSink& status, ScanReadResult& r) {
    ScanState& s = Scan();
    for (int p = 1; p <= ScanPlaneLast; ++p) s.Planes.Clear(p);
    files.PairedValues = false;
    r.Status = "Measurement : opening " + name + "...";
    if (status) status(r.Status);
    // Only a regular file is opened: a pipe or a device would block or never end.
    if (FileExists(name)) in.open(name, std::ios::binary);
    if (!in.is_open() || !in) {
        // Error code 5 when the file exists but cannot be opened, 2 when FileExists reports no
        // file.
        Sch().CoreErrorCode = FileExists(name) ? 5 : 2;
        r.Error = "Cannot open " + name;
        return false;
    }
    r.Opened = true;
    r.Caption = "Near field scan - " + FileNamePart(name);
    return true;
}

}  // namespace

ScanFileState& ScanFiles() { return files; }

// Only the first two characters count, case-insensitively: "Hx field" gives 1, "HT" gives 0,
// anything else -1.
int ComponentFromKeyword(const std::string& text) {
    const std::string t = Lower(text.substr(0, 2));
    if (t == "hx") return 1;
    if (t == "hy") return 2;
    if (t == "hz") return 3;
    if (t == "ht") return 0;
    return -1;
}

// Only an exact "mm", "MHz", "kHz" or "GHz" (any case) has a factor; "m", "Hz" or "um" give 1.
double UnitFactorFromText(const std::string& text) {
    const std::string t = Lower(text);
    if (t.size() == 2 && t.rfind("mm", 0) == 0) return 0.001;
    if (t.size() == 3) {
        if (t == "mhz") return 1e6;
        if (t == "khz") return 1e3;
        if (t == "ghz") return 1e9;
    }
    return 1.0;
}

// Refuses empty names, absolute ones (leading '/', a "\\\\" prefix or a drive letter) and any ".."
// component, so a name stays inside `folder`.
std::string ResolveScanSubfile(const std::string& folder, const std::string& text, std::string& why) {
    const std::string t = TrimBlanksAndTabs(text);
    if (t.empty()) {
        why = "empty name";
        return {};
    }
    const bool drive = t.size() >= 2 && std::isalpha(static_cast<unsigned char>(t[0])) && t[1] == ':';
    if (t[0] == '/' || t.rfind("\\\\", 0) == 0 || drive) {
        why = "absolute name";
        return {};
    }
    std::string n = NormalizeSeparators(t);
    std::size_t start = 0;
    // Components are split after NormalizeSeparators; only an exact ".." is refused ("..x"
    // passes), and `start <= n.size()` also checks the last component.
    while (start <= n.size()) {
        const std::size_t end = std::min(n.find('/', start), n.size());
        if (n.compare(start, end - start, "..") == 0) {
            why = "\"..\" in the name";
            return {};
        }
        start = end + 1;
    }
    while (!n.empty() && n[0] == '/') n.erase(0, 1);
    return JoinPath(folder, n);
}

ScanReadResult ReadEmissionScanFile(const std::string& name, const ScanStatusSink& status) {
    ScanReadResult r;
    ScanState& s = Scan();
    // Every XML read starts from empty lists and the grid origin at 0.
    files.PriorityListPresent = false;
    files.PriorityFrequencies.clear();
    files.FileFrequencies.clear();
    files.PPFFrequencies.clear();
    files.PPFValues.clear();
    files.ImageFile.clear();
    s.ScanOriginX = s.ScanOriginY = 0;
    files.ImageXOffset = files.ImageYOffset = 0;
    std::ifstream in;
    if (!OpenScanFile(name, in, status, r)) return r;
    CharSource src(in);
    XmlScanReader(name, status, r).Run(src);
    return r;
}

// Two header lines go to the memo, the third holds nx, ny, step, component and frequency, then nx
// × ny values follow, row by row with x fastest, into plane 1.
ScanReadResult ReadScanXYFile(const std::string& name, const ScanStatusSink& status) {
    ScanReadResult r;
    std::ifstream in;
    if (!OpenScanFile(name, in, status, r)) return r;
    ScanState& s = Scan();
    CharSource src(in);
    std::string line;
    for (int i = 0; i < 2; ++i)
        if (src.Line(line)) r.Memo.push_back("XY file : " + line);
    src.Line(line);
    std::vector<std::string> w;
    SplitPointWords(line, w);
    // Missing header fields read as empty words.
    w.resize(std::max<std::size_t>(w.size(), 5));
    // Sizes are rounded and clamped to 0..ScanGridLast; cells are filled from index 1, so ix runs
    // 1..nx.
    const int nx = std::clamp(RoundToInt(SpiceRealOr(w[0], 0, 1000, 0)), 0, ScanGridLast);
    const int ny = std::clamp(RoundToInt(SpiceRealOr(w[1], 0, 1000, 0)), 0, ScanGridLast);
    double step = 0;
    bool ok = false;
    ParseSpiceReal(w[2], step, ok, 0, 100, 0);
    if (ok && step > 0)
        s.ScanStep = step;
    else
        r.Memo.push_back("XY file : step \"" + w[2] + "\" refused: the step must be greater than 0; the step stays " +
                         MillimetreText(s.ScanStep) + " mm");
    // An unknown component keyword leaves -1 as the display item.
    r.DisplayItem = ComponentFromKeyword(w[3]);
    double f = 1e8;
    ParseSpiceReal(w[4], f, ok, 1, 1e11, 1e8);
    if (ok) s.DisplayFrequency = f;
    // The frequency text uses f whether or not it parsed.
    r.FreqText = FixedDot(f / 1e6, 5, 2);
    int count = 0;
    // A file that ends early stops quietly (iy = ny ends the outer loop); a value that is no
    // number sets Error and stops there.
    for (int iy = 1; iy <= ny && r.Error.empty(); ++iy)
        for (int ix = 1; ix <= nx; ++ix) {
            const std::string tok = src.DataToken();
            if (tok.empty()) {
                iy = ny;
                break;
            }
            double v;
            if (!Number(tok, -1e300, 1e300, v)) {
                r.Error = "XY file : value " + Str(count + 1) + " is not a number: " + tok;
                break;
            }
            s.Planes.At(ix, iy, 1) = v;
            ++count;
        }
    r.Points = count;
    r.Status = "Read " + Str(count) + " values";
    if (status) status(r.Status);
    return r;
}

// Mode 1 reads XML, mode 2 an XY file; any other mode returns an error with nothing opened.
ScanReadResult ReadScanFile(const std::string& name, int mode, const ScanStatusSink& status) {
    if (mode == 1) return ReadEmissionScanFile(name, status);
    if (mode == 2) return ReadScanXYFile(name, status);
    ScanReadResult r;
    r.Status = name + " not founded";
    r.Error = r.Status;
    if (status) status(r.Status);
    return r;
}
