/*
 * Supplies the texts of the exam's help windows. Question types map to setup keys whose
 * instruction text is read with "" as the fallback. The explanation page is built from the
 * question's text, images, program-folder marker and font, then sanitized. Helpers decide when the
 * explanation window's Back button applies, and write the page into the pages folder.
 */
#include "exam/HelpTexts.h"

#include "exam/AnswerPages.h"
#include "exam/QuestionDisplay.h"
#include "foundation/QuestionMarkup.h"
#include "foundation/Settings.h"
#include "foundation/TextRules.h"
#include "foundation/WholeFile.h"
#include "platform/pages/HtmlSanitizer.h"
#include "platform/pages/PageAddress.h"
#include "platform/pages/WrittenPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

const char* const kInstructionRoot = "SetupInfo/ExamEngineSettings/QuestionTypeInstructions/";

QString instructionKey(const char* name)
{
    // Example: "MultipleChoice" gives the root path followed by "MultipleChoice".
    return QLatin1String(kInstructionRoot) + QLatin1String(name);
}

// The head of the page up to the font family of its paragraph.
const QString kPlainHead = QStringLiteral("<html><HEAD> </HEAD> <body topmargin=0><p Style = \"font-family: ");
// Ends with the same open font-family style as kPlainHead, so BuildExplanationHtml can append the
// font to either head.
const QString kBlockingHead = QStringLiteral(
    "<html><HEAD> <SCRIPT> function right(e) { if (navigator.appName == 'Netscape' && (e.which == 3 || e.which == "
    "2)) return false; else if (navigator.appName == 'Microsoft Internet Explorer' && (event.button == 2 || "
    "event.button == 3)) { alert(\"Sorry, you don't have permission to do this.\"); return false; } return true; } "
    "document.onmousedown=right; document.onmouseup=right; if (document.layers) "
    "window.captureEvents(Event.MOUSEDOWN); if (document.layers) "
    "window.captureEvents(Event.MOUSEUP);window.onmousedown=right;window.onmouseup=right;</script></HEAD> <body "
    "ondragstart=\"return false\" onselectstart=\"return false\" topmargin=0><p Style = \"font-family: ");

// The program folder as a page address ending in "/".
QUrl programFolderAddress(const QString& programFolder)
{
    const QString folder = QDir(programFolder).absolutePath();
    // The trailing "/" makes relative addresses resolve inside the folder, not in its parent.
    // Example: "/opt/app" becomes the address of "/opt/app/".
    return page_address::forFile(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// The same, safe inside an attribute value in either kind of quotes.
QString programFolderUrl(const QString& programFolder)
{
    return htmlAttributeEscaped(programFolderAddress(programFolder).toString(QUrl::FullyEncoded));
}

} // namespace

QuestionInstruction questionInstruction(int questType, int interactiveCode)
{
    // The question type is checked first; interactiveCode matters only for other types. Example:
    // type 4 with code 7 gives SelectAndPlace.
    switch (questType) {
    case 1:
        return {InstructionBox::Multiple, instructionKey("MultipleChoice")};
    case 2:
        return {InstructionBox::Essay, instructionKey("Essay")};
    case 3:
        return {InstructionBox::FillInBlank, instructionKey("FillInTheBlank")};
    default:
        break;
    }
    switch (interactiveCode) {
    case 1:
        return {InstructionBox::Interactive, instructionKey("OrderedList")};
    case 2:
        return {InstructionBox::Interactive, instructionKey("Tree")};
    default:
        return {InstructionBox::Interactive, instructionKey("SelectAndPlace")};
    }
}

QString readInstructionText(const QString& settingKey)
{
    try {
        // Any SettingError gives "", so a missing key shows an empty box instead of failing.
        return ReadSetting(settingKey);
    } catch (const SettingError&) {
        return QString();
    }
}

QString KeepLettersOnly(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        // The A–Z test on the upper-case form drops digits, tabs and letters outside A–Z such as
        // "é".
        const bool letter = upper >= QLatin1Char('A') && upper <= QLatin1Char('Z');
        if (letter || c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            kept += c;
    }
    // One left-to-right pass: three blanks become two.
    kept.replace(QLatin1String("  "), QLatin1String(" "));
    return kept;
}

QString BuildExplanationHtml(const ExplanationInputs& inputs)
{
    PageStyle style;
    style.fontName = inputs.fontName;
    // Example: font size 10 is written as 12px.
    style.fontPx = inputs.fontSize + 2;
    style.examFolder = inputs.examDbPath.isEmpty() ? QString() : examFolder(inputs.examDbPath);

    QString text = inputs.explanation;
    if (trimBlanks(text).isEmpty())
        text = QStringLiteral("No explanation given");
    // Images are resolved before the "[localpath]" marker, list styling and line breaks are
    // applied. The sanitizer then runs last, over everything inserted.
    QString html = replaceImageMarkers(text, style.examFolder, [](const MarkedImage& image) {
        return QStringLiteral("<br> ") + imageElement(image) + QStringLiteral("<br>");
    });
    // Only the marker changes: "and/or", "1/2" and "<br/>" stay as written.
    html.replace(QLatin1String("[localpath]"), programFolderUrl(inputs.programFolder));
    html = StyleListTags(html, style);
    // CR LF is replaced before a lone CR, so the pair becomes one "<br>" and not two. A lone LF is
    // left unchanged.
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    SanitizeRules rules;
    rules.examFolder = style.examFolder;
    html = html_sanitizer::fragment(html, rules);

    // The font name is escaped because it sits inside the quoted style attribute.
    return (inputs.blockRightClick ? kBlockingHead : kPlainHead) + htmlAttributeEscaped(style.fontName)
        + QStringLiteral("; font-size:") + QString::number(style.fontPx) + QStringLiteral("px\">") + trimBlanks(html)
        + QStringLiteral("</p></body></html>");
}

QString explanationRewritePage(const QString& explanationHtml)
{
    return QStringLiteral("<html><body>") + explanationHtml + QStringLiteral("</body></html>");
}

bool explanationBackEnabled(const QUrl& shown, const QString& pagesFolder)
{
    // The blank start page counts as having nowhere to go back to.
    if (shown.isEmpty() || shown.toString().contains(QLatin1String("about:blank")))
        return false;
    if (!shown.isLocalFile())
        return true;
    // The view names a file by its real path; the folder may be named
    // through a link.
    const QFileInfo page(shown.toLocalFile());
    const QFileInfo explanation(explanationFilePath(pagesFolder));
    if (page.absoluteFilePath() == explanation.absoluteFilePath())
        return false;
    const QString real = page.canonicalFilePath();
    // A local page that does not exist has no canonical path, and it keeps Back enabled.
    return real.isEmpty() || real != explanation.canonicalFilePath();
}

QString explanationFilePath(const QString& pagesFolder)
{
    return QDir(pagesFolder).filePath(QStringLiteral("explanation.html"));
}

bool writeExplanationFile(const QString& pagesFolder, const QString& programFolder, const QString& html,
                          QString* problem)
{
    const QString path = explanationFilePath(pagesFolder);
    // writeWholeFile returns "" on success, or the reason it failed.
    const QString why = writeWholeFile(path, written_page::fileContent(html, programFolderAddress(programFolder)));
    if (why.isEmpty())
        return true;
    if (problem)
        *problem = fileWriteProblemText(QStringLiteral("The explanation's page file could not be saved."), path, why);
    return false;
}
