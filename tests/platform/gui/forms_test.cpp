// Forms: modal runs and their results, closing handlers, dialog keys, key preview.
#include "testkit/testkit.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

using namespace plat;
using testkit::WindowTest;

namespace {

// A small dialog: OK and Cancel buttons with their modal results.
struct Dialog : Form {
    // The dialog has no parent. OK is the default button, so Enter gives mrOk, and Cancel is the
    // cancel button, so Escape gives mrCancel.
    Dialog() : Form(nullptr, "FormDialog") {
        SetCaption("Dialog");
        SetClientSize(240, 100);
        SetPosition(FormPosition::ScreenCenter);
        edit = new Edit(this, "EditName");
        edit->SetBounds(10, 10, 120, 21);
        ok = new Button(this, "ButtonOk", "OK");
        ok->SetBounds(10, 60, 75, 25);
        ok->ModalResult = mrOk;
        ok->SetDefault(true);
        cancel = new Button(this, "ButtonCancel", "Cancel");
        cancel->SetBounds(95, 60, 75, 25);
        cancel->ModalResult = mrCancel;
        cancel->Cancel = true;
    }
    Edit* edit;
    Button* ok;
    Button* cancel;
};

TEST_F(WindowTest, ShowModalReturnsTheResultOfWhatEndedIt) {
    const struct {
        const char* what;
        std::function<void(Dialog&)> action;
        int expected;
    } cases[] = {
        {"OK button", [](Dialog& d) { testkit::Click(d.ok); }, mrOk},
        {"Cancel button", [](Dialog& d) { testkit::Click(d.cancel); }, mrCancel},
        {"Enter", [](Dialog& d) { testkit::PressKey(d.edit, VK_RETURN); }, mrOk},
        {"Escape", [](Dialog& d) { testkit::PressKey(d.edit, VK_ESCAPE); }, mrCancel},
        {"Close", [](Dialog& d) { d.Close(); }, mrCancel},
        {"Hide", [](Dialog& d) { d.Hide(); }, mrCancel},
        {"result set in code", [](Dialog& d) { d.SetModalResult(mrYes); }, mrYes},
    };
    // One dialog serves all seven runs. OnShow firing seven times proves each run shows it again,
    // and after each run it must be hidden and out of its modal state.
    Dialog dlg;
    int shows = 0;
    dlg.OnShow = [&] { ++shows; };
    for (const auto& c : cases) {
        const int result = testkit::RunModal(dlg, [&](Form& f) { c.action(static_cast<Dialog&>(f)); });
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_FALSE(dlg.isVisible()) << c.what;
        EXPECT_FALSE(dlg.InModal());
    }
    EXPECT_EQ(shows, 7);
}

TEST_F(WindowTest, CloseHandlersMayKeepTheFormOpen) {
    Dialog dlg;
    int queries = 0;
    // On the first query, queries becomes 1 and 1 > 1 is false, so the close is refused; the
    // second query allows it.
    dlg.OnCloseQuery = [&](bool& can) { can = ++queries > 1; };
    std::vector<CloseAction> actions;
    dlg.OnClose = [&](CloseAction& a) { actions.push_back(a); };
    const int result = testkit::RunModal(dlg, [](Form& f) {
        auto& d = static_cast<Dialog&>(f);
        testkit::Click(d.ok);  // refused by OnCloseQuery: the form stays
        // The single-shot timer runs after the refused click has gone back to the modal loop; it
        // checks that the form is still shown, then clicks OK again, and this time the close is
        // accepted.
        QTimer::singleShot(0, &d, [&d] {
            EXPECT_TRUE(d.isVisible());
            testkit::Click(d.ok);
        });
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(queries, 2);
    // OnClose runs only for the accepted close, and the action it receives for a modal form is
    // Hide.
    EXPECT_EQ(actions, std::vector<CloseAction>{CloseAction::Hide});

    // A modeless form refusing to close stays visible.
    Form tool;
    // Setting the action to None keeps the modeless form shown; once the handler is cleared, the
    // next Close hides it.
    tool.OnClose = [](CloseAction& a) { a = CloseAction::None; };
    tool.Show();
    tool.Close();
    EXPECT_TRUE(tool.isVisible());
    tool.OnClose = nullptr;
    tool.Close();
    EXPECT_FALSE(tool.isVisible());
}

TEST_F(WindowTest, ModalFormsNest) {
    Dialog outer, inner;
    int innerResult = -1;
    const int result = testkit::RunModal(outer, [&](Form& f) {
        // The inner modal run takes place inside the outer's lambda; the outer stays visible after
        // the inner returns and is then ended by its own Cancel.
        innerResult = testkit::RunModal(inner, [](Form& g) { static_cast<Dialog&>(g).ok->click(); });
        EXPECT_TRUE(f.isVisible());
        static_cast<Dialog&>(f).cancel->click();
    });
    EXPECT_EQ(innerResult, mrOk);
    EXPECT_EQ(result, mrCancel);
}

// A modal form that closes itself to open another window, which shows the form
// again before it returns (one tool window leading to another and back), stays
// up and modal until it is closed again.
TEST_F(WindowTest, AModalFormShownAgainBeforeItsLoopEndsStaysUp) {
    Dialog outer, inner;
    bool upAfterInner = false, modalAfterInner = false;
    // Close asks the outer loop to end, but the inner run shows the outer again before it returns.
    // The timer then checks that the outer is still visible and modal, and OK ends it with mrOk.
    const int result = testkit::RunModal(outer, [&](Form& f) {
        f.Close();
        testkit::RunModal(inner, [&](Form& g) {
            g.Close();
            f.Show();
        });
        QTimer::singleShot(0, &f, [&] {
            upAfterInner = f.isVisible();
            modalAfterInner = f.InModal();
            static_cast<Dialog&>(f).ok->click();
        });
    });
    EXPECT_TRUE(upAfterInner);
    EXPECT_TRUE(modalAfterInner);
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(outer.isVisible());
}

TEST_F(WindowTest, KeyPreviewLetsTheFormSeeKeysFirst) {
    Dialog dlg;
    std::vector<std::string> order;
    dlg.OnKeyDown = [&](int& key, ShiftState) {
        order.push_back("form " + std::to_string(key));
        // Zeroing the key swallows Escape: neither the edit nor the cancel button sees it.
        if (key == VK_ESCAPE) key = 0;
    };
    dlg.edit->OnKeyDown = [&](int& key, ShiftState) { order.push_back("edit " + std::to_string(key)); };
    int cancels = 0;
    // With mrNone the cancel button would not end anything, so any click it got would show up only
    // in the cancels count.
    dlg.cancel->ModalResult = mrNone;
    dlg.cancel->OnClick = [&] { ++cancels; };
    dlg.Show();

    testkit::PressKey(dlg.edit, VK_F1);  // without preview only the edit sees it
    // The log holds key codes as numbers: 112 is the code VK_F1 carries here, and 27 is Escape's
    // code.
    EXPECT_EQ(order, std::vector<std::string>{"edit 112"});
    dlg.KeyPreview = true;
    order.clear();
    testkit::PressKey(dlg.edit, VK_F1);
    testkit::PressKey(dlg.edit, VK_ESCAPE);  // swallowed by the form
    EXPECT_EQ(order, (std::vector<std::string>{"form 112", "edit 112", "form 27"}));
    EXPECT_EQ(cancels, 0);
    // A key of the form itself (no control focused) reaches it once.
    order.clear();
    // Focus is cleared so the key is sent to the form itself; the form's handler then runs once,
    // not once for preview and once again as target.
    if (QWidget* fw = dlg.focusWidget()) fw->clearFocus();
    testkit::PressKey(&dlg, VK_F1);
    EXPECT_EQ(order, std::vector<std::string>{"form 112"});
}

TEST_F(WindowTest, FormGeometryAndPosition) {
    Form main;
    // SetBounds sets the outer size, so Height is 480 while the menu bar takes part of the client
    // height.
    main.SetBounds(0, 0, 640, 480);
    auto* menu = new MainMenu(&main);
    menu->Add("&File");
    EXPECT_EQ(main.Height(), 480);
    EXPECT_EQ(main.ClientWidth(), 640);
    EXPECT_LT(main.ClientHeight(), 480);  // the menu takes its share
    main.SetClientSize(600, 400);
    EXPECT_EQ(main.ClientHeight(), 400);

    Form fixed;
    fixed.SetBorderStyle(BorderStyle::Dialog);
    fixed.SetClientSize(300, 200);
    fixed.SetPosition(FormPosition::ScreenCenter);
    fixed.Show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // ScreenCenter centres the form in the primary screen's available area: for an area at x 0 and
    // 1920 wide, Left is (1920 - 300) / 2 = 810.
    EXPECT_EQ(fixed.Left(), screen.x() + (screen.width() - 300) / 2);
    // The Dialog border style fixes both the minimum and the maximum size to the client size that
    // was set.
    EXPECT_EQ(fixed.minimumSize(), QSize(300, 200));
    EXPECT_EQ(fixed.maximumSize(), QSize(300, 200));
}

}  // namespace
