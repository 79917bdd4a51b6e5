/*
 * Formats numbers for printf-like directives and keeps Fichier, a text file handle that either
 * loads a whole file as lines and reads them through a cursor, or writes through an
 * AtomicTextWriter committed when the file is closed. Reading methods often call Reopen, which
 * closes, reopens from the cached lines and rewinds the cursor to the first line. Writing is built
 * in three parts: header lines, a text block, and tabulated rows whose cells are formatted one by
 * one into DataColumnTab with a per-column or default format and then appended as one row. Header,
 * BlocText, DataColumnTab and the per-column arrays are used from index 1.
 */
#include "util/fichier.h"

#include "util/eng_number.h"
#include "util/ascii.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/rounding.h"
#include "util/text_words.h"
#include "util/ui_port.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One directive of a format: %[index:][-][width][.precision]type.
struct Directive {
    // left puts the padding after the text; width 0 means no padding; precision -1 means none was
    // given; type is stored lowercased.
    bool left = false;
    int width = 0;
    int precision = -1;
    char type = 0;
};

// Raised for a malformed format and also for a type the converter rejects, which it signals by
// returning empty text.
[[noreturn]] void BadFormat(const std::string& format) {
    throw RudeviError("Format '" + format + "' incorrect ou incompatible avec l'argument");
}

// Reads the decimal digits at i and leaves i after the last of them; no digits gives 0. Once n
// exceeds 100000 it stops growing, so a long run of digits cannot overflow. From "12x" at 0 it
// returns 12 with i = 2.
int ReadCount(const std::string& s, std::size_t& i) {
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        n = n > 100000 ? n : n * 10 + (s[i] - '0');
        ++i;
    }
    return n;
}

// Copies the literal text of the format ("%%" is a '%') and formats its one
// directive with `convert`.
template <typename Convert>
std::string ApplyFormat(const std::string& format, Convert convert) {
    // Only '%' followed by a letter takes this path.
    if (format.size() == 2 && format[0] == '%' && AsciiLower(format[1]) >= 'a' && AsciiLower(format[1]) <= 'z') {
        // The common bare directive, "%g": no literal text, width or precision.
        Directive d;
        d.type = AsciiLower(format[1]);
        std::string text = convert(d);
        if (text.empty()) BadFormat(format);
        return text;
    }
    std::string out;
    bool used = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        // A '%' at the very end leaves i at the end, so the check below rejects it.
        ++i;
        if (i < format.size() && format[i] == '%') {
            out.push_back('%');
            continue;
        }
        Directive d;
        const std::size_t start = i;
        // An optional "0:" index prefix: "1:" or a bare ":" is rejected. Without a colon, i goes
        // back to start so the same digits are read again as the width; "%10.3f" gives width 10,
        // precision 3.
        const int first = ReadCount(format, i);
        if (i < format.size() && format[i] == ':') {
            if (i == start || first != 0) BadFormat(format);  // only argument 0 exists
            ++i;
        } else {
            i = start;
        }
        if (i < format.size() && format[i] == '-') {
            d.left = true;
            ++i;
        }
        d.width = ReadCount(format, i);
        if (i < format.size() && format[i] == '.') {
            ++i;
            d.precision = ReadCount(format, i);
        }
        // The end of the format, or a second directive after one has been used, is rejected.
        if (i >= format.size() || used) BadFormat(format);
        // Whatever character follows width and precision is the type; the converter decides
        // whether it is valid.
        d.type = AsciiLower(format[i]);
        std::string text = convert(d);
        if (text.empty()) BadFormat(format);
        // Spaces pad the text to the width: a 5-character text with "%8..." gets 3 spaces in
        // front, or after it with '-'.
        if (static_cast<int>(text.size()) < d.width) {
            const std::string pad(static_cast<std::size_t>(d.width) - text.size(), ' ');
            text = d.left ? text + pad : pad + text;
        }
        if (out.empty()) out = std::move(text);
        else out += text;
        used = true;
    }
    // A format of only literal text or "%%" has no directive and is rejected.
    if (!used) BadFormat(format);
    return out;
}

// The significant digits of |value| rounded to `significant` digits, and the
// decimal exponent of the first one.
void Digits(double value, int significant, std::string& digits, int& exponent) {
    // Exactly `significant` characters are taken from the buffer; callers pass at most 18 through
    // ClampDigits.
    char buf[32];
    exponent = eng_number_detail::SignificantDigits(value, significant, buf);
    digits.assign(buf, static_cast<std::size_t>(significant));
}

// Empty for any finite value; callers test emptiness to know the value is finite.
std::string SpecialText(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return {};
}

// d.ddd with `significant` digits, 'E', the exponent's sign, at least 3 digits,
// written at p (room for kScientificSize characters); returns the end.
constexpr int kScientificSize = 64;
char* ScientificChars(double value, int significant, char* p) {
    if (std::isnan(value) || std::isinf(value)) {
        const std::string s = SpecialText(value);
        return std::copy(s.begin(), s.end(), p);
    }
    char digits[32];
    const int exponent = eng_number_detail::SignificantDigits(value, significant, digits);
    // Negative zero prints with no sign.
    if (std::signbit(value) && value != 0) *p++ = '-';
    *p++ = digits[0];
    // With one significant digit, no separator follows it.
    if (significant > 1) {
        *p++ = DecimalSeparator();
        for (int i = 1; i < significant; ++i) *p++ = digits[i];
    }
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    char e[16];
    const char* end = std::to_chars(e, e + sizeof e, exponent < 0 ? -exponent : exponent).ptr;
    // The exponent is padded to at least three digits: 5 gives "E+005", -12 gives "E-012".
    for (auto n = end - e; n < 3; ++n) *p++ = '0';
    for (const char* q = e; q < end; ++q) *p++ = *q;
    return p;
}

std::string ScientificForm(double value, int significant) {
    char buf[kScientificSize];
    return std::string(buf, ScientificChars(value, significant, buf));
}

// GeneralForm with 15 digits: FloatToStrDot's text with the decimal separator,
// written at p (room for kFloatTextSize characters); returns the end.
char* GeneralChars15(double value, char* p) {
    // Either '.' or ',' in the text becomes the current DecimalSeparator.
    char* end = eng_number_detail::FloatToStrDotChars(value, p);
    const char separator = DecimalSeparator();
    for (char* c = p; c < end; ++c)
        if (*c == '.' || *c == ',') *c = separator;
    return end;
}

// The shortest form with at most `significant` digits: fixed when the integer
// digits fit and the value is at least 1e-5, else d.dddE<exponent>.
std::string GeneralForm(double value, int significant) {
    if (auto s = SpecialText(value); !s.empty()) return s;
    // Both zeros compare equal to 0, so both print "0".
    if (value == 0) return "0";
    std::string text;
    // Fifteen digits, the default, goes straight to GeneralChars15, so the fixed-or-exponent rule
    // below is used only for other digit counts.
    if (significant == 15) {
        char buf[eng_number_detail::kFloatTextSize];
        return std::string(buf, GeneralChars15(value, buf));
    } else {
        std::string digits;
        int exponent = 0;
        Digits(value, significant, digits, exponent);
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        const int count = static_cast<int>(digits.size());
        text = value < 0 ? "-" : "";
        // Fixed form for exponents from -5 to significant - 1. With 6 digits, 0.000123 gives
        // digits "123", exponent -4, "0.000123"; 1234.5 gives "12345", exponent 3, "1234" then
        // ".5"; 1e7 gives "1E7"; 1.5e-6 gives "1.5E-6", the exponent unpadded and without '+'.
        if (exponent < significant && exponent >= -5) {
            if (exponent < 0) {
                text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
            } else {
                // Integer places past the kept digits are zeros: 1200 with 6 digits keeps "12" and
                // prints "1200".
                for (int i = 0; i <= exponent; ++i) text.push_back(i < count ? digits[static_cast<std::size_t>(i)] : '0');
                if (count > exponent + 1) text += "." + digits.substr(static_cast<std::size_t>(exponent + 1));
            }
        } else {
            text.push_back(digits[0]);
            if (count > 1) text += "." + digits.substr(1);
            text += "E" + std::to_string(exponent);
        }
    }
    for (char& c : text)
        if (c == '.' || c == ',') c = DecimalSeparator();
    return text;
}

// A precision that was not given takes the fallback; 0 becomes 1 and anything above 18 becomes 18,
// so "%.0e" shows one digit and "%.30g" eighteen.
int ClampDigits(int p, int fallback) {
    if (p < 0) return fallback;
    return p < 1 ? 1 : (p > 18 ? 18 : p);
}

// FormatRealDirective's text into `out`; the bare "%e" and "%g" write through a
// buffer, so that `out` keeps its storage from one cell to the next.
void FormatRealDirectiveInto(const std::string& format, double value, std::string& out) {
    // The test on format[1] is lowercased, so "%E" and "%G" also take the buffer path.
    if (format.size() == 2 && format[0] == '%') {
        const char type = AsciiLower(format[1]);
        if (type == 'e') {
            char buf[kScientificSize];
            return void(out.assign(buf, ScientificChars(value, 15, buf)));
        }
        if (type == 'g') {
            char buf[eng_number_detail::kFloatTextSize];
            return void(out.assign(buf, GeneralChars15(value, buf)));
        }
    }
    out = FormatRealDirective(format, value);
}

}  // namespace

std::string FormatRealDirective(const std::string& format, double value) {
    return ApplyFormat(format, [&](const Directive& d) -> std::string {
        switch (d.type) {
            // The only real types are e, f and g; f without a precision shows 2 decimals, and any
            // other type gives empty text, so ApplyFormat raises BadFormat.
            case 'e': return ScientificForm(value, ClampDigits(d.precision, 15));
            case 'f': return FormatFixed(value, d.precision < 0 ? 2 : d.precision);
            case 'g': return GeneralForm(value, ClampDigits(d.precision, 15));
            default: return {};
        }
    });
}

std::string FormatIntegerDirective(const std::string& format, long long value) {
    return ApplyFormat(format, [&](const Directive& d) -> std::string {
        if (d.type != 'd') return {};
        // The magnitude is taken in unsigned arithmetic so the most negative value negates without
        // overflow.
        const unsigned long long magnitude =
            value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        std::string digits = std::to_string(magnitude);
        // Precision here is a minimum digit count padded with zeros before the sign is added:
        // "%.4d" of -7 gives "-0007", and the width pads after that.
        if (static_cast<int>(digits.size()) < d.precision)
            digits.insert(0, static_cast<std::size_t>(d.precision) - digits.size(), '0');
        return value < 0 ? "-" + digits : digits;
    });
}

Fichier::Fichier() { InitFichierTab(); }

// Resets every setting to its default: text type, reading, "%g" formats, StatusFile true and no
// open file; the read cache and the reopening flag are left as they are.
void Fichier::InitFichierTab() {
    FileType = SupportedFileType::text;
    FileName.clear();
    PathName.clear();
    FullFileName.clear();
    MyFileText = FichierTextFile{};
    FileOpen = false;
    FileOperation = RWOperation::FileRead;
    NbLineTot = 0;
    HeaderHere = false;
    NbLineHeader = 0;
    SymbolInitHeader.clear();
    Header.Fill({});
    BlocTexteHere = false;
    NbLineBlocTexte = 0;
    BlocText.Fill({});
    DataColumnTab.Fill({});
    NbLineTab = 0;
    NbColTab = 0;
    SeparateurColGlobal.clear();
    SeparateurColTab.Fill({});
    SymbolInitLine.clear();
    SymbolFinLine.clear();
    UseDefinedSeparateur = false;
    UseDefinedInitLine = false;
    UseDefinedFinLine = false;
    DefaultFormat = "%g";
    FormatColTab.Fill("%g");
    UsedDefinedFormat = false;
    StatusFile = true;
    MessageError.clear();
}

void Fichier::SetFileName(const std::string& name) {
    FullFileName = name;
    const std::string dir = ExtractDirPart(name);
    // The directory part loses its last character, its trailing separator, when it is not empty.
    PathName = dir.empty() ? dir : dir.substr(0, dir.size() - 1);
    FileName = ExtractFileNamePart(name);
}

// Any type other than text is not opened and gives false.
bool Fichier::OpenFile() { return FileType == SupportedFileType::text && OpenFileTxt(); }

bool Fichier::OpenFileTxt() {
    const std::string path = NormalizeSeparators(FullFileName);
    // An empty name skips the lookup, so reading it fails as a file that does not exist.
    const std::string existing = path.empty() ? std::string() : FindExistingFile(path);
    if (FileOperation == RWOperation::FileRead) {
        if (existing.empty()) {
            FileOpen = false;
            StatusFile = false;
            MessageError = "The selected file " + FileName + " does not exist !";
            return false;
        }
        // The lines are loaded before the previous file is closed, so a failing load leaves that
        // file open.
        auto lines = LoadLines(existing);
        CloseFileTxt();
        MyFileText = FichierTextFile{existing, false, std::move(lines), 0, {}};
        FileOpen = true;
        return true;
    }

    // Cancelling the overwrite prompt returns false but leaves StatusFile as it was.
    if (!existing.empty() && Ui().MessageBox("This file already exist. Will you overwrite it?", "Warning",
                                              MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL) {
        MessageError = "The selected file " + FileName + " has not been overwritten !";
        return false;
    }
    const std::string target = existing.empty() ? path : existing;
    // The text goes to a temporary file renamed over the target when the file is
    // closed; a file or folder that cannot be written fails here, saying why.
    CheckSavable(target);
    CloseFileTxt();
    MyFileText = FichierTextFile{target, true, {}, 0, std::make_unique<AtomicTextWriter>(target)};
    FileOpen = true;
    return true;
}

// A cache keyed by path and the file's stat identity (device, inode, size, modification time in
// nanoseconds) is reused only while Reopen runs, so a plain OpenFile always rereads the file. When
// stat fails the cache is emptied and the lines are still read.
std::shared_ptr<const TextLines> Fichier::LoadLines(const std::string& path) {
    struct stat st {};
    const bool known = stat(path.c_str(), &st) == 0;
    ReadCache id;
    id.path = path;
    if (known) {
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.size = static_cast<unsigned long long>(st.st_size);
        id.mtimeSec = st.st_mtim.tv_sec;
        id.mtimeNsec = st.st_mtim.tv_nsec;
    }
    if (reopening_ && known && cache_.lines && cache_.path == id.path && cache_.device == id.device && cache_.inode == id.inode &&
        cache_.size == id.size && cache_.mtimeSec == id.mtimeSec && cache_.mtimeNsec == id.mtimeNsec)
        return cache_.lines;
    id.lines = std::make_shared<const TextLines>(ReadTextFileLines(path));
    cache_ = known ? id : ReadCache{};
    return id.lines;
}

void Fichier::CloseFile() {
    if (FileType == SupportedFileType::text) CloseFileTxt();
}

void Fichier::CloseFileTxt() {
    // Closing a file that is not open does nothing.
    if (!FileOpen) return;
    FileOpen = false;
    // The open file is moved out first, so the object is already closed when Commit runs, even if
    // Commit throws.
    FichierTextFile file = std::move(MyFileText);
    MyFileText = FichierTextFile{};
    if (file.forWriting) file.writer->Commit();
}

// reopening_ is set only around OpenFile, and reset again when it throws, so that only this path
// uses the read cache; the reopened file starts with its cursor at the first line.
void Fichier::Reopen() {
    if (FileOpen) CloseFile();
    reopening_ = true;
    try {
        OpenFile();
    } catch (...) {
        reopening_ = false;
        throw;
    }
    reopening_ = false;
}

// The next line; empty at the end. Reading a file that is not open, or that is
// open for writing, is the system's input/output error.
void Fichier::CheckReadable() const {
    if (!FileOpen) throw InOutError(103, FullFileName);
    if (MyFileText.forWriting) throw InOutError(104, FullFileName);
}

// At the end of the lines the result is empty, the same as an empty line in the file.
std::string Fichier::ReadLine() {
    std::string line;
    ReadLineInto(line);
    return line;
}

void Fichier::ReadLineInto(std::string& line) {
    CheckReadable();
    // The cursor moves only when a line is there, and the caller's string keeps its storage.
    if (MyFileText.next >= Lines().size()) return line.clear();
    line.assign(Lines()[MyFileText.next++]);
}

// The writer of the file open for writing; writing to a file open for reading
// is the system's input/output error.
AtomicTextWriter& Fichier::Writer() {
    if (!MyFileText.forWriting) throw InOutError(105, FullFileName);
    return *MyFileText.writer;
}

// Each call ends the line with '\n'; a file that is not open counts as not open for writing, so
// Writer raises its error.
void Fichier::WriteLine(const std::string& line) {
    AtomicTextWriter& out = Writer();
    out.Append(line);
    out.Append('\n');
}

void Fichier::AddLineHeader(const std::string& line) {
    HeaderHere = true;
    // Lines beyond MaxHeaderLines are dropped while HeaderHere is still set; stored lines carry
    // SymbolInitHeader in front.
    if (NbLineHeader < MaxHeaderLines) Header[++NbLineHeader] = SymbolInitHeader + line;
}

void Fichier::EraseHeader() {
    // The stored lines are kept; the next AddLineHeader overwrites from index 1.
    HeaderHere = false;
    NbLineHeader = 0;
}

bool Fichier::CheckWritable() {
    // Not being open also sets StatusFile false, and while StatusFile is false every write is
    // refused until InitFichierTab resets it. A file open for reading passes this check, and
    // Writer raises the error later.
    if (!FileOpen) {
        StatusFile = false;
        MessageError = "The selected file " + FileName + " is not opened for writing !";
        return false;
    }
    if (!StatusFile) {
        MessageError = "Error during the writing process of  " + FileName + "!";
        return false;
    }
    return true;
}

bool Fichier::WriteHeaderToFile() {
    if (!CheckWritable()) return false;
    if (HeaderHere && FileType == SupportedFileType::text)
        for (int i = 1; i <= NbLineHeader; ++i) WriteLine(SymbolInitHeader + Header[i]);
    return true;
}

void Fichier::AddLineBlocTexte(const std::string& line) {
    BlocTexteHere = true;
    if (NbLineBlocTexte < MaxBlocTexteLines) BlocText[++NbLineBlocTexte] = line;
}

void Fichier::EraseBlocTexte() {
    BlocTexteHere = false;
    NbLineBlocTexte = 0;
}

bool Fichier::WriteBlocTexteToFile() {
    if (!CheckWritable()) return false;
    if (BlocTexteHere && FileType == SupportedFileType::text)
        for (int i = 1; i <= NbLineBlocTexte; ++i) WriteLine(BlocText[i]);
    return true;
}

bool Fichier::SetNbColumnDataTabule(int nbCol) {
    // Too many columns are cut to MaxColumns with a warning whose answer is ignored; the result is
    // true in either case.
    if (nbCol > MaxColumns) {
        NbColTab = MaxColumns;
        Ui().MessageBox("The max number of tabulated data in output file is reached (" + std::to_string(MaxColumns) +
                            ")!",
                        "Warning", MB_OKCANCEL | MB_ICONQUESTION);
    } else {
        NbColTab = nbCol;
    }
    return true;
}

bool Fichier::AddNbToDataTabule(double data, int indCol) {
    if (indCol < 1 || indCol > NbColTab) return false;
    // The column's own format when UsedDefinedFormat is set, else DefaultFormat for every column.
    const std::string& format = UsedDefinedFormat ? FormatColTab[indCol] : DefaultFormat;
    // Static, so the strings are not rebuilt for each cell.
    static const std::string suffix = "suffix_", general = "%g";
    if (format.empty()) {
        FormatRealDirectiveInto(general, data, DataColumnTab[indCol]);
    } else if (format[0] == '%') {
        // A '%' format is chosen by its last character: 'd' rounds the value to an integer, 's' is
        // refused, and anything else is a real directive, which raises BadFormat when invalid.
        switch (format.back()) {
            case 'd': DataColumnTab[indCol] = FormatIntegerDirective(format, Round(data)); break;
            case 's': return false;
            default: FormatRealDirectiveInto(format, data, DataColumnTab[indCol]); break;
        }
    } else if (format.size() >= 7 && format.compare(0, suffix.size(), suffix) == 0) {
        const std::string digits = format.substr(suffix.size());
        int decimals = 2;
        if (IsAllDigits(digits)) {
            std::size_t i = 0;
            decimals = ReadCount(digits, i);
        }
        DataColumnTab[indCol] = FormatEngValue(data, decimals);
    } else if (format.size() >= 7) {
        FormatRealDirectiveInto(general, data, DataColumnTab[indCol]);
    }
    return true;
}

bool Fichier::AddStringToDataTabule(const std::string& data, int indCol) {
    if (indCol < 1 || indCol > NbColTab) return false;
    DataColumnTab[indCol] = data;
    return true;
}

bool Fichier::AddDataTabuleToFile() {
    if (!CheckWritable()) return false;
    if (FileType != SupportedFileType::text) return true;
    // NbLineTab counts the rows written.
    ++NbLineTab;
    AtomicTextWriter& out = Writer();
    if (UseDefinedInitLine) out.Append(SymbolInitLine);
    for (int i = 1; i <= NbColTab; ++i) {
        out.Append(DataColumnTab[i]);
        // A separator follows every column, the last one included, either per column or the global
        // one.
        out.Append(UseDefinedSeparateur ? SeparateurColTab[i] : SeparateurColGlobal);
    }
    if (UseDefinedFinLine) out.Append(SymbolFinLine);
    // The cells are not cleared, so a cell not set again repeats its previous value in the next
    // row.
    out.Append('\n');
    return true;
}

void Fichier::EraseDataTabule() {
    NbLineTab = 0;
    NbColTab = 0;
    DataColumnTab.Fill({});
}

// Counts every line that starts with SymbolInitHeader anywhere in the file, not only at its top,
// and leaves the cursor at the end. With an empty symbol it only rewinds and keeps the previous
// header state.
void Fichier::IsHeaderHere() {
    Reopen();
    if (SymbolInitHeader.empty() || !FileOpen) return;
    HeaderHere = false;
    NbLineHeader = 0;
    CheckReadable();
    const auto& lines = Lines();
    for (; MyFileText.next < lines.size(); ++MyFileText.next) {
        if (lines[MyFileText.next].compare(0, SymbolInitHeader.size(), SymbolInitHeader) == 0) {
            ++NbLineHeader;
            HeaderHere = true;
        }
    }
}

void Fichier::AnalyzeFileTabule() {
    Reopen();
    if (!FileOpen) return;
    CheckReadable();
    NbLineTot = static_cast<int>(Lines().size());
    MyFileText.next = Lines().size();
    IsHeaderHere();
    // The text block's count is the one already set, not read from the file.
    NbLineTab = NbLineTot - NbLineHeader - NbLineBlocTexte;
    // NbLineTab must be set first, since ReadLineTab returns empty when it is not positive.
    NbColTab = FieldCount(ReadLineTab(1), SeparateurColGlobal);
    Reopen();
}

// Reads NbLineHeader lines from the current cursor, so the header is taken from the top only if
// the cursor is at the first line; then it rewinds.
void Fichier::ReadHeader() {
    if (HeaderHere)
        for (int i = 1; i <= NbLineHeader; ++i) Header[i] = ReadLine();
    Reopen();
}

std::string Fichier::ReadLineHeader(int numLine) const { return HeaderHere ? Header[numLine] : std::string(); }

std::string Fichier::ReadLineTab(int numLine) {
    if (NbLineTab <= 0 || NbLineTot <= 0 || numLine > NbLineTab) return {};
    Reopen();
    for (int i = 0; i < NbLineHeader + NbLineBlocTexte; ++i) ReadLine();
    std::string line = ReadLine();
    for (int i = 2; i <= numLine; ++i) line = ReadLine();
    return line;
}

void Fichier::SplitIntoColumns(const std::string& line) {
    int i = 0;
    // Empty fields are skipped, so repeated separators count as one; a field past NbColTab stops
    // the walk.
    ForEachNonEmptyField(line, SeparateurColGlobal, [&](std::string_view field) {
        if (++i > NbColTab) return false;
        DataColumnTab[i].assign(field);
        return true;
    });
    // Columns that received no field are cleared: 2 fields with 4 columns clear columns 3 and 4.
    for (++i; i <= NbColTab; ++i) DataColumnTab[i].clear();
}

std::string Fichier::ReadLineDataCol(int numLine) {
    std::string line = ReadLineTab(numLine);
    SplitIntoColumns(line);
    return line;
}

const std::string& Fichier::ReadDataColumn(int numCol) const {
    static const std::string none;
    // The reference stays valid until that cell is written again; columns past NbColTab give a
    // static empty string.
    return numCol > NbColTab ? none : DataColumnTab[numCol];
}

void Fichier::PlaceReadCursorAtLine(int numLine) {
    Reopen();
    // After the rewind, numLine lines are skipped, so the next read returns the line after them;
    // an out-of-range number leaves the cursor at the first line.
    if (numLine > 0 && numLine <= NbLineTot)
        for (int i = 0; i < numLine; ++i) ReadLine();
}

void Fichier::PlaceReadCursorAtBeginTab() { PlaceReadCursorAtLine(NbLineHeader + NbLineBlocTexte); }

// A closed file gives empty text instead of the error from ReadLine.
std::string Fichier::ReadDataNextLine() { return FileOpen ? ReadLine() : std::string(); }

const std::string& Fichier::ReadDataNextLineColTab() {
    // nextLine_ is reused, so the returned reference is valid until the next call; a closed file
    // clears every column.
    if (FileOpen) ReadLineInto(nextLine_);
    else nextLine_.clear();
    SplitIntoColumns(nextLine_);
    return nextLine_;
}
