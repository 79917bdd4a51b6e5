// The text edits: the one-line edit and the multi-line memo with its lines.
#include "platform/controls.h"

#include "platform/controls_text_align.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace plat {

// ---- Edit ----------------------------------------------------------------

Edit::Edit(QWidget* parent, const std::string& name, const std::string& text) : Control(parent, name) {
    setText(ToQ(text));
    // 32767 is the cap that SetMaxLength also uses for 0, so 0 means no limit of its own.
    setMaxLength(32767);
    // textChanged also fires for text set in code, so SetText raises OnChange as well.
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) { Fire(OnChange); });
}

void Edit::SetText(const std::string& t) { setText(ToQ(t)); }

void Edit::SetMaxLength(int n) {
    maxLength_ = std::max(0, n);
    setMaxLength(maxLength_ == 0 ? 32767 : maxLength_);
}

void Edit::SetAlignment(TextAlign a) { setAlignment(QtAlign(a)); }

// ---- Memo ----------------------------------------------------------------

namespace {

// Every carriage return is dropped, so CRLF line ends become plain line feeds.
QString StripCR(const std::string& s) {
    QString q = ToQ(s);
    q.remove(QChar('\r'));
    return q;
}

// The lines of a plain-text edit: its text blocks, where a final empty block
// (the text ends with a line end) is not a line.
class MemoLines : public StringList {
public:
    explicit MemoLines(QPlainTextEdit* edit) : edit_(edit) {}
    int Count() const override {
        QTextDocument* doc = edit_->document();
        // An empty document has no lines. The text "a\nb\n" has three blocks, the last empty, so
        // it counts 2; a lone "\n" counts as one empty line.
        if (doc->isEmpty()) return 0;
        int n = doc->blockCount();
        if (n > 1 && doc->lastBlock().text().isEmpty()) --n;
        return n;
    }
    std::string Get(int i) const override {
        CheckIndex(i, Count());
        return FromQ(edit_->document()->findBlockByNumber(i).text());
    }
    void Put(int i, const std::string& s) override {
        CheckIndex(i, Count());
        // The line's text from its start to its end is selected and replaced, so a line feed in s
        // splits it into several lines.
        QTextCursor c(edit_->document()->findBlockByNumber(i));
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(StripCR(s));
    }
    void Insert(int i, const std::string& s) override {
        const int n = Count();
        CheckIndex(i, n + 1);
        QTextDocument* doc = edit_->document();
        // Inserting before an existing line puts the text and a line end at that line's start,
        // which pushes the line down.
        if (i < n) {
            QTextCursor c(doc->findBlockByNumber(i));
            c.insertText(StripCR(s) + QChar('\n'));
            return;
        }
        QTextCursor c(doc);
        c.movePosition(QTextCursor::End);
        // At the end, a text that already ends with a line end takes s as is, and any other text
        // gets a line feed first: "a" and "a\n" both become lines "a" and "b".
        if (doc->isEmpty() || doc->lastBlock().text().isEmpty())
            c.insertText(StripCR(s));
        else
            c.insertText(QChar('\n') + StripCR(s));
    }
    void Delete(int i) override {
        const int n = Count();
        CheckIndex(i, n);
        QTextDocument* doc = edit_->document();
        QTextBlock block = doc->findBlockByNumber(i);
        QTextCursor c(block);
        // A line with a following block is removed together with its own line end, up to the next
        // block's start.
        if (block.next().isValid()) {
            c.setPosition(block.next().position(), QTextCursor::KeepAnchor);
        } else if (i > 0) {
            c.setPosition(block.previous().position() + block.previous().length() - 1);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        } else {
            // The only line: everything is removed.
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        c.removeSelectedText();
    }
    void Clear() override { edit_->clear(); }

protected:
    void AssignAll(const std::vector<std::string>& items) override {
        QString text;
        // Items are joined with line feeds and no final one, so the edit has one line per item.
        for (size_t k = 0; k < items.size(); ++k) {
            if (k) text += QChar('\n');
            text += StripCR(items[k]);
        }
        edit_->setPlainText(text);
    }

private:
    QPlainTextEdit* edit_;
};

}  // namespace

Memo::Memo(QWidget* parent, const std::string& name)
    : Control(parent, name), lines_(std::make_unique<MemoLines>(this)) {
    // Applying the scroll style also sets the wrap mode, which depends on it.
    SetScrollBars(ScrollStyle::None);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { Fire(OnChange); });
}

Memo::~Memo() = default;

void Memo::SetText(const std::string& t) { setPlainText(StripCR(t)); }

void Memo::ShowLine(int line) {
    QTextBlock block = document()->findBlockByNumber(line);
    // A line out of range, negative or past the end, shows the last line.
    if (!block.isValid()) block = document()->lastBlock();
    // The caret moves to the start of the line, and the edit scrolls to it.
    setTextCursor(QTextCursor(block));
    ensureCursorVisible();
}

void Memo::SetScrollBars(ScrollStyle s) {
    scrollBars_ = s;
    const bool h = s == ScrollStyle::Horizontal || s == ScrollStyle::Both;
    const bool v = s == ScrollStyle::Vertical || s == ScrollStyle::Both;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Wrapping depends on the horizontal scroll bar, so it is set again for the new style.
    SetWordWrap(wordWrap_);
}

void Memo::SetWordWrap(bool w) {
    wordWrap_ = w;
    const bool h = scrollBars_ == ScrollStyle::Horizontal || scrollBars_ == ScrollStyle::Both;
    // A horizontal scroll bar turns wrapping off.
    setLineWrapMode(w && !h ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

}  // namespace plat
