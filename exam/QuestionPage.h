#pragma once

#include "foundation/ExamBank.h"

#include <QString>

// What a question's page is built from: the question's head row, the answer
// recorded for it, the launch record's font and paths, and the window's
// state. The page builders read nothing else.
struct PageInputs {
    int questCode = 0;
    ExamBank::QuestionHead head;
    QString recordedAnswer;   // column 2 of the question's row of the per-question list (gUserAnswer)
    int choiceOrder = 0;      // the row's choice-order variant (last column)
    bool showAnswer = false;  // the right answer is drawn on the page
    bool reviewMode = false;  // gReviewMode
    QString fontName;         // gQuizFontName
    int fontSize = 0;         // gQuizFontSize; pages write fontSize + 2 "px"
    QString examDbPath;       // gQuizExamDbPath: "images" lies beside it
    QString programFolder;    // where interactive.js, new.js and main.html live
    bool blockRightClick = false;  // gBlockRightClick == 1
    bool verdictKept = false;      // the right answer was shown on this visit: the page says the verdict stands
};

// A built page and the answer state that goes with it.
struct BuiltPage {
    QString html;             // the page to write into the question view; empty for a tree question
    bool treePage = false;    // show the frame page of the two tree pages (writeTreePages)
    QString leftHtm;          // tree question: the content of left.htm
    QString questionHtm;      // tree question: the content of Question.htm
    QString pageAnswer;       // PageAnswer after the page is built
    QString rightAnswer;      // gRightAnswer after the page is built
};

// Builds the page of a question: the page frame with the question text and
// the answer area of its type. Database errors reach the caller.
BuiltPage buildQuestionPage(ExamBank& bank, const PageInputs& inputs);

// Writes a tree question's pages into pagesFolder, the running program's own
// folder (never the program folder, which other users may write): left.htm
// and Question.htm (UTF-8 with a byte-order mark, their scripts and other
// relative addresses resolving in programFolder) and the frame page that
// shows them, a copy of programFolder's main.html; each whole or not at all.
// False when a page cannot be read or written, with the message that says
// so in problem; framePageUnread tells when it was the program folder's
// frame page that could not be read.
bool writeTreePages(const QString& pagesFolder, const QString& programFolder, const BuiltPage& page,
                    QString* problem = nullptr, bool* framePageUnread = nullptr);
// The frame page to show once they are written.
QString treeFramePage(const QString& pagesFolder);
// The two pages in pagesFolder that the frame page shows: left.htm, the
// answer frame, and Question.htm.
struct TreeFramePages {
    QString left;
    QString question;
};
TreeFramePages treeFramePages(const QString& pagesFolder);
