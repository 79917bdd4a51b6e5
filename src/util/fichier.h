#pragma once
// Fichier ("file"): a line-oriented text file of three blocks, header lines that begin
// with a marker, a free text block, and a table of columns each followed by a
// separator. The caller configures an instance through its public fields and
// drives it through its methods; an instance holds one open file at a time.
//
// Written files are UTF-8 with LF line ends, written to a temporary file beside
// the target while the file is open and renamed over it when it is closed (the
// previous version stays until then; an instance dropped without closing leaves
// it as it was). Read files may be LF or CRLF, UTF-8 or Latin-1; an exact name that is
// missing is matched with the case of letters ignored. Input/output failures of
// the system raise InOutError; indices outside the tables raise RangeError.
//
// The French names the file format's users know are kept; in English: Tab /
// Tableau "table", BlocTexte "text block", Col "column", NbLine / NbCol "number
// of lines / columns", Separateur "separator", Fin "end", Init "start".
#include "util/file_io.h"
#include "util/fixed_matrix.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

enum class SupportedFileType { text, excel, csv };  // only text is implemented
enum class RWOperation { FileRead, FileWrite };

// Count texts indexed 1..Count.
template <int Count>
class FichierTexts {
public:
    FichierTexts() : items_(Count) {}
    std::string& operator[](int i) { return items_[fixed_matrix_detail::CheckedIndex(i, Count)]; }
    const std::string& operator[](int i) const { return items_[fixed_matrix_detail::CheckedIndex(i, Count)]; }
    void Fill(const std::string& value) { items_.assign(Count, value); }

private:
    std::vector<std::string> items_;
};

// The open file: the lines of a file open for reading with the position of the
// next one, or the writer of a file open for writing.
struct FichierTextFile {
    std::string path;
    bool forWriting = false;
    std::shared_ptr<const TextLines> lines;
    std::size_t next = 0;
    std::unique_ptr<AtomicTextWriter> writer;
};

class Fichier {
public:
    static constexpr int MaxHeaderLines = 50;
    static constexpr int MaxBlocTexteLines = 1000;
    static constexpr int MaxColumns = 3500;

    Fichier();  // CreateFichierTab: a closed instance initialised by InitFichierTab
    // DestroyFichierTab: does not close an open file; a file open for writing must
    // be closed with CloseFile first, or what was written to it is not saved.
    ~Fichier() = default;
    Fichier(const Fichier&) = delete;
    Fichier& operator=(const Fichier&) = delete;

    void InitFichierTab();
    // FullFileName := name; PathName := its folder without the trailing separator;
    // FileName := its name part. '/' and '\' both separate folders.
    void SetFileName(const std::string& name);
    void SetFileReadOperation() { FileOperation = RWOperation::FileRead; }
    void SetFileWriteOperation() { FileOperation = RWOperation::FileWrite; }

    bool OpenFile();
    // Reading: false, StatusFile false and a message when the file does not exist.
    // Writing: an existing file is overwritten only when the user answers OK to
    // "This file already exist. Will you overwrite it?".
    bool OpenFileTxt();
    void CloseFile();
    // Closes the file when open; a file open for writing is saved whole now.
    void CloseFileTxt();

    void AddLineHeader(const std::string& line);  // stores SymbolInitHeader + line, at most 50
    void EraseHeader();
    bool WriteHeaderToFile();  // each stored line preceded by SymbolInitHeader once more
    void AddLineBlocTexte(const std::string& line);  // at most 1000
    void EraseBlocTexte();
    bool WriteBlocTexteToFile();

    bool SetNbColumnDataTabule(int nbCol);  // above 3500: 3500 and a warning box
    // Stores Data in column indCol (1..NbColTab) formatted by the column's format
    // (UsedDefinedFormat) or DefaultFormat: "%..d" rounds to an integer, "%..s" is
    // refused, other "%" formats are applied to the real ("%g", "%e", "%.3f"),
    // "suffix_N" writes FormatEngValue with N decimals (2 when N is not digits),
    // other formats of 7 characters or more "%g", shorter ones leave the cell.
    bool AddNbToDataTabule(double data, int indCol);
    bool AddStringToDataTabule(const std::string& data, int indCol);
    bool AddDataTabuleToFile();  // one table line
    void EraseDataTabule();

    // Counts the lines, the header lines and the table lines, and takes NbColTab
    // from the first table line; the file is left open at its start.
    void AnalyzeFileTabule();
    void IsHeaderHere();  // counts the lines that begin with SymbolInitHeader
    void ReadHeader();
    int GetNbLineTot() const { return NbLineTot; }
    int GetNbLineHeader() const { return NbLineHeader; }
    int GetNbLineTab() const { return NbLineTab; }
    std::string ReadLineHeader(int numLine) const;  // Header[numLine] when HeaderHere
    std::string ReadLineTab(int numLine);  // table line numLine (from 1); empty past the table
    std::string ReadLineDataCol(int numLine);  // ReadLineTab, split into DataColumnTab
    const std::string& ReadDataColumn(int numCol) const;  // empty when numCol > NbColTab
    void PlaceReadCursorAtLine(int numLine);  // reopens and skips numLine lines
    void PlaceReadCursorAtBeginTab();
    std::string ReadDataNextLine();  // empty at the end or when no file is open
    // ReadDataNextLine, split into DataColumnTab. The line is kept in the
    // object (its storage reused from row to row) until the next call.
    const std::string& ReadDataNextLineColTab();

    SupportedFileType FileType;
    std::string FileName;
    std::string PathName;
    std::string FullFileName;
    FichierTextFile MyFileText;
    bool FileOpen;
    RWOperation FileOperation;
    int NbLineTot;
    bool HeaderHere;
    int NbLineHeader;
    std::string SymbolInitHeader;
    FichierTexts<MaxHeaderLines> Header;
    bool BlocTexteHere;
    int NbLineBlocTexte;
    FichierTexts<MaxBlocTexteLines> BlocText;
    FichierTexts<MaxColumns> DataColumnTab;
    int NbLineTab;
    int NbColTab;
    std::string SeparateurColGlobal;
    FichierTexts<MaxColumns> SeparateurColTab;
    std::string SymbolInitLine;
    std::string SymbolFinLine;
    bool UseDefinedSeparateur;
    bool UseDefinedInitLine;
    bool UseDefinedFinLine;
    std::string DefaultFormat;
    FichierTexts<MaxColumns> FormatColTab;
    bool UsedDefinedFormat;
    bool StatusFile;
    std::string MessageError;

private:
    void Reopen();
    void CheckReadable() const;
    std::string ReadLine();
    // The next line into `line` (empty at the end), reusing its storage.
    void ReadLineInto(std::string& line);
    AtomicTextWriter& Writer();
    void WriteLine(const std::string& line);
    bool CheckWritable();
    void SplitIntoColumns(const std::string& line);
    const TextLines& Lines() const { return *MyFileText.lines; }

    // The lines of the file last read. The reading methods reopen the file many
    // times; they take these again while the file on disk is the same (same
    // inode, size and modification time). OpenFile called by the user always
    // reads the file.
    struct ReadCache {
        std::string path;
        unsigned long long device = 0, inode = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        std::shared_ptr<const TextLines> lines;
    };
    std::shared_ptr<const TextLines> LoadLines(const std::string& path);
    ReadCache cache_;
    bool reopening_ = false;
    std::string nextLine_;  // the line ReadDataNextLineColTab read last
};

// The text of a value under a "%" format of the platform's formatting routine
// with the locale's decimal separator: literal text around one directive
// %[-][width][.precision]type, type e (precision = significant digits, default
// 15, 'E', sign and at least three exponent digits), f (decimals, default 2) or
// g (significant digits, default 15, shortest form). Throws RudeviError for a
// format that has no such directive, or more than one.
std::string FormatRealDirective(const std::string& format, double value);
// The same for an integer and type d (precision = minimum digits).
std::string FormatIntegerDirective(const std::string& format, long long value);
