/*
 * A modal window for writing a note on one question. It builds a header panel, a text box and
 * three buttons, reads the question's heading from the exam database and saves the text through
 * notestore when "Add Note" is pressed. open() creates the window, tags it, adds the request's
 * exam name and suffixes to the header captions, runs it modally and then deletes it. Earlier
 * notes on the question open in a frmPreviousNotes window, from the button or from a double click
 * in the text box, which an event filter catches. saveAtProgramEnd hands unsaved text to
 * keptnotes.
 */
#include "notes/windows/frmaddNote.h"

#include "foundation/DatabaseProblem.h"
#include "foundation/DebugLog.h"
#include "foundation/Messages.h"
#include "foundation/SharedState.h"
#include "foundation/UserWrite.h"
#include "foundation/WindowTag.h"
#include "foundation/windows/WidgetSkinning.h"
#include "notes/KeptNotes.h"
#include "notes/NoteStore.h"
#include "notes/windows/frmPreviousNotes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// Writes only while gStartup.gDebug is 1, with logDate() appended to the text.
void debugLine(const char* text)
{
    if (gStartup.gDebug == 1)
        WriteLog(QString::fromUtf8(text) + logDate());
}

// A database error gives its own message; any other exception gives what(), read as UTF-8.
QString describe(const std::exception& error)
{
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error))
        return dbError->message();
    return QString::fromUtf8(error.what());
}

} // namespace

// Form_Load uses m_header and the labels, so buildControls must run first.
frmaddNote::frmaddNote(const NoteWindowRequest& request, QWidget* owner) : QDialog(owner), m_request(request)
{
    buildControls();
    Form_Load();
}

void frmaddNote::buildControls()
{
    setObjectName(QStringLiteral("frmaddNote"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    // The members below copy m_header's pointers, so open() and the rest of the class reach the
    // labels by these names while the header helpers still take m_header.
    m_header = buildNoteHeader(this, QStringLiteral("Picture1"));
    Picture1 = m_header.panel;
    lblExamID = m_header.lblExamID;
    lblCategory = m_header.lblCategory;
    lblChapter = m_header.lblChapter;
    Line1 = m_header.Line1;
    Line2 = m_header.Line2;
    Shape1 = m_header.Shape1;

    txtNoteContents = new QPlainTextEdit(this);
    txtNoteContents->setObjectName(QStringLiteral("txtNoteContents"));
    txtNoteContents->setTabChangesFocus(true);
    // Mouse events land on the viewport, not on the edit itself, so the filter is installed there.
    txtNoteContents->viewport()->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("Add Note"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdPrevnotes = new QPushButton(QStringLiteral("Previous Note"), this);
    cmdPrevnotes->setObjectName(QStringLiteral("cmdPrevnotes"));
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Enter belongs to the note text; no button takes it from there.
    for (QPushButton* button : {Command1, cmdPrevnotes, Command2})
        button->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &frmaddNote::Command1_Click);
    connect(cmdPrevnotes, &QPushButton::clicked, this, &frmaddNote::cmdPrevnotes_Click);
    connect(Command2, &QPushButton::clicked, this, &frmaddNote::Command2_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrevnotes);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(Picture1);
    // Stretch factor 1: the text box takes the height left over when the dialog is resized.
    layout->addWidget(txtNoteContents, 1);
    layout->addLayout(buttons);
    resize(480, 360);
    txtNoteContents->setFocus();
}

void frmaddNote::Form_Load()
{
    debugLine("Loading....:Form_Load:frmAddNote");
    setWindowTitle(m_request.launch.gAppTitle);
    getCategory(m_request.questCode);
    skinWindow(this);
    paintNoteHeaderPanel(m_header);
    debugLine("Got Catagories and Skinning form....:Form_Load:frmAddNote");
}

void frmaddNote::getCategory(int questCode)
{
    setChapterFrameVisible(m_header, true);
    try {
        showNoteHeading(m_header, notestore::getCategory(m_request.launch.gQuizConnStr, questCode, true));
    } catch (const std::exception& error) {
        // The header stays empty; the note can still be written.
        WriteLog(describe(error) + QStringLiteral(":getCategory:frmAddNote: ") + logDateTime());
    }
}

// The heading from Form_Load is already in place here. For example, a lblExamID of "Exam" becomes
// "Exam - " followed by request.examName.
void frmaddNote::open(const NoteWindowRequest& request, QWidget* owner)
{
    // On the heap: an owner that goes while the window is open takes it along.
    QPointer<frmaddNote> window = new frmaddNote(request, owner);
    setWindowTag(window, request.tag);
    window->lblExamID->setText(window->lblExamID->text() + QStringLiteral(" - ") + request.examName);
    appendCaption(window->lblCategory, request.categorySuffix);
    appendCaption(window->lblChapter, request.chapterSuffix);
    // exec() returns only when the dialog closes. The QPointer is null if the owner deleted the
    // window meanwhile, so the tag is cleared and the window deleted only while it still exists.
    window->exec();
    if (window) {
        setWindowTag(window, QString());
        delete window.data();
    }
}

void frmaddNote::Command1_Click()
{
    debugLine("Entering Save note:Command1_Click:frmAddNote");
    QString message;
    const UserAccount account{m_request.launch.gQuizUserCode, m_request.launch.gQuizSysConnStr};
    // On success the dialog closes through accept(). On failure the text stays in the box, and a
    // message is shown only if SaveNote filled one in.
    if (notestore::SaveNote(m_request.launch.gQuizConnStr, account, m_request.questCode, txtNoteContents->toPlainText(),
                            QDate::currentDate(), message, nullptr, m_request.launch.gQuizExamCode)) {
        accept();
        return;
    }
    debugLine("Save failed:Command1_Click:frmAddNote");
    if (!message.isEmpty()) {
        if (gStartup.gDebug == 1)
            WriteLog(message);
        ShowMessage(message, gLogin.gAppName, OneButton, this);
    }
}

void frmaddNote::saveAtProgramEnd()
{
    // Nobody is left to be told: an empty box saves nothing; a note the exam
    // database cannot take is kept for the user's next login to the exam.
    const QString text = txtNoteContents->toPlainText();
    // Text made only of whitespace counts as empty.
    if (text.trimmed().isEmpty())
        return;
    keptnotes::TypedNote typed;
    typed.examCode = gLogin.gExamCode;
    typed.examPath = db::Connection::pathFromConnectionString(m_request.launch.gQuizConnStr);
    typed.password = m_request.launch.gQuizDbPassword;
    typed.account = UserAccount{m_request.launch.gQuizUserCode, m_request.launch.gQuizSysConnStr};
    typed.note.questCode = m_request.questCode;
    typed.note.day = QDate::currentDate();
    typed.note.text = text;
    // The box is cleared only when keptnotes took the note, so text it could not keep stays in the
    // box.
    if (keptnotes::saveAtProgramEnd(typed, keptfile::keepFolders(gStartup.gSysDbPath)))
        txtNoteContents->clear();
}

void frmaddNote::Command2_Click()
{
    debugLine("Unloading....:Command2_Click:frmAddNote");
    reject();
}

void frmaddNote::cmdPrevnotes_Click()
{
    debugLine("Preview Note clicked:cmdPrevNotes_Click:frmAddNote");
    // The window carries the tag "L" only while it is open. After exec() it is deleted whether or
    // not it still exists, because deleting a null pointer does nothing.
    QPointer<frmPreviousNotes> window = new frmPreviousNotes(m_request, this);
    setWindowTag(window, QStringLiteral("L"));
    window->txtDisp->setReadOnly(true);
    window->setWindowTitle(QStringLiteral("Previous Notes for this questions"));
    debugLine("Setting data:cmdPrevNotes_Click:frmAddNote");
    window->setNotesText(previousNotesText());
    window->exec();
    if (window)
        setWindowTag(window, QString());
    delete window.data();
    debugLine("unloading Previous notes:cmdPrevNotes_Click:frmAddNote");
}

// Unlike cmdPrevnotes_Click, this sets no tag, title or read-only state on the window.
void frmaddNote::txtNoteContents_DblClick()
{
    debugLine("Dopuble clicking on the TextBox :txtNoteContents_DblClick:frmAddNote");
    QPointer<frmPreviousNotes> window = new frmPreviousNotes(m_request, this);
    window->setNotesText(previousNotesText());
    window->exec();
    delete window.data();
}

// Gives the earlier notes as one text, or an empty string once a read error has been logged and
// shown.
QString frmaddNote::previousNotesText()
{
    try {
        return notestore::AnyNotesForThisQuestion(m_request.launch.gQuizConnStr, m_request.launch.gQuizUserCode,
                                                  m_request.questCode);
    } catch (const std::exception& error) {
        // The read has no handling of its own: logged and shown, and the
        // window shows no notes.
        const QString description = describe(error);
        WriteLog(description + QStringLiteral(":AnyNotesForThisQuestion:frmAddNote: ") + logDateTime());
        // The box names the exam database file taken from the connection string, along with the
        // error.
        ShowMessage(commandFailureText(QStringLiteral("The earlier notes of this question could not be read."),
                                       DatabaseFile::exam(db::Connection::pathFromConnectionString(
                                           m_request.launch.gQuizConnStr)),
                                       error),
                    gLogin.gAppName, OneButton, this);
        return QString();
    }
}

bool frmaddNote::eventFilter(QObject* watched, QEvent* event)
{
    // Only double clicks on the note box's viewport matter here; everything else passes straight
    // through.
    if (watched == txtNoteContents->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // After the box's own handling (the word under the pointer selected).
        QMetaObject::invokeMethod(this, &frmaddNote::txtNoteContents_DblClick, Qt::QueuedConnection);
    }
    // The event is never consumed: the base filter decides, and the text box still receives the
    // click.
    return QDialog::eventFilter(watched, event);
}
