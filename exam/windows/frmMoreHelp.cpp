/*
 * Shows one question's explanation in a dialog. load discards any window already loaded, fills the
 * single default instance with the question and runs Form_Load. Form_Load skins the window, blanks
 * the view and calls LoadExplanation, which reads the question's head row and builds the
 * explanation page. That page is written to a file in the program's own folder and navigated to;
 * if the file cannot be written, the page is written straight into the view. Back is re-enabled
 * after each navigation, and the kept page is written again when there is nothing to go back to.
 * Unloading, closing and done all close the exam connection.
 */
#include "exam/windows/frmMoreHelp.h"

#include "foundation/DatabaseProblem.h"
#include "foundation/DebugLog.h"
#include "foundation/ExamBank.h"
#include "foundation/Messages.h"
#include "foundation/ProgramFolder.h"
#include "foundation/SharedState.h"
#include "foundation/windows/WidgetSkinning.h"
#include "platform/browser/BrowserView.h"
#include "platform/pages/ServedFiles.h"
#include "platform/ui/DefaultInstance.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

frmMoreHelp& frmMoreHelp::load(const Question& question, QWidget* owner)
{
    // Only one explanation window exists at a time: the earlier one is hidden, its connection
    // closed and its instance discarded before the default instance is fetched.
    if (frmMoreHelp* previous = loaded())
        previous->unload();
    frmMoreHelp& window = DefaultInstance<frmMoreHelp>::get();
    // Adding Qt::Dialog to the flags keeps the window a separate dialog over the owner; setParent
    // alone would make it a child widget inside the owner.
    if (owner)
        window.setParent(owner, window.windowFlags() | Qt::Dialog);
    // The question must be stored before Form_Load, which reads its connection string, font and
    // paths.
    window.m_question = question;
    window.Form_Load();
    return window;
}

frmMoreHelp* frmMoreHelp::loaded()
{
    return DefaultInstance<frmMoreHelp>::find();
}

void frmMoreHelp::unload()
{
    hide();
    Form_QueryUnload();
    DefaultInstance<frmMoreHelp>::discard(this);
}

frmMoreHelp::frmMoreHelp() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmMoreHelp"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(640, 480);

    www2 = new BrowserView(this);
    www2->setObjectName(QStringLiteral("www2"));
    cmdBack = new QPushButton(QStringLiteral("&Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setEnabled(false);
    cmdOK = new QPushButton(QStringLiteral("&Close"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdBack, &QPushButton::clicked, this, &frmMoreHelp::cmdBack_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(www2, &BrowserView::navigationComplete, this, &frmMoreHelp::www2_NavigateComplete2);

    // The view takes the window's whole width less a small margin; the two
    // buttons sit on one line below it, centred.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 5, 6);
    layout->addWidget(www2, 1);
    layout->addLayout(buttons);
}

void frmMoreHelp::Form_Load()
{
    skinWindow(this);
    setStyleSheet(styleSheet() + QStringLiteral("\n#frmMoreHelp { background-color: rgb(218, 218, 218); }"));
    www2->setContextMenuBlocked(gStartup.gBlockRightClick == 1);
    // The view is blanked first, so nothing else shows when the question has no row or the read
    // fails.
    www2->navigate(QStringLiteral("about:blank"));
    LoadExplanation();
    setWindowTitle(gLogin.gAppTitle + QStringLiteral(" - Explanation"));
}

void frmMoreHelp::LoadExplanation()
{
    try {
        // The connection is opened only when it is closed; Form_QueryUnload closes it, so every
        // load after an unload opens it again.
        if (!m_exam.isOpen())
            m_exam = db::Connection::open(m_question.connectionString);
        ExamBank bank(m_exam);
        // No row: the view stays blank.
        if (const std::optional<ExamBank::QuestionHead> head = bank.questionHead(m_question.questCode))
            ShowExplanation(head->explanation);
    } catch (const std::exception& error) {
        WriteLog(QString::fromUtf8(error.what()) + QStringLiteral(":LoadExplanation: frmMoreHelp: Date/Time :")
                 + logDateTime());
        // The message names the open connection's file, or the question's exam path when opening
        // the connection itself failed.
        ShowMessage(commandFailureText(QStringLiteral("The explanation could not be read."),
                                       DatabaseFile::exam(m_exam.isOpen() ? m_exam.path() : m_question.examDbPath), error),
                    gLogin.gAppName, OneButton, this);
    }
}

void frmMoreHelp::ShowExplanation(const QString& text)
{
    BuildExplanationHtml(text);
}

void frmMoreHelp::BuildExplanationHtml(const QString& text)
{
    ExplanationInputs inputs;
    inputs.explanation = text;
    inputs.fontName = m_question.fontName;
    inputs.fontSize = m_question.fontSize;
    inputs.examDbPath = m_question.examDbPath;
    inputs.programFolder = programFolder();
    inputs.blockRightClick = gStartup.gBlockRightClick == 1;
    // The built page is kept so that Back can write it again when there is no earlier page.
    m_explanationHtml = ::BuildExplanationHtml(inputs);
    // The program's own folder, never the program folder, which other users
    // may write.
    const QString pages = servedPageFiles().ownFolder();
    QString problem;
    if (writeExplanationFile(pages, programFolder(), m_explanationHtml, &problem)) {
        www2->navigate(QUrl::fromLocalFile(explanationFilePath(pages)));
        return;
    }
    // The page still shows, only without its file.
    reportError(problem, "BuildExplanationHtml");
    // The base address is the program folder, so the page's scripts and relative addresses still
    // resolve as they would from the file.
    www2->writeHtml(m_explanationHtml, QUrl::fromLocalFile(programFolder() + QLatin1Char('/')));
}

void frmMoreHelp::www2_NavigateComplete2(const QUrl& url)
{
    cmdBack->setEnabled(explanationBackEnabled(url, servedPageFiles().ownFolder()));
}

void frmMoreHelp::cmdBack_Click()
{
    // Nowhere to go back to: the explanation is written again.
    if (!www2->goBack()) {
        rewriteExplanation();
        return;
    }
    // goBack returns before the page loads; waiting lets locationUrl report where it landed.
    // Landing on the blank page from Form_Load means the explanation has gone from view.
    www2->waitForLoad();
    if (www2->locationUrl() == QLatin1String("about:blank"))
        rewriteExplanation();
}

void frmMoreHelp::rewriteExplanation()
{
    www2->writeHtml(explanationRewritePage(m_explanationHtml), QUrl::fromLocalFile(programFolder() + QLatin1Char('/')));
    // After a rewrite the view shows the explanation as its first page again, so Back has nowhere
    // to go.
    cmdBack->setEnabled(false);
}

void frmMoreHelp::reportError(const QString& text, const char* procedure)
{
    WriteLog(text + QLatin1Char(':') + QLatin1String(procedure) + QStringLiteral(": frmMoreHelp: Date/Time :")
             + logDateTime());
    ShowMessage(text, gLogin.gAppName, OneButton, this);
}

void frmMoreHelp::Form_QueryUnload()
{
    m_exam.close();
}

void frmMoreHelp::closeEvent(QCloseEvent* event)
{
    // Closing by the title bar also passes through here, so the connection is closed on every way
    // out.
    Form_QueryUnload();
    QDialog::closeEvent(event);
}

void frmMoreHelp::done(int result)
{
    Form_QueryUnload();
    QDialog::done(result);
}
