#pragma once

#include <QString>

// Appends one line to debug.log in the program folder. Never fails: a log
// that cannot be written (a full disk, a folder that cannot be written)
// has its line written to standard error instead, so logging never turns a
// handled error into a crash and no line is dropped without a trace. A log
// name that is a link, or a file that is not a regular file of one name, is
// not written either. Line breaks and other control characters of the text
// are written as visible escapes ("\r", "\n", "\x1b", "\u2028"): one call,
// one line.
void WriteLog(const QString& text);
// The same, and on standard error too whatever became of the log: for what
// the user loses (answers or a note that could be neither written nor kept).
void WriteLogAndStandardError(const QString& text);

// A text from outside (a page's report) as one log line can hold it: in
// double quotes, each control or format character, line separator, quote
// and backslash written as an escape ("\n", "\u202e"), and at most `most`
// characters of it, the whole length said when it is cut.
QString logQuoted(const QString& text, qsizetype most = 300);

// The date as debug lines write it ("dd/mm/yyyy").
QString logDate();
// The date and time as debug lines write it.
QString logDateTime();
