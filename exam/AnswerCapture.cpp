#include "exam/AnswerCheck.h"

#include "exam/ListAnswer.h"
#include "foundation/DebugLog.h"

namespace {

// "~" with blanks (spaces) around it still empties the answer.
bool isEmptyReport(const QString& report)
{
    qsizetype begin = 0;
    qsizetype end = report.size();
    while (begin < end && report[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && report[end - 1] == QLatin1Char(' '))
        --end;
    return end - begin == 1 && report[begin] == QLatin1Char('~');
}

// An interactive page hands its list over as JSON; a list page's script
// that knows no JSON sends the texts joined by ",". The window keeps the
// recorded form. A report that is no such list is no answer, and goes to the
// log so that it leaves a trace.
QString interactiveAnswer(int interactiveCode, const QString& report)
{
    switch (interactiveCode) {
    case 1:
    case 3:
        if (const std::optional<QStringList> items = list_answer::itemsFromAnyReport(report))
            return list_answer::joinItems(*items);
        break;
    case 2:
        if (const std::optional<TreeAnswer> tree = list_answer::treeFromReport(report))
            return list_answer::joinTree(*tree);
        break;
    default:
        break;
    }
    WriteLog(QStringLiteral("A report of the question page (interactive kind %1) is no answer and was dropped: ")
                 .arg(interactiveCode)
             + logQuoted(report) + QStringLiteral(" : applyPageReport : Date/Time :") + logDateTime());
    return QString();
}

} // namespace

void applyPageReport(QString& pageAnswer, int questType, int interactiveCode, const QString& report)
{
    // "DONE" is what the browser itself shows when a page has loaded, so it
    // can never be an answer.
    if (report.isEmpty() || report.toUpper() == QLatin1String("DONE"))
        return;
    const bool empties = isEmptyReport(report);
    switch (questType) {
    case 1:
    case 3:
        pageAnswer = empties ? QString() : report;
        break;
    case 4:
        pageAnswer = empties ? QString() : interactiveAnswer(interactiveCode, report);
        break;
    case 2:
        // An essay arrives in pieces.
        pageAnswer = empties ? QString() : pageAnswer + report;
        break;
    default:
        break;
    }
}
