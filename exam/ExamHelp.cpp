/*
 * Finds the help page and the files it names. examHelpFile turns the setup setting into a path
 * only when the link rules show it as a page. examHelpPage reads that path or falls back to
 * builtInHelpPage, and examHelpResource reads the files the page names. Failures end in an empty
 * result or the built-in text, never an error.
 */
#include "exam/ExamHelp.h"

#include "foundation/LinkTargets.h"
#include "foundation/ProgramFolder.h"
#include "foundation/Settings.h"
#include "platform/pages/ExamFile.h"
#include "platform/pages/FileLookup.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString examHelpFile()
{
    QString name;
    try {
        name = ReadSetting(QStringLiteral("SetupInfo/GeneralSettings/Help")).trimmed();
    } catch (const SettingError&) {
        // An unreadable setting counts as no help file.
        return QString();
    }
    // Judged by the link rules: anyone who can write the program folder can
    // name any file here.
    const LinkDecision help = decideLinkTarget(name, LinkSource::Help, programFolder());
    // Any decision but ShowPage yields "", which the callers take as no help file.
    return help.kind == LinkDecision::ShowPage ? help.url.toLocalFile() : QString();
}

QString examHelpPage()
{
    const QString path = examHelpFile();
    if (!path.isEmpty()) {
        // A file that cannot be read as a page falls through to the built-in text; its bytes are
        // decoded as UTF-8.
        if (const exam_file::Read file = exam_file::read(path, exam_file::Kind::Page))
            return QString::fromUtf8(file.bytes);
    }
    return builtInHelpPage();
}

QByteArray examHelpResource(const QUrl& name)
{
    // Only file URLs and names with no scheme pass, so an http link yields nothing.
    if (!name.isLocalFile() && !name.scheme().isEmpty())
        return {};
    QString path = name.isLocalFile() ? name.toLocalFile() : name.path();
    if (path.isEmpty())
        return {};
    if (QDir::isRelativePath(path)) {
        const QString help = examHelpFile();
        // With help at /p/help/h.html, "img/a.png" reads /p/help/img/a.png; with no help file it
        // is taken from the program folder.
        path = QDir(help.isEmpty() ? programFolder() : QFileInfo(help).path()).filePath(path);
    }
    const exam_file::Read file = exam_file::read(path, exam_file::Kind::Picture);
    // The real path is tested after the read, so a name leading out through ".." or a link yields
    // nothing.
    return file && realPathInside(file.realPath, programFolder()) ? file.bytes : QByteArray();
}

QString builtInHelpPage()
{
    return QStringLiteral("<html><body>"
                          "<h2>Taking an exam</h2>"
                          "<p><b>Next</b> and <b>Previous</b> move between the questions; your answer is recorded "
                          "each time you move. <b>Enter</b> moves on as Next does.</p>"
                          "<p><b>Mark Current Question</b> puts the question on the list that <b>Marked Questions</b> "
                          "opens; double-click a row to go back to it, or press <b>Escape</b> to close the list.</p>"
                          "<p><b>Take a break</b> stops the clock and hides the question until you untick it.</p>"
                          "<p><b>Review</b> ends the graded part of the exam: from then on answers can no longer be "
                          "changed, <b>Show Answer</b> shows the right ones and you can look at every question you "
                          "reached.</p>"
                          "<p><b>End Exam</b> records your progress and, for a simulated exam or a pretest, shows "
                          "your result, counted over all the questions of the exam.</p>"
                          "<p>In a simulated exam the clock counts down; when it reaches 00:00 the exam goes into "
                          "review by itself.</p>"
                          "</body></html>");
}
