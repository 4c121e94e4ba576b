#pragma once

#include <QByteArray>
#include <QString>

// Files the program writes for itself (its own pages, kept answers, records):
// written whole or not at all, so a full disk never leaves an empty or cut
// file behind.

// Writes bytes to path through a new file beside it (mode 0600, made by this
// call, following no link), synced, then renamed over the name: a link or a
// file another user left under that name is replaced, never written through.
// Empty on success, else why in words ("the disk is full").
QString writeWholeFile(const QString& path, const QByteArray& bytes);

// Makes the file at path (mode 0600; an existing name, a link among them, is
// refused) holding bytes, synced to the disk. Nothing is left at path when it
// fails. Empty on success, else why in words.
QString writeNewFile(const QString& path, const QByteArray& bytes);

// "<what>\r\nThe file <path> could not be written: <why>.\r\n<what to do>"
QString fileWriteProblemText(const QString& what, const QString& path, const QString& why);

// Why a file could not be written, from errno, in words ("the disk is
// full"), as the texts above say it.
QString fileErrorInWords(int error);
