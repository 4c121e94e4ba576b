#pragma once

#include "foundation/ExamBank.h"
#include "foundation/FileStamp.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
}

// What the draws read of the questions of the exam file read last (each
// category's pool codes and the count of the bank), kept while the file is
// at the stamp they were read at (see FileStamp): a second exam on the same
// bank reads none of them again, nor, through the user's store
// (KnownExamFiles), the first exam of a later session.
namespace known_question_reads {

// The file as it stands, when reads of it may be kept; nullopt otherwise.
std::optional<FileStamp> keepableStamp(db::Connection& exam);

// A category's codes read from the file at this stamp, in this session or
// an earlier one; null when none are kept. The category matches by value
// and type, as the category row holds it.
ExamBank::PoolCodes poolCodes(const FileStamp& stamp, const QVariant& category);
// The bank's question count read at this stamp; nullopt when not kept.
std::optional<int> questionCount(const FileStamp& stamp);

// Keeps what was read at `read`, when the file at path is still at that
// stamp (a change while it was read leaves nothing kept).
void keepPoolCodes(const QString& path, const FileStamp& read, const QVariant& category,
                   const ExamBank::PoolCodes& codes);
void keepQuestionCount(const QString& path, const FileStamp& read, int count);

// The program's own committed write took the file from one stamp to the
// other without changing a question: what was kept holds for the second.
void carry(const FileStamp& before, const FileStamp& after);
// Hands what is kept to the user's store, once.
void storeForLaterSessions();
// Forgets what is kept (tests).
void forget();

} // namespace known_question_reads
