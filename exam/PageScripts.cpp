/*
 * Chooses, for each question type and interactive code, the program script and handlers a page
 * needs. It builds script expressions that probe for them and that capture and restore the page's
 * controls, and it words a file that did not come for the user. missingPageFile takes the probe's
 * result and the ready names, and gives the frame page or the script. pageFileState judges that
 * file on the disk and in the served files, and pageScriptProblemText turns its state into text.
 * pageControlsCapture's JSON is what pageControlsRestore accepts.
 */
#include "exam/PageScripts.h"

#include "platform/pages/ExamFile.h"
#include "platform/pages/PageAddress.h"
#include "platform/pages/ServedFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The tree answer frame's script is looked up in the program folder, just as interactive.js is.
const QString kTreeScript = QStringLiteral("new.js");

// The full path is compared with framePage. On a page that is not a tree, framePage is "", so any
// file is named as the answer script.
QString subjectOf(const PageScript& script, const QString& file)
{
    return file == script.framePage ? QStringLiteral("The tree question's frame page ")
                                    : QStringLiteral("The question page's answer script ");
}

} // namespace

// Types 1 to 3 use interactive.js with one handler, and their controls hold the answer. Type 4
// with code 1 or 3 uses it with the list handlers, so (4, 3) gives Add and Remove. Code 2 switches
// to new.js in frame "left" with main.html. Every other type or code gives nothing.
std::optional<PageScript> pageScriptFor(int questType, int interactiveCode, const QString& programFolder)
{
    const QDir folder(programFolder);
    PageScript page;
    page.script = folder.absoluteFilePath(kPageScriptName);
    page.readyName = kPageScriptName;
    switch (questType) {
    case 1:
        page.handlers = QStringList{QStringLiteral("do1")};
        page.controlsHoldTheAnswer = true;
        return page;
    case 2:
        page.handlers = QStringList{QStringLiteral("SaveText")};
        page.controlsHoldTheAnswer = true;
        return page;
    case 3:
        page.handlers = QStringList{QStringLiteral("SaveFillText")};
        page.controlsHoldTheAnswer = true;
        return page;
    case 4:
        switch (interactiveCode) {
        case 1:
            page.handlers = QStringList{QStringLiteral("Add1"), QStringLiteral("Remove"), QStringLiteral("MoveUp"),
                                        QStringLiteral("MoveDown")};
            return page;
        case 3:
            page.handlers = QStringList{QStringLiteral("Add"), QStringLiteral("Remove")};
            return page;
        case 2:
            page.script = folder.absoluteFilePath(kTreeScript);
            page.readyName = kTreeScript;
            page.handlers = QStringList{QStringLiteral("MoveNodes"), QStringLiteral("RemoveNodes")};
            page.frame = QStringLiteral("left");
            page.framePage = folder.absoluteFilePath(kTreeFramePageName);
            return page;
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

QString pageScriptProbe(const PageScript& script)
{
    // The names go in as JSON arrays, which read as script arrays.
    const auto array = [](const QStringList& texts) {
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
    };
    // The frame is checked first, and the handlers are then looked up on the frame's window rather
    // than the top one. A frame with no document or body yet, or one that throws on access, counts
    // as absent.
    return QStringLiteral("(function () {"
                          " var names = %1, frame = %2[0], w = window;"
                          " if (frame !== '') {"
                          "  try {"
                          "   w = window.frames[frame];"
                          "   if (!w || !w.document || !w.document.body) return 'frame';"
                          "  } catch (e) { return 'frame'; }"
                          " }"
                          " try {"
                          "  for (var i = 0; i < names.length; i++)"
                          "   if (typeof w[names[i]] !== 'function') return 'handlers';"
                          " } catch (e) { return 'handlers'; }"
                          " return 'ok';"
                          "})()")
        .arg(array(script.handlers), array(QStringList{script.frame}));
}

QString pageControlsCapture()
{
    // The index counts every input and textarea, including those not recorded, such as buttons.
    // restore can then find the same control by position in the same page.
    return QStringLiteral(
        "(function () {"
        " var all = document.querySelectorAll('input, textarea'), state = [];"
        " for (var i = 0; i < all.length; i++) {"
        "  var e = all[i];"
        "  if (e.type === 'checkbox' || e.type === 'radio') state.push({ i: i, checked: e.checked });"
        "  else if (e.tagName === 'TEXTAREA' || e.type === 'text') state.push({ i: i, value: e.value });"
        " }"
        " return JSON.stringify(state);"
        "})()");
}

// An entry whose index has no control is skipped. A choice's change calls its onclick and a text's
// change calls its onblur. A handler that throws does not stop the others.
QString pageControlsRestore(const QString& captured)
{
    QJsonParseError error{};
    const QJsonDocument state = QJsonDocument::fromJson(captured.toUtf8(), &error);
    // Invalid JSON or a non-array gives "", so nothing is run. An array is written back from the
    // parsed document, not from the captured text.
    if (error.error != QJsonParseError::NoError || !state.isArray())
        return QString();
    // Every control is set before any handler runs: a handler reports the
    // whole answer of the page.
    return QStringLiteral(
               "(function (state) {"
               " var all = document.querySelectorAll('input, textarea'), changed = [];"
               " for (var k = 0; k < state.length; k++) {"
               "  var s = state[k], e = all[s.i];"
               "  if (!e) continue;"
               "  if (typeof s.checked === 'boolean' && (e.type === 'checkbox' || e.type === 'radio')) {"
               "   if (e.checked !== s.checked) { e.checked = s.checked; changed.push([e, 'onclick']); }"
               "  } else if (typeof s.value === 'string' && e.value !== s.value) {"
               "   e.value = s.value; changed.push([e, 'onblur']);"
               "  }"
               " }"
               " for (var c = 0; c < changed.length; c++) {"
               "  try { if (typeof changed[c][0][changed[c][1]] === 'function') changed[c][0][changed[c][1]](); }"
               "  catch (x) {}"
               " }"
               " return 'ok';"
               "})(%1)")
        .arg(QString::fromUtf8(state.toJson(QJsonDocument::Compact)));
}

std::optional<QString> missingPageFile(const PageScript& script, const QStringList& ready, const QString& probe)
{
    // A tree page whose probe gives "frame" is missing main.html. "handlers", or any other result,
    // points at the script.
    if (ready.contains(script.readyName) || probe == QLatin1String("ok"))
        return std::nullopt;
    // On a page that is not a tree, framePage is "", so "frame" falls through to the script.
    if (probe == QLatin1String("frame") && !script.framePage.isEmpty())
        return script.framePage;
    return script.script;
}

PageFileState pageFileState(const QString& file, const ServedFiles& served)
{
    // The checks run in this order, and the first that fails names the state. A file too large is
    // thus never opened for the readability check.
    const QFileInfo info(file);
    if (!info.exists())
        return PageFileState::Missing;
    if (!info.isFile())
        return PageFileState::NotRegular;
    const ServedFiles::Found found = served.find(page_address::forFile(file), false);
    // A file that the served files do not find, or that they find from an origin other than the
    // program, counts as leading out.
    if (!found || found.origin != ServedFiles::Origin::Program)
        return PageFileState::LeadsOut;
    if (info.size() > exam_file::sizeBound(exam_file::Kind::Page))
        return PageFileState::TooLarge;
    if (!exam_file::isReadable(found.path, exam_file::Kind::Page))
        return PageFileState::Unreadable;
    return PageFileState::Usable;
}

QString pageScriptProblemText(const QString& what, const PageScript& script, const QString& file, PageFileState state)
{
    QString why;
    switch (state) {
    case PageFileState::Missing:
        why = QStringLiteral("could not be found");
        break;
    case PageFileState::NotRegular:
        why = QStringLiteral("was refused: it is not a regular file");
        break;
    case PageFileState::LeadsOut:
        why = QStringLiteral("was refused: it is a link that leads out of the program folder");
        break;
    case PageFileState::TooLarge:
        // Integer division truncates, so a bound a few bytes over 3 MB shows as 3.
        why = QStringLiteral("was refused: it is larger than %1 MB")
                  .arg(exam_file::sizeBound(exam_file::Kind::Page) / (1024 * 1024));
        break;
    case PageFileState::Unreadable:
        why = QStringLiteral("could not be read");
        break;
    case PageFileState::Usable:
        // A usable file did come to the disk and still did not answer, so the text blames its
        // contents.
        why = file == script.framePage
            ? QStringLiteral("does not hold the answer frame (it is damaged, or not the frame page of this program)")
            : QStringLiteral("did not run (it is damaged, or not an answer script of this program)");
        break;
    }
    // The parts are joined with CRLF, and the advice names only the file's name, not its full
    // path.
    return what + QStringLiteral("\r\n") + subjectOf(script, file) + file + QLatin1Char(' ') + why
        + QStringLiteral(": without it the page reports no answer.\r\nAsk the administrator to put back the "
                         "program's ")
        + QFileInfo(file).fileName()
        + QStringLiteral(" (ziduver-mkdata --static-files writes it anew), then try again.");
}

QString pageShownAgainText(const QString& what, const PageScript& script, const QString& file)
{
    // This has the same layout as the problem text, but the file is now there, so the advice is to
    // answer again rather than to ask for the file back.
    return what + QStringLiteral("\r\n") + subjectOf(script, file) + file
        + QStringLiteral(" was not there when the question was shown, so the page reported no answer; it is there "
                         "now, and the question is shown again.\r\nAnswer the question again.");
}
