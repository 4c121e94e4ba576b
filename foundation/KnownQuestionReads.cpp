#include "foundation/KnownQuestionReads.h"

#include "foundation/KnownExamFiles.h"
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <memory>
#include <utility>
#include <vector>

namespace known_question_reads {

namespace {

// What was read of the questions of the one file read last: the pool codes
// per category and the count of the bank, with the file's stamp when they
// were read; `stored` when the user's store holds them as they are.
struct KeptQuestionReads {
    std::optional<FileStamp> stamp;
    std::vector<std::pair<QVariant, ExamBank::PoolCodes>> categories;
    std::optional<int> questionCount;
    bool stored = false;
};

KeptQuestionReads& keptQuestionReads()
{
    static KeptQuestionReads kept;
    return kept;
}

// The reads kept for the file at this stamp: those of any other are dropped.
KeptQuestionReads& keptAt(const FileStamp& stamp)
{
    KeptQuestionReads& kept = keptQuestionReads();
    if (kept.stamp != stamp)
        kept = KeptQuestionReads{stamp, {}, std::nullopt, false};
    kept.stored = false;
    return kept;
}

// The reads as the store keeps them. A category code is kept as the
// category row holds it: a whole number, a real or a text (a NULL code
// matches no question, and is read each time).
constexpr quint32 kReadsMagic = 0x5a4b5152;
enum : quint8 { kWhole = 1, kReal = 2, kText = 3 };

QByteArray encodedReads(const KeptQuestionReads& kept)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kReadsMagic << bool(kept.questionCount) << qint32(kept.questionCount.value_or(0));
    quint32 categories = 0;
    for (const auto& [category, codes] : kept.categories)
        categories += category.typeId() == QMetaType::LongLong || category.typeId() == QMetaType::Double
            || category.typeId() == QMetaType::QString;
    out << categories;
    for (const auto& [category, codes] : kept.categories) {
        if (category.typeId() == QMetaType::LongLong)
            out << quint8(kWhole) << category.toLongLong();
        else if (category.typeId() == QMetaType::Double)
            out << quint8(kReal) << category.toDouble();
        else if (category.typeId() == QMetaType::QString)
            out << quint8(kText) << category.toString();
        else
            continue;
        out << quint32(codes->size());
        for (const ExamBank::PoolCode& code : *codes)
            out << code.row << qint32(code.code);
    }
    return bytes;
}

// The reads of a stored record; nullopt when they do not read as written.
std::optional<KeptQuestionReads> decodedReads(const FileStamp& stamp, const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    bool hasCount = false;
    qint32 count = 0;
    quint32 categories = 0;
    in >> magic >> hasCount >> count >> categories;
    if (in.status() != QDataStream::Ok || magic != kReadsMagic)
        return std::nullopt;
    KeptQuestionReads kept{stamp, {}, hasCount ? std::optional<int>(count) : std::nullopt, true};
    for (quint32 c = 0; c < categories && in.status() == QDataStream::Ok; ++c) {
        quint8 tag = 0;
        in >> tag;
        QVariant category;
        if (tag == kWhole) {
            qint64 value = 0;
            in >> value;
            category = value;
        } else if (tag == kReal) {
            double value = 0;
            in >> value;
            category = value;
        } else if (tag == kText) {
            QString value;
            in >> value;
            category = value;
        } else {
            return std::nullopt;
        }
        quint32 size = 0;
        in >> size;
        // No more codes than the bytes left can hold.
        constexpr qint64 kCodeBytes = sizeof(qint64) + sizeof(qint32);
        if (in.status() != QDataStream::Ok || qint64(size) * kCodeBytes > bytes.size() - in.device()->pos())
            return std::nullopt;
        auto codes = std::make_shared<std::vector<ExamBank::PoolCode>>(size);
        for (ExamBank::PoolCode& code : *codes) {
            qint32 value = 0;
            in >> code.row >> value;
            code.code = value;
        }
        kept.categories.emplace_back(category, std::move(codes));
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return kept;
}

// The stamp the user's store was last asked about: asked once per stamp, so
// a file with no record (or a record refused) costs one look, not one per
// category.
std::optional<FileStamp>& askedOfStore()
{
    static std::optional<FileStamp> stamp;
    return stamp;
}

// The reads kept for the file at this stamp: this session's, else those an
// earlier session left in the user's store.
const KeptQuestionReads& keptOrStored(const FileStamp& stamp)
{
    KeptQuestionReads& kept = keptQuestionReads();
    if (kept.stamp == stamp || askedOfStore() == stamp)
        return kept;
    askedOfStore() = stamp;
    if (const std::optional<QByteArray> bytes = known_exam_files::readsAt(stamp))
        if (std::optional<KeptQuestionReads> stored = decodedReads(stamp, *bytes))
            kept = std::move(*stored);
    return kept;
}

} // namespace

// The file as it stands, when codes read from it may be kept: not in a
// transaction of this connection (its changes are not in the file yet), not
// a write-ahead-log file (whose changes leave the file itself as it was),
// and not changed within the file system's last clock step (a change in the
// same step could leave the stamp as it was).
std::optional<FileStamp> keepableStamp(db::Connection& exam)
{
    if (exam.inTransaction())
        return std::nullopt;
    std::optional<FileStamp> stamp = databaseFileStampOf(exam);
    if (!stamp || !stamp->settled())
        return std::nullopt;
    return stamp;
}

ExamBank::PoolCodes poolCodes(const FileStamp& stamp, const QVariant& category)
{
    const KeptQuestionReads& kept = keptOrStored(stamp);
    if (kept.stamp != stamp)
        return nullptr;
    for (const auto& [code, codes] : kept.categories)
        if (code == category && code.typeId() == category.typeId())
            return codes;
    return nullptr;
}

std::optional<int> questionCount(const FileStamp& stamp)
{
    const KeptQuestionReads& kept = keptOrStored(stamp);
    return kept.stamp == stamp ? kept.questionCount : std::nullopt;
}

void keepPoolCodes(const QString& path, const FileStamp& read, const QVariant& category,
                   const ExamBank::PoolCodes& codes)
{
    if (fileStampOf(path) == read)
        keptAt(read).categories.emplace_back(category, codes);
}

void keepQuestionCount(const QString& path, const FileStamp& read, int count)
{
    if (fileStampOf(path) == read)
        keptAt(read).questionCount = count;
}

void carry(const FileStamp& before, const FileStamp& after)
{
    KeptQuestionReads& kept = keptQuestionReads();
    if (kept.stamp == before)
        kept.stamp = after;
}

void storeForLaterSessions()
{
    KeptQuestionReads& kept = keptQuestionReads();
    if (!kept.stamp || kept.stored || known_exam_files::folder().isEmpty())
        return;
    known_exam_files::rememberReads(*kept.stamp, encodedReads(kept));
    kept.stored = true;
}

void forget()
{
    keptQuestionReads() = {};
    askedOfStore().reset();
}

} // namespace known_question_reads
