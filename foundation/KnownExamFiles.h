#pragma once

#include "foundation/FileStamp.h"

#include <QByteArray>
#include <QString>
#include <optional>

// What the program learnt of an exam file, kept for later sessions in the
// user's own store, so that a program started again does not read a large
// bank whole before its first exam: that the save check found the file
// sound, and what the draws read of its questions.
//
// A record is of one file at one stamp (device, inode, size, modification
// and change time; see FileStamp) and holds for that stamp only: a file
// changed, moved over or replaced since has another stamp, and is read
// again. The record lives in the user's own folder, never beside the exam,
// so whoever made the exam file cannot write it, and is trusted only while
// that folder and the record are the user's own and writable by nobody else
// (neither a link). A record that is damaged, cut short, of another version
// of the program, not a regular file or not the user's alone is ignored as if
// there were none: the file is read whole, and the record written afresh
// where the folder is the user's.
// Writing the store is best effort: when it fails, nothing is kept.
namespace known_exam_files {

// The folder of the store; "" (the default) keeps nothing beyond this
// session.
void keepIn(const QString& folder);
QString folder();

// The folder beside the user's settings store.
QString userStoreFolder();

// True when the save check found the file at this very stamp sound.
bool foundSound(const FileStamp& stamp);
void rememberSound(const FileStamp& stamp);

// What the draws read of the file at this very stamp, as rememberReads was
// handed it; nullopt when nothing is kept for it.
std::optional<QByteArray> readsAt(const FileStamp& stamp);
void rememberReads(const FileStamp& stamp, const QByteArray& reads);

// The program's own committed write took the file from one stamp to the
// other, and left it sound with its questions as they were: what was kept
// for the first holds for the second.
void carry(const FileStamp& before, const FileStamp& after);

} // namespace known_exam_files
