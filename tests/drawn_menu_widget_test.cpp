/*
 * Exercises WidgetDrawnMenu. It is a menu drawn as widgets over a host window: a row of pictures
 * (image5) opens a pull-down panel (Picture1) of rows (lblMenu) on hover, click or key, and some
 * rows open a second-level link list (Picture2, lblSubMenu). Each test attaches the menu to a
 * shown host through the fixture. It drives the menu with synthetic Qt events or the menu's own
 * handlers, then checks openPullDown() and the rows' visibility, enabled state, hover and colour.
 * Message boxes, opened URLs, wired link callbacks and the unload and end counters are all
 * recorded so their effects can be checked. Shared login and main-window state is set in SetUp and
 * reset in TearDown.
 */
#include "foundation/LinkTargets.h"
#include "foundation/Messages.h"
#include "foundation/Settings.h"
#include "foundation/SharedState.h"
#include "mainwindow/MainWindowShared.h"
#include "mainwindow/links/AdminPreferencesLink.h"
#include "mainwindow/links/HistoricalAnalysisLink.h"
#include "mainwindow/links/LoginWindowLink.h"
#include "mainwindow/links/LosScoreCardLink.h"
#include "mainwindow/links/NotesBrowserLink.h"
#include "mainwindow/windows/WidgetDrawnMenu.h"
#include "platform/db/Connection.h"
#include "tests/support/EventWaits.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/RecordingLinkOpener.h"
#include "tests/support/RecordingUiHooks.h"
#include "tests/support/StartupFixture.h"
#include "tests/support/TempHome.h"
#include "tests/support/TempSettings.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Sends an enter event at local point (4, 4), with its global counterpart, straight to the widget.
// This makes a picture or row react as if the pointer arrived, without moving the real cursor.
void hover(QWidget* widget)
{
    const QPointF local(4, 4);
    QEnterEvent enter(local, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &enter);
}

// Delivers a full left-button press then release at (6, 6), so the widget sees a complete click
// whichever of the two it acts on. The release reports no buttons still held.
void click(QWidget* widget)
{
    const QPointF local(6, 6);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // NoButton as the held-buttons state, because after the release the left button is up.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Sends only a key press, with no release, so the menu's keyboard handling must act on the press
// alone.
void key(QWidget* widget, int code)
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// A bare Leave event with no position. The menu decides whether to close from where the real
// cursor is, which is why cases place it with QCursor::setPos before leaving.
void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Lists the captions of the rows now visible, in row order, and marks each disabled row with "
// (off)". Rows of the shared pool beyond the open pull-down's count are hidden and drop out, so
// the list reads as the pull-down looks.
QStringList shownCaptions(const WidgetDrawnMenu& menu)
{
    QStringList list;
    for (const WidgetMenuRow* row : menu.lblMenu)
        if (row->isVisible())
            list << row->text() + (row->isEnabled() ? QString() : QStringLiteral(" (off)"));
    return list;
}

// A bare window carries the menu, as the main window does.
class DrawnMenuTest : public ::testing::Test {
protected:
    // Each case starts from reset start-up state with a known login and the fixture's exam bank,
    // so the menu's rights and database reads do not depend on an earlier case.
    void SetUp() override
    {
        resetStartupState();
        gLogin.gAppName = gLogin.gAppTitle = QStringLiteral("Ziduver");
        // ALICE/PW1 is what Change Exam must hand back to the login window, and user code 7 is the
        // user whose progress Clear History removes.
        gLogin.gLoginId = QStringLiteral("ALICE");
        gLogin.gUserPassword = QStringLiteral("PW1");
        gLogin.gUserCode = QStringLiteral("7");
        gLogin.gExamConnStr = bank.connectionString();
        // Every window link starts unwired, so rows of later windows fall back to their "comes
        // with a later version" message. A case that needs the window wires its own callback.
        AdminPreferencesLink::wire(nullptr);
        HistoricalAnalysisLink::wire(nullptr);
        LosScoreCardLink::wire(nullptr);
        NotesBrowserLink::wire(nullptr);
        // The login window link records "login/password" in handedBack instead of opening a
        // window, so Change Exam can be checked.
        LoginWindowLink::wire([this](const QString& login, const QString& password) {
            handedBack << login + QLatin1Char('/') + password;
        });
        // URLs go to the recording opener instead of a browser.
        installLinkOpener(&opener);
        // The host is a real shown top-level window, so isVisible() on the menu's panels reflects
        // whether they are shown.
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        host->show();
        // The pointer away from the window unless a case puts it elsewhere.
        QCursor::setPos(host->mapToGlobal(QPoint(700, 500)));
    }
    // The host is destroyed first, taking the menu and its panels with it as children, before the
    // opener and login link they might call are unwired. settle(10) gives pending events time to
    // run before the shared state is cleared.
    void TearDown() override
    {
        host.reset();
        installLinkOpener(nullptr);
        LoginWindowLink::wire(nullptr);
        settle(10);
        resetStartupState();
        resetMainWindowShared();
    }

    // Builds the setup from the given rights and look, with the background and row icon taken from
    // the temporary Icons folder, and places the menu at (10, 8) in the host. Those files exist
    // only where a case writes them, as the painting case does. The unload callback also hides the
    // host, as unloading the window would, and both callbacks only count their calls.
    WidgetDrawnMenu* attach(MenuInputs inputs = {}, MenuLook look = {})
    {
        DrawnMenuSetup setup;
        setup.inputs = inputs;
        setup.look = look;
        setup.pullDownPicture = QPixmap(home.file(QStringLiteral("Icons/menuBgroundold.jpg")));
        setup.rowIcon = QPixmap(home.file(QStringLiteral("Icons/arrow.jpg")));
        setup.unloadForChangeExam = [this] {
            ++unloads;
            host->hide();
        };
        setup.endProgram = [this] { ++ends; };
        return WidgetDrawnMenu::attach(host.get(), QPoint(10, 8), setup);
    }

    // Temporary folder in which the Icons, setup.xml and scratch file paths are resolved.
    TempHome home;
    // Temporary settings store; fileText() stays empty unless something writes a setting.
    TempSettings settings;
    // Exam database supplying the connection string, user links and progress rows the menu reads.
    ExamBankFixture bank;
    // Records every message box with its text, owner and style, and answers questions with replies
    // queued by answerNext.
    RecordingUiHooks ui;
    RecordingOpener opener;
    std::unique_ptr<QWidget> host;
    // "login/password" pairs the login window link was called with.
    QStringList handedBack;
    // Calls of the unload-for-change-exam callback.
    int unloads = 0;
    // Calls of the end-program callback.
    int ends = 0;
};

} // namespace

TEST_F(DrawnMenuTest, HoverOpensAPullDownBelowItsPictureAndSwitchesBetweenThem)
{
    WidgetDrawnMenu* menu = attach();
    ASSERT_EQ(menu->parentWidget(), host.get());
    EXPECT_EQ(menu->pos(), QPoint(10, 8));
    // Before any hover nothing is open: the panel is hidden and openPullDown() reports -1.
    EXPECT_FALSE(menu->Picture1->isVisible());
    EXPECT_EQ(menu->openPullDown(), -1);

    // Entering picture 2 opens its pull-down at once, with no click.
    hover(menu->image5[2]);
    EXPECT_EQ(menu->openPullDown(), 2);
    ASSERT_TRUE(menu->Picture1->isVisible());
    EXPECT_EQ(menu->Picture1->parentWidget(), host.get()) << "over the window's content, never a popup";
    EXPECT_EQ(shownCaptions(*menu), (QStringList{"Historical Analysis", "Clear History (off)"}));
    // The panel's top-left corner is the picture's bottom-left corner mapped into host
    // coordinates, because the panel is a child of the host, not of the menu.
    const QPoint below = menu->image5[2]->mapTo(host.get(), QPoint(0, menu->image5[2]->height()));
    EXPECT_EQ(menu->Picture1->pos(), below);
    // One row height per row: Historical Analysis and Clear History make two.
    EXPECT_EQ(menu->Picture1->height(), 2 * kMenuRowHeight);

    // Hovering the same picture again leaves the pull-down as it is.
    menu->lblMenu_MouseMove(0);
    // Row 0 is hovered first so the second hover can show the pull-down was not rebuilt; a rebuild
    // would clear the row's hover.
    hover(menu->image5[2]);
    EXPECT_TRUE(menu->lblMenu[0]->hovered());

    // Moving to another picture switches pull-downs directly, without closing first.
    hover(menu->image5[0]);
    EXPECT_EQ(menu->openPullDown(), 0);
    EXPECT_EQ(shownCaptions(*menu), (QStringList{"Change Exam", "Check for Update", "Exit"}));
    EXPECT_FALSE(menu->lblMenu[0]->hovered()) << "a new pull-down starts without a hovered row";
    EXPECT_EQ(menu->Picture1->height(), 3 * kMenuRowHeight);
    // A single row pool serves every pull-down and is at least as long as the longest one shown
    // here.
    EXPECT_GE(menu->lblMenu.size(), 3u);
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(DrawnMenuTest, RowsFollowTheRightsAndADisabledRowDoesNotReact)
{
    MenuInputs user; // multi-user mode, not the administrator
    // showAdminPref makes the Admin Preferences row appear, while adminPreferencesEnabled, left
    // false, keeps it greyed.
    user.showAdminPref = 1;
    WidgetDrawnMenu* menu = attach(user);
    hover(menu->image5[1]);
    EXPECT_EQ(shownCaptions(*menu), (QStringList{"Select Font", "Admin Preferences (off)"}));
    // A click on the disabled row gives no message and leaves the pull-down open.
    click(menu->lblMenu[1]);
    EXPECT_TRUE(ui.messages().empty()) << "visible but inert";
    EXPECT_EQ(menu->openPullDown(), 1);

    hover(menu->image5[2]);
    click(menu->lblMenu[1]); // Clear History, disabled too
    EXPECT_TRUE(ui.messages().empty());
    // Destroying the host destroys the menu with it, so the administrator case attaches a new menu
    // to a new window.
    host.reset();

    // The administrator: the row opens the administration window's link,
    // which says it comes later, after the pull-down has closed.
    host = std::make_unique<QWidget>();
    host->show();
    // Copied from the user inputs so the row stays shown, now with both admin-only rows enabled.
    MenuInputs admin = user;
    admin.clearHistoryEnabled = admin.adminPreferencesEnabled = true;
    menu = attach(admin);
    hover(menu->image5[1]);
    ASSERT_TRUE(menu->lblMenu[1]->isEnabled());
    click(menu->lblMenu[1]);
    EXPECT_EQ(menu->openPullDown(), -1);
    EXPECT_FALSE(menu->Picture1->isVisible());
    // AdminPreferencesLink is unwired in SetUp, so the row shows its later-version message.
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Admin Preferences comes with a later version.")});
}

TEST_F(DrawnMenuTest, RowsOfLaterWindowsSayTheyComeLaterWithoutTouchingTheDatabase)
{
    MenuInputs inputs;
    // hasLearningObjectives adds the LOS Score Card row as a third row of pull-down 2.
    inputs.hasLearningObjectives = true;
    // Any database access would fail on this.
    gLogin.gExamConnStr = QStringLiteral("DBQ=") + home.file(QStringLiteral("none.qzr")) + ";";
    WidgetDrawnMenu* menu = attach(inputs);
    hover(menu->image5[2]);
    EXPECT_EQ(shownCaptions(*menu), (QStringList{"Historical Analysis", "Clear History (off)", "LOS Score Card"}));
    EXPECT_EQ(menu->Picture1->height(), 3 * kMenuRowHeight) << "taller with the score card";
    // Each row click closes the menu, so the picture is hovered again before the next row is
    // clicked.
    click(menu->lblMenu[0]);
    hover(menu->image5[2]);
    click(menu->lblMenu[2]);
    hover(menu->image5[3]);
    EXPECT_EQ(shownCaptions(*menu), QStringList{QStringLiteral("Notes")});
    click(menu->lblMenu[0]);
    // The three messages come in click order, and no database error appears even though the
    // connection string names a missing file.
    EXPECT_EQ(ui.messageTexts(),
              (QStringList{QStringLiteral("Historical Analysis comes with a later version."),
                           QStringLiteral("LOS Score Card comes with a later version."),
                           QStringLiteral("Notes comes with a later version.")}));
}

TEST_F(DrawnMenuTest, OwnersOfTheWindowsOpenedAreTheMainWindow)
{
    std::vector<QWidget*> owners;
    QStringList printFonts;
    // The question font that the Notes window must receive as its print font.
    gMain.gFontFace = QStringLiteral("Serif");
    HistoricalAnalysisLink::wire([&](QWidget* owner) { owners.push_back(owner); });
    NotesBrowserLink::wire([&](QWidget* owner, const QString& printFontFace) {
        owners.push_back(owner);
        printFonts << printFontFace;
    });
    // The menu is attached to a child widget, not to the top-level window.
    auto* inner = new QWidget(host.get());
    inner->setGeometry(20, 20, 600, 400);
    inner->show();
    DrawnMenuSetup setup;
    // A default setup has no pictures, no callbacks and default rights, which is enough to open
    // these two rows.
    WidgetDrawnMenu* menu = WidgetDrawnMenu::attach(inner, QPoint(0, 0), setup);
    hover(menu->image5[2]);
    click(menu->lblMenu[0]);
    hover(menu->image5[3]);
    click(menu->lblMenu[0]);
    // Both windows get the host, the top-level window containing the widget the menu was attached
    // to, not that widget itself.
    EXPECT_EQ(owners, (std::vector<QWidget*>{host.get(), host.get()}));
    EXPECT_EQ(printFonts, QStringList{"Serif"}) << "the notes print in the question font";
    // Unwired before the captured locals go out of scope.
    HistoricalAnalysisLink::wire(nullptr);
    NotesBrowserLink::wire(nullptr);
}

TEST_F(DrawnMenuTest, ClearHistoryRowAsksAndClearsForTheUser)
{
    bank.category(1).questions(1, 2, 1);
    // One progress row for user 7, the logged-in user code, and one for user 8, so clearing can be
    // checked as limited to the current user.
    bank.progress(7, 1, ExamBankFixture::Verdict::Right).progress(8, 1, ExamBankFixture::Verdict::Wrong);
    MenuInputs inputs;
    inputs.clearHistoryEnabled = true;
    WidgetDrawnMenu* menu = attach(inputs);
    hover(menu->image5[2]);
    // The confirmation question is answered Yes before the click that asks it.
    ui.answerNext(ResultYes);
    click(menu->lblMenu[1]);
    EXPECT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[1].text, QStringLiteral("History cleared......"));
    // The first message is the confirmation question, shown with the host as owner; the second is
    // the result.
    EXPECT_EQ(ui.messages()[0].owner, host.get());
    // Only user 8's row remains.
    EXPECT_EQ(bank.conn().scalar(QStringLiteral("SELECT count(*) FROM Qe_Progress")).toInt(), 1);
}

TEST_F(DrawnMenuTest, ChangeExamUnloadsTheWindowThenHandsTheUserBack)
{
    WidgetDrawnMenu* menu = attach();
    hover(menu->image5[0]);
    // Row 0 of the first pull-down is Change Exam.
    click(menu->lblMenu[0]);
    EXPECT_EQ(unloads, 1);
    // The login window link got the stored login and password, and the program did not end.
    EXPECT_EQ(handedBack, QStringList{QStringLiteral("ALICE/PW1")});
    EXPECT_EQ(ends, 0);
    // Nothing is written to settings while changing exam.
    EXPECT_EQ(settings.fileText(), QString()) << "no favourites written on the way";
}

TEST_F(DrawnMenuTest, ExitEndsAtOnceAndStoresNothing)
{
    WidgetDrawnMenu* menu = attach();
    hover(menu->image5[0]);
    // Row 2 of the first pull-down is Exit.
    click(menu->lblMenu[2]);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(unloads, 0);
    EXPECT_TRUE(handedBack.isEmpty());
    EXPECT_EQ(settings.fileText(), QString());

    // The window's own unload stores the favourites (none: both values empty).
    EXPECT_TRUE(menu->storeFavourites());
    EXPECT_EQ(GetRegistrySetting(QStringLiteral("ALICE"), QStringLiteral("MenuItemsCaption"), QStringLiteral("-")),
              QString());
    EXPECT_EQ(GetRegistrySetting(QStringLiteral("ALICE"), QStringLiteral("MenuItemsTag"), QStringLiteral("-")),
              QString());
}

TEST_F(DrawnMenuTest, LinkRowsOpenTheirTargetOrTheirListLevelWithTheRow)
{
    ExamBankWriter& w = bank.writer();
    // A top-level link (parent 0) with a target becomes a plain row under Notes.
    w.addUserLink({1, 0, QStringLiteral("Kernel docs"), QStringLiteral("https://www.kernel.org/doc/")});
    // A top-level entry without a target, id 40000, heads a list of its own.
    w.addUserLink({40000, 0, QStringLiteral("Resources"), std::nullopt});
    // Fifteen children of 40000, more than the list can show.
    for (int i = 0; i < 15; ++i)
        w.addUserLink(
            {100 + i, 40000, QStringLiteral("Resource %1").arg(i), QStringLiteral("https://r.example/%1").arg(i)});
    MenuInputs inputs;
    inputs.hasWebLinks = true;
    WidgetDrawnMenu* menu = attach(inputs);

    hover(menu->image5[3]);
    // Notes comes first, then the top-level links in the order they were added.
    EXPECT_EQ(shownCaptions(*menu), (QStringList{"Notes", "Kernel docs", "Resources"}));
    EXPECT_EQ(menu->Picture1->height(), 3 * kMenuRowHeight);
    // The list icon appears only beside a row whose entry has children.
    EXPECT_FALSE(menu->imgSubmenu[1]->isVisible()) << "no list, no icon";
    EXPECT_TRUE(menu->imgSubmenu[2]->isVisible());

    // The row with a list opens it level with itself; the first twelve show.
    menu->lblMenu_MouseMove(2);
    // Clicking a row that has a list opens the list and opens no URL.
    click(menu->lblMenu[2]);
    ASSERT_TRUE(menu->Picture2->isVisible());
    // Only kSubListRowLimit of the fifteen children get rows, and the list is that many row
    // heights tall.
    EXPECT_EQ(menu->subRows().size(), size_t(kSubListRowLimit));
    EXPECT_EQ(menu->Picture2->height(), kSubListRowLimit * kMenuRowHeight);
    // The list's top is the pull-down's top plus the row's offset inside it, so the list lines up
    // with the row that opened it.
    EXPECT_EQ(menu->Picture2->y(), menu->Picture1->y() + menu->lblMenu[2]->y());
    // The list starts at or right of the pull-down's right edge less one; if the pull-down spans x
    // 10 to 129, right() is 129 and the list starts at 128 or beyond.
    EXPECT_GE(menu->Picture2->x(), menu->Picture1->geometry().right() - 1);
    EXPECT_TRUE(opener.opened.empty());

    // Moving within the same row keeps the list; another row hides it.
    menu->lblMenu_MouseMove(2);
    EXPECT_TRUE(menu->Picture2->isVisible());
    // Moving to another row hides the list but keeps pull-down 3 open.
    menu->lblMenu_MouseMove(1);
    EXPECT_FALSE(menu->Picture2->isVisible());
    EXPECT_EQ(menu->openPullDown(), 3);

    // A second-level row opens its link and closes the menu.
    click(menu->lblMenu[2]);
    ASSERT_TRUE(menu->Picture2->isVisible());
    // Hovering sub-row 3 before clicking it, as a real pointer would.
    menu->lblSubMenu_MouseMove(3);
    EXPECT_TRUE(menu->lblSubMenu[3]->hovered());
    click(menu->lblSubMenu[3]);
    // Opening a second-level link closes the list and the whole menu.
    EXPECT_EQ(menu->openPullDown(), -1);
    EXPECT_FALSE(menu->Picture2->isVisible());

    // A row without a list opens its target at once.
    hover(menu->image5[3]);
    click(menu->lblMenu[1]);
    // The list row's target, Resource 3's, comes first, then Kernel docs from the plain row, in
    // click order.
    EXPECT_EQ(opener.opened,
              (std::vector<QUrl>{QUrl(QStringLiteral("https://r.example/3")),
                                 QUrl(QStringLiteral("https://www.kernel.org/doc/"))}));
    EXPECT_TRUE(ui.messages().empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(DrawnMenuTest, FlagWithoutLinksLeavesNotesAlone)
{
    MenuInputs inputs;
    inputs.hasWebLinks = true; // but the table is empty
    WidgetDrawnMenu* menu = attach(inputs);
    hover(menu->image5[3]);
    EXPECT_EQ(shownCaptions(*menu), QStringList{QStringLiteral("Notes")});
    // After the pull-down found no links, the menu's own copy of its setup has the flag cleared.
    EXPECT_FALSE(menu->setup().inputs.hasWebLinks);
    // Notes alone makes a one-row pull-down.
    EXPECT_EQ(menu->Picture1->height(), kMenuRowHeight);
}

TEST_F(DrawnMenuTest, PointerLeavingEveryPartClosesTheMenuAfterAMoment)
{
    WidgetDrawnMenu* menu = attach();
    hover(menu->image5[4]);
    ASSERT_EQ(menu->openPullDown(), 4);

    // From the picture into the pull-down: it stays.
    QCursor::setPos(menu->Picture1->mapToGlobal(QPoint(10, 10)));
    // Leaving the picture while the cursor is over the panel must not start a close.
    leave(menu->image5[4]);
    // Waiting 100 ms past the close delay, so a close that was wrongly scheduled would have
    // happened.
    settle(WidgetDrawnMenu::kCloseDelayMs + 100);
    EXPECT_EQ(menu->openPullDown(), 4);

    // Off every part: it closes, and forgets the pull-down.
    QCursor::setPos(host->mapToGlobal(QPoint(700, 500)));
    leave(menu->Picture1);
    // The close is delayed, so right after leaving the pull-down is still open.
    EXPECT_EQ(menu->openPullDown(), 4) << "not at once";
    settle(WidgetDrawnMenu::kCloseDelayMs + 100);
    EXPECT_EQ(menu->openPullDown(), -1);
    EXPECT_FALSE(menu->Picture1->isVisible());

    hover(menu->image5[4]);
    // After a close, hovering the same picture opens its pull-down again.
    EXPECT_EQ(menu->openPullDown(), 4) << "the same picture opens it again";
}

TEST_F(DrawnMenuTest, EscAClickElsewhereDeactivationAndModalWindowsCloseTheMenu)
{
    WidgetDrawnMenu* menu = attach();
    auto* content = new QLabel(QStringLiteral("content"), host.get());
    content->setGeometry(300, 300, 100, 30);
    content->show();

    hover(menu->image5[0]);
    // Esc is sent to another widget in the window, not to the menu, and still closes it.
    key(content, Qt::Key_Escape);
    EXPECT_EQ(menu->openPullDown(), -1) << "Esc wherever the focus is in the window";

    hover(menu->image5[0]);
    // A click inside the pull-down's own panel keeps it open, while a click on other content
    // closes it.
    click(menu->Picture1); // inside the menu: stays
    EXPECT_EQ(menu->openPullDown(), 0);
    click(content);
    EXPECT_EQ(menu->openPullDown(), -1);

    hover(menu->image5[0]);
    // The host losing activation closes the menu.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(host.get(), &deactivate);
    EXPECT_EQ(menu->openPullDown(), -1);

    hover(menu->image5[0]);
    // Showing a modal dialog closes the menu.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    EXPECT_EQ(menu->openPullDown(), -1);
    dialog.hide();

    hover(menu->image5[0]);
    // Hiding the host closes the menu.
    host->hide();
    EXPECT_EQ(menu->openPullDown(), -1);
}

TEST_F(DrawnMenuTest, KeyboardOpensMovesAndRunsRows)
{
    WidgetDrawnMenu* menu = attach();
    // The menu itself takes the focus so the keys below go to it directly.
    menu->setFocus();
    // Down with nothing open opens the first pull-down with its first row chosen.
    key(menu, Qt::Key_Down);
    ASSERT_EQ(menu->openPullDown(), 0);
    EXPECT_TRUE(menu->lblMenu[0]->hovered());
    key(menu, Qt::Key_Down);
    EXPECT_TRUE(menu->lblMenu[1]->hovered());
    EXPECT_FALSE(menu->lblMenu[0]->hovered());
    // From row 1, the first Up reaches row 0 and the second wraps to row 2, the last of the three
    // rows.
    key(menu, Qt::Key_Up);
    key(menu, Qt::Key_Up);
    EXPECT_TRUE(menu->lblMenu[2]->hovered()) << "wraps round";

    // Right moves to the next pull-down, past a disabled row.
    key(menu, Qt::Key_Right);
    EXPECT_EQ(menu->openPullDown(), 1);
    key(menu, Qt::Key_Down);
    // Select Font is the only enabled row in this pull-down, so Down cannot stop on row 1 and
    // lands back on row 0.
    EXPECT_TRUE(menu->lblMenu[0]->hovered()) << "Admin Preferences is skipped";
    key(menu, Qt::Key_Left);
    EXPECT_EQ(menu->openPullDown(), 0);

    // Enter runs the row: Check for Update asks first.
    home.write(QStringLiteral("setup.xml"),
               "<?xml version=\"1.0\"?>\n<SetupInfo>\n\t<GeneralSettings>\n"
               "\t\t<UpdateMessage>Ask?</UpdateMessage>\n"
               "\t</GeneralSettings>\n</SetupInfo>\n");
    // Down from row 0 of the first pull-down chooses row 1, Check for Update.
    key(menu, Qt::Key_Down);
    // The reply is queued so the question asked by Check for Update is answered No/Cancel and
    // nothing further runs.
    ui.answerNext(ResultNoOrCancel);
    key(menu, Qt::Key_Return);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Ask?"));
    // The question shows the setup.xml UpdateMessage text with OK and Cancel buttons, and the menu
    // has already closed.
    EXPECT_EQ(ui.messages()[0].style, OkCancel);
    EXPECT_EQ(menu->openPullDown(), -1);

    // Return with nothing open opens the first pull-down.
    key(menu, Qt::Key_Return);
    EXPECT_EQ(menu->openPullDown(), 0);
    key(menu, Qt::Key_Escape);
    EXPECT_EQ(menu->openPullDown(), -1);
}

// The window's shortcut for a key sequence, or null.
QShortcut* shortcutFor(QWidget* window, const QKeySequence& keys)
{
    // Searches every QShortcut object below the window, at any depth, and returns the first whose
    // key sequence matches.
    for (QShortcut* shortcut : window->findChildren<QShortcut*>())
        if (shortcut->key() == keys)
            return shortcut;
    return nullptr;
}

TEST_F(DrawnMenuTest, AltAndTheUnderlinedLetterOrF10OpenAPullDownAsAMenuBarDoes)
{
    WidgetDrawnMenu* menu = attach();
    auto* content = new QLabel(QStringLiteral("content"), host.get());
    // Strong focus so the label can hold the focus while the shortcuts are used.
    content->setFocusPolicy(Qt::StrongFocus);
    content->show();
    content->setFocus();
    QStringList letters;
    for (int i = 0; i < kPullDownCount; ++i) {
        const QChar letter = QLatin1Char(WidgetDrawnMenu::kTopKeys[size_t(i)]);
        // Each pull-down's access letter appears in its picture's caption, in any case.
        EXPECT_TRUE(menu->image5[size_t(i)]->caption().contains(letter, Qt::CaseInsensitive)) << i;
        letters << letter;
        QShortcut* shortcut = shortcutFor(host.get(), QKeySequence(Qt::ALT | Qt::Key(letter.unicode())));
        ASSERT_NE(shortcut, nullptr) << "Alt+" << letter.toLatin1();
        // A window-context shortcut works wherever the focus is inside the window.
        EXPECT_EQ(shortcut->context(), Qt::WindowShortcut) << "wherever the focus is in the window";
        // The activated signal is emitted directly, as the shortcut system does when the key
        // combination is pressed.
        emit shortcut->activated();
        EXPECT_EQ(menu->openPullDown(), i);
        // Opening by shortcut chooses the first row, as the keyboard Down does.
        EXPECT_TRUE(menu->lblMenu[0]->hovered()) << "its first row chosen";
    }
    letters.removeDuplicates();
    // After duplicates are removed the count is unchanged, so no two pull-downs share a letter.
    EXPECT_EQ(letters.size(), kPullDownCount) << "one letter per pull-down";
    // Neither Alt+E nor Alt+X may be taken by the menu, as the failure messages give their other
    // uses.
    EXPECT_EQ(shortcutFor(host.get(), QKeySequence(Qt::ALT | Qt::Key_E)), nullptr) << "Alt+E starts an exam";
    EXPECT_EQ(shortcutFor(host.get(), QKeySequence(Qt::ALT | Qt::Key_X)), nullptr) << "Alt+X ends the program";

    // The keys then work the open pull-down while the focus stays put.
    key(content, Qt::Key_Down);
    EXPECT_TRUE(menu->lblMenu[1]->hovered());
    key(content, Qt::Key_Escape);
    EXPECT_EQ(menu->openPullDown(), -1);
    // Either the focus stayed on the label, or the window is not active and holds no focus to
    // check.
    EXPECT_TRUE(content->hasFocus() || !host->isActiveWindow());

    // F10 opens the first pull-down and closes the open one.
    QShortcut* f10 = shortcutFor(host.get(), QKeySequence(Qt::Key_F10));
    ASSERT_NE(f10, nullptr);
    emit f10->activated();
    EXPECT_EQ(menu->openPullDown(), 0);
    EXPECT_TRUE(menu->lblMenu[0]->hovered());
    // F10 a second time closes the open pull-down.
    emit f10->activated();
    EXPECT_EQ(menu->openPullDown(), -1);
}

TEST_F(DrawnMenuTest, KeyboardEntersAndLeavesTheSecondLevelList)
{
    // A top-level entry without a target (id 1) and two children under it.
    bank.writer().addUserLink({1, 0, QStringLiteral("Resources"), std::nullopt});
    bank.writer().addUserLink({2, 1, QStringLiteral("First"), QStringLiteral("https://first.example/")});
    bank.writer().addUserLink({3, 1, QStringLiteral("Second"), QStringLiteral("https://second.example/")});
    MenuInputs inputs;
    inputs.hasWebLinks = true;
    WidgetDrawnMenu* menu = attach(inputs);
    // Pull-down 3 holds Notes and Resources.
    hover(menu->image5[3]);
    key(menu, Qt::Key_Down);
    // The first Down chooses row 0 and the second chooses row 1, Resources.
    key(menu, Qt::Key_Down);
    ASSERT_TRUE(menu->lblMenu[1]->hovered());
    // Right on a row with a list opens the list with its first row chosen.
    key(menu, Qt::Key_Right);
    ASSERT_TRUE(menu->Picture2->isVisible());
    EXPECT_TRUE(menu->lblSubMenu[0]->hovered());
    key(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->Picture2->isVisible());
    EXPECT_EQ(menu->openPullDown(), 3) << "Esc leaves the list first";
    // Return on Resources opens its list again.
    key(menu, Qt::Key_Return);
    ASSERT_TRUE(menu->Picture2->isVisible());
    key(menu, Qt::Key_Down);
    // Down chooses the second child, and Return opens its target and closes the whole menu.
    key(menu, Qt::Key_Return);
    EXPECT_EQ(opener.opened, std::vector<QUrl>{QUrl(QStringLiteral("https://second.example/"))});
    EXPECT_EQ(menu->openPullDown(), -1);
}

// Another program holding the exam: the links pull-down, a link's list and
// Credits say what could not be read, on which file and why in the program's
// words. The pull-down still opens with "Notes", and the links are read again
// at the next opening, once the file is free.
TEST_F(DrawnMenuTest, UnderAnotherProgramsLockTheMenuSaysWhatCouldNotBeRead)
{
    bank.writer().addUserLink({1, 0, QStringLiteral("Resources"), std::nullopt});
    bank.writer().addUserLink({2, 1, QStringLiteral("First"), QStringLiteral("https://first.example/")});
    ExamBankWriter::ExamRow exam;
    exam.code = QStringLiteral("EX1");
    exam.comment = QStringLiteral("Thanks.");
    bank.writer().addExam(exam);
    MenuInputs inputs;
    inputs.hasWebLinks = true;
    inputs.hasComment = true;
    WidgetDrawnMenu* menu = attach(inputs);
    // The reason text that follows each "could not be read" message, naming the exam database's
    // path.
    const QString why = QStringLiteral("\r\nThe exam database ") + bank.path()
        + QStringLiteral(" is in use by another program.\r\nClose the other program that uses it, then try again.");
    // A second connection to the same exam file, standing in for another program.
    db::Connection other = db::Connection::openFile(bank.path());

    // The exclusive transaction keeps the menu's connection from reading the file until ROLLBACK.
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    hover(menu->image5[3]);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("The web links could not be read.") + why});
    EXPECT_EQ(menu->openPullDown(), 3);
    // The pull-down still opens, showing only Notes.
    EXPECT_EQ(shownCaptions(*menu), QStringList{QStringLiteral("Notes")});
    other.exec(QStringLiteral("ROLLBACK"));
    // Closing the menu first, so the next hover opens it anew and reads the links again.
    menu->hideMenu();
    hover(menu->image5[3]);
    EXPECT_EQ(shownCaptions(*menu), (QStringList{"Notes", "Resources"})) << "read again once free";

    ui.clear();
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    // With the file locked again, clicking Resources reports the error and shows no list.
    click(menu->lblMenu[1]);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("The web links could not be read.") + why});
    EXPECT_FALSE(menu->Picture2->isVisible());

    ui.clear();
    hover(menu->image5[4]);
    ASSERT_EQ(shownCaptions(*menu), (QStringList{"Contact us", "About", "Credits", "Help"}));
    // lblMenu_Click is called directly for row 2, Credits, which reads the exam's comment from the
    // locked file.
    menu->lblMenu_Click(2);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("The credits could not be read.") + why});
    // Releasing the lock before the fixture's teardown.
    other.exec(QStringLiteral("ROLLBACK"));
}

TEST_F(DrawnMenuTest, RowColoursComeFromSetupWithThePaletteForInvalidOnes)
{
    // Three look strings, the first giving the row text colour, the second the hovered row colour;
    // the third is left empty. The first lacks the leading "&" the second has, and both are read.
    WidgetDrawnMenu* menu = attach({}, {QStringLiteral("H00000080"), QStringLiteral("&H00FF0000"), QString()});
    hover(menu->image5[0]);
    // "H00000080" gives red 0x80, so the lowest byte of the value is red.
    EXPECT_EQ(menu->lblMenu[0]->foreColour(), QColor(0x80, 0, 0));
    menu->lblMenu_MouseMove(0);
    // "&H00FF0000" gives blue 0xFF, so the third byte is blue.
    EXPECT_EQ(menu->lblMenu[0]->foreColour(), QColor(0, 0, 0xFF));
    menu->lblMenu_MouseMove(1);
    EXPECT_EQ(menu->lblMenu[0]->foreColour(), QColor(0x80, 0, 0)) << "the row left gets its colour back";
    // A new host and menu, because the first menu dies with the old host.
    host.reset();

    host = std::make_unique<QWidget>();
    host->show();
    menu = attach({}, {QStringLiteral("bad"), QStringLiteral(""), QString()});
    hover(menu->image5[0]);
    // "bad" is not a valid colour, so the row text falls back to the palette's WindowText.
    EXPECT_EQ(menu->lblMenu[0]->foreColour(), menu->palette().color(QPalette::WindowText));
    menu->lblMenu_MouseMove(0);
    // An empty hover colour falls back to the palette's Highlight.
    EXPECT_EQ(menu->lblMenu[0]->foreColour(), menu->palette().color(QPalette::Highlight));
}

TEST_F(DrawnMenuTest, PullDownIsPaintedFromThePictureStrips)
{
    // Top strip red, middle strip green, bottom strip blue.
    QImage picture(120, 284, QImage::Format_RGB32);
    // The 284-pixel picture is 24 red pixels, then 236 green, then 24 blue.
    QPainter painter(&picture);
    painter.fillRect(0, 0, 120, 24, Qt::red);
    painter.fillRect(0, 24, 120, 236, Qt::green);
    painter.fillRect(0, 260, 120, 24, Qt::blue);
    painter.end();
    QDir().mkpath(home.file(QStringLiteral("Icons")));
    // Saved in PNG format under the name attach loads the background from, so the pixmap must
    // still load whatever the suffix says.
    ASSERT_TRUE(picture.save(home.file(QStringLiteral("Icons/menuBgroundold.jpg")), "PNG"));

    WidgetDrawnMenu* menu = attach();
    hover(menu->image5[0]); // three rows: 78 pixels
    ASSERT_TRUE(menu->Picture1->hasPicture());
    const QImage shown = menu->Picture1->grab().toImage();
    // Three rows make 78 pixels, so kMenuRowHeight is 26 here.
    ASSERT_EQ(shown.height(), 78);
    // Sampled two pixels from the right, inside the one-pixel edge at the last column.
    auto colourAt = [&](int y) { return QColor(shown.pixel(shown.width() - 2, y)); };
    // y 2 lies in the top strip and y 30 and 60 in the middle strip.
    EXPECT_EQ(colourAt(2), QColor(Qt::red));
    EXPECT_EQ(colourAt(30), QColor(Qt::green));
    EXPECT_EQ(colourAt(60), QColor(Qt::green));
    EXPECT_EQ(colourAt(75), QColor(Qt::blue)) << "the bottom strip over the last middle strip";

    // An edge all round, so the window's texts beside the list never read
    // as part of its rows.
    const QRgb edge = menu->Picture1->palette().color(QPalette::Mid).rgb();
    const int right = shown.width() - 1;
    const int bottom = shown.height() - 1;
    // The middles of the left and right sides at y 30, the middles of the top and bottom rows, and
    // two opposite corners.
    for (const QPoint& at : {QPoint(0, 30), QPoint(right, 30), QPoint(right / 2, 0), QPoint(right / 2, bottom),
                             QPoint(0, 0), QPoint(right, bottom)})
        EXPECT_EQ(shown.pixel(at), edge) << at.x() << "," << at.y();
    // One pixel in from the left edge is already the picture's green.
    EXPECT_EQ(QColor(shown.pixel(1, 30)), QColor(Qt::green)) << "the edge is one pixel";
}
