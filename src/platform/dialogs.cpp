/*
 * Routes every message box, file, folder and colour dialog through one DialogHost. Dialogs()
 * returns the host set by SetDialogHost, or else a Qt host built on first use. The Qt host maps
 * the MB_ flags and ID answers onto QMessageBox and turns pipe-separated filter strings into Qt
 * name filters. The scripted host answers from queues and records each request, so code can run
 * with no window shown. The component classes fill a FileDialogRequest from their properties, pass
 * it to the current host and copy an accepted result back.
 */
#include "platform/dialogs.h"

#include "platform/guard.h"
#include "platform/qt_convert.h"
#include "util/file_io.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace plat {

// ---- Filters ------------------------------------------------------------

std::vector<FilterEntry> ParseFilter(const std::string& filter) {
    // Splits on '|': the parts alternate between a description and its pattern.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<FilterEntry> entries;
    // Checked after splitting because the empty string still splits into one empty part.
    if (filter.empty()) return entries;
    // An odd number of parts leaves the last description with an empty pattern, so that entry has
    // no masks.
    for (size_t i = 0; i < parts.size(); i += 2) {
        FilterEntry e;
        e.description = parts[i];
        const std::string pattern = i + 1 < parts.size() ? parts[i + 1] : std::string();
        size_t p = 0;
        // Masks are split on ';', trimmed of spaces, and empty ones dropped: "*.txt; *.log;" gives
        // *.txt and *.log.
        while (p <= pattern.size()) {
            const size_t semi = pattern.find(';', p);
            std::string mask = pattern.substr(p, semi == std::string::npos ? std::string::npos : semi - p);
            while (!mask.empty() && mask.front() == ' ') mask.erase(mask.begin());
            while (!mask.empty() && mask.back() == ' ') mask.pop_back();
            if (!mask.empty()) e.masks.push_back(mask);
            if (semi == std::string::npos) break;
            p = semi + 1;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<std::string> QtNameFilters(const std::string& filter) {
    std::vector<std::string> out;
    for (const FilterEntry& e : ParseFilter(filter)) {
        std::string masks;
        for (const std::string& m : e.masks) {
            if (!masks.empty()) masks += ' ';
            // "*.*" becomes "*", and an entry with no masks at all gets "*".
            if (m == "*.*")
                masks.push_back('*');
            else
                masks += m;
        }
        if (masks.empty()) masks.push_back('*');
        std::string desc = e.description;
        // "Schematic Files (*.sch)" carries its masks already: put the real ones there.
        if (!desc.empty() && desc.back() == ')') {
            const size_t open = desc.rfind('(');
            if (open != std::string::npos) desc.erase(open);
        }
        while (!desc.empty() && desc.back() == ' ') desc.pop_back();
        std::string entry = desc;
        if (!entry.empty()) entry += ' ';
        entry += '(';
        entry += masks;
        entry += ')';
        out.push_back(std::move(entry));
    }
    return out;
}

std::string AddDefaultExtension(const std::string& name, const std::string& ext) {
    if (name.empty() || ext.empty()) return name;
    const size_t slash = name.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    // Only a file part with no dot gets the extension: "out" with "txt" or ".txt" gives "out.txt",
    // while "out.tar" and a name ending in a slash stay as they are.
    if (file.empty() || file.find('.') != std::string::npos) return name;
    std::string out = name;
    if (ext.front() != '.') out += '.';
    out += ext;
    return out;
}

// ---- The Qt host ---------------------------------------------------------

namespace {

class QtDialogHost : public DialogHost {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The icon and the button set come from separate bit ranges of flags; unknown values give
        // no icon and an OK button only.
        switch (flags & MB_ICON_MASK) {
        case MB_ICONERROR: icon = QMessageBox::Critical; break;
        case MB_ICONQUESTION: icon = QMessageBox::Question; break;
        case MB_ICONWARNING: icon = QMessageBox::Warning; break;
        case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
        default: break;
        }
        struct Choice {
            QMessageBox::StandardButton button;
            int id;
        };
        std::vector<Choice> choices;
        switch (flags & MB_BUTTONS_MASK) {
        case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_ABORTRETRYIGNORE:
            choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
            break;
        case MB_YESNOCANCEL:
            choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
        case MB_RETRYCANCEL: choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
        default: choices = {{QMessageBox::Ok, IDOK}}; break;
        }
        QMessageBox::StandardButtons buttons;
        for (const Choice& c : choices) buttons |= c.button;
        QMessageBox box(icon, ToQ(caption), ToQ(text), buttons, QApplication::activeWindow());
        // The first choice in each list is the default button.
        box.setDefaultButton(choices.front().button);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        for (const Choice& c : choices)
            if (clicked && box.standardButton(clicked) == c.button) return c.id;
        // Closed without a button: the cancel answer when there is one.
        for (const Choice& c : choices)
            if (c.id == IDCANCEL || c.id == IDNO) return c.id;
        return choices.front().id;
    }

    FileDialogResult FileDialog(const FileDialogRequest& r) override {
        const bool save = r.kind == FileDialogRequest::Kind::Save;
        QFileDialog dlg(QApplication::activeWindow(), ToQ(r.title.empty() ? (save ? "Save As" : "Open") : r.title));
        // Qt's own dialog is used, not the native one.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(save || !r.fileMustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (r.kind == FileDialogRequest::Kind::Folder) {
            // A folder request overrides the file mode set above.
            dlg.setFileMode(QFileDialog::Directory);
            dlg.setOption(QFileDialog::ShowDirsOnly);
        }
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
        QStringList filters;
        for (const std::string& f : QtNameFilters(r.filter)) filters << ToQ(f);
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            // filterIndex is 1-based; an index out of range leaves Qt's first filter selected.
            const int i = r.filterIndex - 1;
            if (i >= 0 && i < filters.size()) dlg.selectNameFilter(filters.at(i));
        }
        if (!r.defaultExt.empty()) dlg.setDefaultSuffix(ToQ(r.defaultExt));
        std::string dir = r.initialDir;
        const std::string name = NormalizeSeparators(r.fileName);
        // With no initial folder, the folder of fileName is used, or else the current folder.
        if (dir.empty()) {
            const size_t slash = name.rfind('/');
            dir = slash == std::string::npos ? CurrentDir() : name.substr(0, slash);
        }
        dlg.setDirectory(ToQ(dir));
        // With no slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is used.
        if (!name.empty()) dlg.selectFile(ToQ(name.substr(name.rfind('/') + 1)));
        FileDialogResult result;
        // A cancelled dialog returns accepted false with the request's filter index.
        result.filterIndex = r.filterIndex;
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return result;
        result.accepted = true;
        result.fileName = FromQ(dlg.selectedFiles().front());
        // The chosen filter is found by its exact text.
        const int chosen = static_cast<int>(filters.indexOf(dlg.selectedNameFilter()));
        if (chosen >= 0) result.filterIndex = chosen + 1;
        return result;
    }

    std::optional<TColor> ColorDialog(TColor initial) override {
        const QColor c = QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow());
        // An invalid colour means the dialog was cancelled.
        if (!c.isValid()) return std::nullopt;
        return FromQColor(c);
    }
};

QtDialogHost& QtHost() {
    // Built on first use and kept for the program's lifetime.
    static QtDialogHost host;
    return host;
}

// Null means the Qt host.
DialogHost* g_host = nullptr;

}  // namespace

DialogHost& Dialogs() { return g_host ? *g_host : QtHost(); }

DialogHost* SetDialogHost(DialogHost* host) {
    DialogHost* previous = g_host;
    g_host = host;
    // Returns the previous host so that a caller can put it back.
    return previous;
}

int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return Dialogs().MessageBox(text, caption, flags);
}

// The caption is the application title, with an OK button only.
void ShowMessage(const std::string& text) { Dialogs().MessageBox(text, ApplicationTitle(), MB_OK); }

// ---- The scripted host ---------------------------------------------------

int ScriptedDialogHost::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    // Queued answers are used in order, and DefaultAnswer covers calls once the queue is empty.
    int answer = DefaultAnswer(flags);
    if (!messageAnswers.empty()) {
        answer = messageAnswers.front();
        messageAnswers.pop_front();
    }
    Shown s{Shown::Kind::Message, text, caption, flags, {}};
    shown.push_back(std::move(s));
    return answer;
}

FileDialogResult ScriptedDialogHost::FileDialog(const FileDialogRequest& request) {
    const Shown::Kind kind = request.kind == FileDialogRequest::Kind::Save     ? Shown::Kind::SaveFile
                             : request.kind == FileDialogRequest::Kind::Folder ? Shown::Kind::Folder
                                                                               : Shown::Kind::OpenFile;
    // The request is recorded whether or not an answer is queued.
    Shown s{kind, request.title, {}, 0, request};
    shown.push_back(std::move(s));
    FileDialogResult result{false, {}, request.filterIndex};
    if (!fileAnswers.empty()) {
        result = fileAnswers.front();
        fileAnswers.pop_front();
        // A queued answer with no filter index keeps the request's one.
        if (result.filterIndex <= 0) result.filterIndex = request.filterIndex;
    }
    return result;
}

std::optional<TColor> ScriptedDialogHost::ColorDialog(TColor initial) {
    Shown s{Shown::Kind::Color, {}, {}, 0, {}};
    // The initial colour is recorded in the flags field.
    s.flags = initial;
    shown.push_back(std::move(s));
    if (colorAnswers.empty()) return std::nullopt;
    auto c = colorAnswers.front();
    colorAnswers.pop_front();
    return c;
}

std::vector<std::string> ScriptedDialogHost::MessageTexts() const {
    // The texts come in the order the messages were shown.
    std::vector<std::string> texts;
    for (const Shown& s : shown)
        if (s.kind == Shown::Kind::Message) texts.push_back(s.text);
    return texts;
}

// ---- Components ----------------------------------------------------------

bool FileDialogComponent::Run(FileDialogRequest::Kind kind) {
    FileDialogRequest r;
    r.kind = kind;
    r.title = Title;
    r.filter = Filter;
    r.filterIndex = FilterIndex;
    r.defaultExt = DefaultExt;
    r.fileName = FileName;
    r.initialDir = InitialDir;
    // Only the overwrite and must-exist option bits reach the host.
    r.overwritePrompt = (Options & ofOverwritePrompt) != 0;
    r.fileMustExist = (Options & ofFileMustExist) != 0;
    const FileDialogResult result = Dialogs().FileDialog(r);
    if (!result.accepted) return false;
    // The default extension is added here too, so the name from any host gets it.
    FileName = AddDefaultExtension(result.fileName, DefaultExt);
    if (result.filterIndex > 0) FilterIndex = result.filterIndex;
    // Unless ofNoChangeDir is set, the current folder becomes the chosen file's folder; "/a" gives
    // "/".
    if (!(Options & ofNoChangeDir)) {
        const std::string path = NormalizeSeparators(FileName);
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos) ChangeCurrentDir(slash == 0 ? "/" : path.substr(0, slash));
    }
    return true;
}

bool FolderDialog::Execute() {
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Folder;
    r.title = Title;
    r.initialDir = Folder;
    const FileDialogResult result = Dialogs().FileDialog(r);
    if (!result.accepted) return false;
    // The chosen folder comes back in the result's fileName.
    Folder = result.fileName;
    return true;
}

bool ColorDialog::Execute() {
    const std::optional<TColor> c = Dialogs().ColorDialog(Color);
    // A cancelled dialog leaves Color unchanged.
    if (!c) return false;
    Color = *c;
    return true;
}

bool ConfirmOverwrite(const std::string& file) {
    // True for a file that does not exist yet, or when the user answers OK; closing the box gives
    // IDCANCEL and so false.
    return !FileExists(file) ||
           MessageBox("This file already exist. Will you overwrite it?", "Warning", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

std::string ChooseFileToWrite(SaveDialog& dialog, const std::function<std::string(const std::string&)>& written) {
    if (!dialog.Execute()) return {};
    // written maps the chosen name to the file that will be written, and that name is the one
    // checked; cancelling either step gives an empty string.
    const std::string file = written(dialog.FileName);
    return ConfirmOverwrite(file) ? file : std::string();
}

}  // namespace plat
