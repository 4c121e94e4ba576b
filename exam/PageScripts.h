#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <optional>

class ServedFiles;

// The program's script through which a question page reports its answer
// (interactive.js, or new.js in the tree question's answer frame, which the
// frame page main.html holds). A page whose script never came (missing,
// refused, or stopped by an error) reports nothing, and its answer would be
// judged blank: the window judges no answer of such a page.
//
// A script says it is ready (StatusChannel's ready event). An installation's
// own script written before that says nothing; its page counts as served
// when every handler its controls call is there.
// The program folder's files by name: the question pages' script and the tree
// question's frame page.
inline constexpr QLatin1String kPageScriptName("interactive.js");
inline constexpr QLatin1String kTreeFramePageName("main.html");

struct PageScript {
    QString script;       // the script's file in the program folder
    QString readyName;    // the name it says it is ready by
    QStringList handlers; // what the page's controls call
    QString frame;        // the frame it runs in: "" the page itself, "left" the tree's answer frame
    QString framePage;    // the tree: the frame page's file (main.html); "" otherwise
    // The page's own controls (choices, text boxes) hold what the user gave
    // without the script; the list and tree pages move nothing without it.
    bool controlsHoldTheAnswer = false;
};

// The script a page of the question type needs; nothing for a page that has
// no answer to report.
std::optional<PageScript> pageScriptFor(int questType, int interactiveCode, const QString& programFolder);

// A script expression run in the page's top document: "frame" when the
// answer frame is not there, "handlers" when a handler is not, else "ok".
QString pageScriptProbe(const PageScript& script);

// What the user gave on the page's own controls, so that the page shown
// anew shows it again: a script expression that gives the state of every
// choice and text box of the page's top document as JSON, and one that puts
// such a state back into the same page shown anew and runs each changed
// control's own handler (which reports it, once the script is there).
QString pageControlsCapture();
// "" when the state is no such JSON.
QString pageControlsRestore(const QString& captured);

// The file that did not come, from the scripts that said they are ready and,
// when this one did not, the probe's result: the frame page when the answer
// frame is not there, else the script. Nothing when the script is there.
std::optional<QString> missingPageFile(const PageScript& script, const QStringList& ready, const QString& probe);

// How a file the page needs stands on the disk, as the served files see it.
enum class PageFileState {
    Usable,     // a regular file of the program folder that pages get
    Missing,    // nothing there (or a link to nothing)
    NotRegular, // a folder, a FIFO, a device
    LeadsOut,   // a link that leads out of the program folder
    TooLarge,   // beyond the bound of a page's file
    Unreadable, // it cannot be opened
};
PageFileState pageFileState(const QString& file, const ServedFiles& served);

// "<what failed>", then the file, why it did not come (its state; a usable
// one did not run), and what to do: ask for the program's file back, then
// try again.
QString pageScriptProblemText(const QString& what, const PageScript& script, const QString& file, PageFileState state);
// "<what failed>", then that the file did not come when the question was
// shown but is there now, so the question was shown again to be answered
// again (a list or tree page, which moved nothing without it).
QString pageShownAgainText(const QString& what, const PageScript& script, const QString& file);
