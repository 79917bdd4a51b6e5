// What the windows rely on when they set controls in code or the user acts on them.
#include "testkit/testkit.h"
#include "util/errors.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <array>
#include <filesystem>

using namespace plat;
using testkit::WindowTest;

namespace {

// Text set in code and text typed by the user both reach OnChange, once per actual change; the
// handler reads Text(), so each entry is the value after that change.
TEST_F(WindowTest, EditTextSetInCodeFiresOnChange) {
    Form form;
    auto* edit = new Edit(&form, "EditXmin");
    std::vector<std::string> seen;
    edit->OnChange = [&] { seen.push_back(edit->Text()); };
    edit->SetText("1.5n");
    edit->SetText("1.5n");  // no change, no event
    edit->SetText("");
    EXPECT_EQ(seen, (std::vector<std::string>{"1.5n", ""}));
    form.Show();
    // TypeText reports each keystroke as its own change, so typing "ab" adds the two entries "a"
    // and then "ab".
    testkit::TypeText(edit, "ab");
    EXPECT_EQ(seen, (std::vector<std::string>{"1.5n", "", "a", "ab"}));
}

// Both combo styles are run. Selection changes made in code, including Clear and Assign, never
// fire OnChange, while a choice in the list fires it exactly once. Typing counts as a change only
// in the editable DropDown style.
TEST_F(WindowTest, ComboItemSetInCodeIsSilentAUserChoiceFiresOnChange) {
    for (ComboStyle style : {ComboStyle::DropDownList, ComboStyle::DropDown}) {
        Form form;
        auto* combo = new ComboBox(&form, "ComboBoxQuantity", style);
        int changes = 0;
        combo->OnChange = [&] { ++changes; };
        combo->Items().Add("Amplitude");
        combo->Items().Add("Rise time");
        combo->Items().Add("Fall time");
        EXPECT_EQ(combo->ItemIndex(), -1);  // adding selects nothing
        combo->SetItemIndex(1);
        EXPECT_EQ(combo->Text(), "Rise time");
        // Clearing and reassigning the list must stay silent too, even though they drop the
        // current selection.
        combo->Items().Clear();
        combo->Items().Assign({"a", "b"});
        combo->SetItemIndex(0);
        EXPECT_EQ(changes, 0);
        testkit::SelectComboItem(combo, 1);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(combo->ItemIndex(), 1);
        // With the two items "a" and "b", only 0 and 1 name an item, so 2 throws RangeError.
        EXPECT_THROW(combo->SetItemIndex(2), RangeError);
        if (style == ComboStyle::DropDown) {
            form.Show();
            // Only the DropDown style has an editor to type into; the typed "x" adds the second
            // change.
            testkit::TypeText(combo, "x");
            EXPECT_EQ(changes, 2);
        }
    }
}

// A user click toggles Down within the group and fires OnClick; Down set in
// code fires nothing.
TEST_F(WindowTest, SpeedButtonGroups) {
    // The whole scenario runs with AllowAllUp on and off. It is set on b[0] only, and the checks
    // after a second click look at b[0].
    for (bool allowAllUp : {true, false}) {
        Form form;
        SpeedButton* b[3];
        int clicks[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            // Three buttons share group 1 and so act exclusively; plain keeps group 0 for
            // comparison.
            b[i] = new SpeedButton(&form, "sb" + std::to_string(i), "B" + std::to_string(i));
            b[i]->SetBounds(10 + 40 * i, 10, 36, 24);
            b[i]->SetGroupIndex(1);
            b[i]->OnClick = [&clicks, i] { ++clicks[i]; };
        }
        auto* plain = new SpeedButton(&form, "sbPlain", "P");
        plain->SetBounds(200, 10, 36, 24);
        b[0]->SetAllowAllUp(allowAllUp);
        form.Show();
        auto downs = [&] { return std::vector<bool>{b[0]->Down(), b[1]->Down(), b[2]->Down()}; };

        // Down set in code still keeps the group exclusive but must not fire OnClick, as the zero
        // click count below checks.
        b[1]->SetDown(true);
        EXPECT_EQ(downs(), (std::vector<bool>{false, true, false}));
        b[2]->SetDown(true);  // releases the other one
        EXPECT_EQ(downs(), (std::vector<bool>{false, false, true}));
        EXPECT_EQ(clicks[1] + clicks[2], 0);

        testkit::Click(b[0]);
        EXPECT_EQ(downs(), (std::vector<bool>{true, false, false}));
        EXPECT_EQ(clicks[0], 1);
        testkit::Click(b[0]);  // a second click on the down button
        EXPECT_EQ(clicks[0], 2);
        // With AllowAllUp a second click releases the only down button. Without it the group must
        // keep one down, so b[0] stays down. The click is counted in both cases.
        EXPECT_EQ(b[0]->Down(), !allowAllUp);
        // Pressing it down first makes the release attempt start from a down button in both runs.
        b[0]->SetDown(true);
        b[0]->SetDown(false);  // a release in code obeys the same rule
        EXPECT_EQ(b[0]->Down(), !allowAllUp);

        testkit::Click(plain);
        EXPECT_FALSE(plain->Down());  // group 0 never stays down
        // A button outside any group only acts as a push button, so even Down set in code is
        // refused.
        plain->SetDown(true);
        EXPECT_FALSE(plain->Down());
    }
}

// SetChecked and SetItemIndex in code fire OnClick, but only when the value actually changes; the
// repeated calls must not count.
TEST_F(WindowTest, CheckBoxAndRadioGroupSetInCodeFireOnClick) {
    Form form;
    auto* check = new CheckBox(&form, "CheckSimu", "Simulation curves");
    auto* group = new RadioGroup(&form, "RadioGroupModeDisplay", "Display mode");
    group->SetBounds(10, 40, 150, 60);
    int checkClicks = 0, groupClicks = 0;
    check->OnClick = [&] { ++checkClicks; };
    group->OnClick = [&] { ++groupClicks; };
    group->Items().Assign({"Time domain", "Pdf"});
    // Assigning items selects nothing.
    EXPECT_EQ(group->ItemIndex(), -1);
    check->SetChecked(true);
    check->SetChecked(true);
    group->SetItemIndex(0);
    group->SetItemIndex(0);
    EXPECT_EQ(checkClicks, 1);
    EXPECT_EQ(groupClicks, 1);
    form.Show();
    // A user click on the second radio button selects index 1 and fires the group's OnClick once
    // more.
    testkit::Click(group->ItemButton(1));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(groupClicks, 2);
    group->Items().Add("Third");  // rebuilding keeps the choice
    EXPECT_EQ(group->ItemIndex(), 1);
    // Rebuilding the buttons after Add must not fire OnClick either.
    EXPECT_EQ(groupClicks, 2);
    // -1 clears the choice, so no button stays checked.
    group->SetItemIndex(-1);
    EXPECT_FALSE(group->ItemButton(1)->isChecked());
    // With three items, index 3 is one past the end and throws.
    EXPECT_THROW(group->SetItemIndex(3), RangeError);
}

// A hidden tab stays a page but cannot be chosen by the user. Pages set in code are silent; user
// choices fire OnChange.
TEST_F(WindowTest, HiddenTabAndPageChanges) {
    Form form;
    auto* pages = new PageControl(&form, "PageControl");
    pages->SetBounds(0, 0, 300, 200);
    auto* p0 = new TabSheet(pages, "TabParam", "Parameters");
    auto* p1 = new TabSheet(pages, "TabTwoPorts", "Two-ports");
    auto* p2 = new TabSheet(pages, "TabDisplay", "Display");
    int changes = 0;
    pages->OnChange = [&] { ++changes; };
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(p2->PageIndex(), 2);
    EXPECT_EQ(p1->Caption(), "Two-ports");
    form.Show();

    p1->SetTabVisible(false);
    EXPECT_FALSE(p1->TabVisible());
    // The tab bar itself hides tab 1, so the widget the user sees agrees with TabVisible().
    EXPECT_FALSE(pages->tabBar()->isTabVisible(1));
    testkit::SelectTab(pages, 1);  // a hidden tab cannot be chosen
    // The refused choice leaves the first page, active since creation, in place.
    EXPECT_EQ(pages->ActivePage(), p0);

    pages->SetActivePage(p2);  // in code: no event
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_EQ(changes, 0);
    // A user choice fires OnChange even though the page was set in code just before.
    testkit::SelectTab(pages, 0);
    EXPECT_EQ(pages->ActivePage(), p0);
    EXPECT_EQ(changes, 1);

    // Once its tab is shown again, the page can be chosen like the others.
    p1->SetTabVisible(true);
    testkit::SelectTab(pages, 1);
    EXPECT_EQ(pages->ActivePage(), p1);
    EXPECT_EQ(changes, 2);
}

// The up-down keeps Position between Min and Max and copies it into its associated edit. It reads
// the edit back, so text typed there is where the next click starts.
TEST_F(WindowTest, UpDownMovesTheNumberOfItsEdit) {
    Form form;
    auto* edit = new Edit(&form, "EditNbDie");
    edit->SetBounds(10, 10, 50, 21);
    auto* ud = new UpDown(&form, "UpDownDieNumber");
    int edits = 0;
    edit->OnChange = [&] { ++edits; };
    std::vector<UpDownButton> clicks;
    ud->OnClick = [&](UpDownButton b) { clicks.push_back(b); };
    ud->SetMin(1);
    ud->SetMax(6);
    ud->SetPosition(1);
    // Associating places the up-down beside the edit and writes the current position into it at
    // once.
    ud->SetAssociate(edit);
    EXPECT_EQ(edit->Text(), "1");
    // The edit's left of 10 plus its width of 50 gives 60.
    EXPECT_EQ(ud->Left(), 60);  // at the edit's right edge
    // Only SetAssociate wrote to the edit; the earlier SetMin, SetMax and SetPosition calls ran
    // before any edit was attached.
    EXPECT_EQ(edits, 1);

    ud->ClickButton(UpDownButton::Next);
    EXPECT_EQ(edit->Text(), "2");
    edit->SetText("5");  // typed by the user
    // The click starts from the edit's "5", not from the stored position 2, giving 6.
    ud->ClickButton(UpDownButton::Next);
    ud->ClickButton(UpDownButton::Next);  // stops at the maximum
    EXPECT_EQ(edit->Text(), "6");
    EXPECT_EQ(ud->Position(), 6);
    ud->Increment = 10;
    // With Increment 10, Prev from 6 would give -4, which clamps to Min 1.
    ud->ClickButton(UpDownButton::Prev);
    EXPECT_EQ(ud->Position(), 1);
    // Every ClickButton reports to OnClick, even at the limit where the position does not move:
    // three Next and one Prev.
    EXPECT_EQ(clicks.size(), 4u);
    ud->SetPosition(9);  // clamped
    // 9 clamps to Max 6, so the edit still reads "6".
    EXPECT_EQ(edit->Text(), "6");
}

// OnKeyDown may replace the key with 0 to consume it. A consumed Enter reaches neither OnKeyPress
// nor the form's default button.
TEST_F(WindowTest, EnterInAnEditReachesOnKeyDownAndOnKeyPress) {
    Form form;
    auto* edit = new Edit(&form, "EditXmax");
    auto* ok = new Button(&form, "ButtonOk", "OK");
    ok->SetDefault(true);
    int okClicks = 0;
    ok->OnClick = [&] { ++okClicks; };
    std::vector<int> keys;
    std::vector<char> chars;
    bool swallow = true;
    edit->OnKeyDown = [&](int& key, ShiftState) {
        keys.push_back(key);
        // Writing 0 through the reference is how the handler cancels the key for every later
        // stage.
        if (swallow && key == VK_RETURN) key = 0;
    };
    edit->OnKeyPress = [&](char& c) { chars.push_back(c); };
    form.Show();
    testkit::PressKey(edit, VK_RETURN);
    EXPECT_EQ(keys, std::vector<int>{VK_RETURN});
    EXPECT_TRUE(chars.empty());  // swallowed at key down
    EXPECT_EQ(okClicks, 0);

    swallow = false;
    testkit::PressKey(edit, VK_RETURN);
    EXPECT_EQ(chars, std::vector<char>{'\r'});
    EXPECT_EQ(okClicks, 1);  // not swallowed: the form's default button
    // A shifted 'A' reports the key 'A' at key down and the character 'A' at key press, and it
    // also lands in the edit.
    testkit::PressKey(edit, 'A', ssShift);
    EXPECT_EQ(keys.back(), 'A');
    EXPECT_EQ(chars.back(), 'A');
    EXPECT_EQ(edit->Text(), "A");
}

// Cell text reads as empty outside the grid, but writes there throw. OnSelectCell is asked for
// each user move into a non-fixed cell and can refuse it.
TEST_F(WindowTest, StringGridCellsAndCellSelection) {
    Form form;
    form.SetClientSize(500, 300);
    auto* grid = new StringGrid(&form, "StringGridStat");
    grid->SetBounds(0, 0, 480, 280);
    grid->SetColCount(6);
    grid->SetRowCount(13);
    const char* headers[] = {"Signal", "Avg.", "Std dev.", "Min.", "Max.", "Nb."};
    for (int c = 0; c < 6; ++c) grid->SetCells(c, 0, headers[c]);
    grid->SetCells(2, 3, "0.5");
    EXPECT_EQ(grid->Cells(0, 0), "Signal");
    EXPECT_EQ(grid->Cells(2, 3), "0.5");
    EXPECT_EQ(grid->Cells(4, 4), "");
    // Column 6 is one past the last column of SetColCount(6), yet reading it returns "" instead of
    // throwing.
    EXPECT_EQ(grid->Cells(6, 0), "");   // outside: empty
    // Row 13 is one past the last of 13 rows, and a write there throws RangeError.
    EXPECT_THROW(grid->SetCells(0, 13, "x"), RangeError);
    grid->SetColWidths(1, 90);
    EXPECT_EQ(grid->ColWidths(1), 90);

    std::vector<std::pair<int, int>> asked;
    bool allow = true;
    grid->OnSelectCell = [&](int c, int r, bool& can) {
        asked.emplace_back(c, r);
        // The handler's answer decides whether the selection moves.
        can = allow;
    };
    form.Show();
    testkit::ClickCell(grid, 2, 3);
    EXPECT_EQ(asked.back(), std::make_pair(2, 3));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    allow = false;
    testkit::ClickCell(grid, 4, 5);
    EXPECT_EQ(asked.back(), std::make_pair(4, 5));
    EXPECT_EQ(grid->Row(), 3);  // refused
    // The count is kept so the next click can prove the handler was not asked at all.
    const size_t before = asked.size();
    testkit::ClickCell(grid, 3, 0);  // a fixed cell is never selected
    EXPECT_EQ(asked.size(), before);
    allow = true;
    // The arrow key starts from the last accepted cell (2,3), not the refused (4,5), so it asks
    // for (2,4).
    testkit::PressKey(grid, VK_DOWN);
    EXPECT_EQ(asked.back(), std::make_pair(2, 4));
    EXPECT_EQ(grid->Row(), 4);
    // MoveTo goes through the same OnSelectCell check and returns true when the move is allowed.
    EXPECT_TRUE(grid->MoveTo(1, 1));
    EXPECT_EQ(asked.back(), std::make_pair(1, 1));
}

// Only text committed in the cell editor reaches OnSetEditText, recorded here as "col,row=text";
// SetCells in code is not reported.
TEST_F(WindowTest, GridEditingReportsTheUserText) {
    Form form;
    auto* grid = new StringGrid(&form, "StringGridLoad");
    grid->SetBounds(0, 0, 400, 150);
    grid->SetOptions(goEditing);
    std::vector<std::string> edited;
    grid->OnSetEditText = [&](int c, int r, const std::string& t) {
        edited.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + t);
    };
    grid->SetCells(1, 1, "50");  // code: not reported
    form.Show();
    testkit::ClickCell(grid, 2, 1);
    testkit::TypeText(grid, "7");  // opens the cell's editor
    // Enter goes to the focused widget, the editor opened by typing, not to the grid. Pump lets
    // the commit be processed before the checks.
    testkit::PressKey(QApplication::focusWidget(), VK_RETURN);
    testkit::Pump();
    EXPECT_EQ(grid->Cells(2, 1), "7");
    EXPECT_EQ(edited, std::vector<std::string>{"2,1=7"});
}

// Lines is a view of the memo's text: edits through the list change Text(), and SetText splits the
// text into lines again.
TEST_F(WindowTest, MemoLinesFollowTheText) {
    Form form;
    auto* memo = new Memo(&form, "MemoNetlist");
    StringList& lines = memo->Lines();
    EXPECT_EQ(lines.Count(), 0);
    lines.Add("* netlist");
    lines.Add("R1 1 0 50");
    lines.Insert(1, ".tran 1n 100n");
    lines.Put(2, "R1 1 0 75");
    // Insert at 1 pushes "R1 1 0 50" to index 2, where Put replaces it. Lines join with '\n', with
    // no line end after the last one.
    EXPECT_EQ(memo->Text(), "* netlist\n.tran 1n 100n\nR1 1 0 75");
    lines.Delete(0);
    // After Delete(0), the old index 2 is now 1, so this removes "R1 1 0 75".
    lines.Delete(1);
    EXPECT_EQ(lines.ToVector(), std::vector<std::string>{".tran 1n 100n"});
    EXPECT_THROW(lines.Get(1), RangeError);

    // A line end after the last line adds no empty line, "\r\n" counts as one line end, and a lone
    // "\n" makes one empty line.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } texts[] = {
        {"", {}}, {"a", {"a"}}, {"a\n", {"a"}}, {"a\r\nb", {"a", "b"}}, {"\n", {""}}, {"a\n\n", {"a", ""}},
    };
    for (const auto& t : texts) {
        memo->SetText(t.text);
        EXPECT_EQ(lines.ToVector(), t.lines) << t.text;
    }
    memo->SetText("a\n");
    lines.Add("b");  // fills the line after the final line end
    EXPECT_EQ(memo->Text(), "a\nb");
    // Looking up "B" finds "b", so IndexOf compares without regard to case.
    EXPECT_EQ(lines.IndexOf("B"), 1);

    const std::string path = testkit::OutputDir() + "/memo_lines.txt";
    // The save and load round trip must keep the non-ASCII character intact.
    lines.Assign({"x = 1", "y = µ"});
    memo->SaveToFile(path);
    memo->SetText("");
    memo->LoadFromFile(path);
    EXPECT_EQ(lines.ToVector(), (std::vector<std::string>{"x = 1", "y = µ"}));
    // The file is removed so later runs start without it.
    std::filesystem::remove(path);
}

// Aligned controls fill their side of the client area, also before the form is
// shown, and follow every resize.
TEST_F(WindowTest, AlignedControlsFillTheirSides) {
    Form form;
    auto* menu = new MainMenu(&form);
    menu->Add("&File");
    // The menu takes nothing from the client area: ClientHeight is still expected to be 300.
    form.SetClientSize(400, 300);
    auto* status = new StatusBar(&form, "StatusBar1");  // bottom by default
    auto* top = new Panel(&form, "PanelTop");
    top->SetHeight(30);
    top->SetAlign(Align::Top);
    auto* right = new Panel(&form, "PanelCommand");
    right->SetWidth(100);
    right->SetAlign(Align::Right);
    auto* client = new Panel(&form, "PanelPlot");
    client->SetAlign(Align::Client);
    auto* inner = new Panel(client, "PanelInner");
    inner->SetHeight(20);
    inner->SetAlign(Align::Bottom);

    // The status bar is 19 high and the top panel 30, leaving a middle band h - 49 high. Inner
    // sits at the bottom of client inside a one-pixel border, at y = (h - 49) - 1 - 20 = h - 70
    // with width (w - 100) - 2.
    auto check = [&](int w, int h) {
        EXPECT_EQ(form.ClientWidth(), w);
        EXPECT_EQ(form.ClientHeight(), h);
        EXPECT_EQ(top->geometry(), QRect(0, 0, w, 30));
        EXPECT_EQ(status->geometry(), QRect(0, h - 19, w, 19));
        EXPECT_EQ(right->geometry(), QRect(w - 100, 30, 100, h - 49));
        EXPECT_EQ(client->geometry(), QRect(0, 30, w - 100, h - 49));
        EXPECT_EQ(inner->geometry(), QRect(1, h - 49 - 21, w - 102, 20));
    };
    // At 400x300: top (0,0,400,30), status (0,281,400,19), right (300,30,100,251), client
    // (0,30,300,251), inner (1,230,298,20).
    check(400, 300);
    form.Show();
    testkit::Pump();
    check(400, 300);
    form.SetClientSize(600, 350);
    testkit::Pump();
    check(600, 350);
    right->SetVisible(false);  // a hidden control leaves its side
    // The client panel then spans the full 600.
    EXPECT_EQ(client->width(), 600);
}

// A status text longer than its panel wraps, and the bar grows to show every
// line (the area above gives way); a panel set wider than the window wraps at
// the window's edge. Once the texts fit on one line the bar takes back the
// height it was given.
TEST_F(WindowTest, StatusTextLongerThanItsPanelWrapsAndTheBarGrows) {
    Form form;
    form.SetClientSize(400, 200);
    auto* client = new Panel(&form, "PanelPlot");
    client->SetAlign(Align::Client);
    auto* status = new StatusBar(&form, "StatusBar1");
    status->SetHeight(22);
    status->AddPanel(600);
    status->AddPanel(100);
    form.Show();
    testkit::Pump();
    // ASSERT stops the test here, since every later height check assumes the bar starts at 22.
    ASSERT_EQ(status->height(), 22);
    const std::string text = "The field \"Fmin (MHz)\" (80) lies above the field \"Fmax (MHz)\" (50): the start of "
                             "a range must not lie above its stop. No receiver curve is computed.";
    // Expected heights are counted in lines of the bar's font.
    const int spacing = status->fontMetrics().lineSpacing();
    // The ink of the text: its first and last rows, and its rightmost column.
    const auto ink = [&] {
        // The scan skips 3 rows at the top, 2 at the bottom and 4 columns on each side so the
        // bar's frame is not taken for text. Pixels darker than gray 80 count as ink.
        const QImage image = status->grab().toImage();
        int top = image.height(), bottom = -1, right = -1;
        for (int y = 3; y < image.height() - 2; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                if (qGray(image.pixel(x, y)) < 80) {
                    top = std::min(top, y), bottom = std::max(bottom, y), right = std::max(right, x);
                }
        return std::array<int, 3>{top, bottom, right};
    };
    const struct {
        int width;
        bool simple;
        int lines;  // at least
    } cases[] = {{400, false, 2}, {400, true, 2}, {250, false, 3}};
    // Panel 0 is 600 wide, more than either window width, so wrapping must happen at the window's
    // edge; the width of 250 needs at least three lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.simple ? " simple" : " panels"));
        form.SetClientSize(c.width, 200);
        status->SetSimplePanel(c.simple);
        if (c.simple)
            status->SetSimpleText(text);
        else
            status->SetPanelText(0, text);
        testkit::Pump();
        // The bar must be tall enough for the wrapped lines, and the client panel shrinks by the
        // same amount so the two still add up to 200.
        EXPECT_GE(status->height(), c.lines * spacing);
        EXPECT_EQ(client->height() + status->height(), 200);
        const auto [top, bottom, right] = ink();
        EXPECT_GE(bottom - top, (c.lines - 1) * spacing) << top << " " << bottom;
        // No ink reaches the last four columns of the window, so the text wraps before the edge
        // even though its panel extends past it.
        EXPECT_LT(right, c.width - 4);
        EXPECT_FALSE(testkit::GrabToPng(&form, "status_bar_wrapped_" + std::to_string(c.width) +
                                                   (c.simple ? "_simple" : "_panels"))
                         .empty());
        if (c.simple)
            status->SetSimpleText("Done.");
        else
            status->SetPanelText(0, "Done.");
        // The short text fits on one line, so the height returns to the 22 set earlier.
        EXPECT_EQ(status->height(), 22);
    }
    // A window wide enough shows the long text on one line.
    status->SetSimplePanel(true);
    status->SetSimpleText(text);
    form.SetClientSize(1600, 200);
    testkit::Pump();
    // The bar takes back its height of 22 once the text fits on one line.
    EXPECT_EQ(status->height(), 22);
}

// Checking a radio item unchecks the other radio items under the same parent. A plain item's click
// leaves Checked alone, and a disabled item ignores clicks.
TEST_F(WindowTest, MenuItemsClickCheckAndRadioGroups) {
    Form form;
    auto* menu = new MainMenu(&form, "MainMenu1");
    auto* file = menu->Add("&File", "mnufile");
    auto* sim = file->Add("Simulator", "mnuSimulator");
    std::vector<std::string> clicked;
    MenuItem* items[3];
    const char* names[] = {"WinSPICE", "LTSPICE", "Ngspice"};
    for (int i = 0; i < 3; ++i) {
        items[i] = sim->Add(names[i], std::string("mnu") + names[i]);
        items[i]->SetRadioItem(true);
        // Each handler checks its own item; the radio rule then unchecks the others.
        items[i]->OnClick = [&, i] {
            clicked.push_back(names[i]);
            items[i]->SetChecked(true);
        };
    }
    auto* sep = file->AddSeparator("N1");
    auto* quit = file->Add("&Exit Rudevi", "mnuquit");
    quit->SetShortCut("Ctrl+Q");
    EXPECT_TRUE(sep->IsSeparator());
    // Find reaches items nested below the top-level menus by name.
    EXPECT_EQ(menu->Find("mnuLTSPICE"), items[1]);
    EXPECT_EQ(testkit::FindControl<MenuItem>(&form, "mnuNgspice"), items[2]);
    EXPECT_EQ(quit->ShortCut(), "Ctrl+Q");

    items[0]->SetChecked(true);
    testkit::ClickMenuItem(items[2]);
    EXPECT_EQ(clicked, std::vector<std::string>{"Ngspice"});
    // Checking items[2] in the handler cleared items[0], which was checked in code.
    EXPECT_FALSE(items[0]->Checked());
    EXPECT_TRUE(items[2]->Checked());

    // The click leaves the check mark to the handler.
    auto* mono = file->Add("Black and White / Color", "mnuMonochrom");
    mono->SetChecked(true);
    int monoClicks = 0;
    mono->OnClick = [&] { ++monoClicks; };
    testkit::ClickMenuItem(mono);
    EXPECT_TRUE(mono->Checked());
    // Action() reports the same checked state as the item.
    EXPECT_TRUE(mono->Action()->isChecked());
    mono->SetEnabled(false);
    // The disabled item ignores the click, so the count stays at 1.
    testkit::ClickMenuItem(mono);
    EXPECT_EQ(monoClicks, 1);
}

// The track bar and list box fire only when the value changes or the user acts; gauge progress
// clamps to its maximum.
TEST_F(WindowTest, TrackBarGaugeAndListBox) {
    Form form;
    auto* track = new TrackBar(&form, "TrackBar_X");
    track->SetRange(-100, 100);
    int moves = 0;
    track->OnChange = [&] { ++moves; };
    track->SetPosition(-10);
    // The same position again fires no second event.
    track->SetPosition(-10);
    EXPECT_EQ(track->Position(), -10);
    EXPECT_EQ(moves, 1);

    auto* gauge = new Gauge(&form, "GaugeCompute");
    gauge->SetMaxValue(50);
    // 70 exceeds the maximum of 50 and is clamped.
    gauge->SetProgress(70);
    EXPECT_EQ(gauge->Progress(), 50);

    auto* list = new ListBox(&form, "ListBoxFiles");
    list->SetBounds(0, 50, 100, 100);
    list->Items().Assign({"a", "b", "c"});
    int clicks = 0;
    list->OnClick = [&] { ++clicks; };
    list->SetItemIndex(1);
    EXPECT_EQ(clicks, 0);
    form.Show();
    // The key moves the selection from index 1 (set in code, so silent) to 2, and this counts as a
    // click.
    testkit::PressKey(list, VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    list->SetMultiSelect(true);
    list->SetSelected(0, true);
    EXPECT_TRUE(list->Selected(0));
    // With three items only indexes 0 to 2 exist.
    EXPECT_THROW(list->Selected(3), RangeError);
}

}  // namespace

namespace {

// A palette button dragged onto a drop target: the target decides and receives
// the drop; the source sees no release of the drag. A press and release without
// a move stays an ordinary click.
TEST_F(WindowTest, DragFromAButtonDropsOnAnAcceptingTarget) {
    Form form;
    form.SetClientSize(300, 200);
    auto* source = new SpeedButton(&form, "sbRes", "R");
    source->SetBounds(10, 10, 30, 30);
    auto* target = new Panel(&form, "PanelCanvas");
    target->SetBounds(100, 10, 150, 150);
    int ups = 0, clicks = 0;
    // Every press calls BeginDrag on the source with false and 4.
    source->OnMouseDown = [&](MouseButton, ShiftState, int, int) { BeginDrag(source, false, 4); };
    source->OnMouseUp = [&](MouseButton, ShiftState, int, int) { ++ups; };
    source->OnClick = [&] { ++clicks; };
    bool accept = true;
    std::vector<std::string> drops;
    // OnDragOver decides acceptance through ok: only drags from source are taken, and only while
    // accept is set.
    DropTarget(target).OnDragOver = [&](QWidget* s, int, int, bool& ok) { ok = accept && s == source; };
    DropTarget(target).OnDragDrop = [&](QWidget*, int x, int y) {
        drops.push_back(std::to_string(x) + "," + std::to_string(y));
    };
    form.Show();
    testkit::Pump();

    // The press at (15,15) and the move to (60,20) inside the source start the drag. The release
    // goes to the source at the screen point of target's local point to, which is where the drop
    // lands.
    auto drag = [&](QPoint to) {
        QTest::mousePress(source, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 20), source->mapToGlobal(QPointF(60, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(source, &move);
        const QPoint global = target->mapToGlobal(to);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(source->mapFromGlobal(global)), QPointF(global),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(source, &release);
    };
    drag(QPoint(40, 50));
    // Drop coordinates arrive in the target's own space, as the (40,50) passed in rather than in
    // source coordinates.
    EXPECT_EQ(drops, std::vector<std::string>{"40,50"});
    // A completed drag takes the release, so OnMouseUp never runs.
    EXPECT_EQ(ups, 0);
    accept = false;
    drag(QPoint(10, 10));
    EXPECT_EQ(drops.size(), 1u);  // refused by the target
    // A refused drop still ends the drag.
    EXPECT_FALSE(Dragging());

    testkit::Click(source);
    EXPECT_EQ(clicks, 1);
    // Without a move, the press and release are an ordinary click, and the source sees its mouse
    // up.
    EXPECT_EQ(ups, 1);
}

}  // namespace
