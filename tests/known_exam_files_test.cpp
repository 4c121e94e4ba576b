#include "foundation/KnownExamFiles.h"

#include "exam/CategoryMap.h"
#include "exam/ExamSaveCheck.h"
#include "exam/QuestionList.h"
#include "exam/QuestionSetBuilder.h"
#include "foundation/ExamBank.h"
#include "platform/db/Connection.h"
#include "tests/support/ExamBankFixture.h"
#include "tests/support/SeededRandomSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QString kDamaged = QStringLiteral("This exam cannot start, because its exam database is damaged.\r\n"
                                        "The exam database ");

// The user's store in a folder of its own while the object lives.
class Store {
public:
    Store() { known_exam_files::keepIn(m_dir.path()); }
    ~Store() { known_exam_files::keepIn({}); }
    QString file(const char* suffix) const
    {
        const QStringList names = QDir(m_dir.path()).entryList({QStringLiteral("*.") + QLatin1String(suffix)},
                                                              QDir::Files | QDir::System | QDir::Dirs
                                                                  | QDir::NoDotAndDotDot);
        return names.size() == 1 ? QDir(m_dir.path()).filePath(names.first()) : QString();
    }

private:
    QTemporaryDir m_dir;
};

// What the program keeps in memory goes, as in a program started anew.
void newSession()
{
    forgetSoundExamFiles();
    ExamBank::forgetPoolCodes();
}

// What one Start read of the file: whole-file checks, categories' codes,
// counts of the bank; and what it drew.
struct Start {
    int whole = 0;
    int codes = 0;
    int count = 0;
    QString refusal;
    std::vector<int> drawn;
    bool operator==(const Start& other) const
    {
        return whole == other.whole && codes == other.codes && count == other.count;
    }
};

std::ostream& operator<<(std::ostream& out, const Start& start)
{
    return out << start.whole << " whole checks, " << start.codes << " code reads, " << start.count << " counts"
               << (start.refusal.isEmpty() ? "" : ", refused");
}

// A pretest's Start on its own connection: the save check, then the draw.
Start startPretest(const QString& path)
{
    // Past the file system's clock step: codes are kept only from a file
    // older than that.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    Start start;
    db::Connection exam = db::Connection::openFile(path);
    sqlite3_trace_v2(
        exam.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* sql) {
            const QString text = QString::fromUtf8(static_cast<const char*>(sql));
            auto* seen = static_cast<Start*>(context);
            seen->whole += text == QLatin1String("PRAGMA quick_check(1)") ? 1 : 0;
            seen->codes += text == ExamBank::categoryPoolCodesSql() ? 1 : 0;
            seen->count += text == ExamBank::questionCountSql() ? 1 : 0;
            return 0;
        },
        &start);
    start.refusal = examSaveRefusal(exam);
    if (!start.refusal.isEmpty())
        return start;
    SeededRandomSource random(5);
    QuestionSetBuilder builder(exam, random);
    QuestionList list;
    CategoryMap categories;
    const QuestionSetResult result
        = builder.build(ExamMode::Test, QuestionSetBuilder::categoryRows(exam, ExamMode::Test), 7, 0, list, categories);
    EXPECT_TRUE(result.ok) << result.message.toStdString();
    for (int row = 1; row < list.rows(); ++row)
        start.drawn.push_back(list.questionCode(row));
    return start;
}

// Categories coded by a whole number, a real and a text, as a file whose
// category code column is declared without a type holds them.
void fill(ExamBankFixture& bank)
{
    bank.conn().execScript(QStringLiteral(
        "DROP TABLE Qe_Category; CREATE TABLE Qe_Category (Qc_catcode, Qc_cat_desc TEXT, Qc_Selected INTEGER, "
        "Qc_Perc_Of_Questions INTEGER, Qc_mChoice INTEGER, qc_essay INTEGER, qc_fill INTEGER, qc_interact INTEGER)"));
    int questCode = 1;
    for (const QVariant& code : {QVariant(1), QVariant(2.5), QVariant(QStringLiteral("T"))}) {
        bank.conn().exec(QStringLiteral("INSERT INTO Qe_Category (Qc_catcode, Qc_cat_desc, Qc_Selected) "
                                        "VALUES (?, 'c', 1)"),
                         {code});
        for (int i = 0; i < 30; ++i)
            bank.conn().exec(QStringLiteral("INSERT INTO Qe_QuestionsHead (Qq_QuestCode, Qq_CatCode, Qq_TypeCode, "
                                            "Qq_ChapterCode) VALUES (?, ?, 1, 0)"),
                             {questCode++, code});
    }
}

const Start kEverything{1, 3, 1, {}, {}};
const Start kNothing{0, 0, 0, {}, {}};

// A file found sound, and the codes its draws read, are not read again in a
// later session while the file is unchanged, nor after the program's own
// write to it (End Exam, then the program closed); the draws are as they
// were from the file.
TEST(KnownExamFiles, AFileIsReadOnceAcrossSessionsWhileUnchanged)
{
    newSession();
    Store store;
    ExamBankFixture bank;
    fill(bank);
    const Start first = startPretest(bank.path());
    ASSERT_EQ(first.refusal, QString());
    EXPECT_EQ(first, kEverything);
    EXPECT_EQ(int(first.drawn.size()), 3 * QuestionSetBuilder::pretestShare(3)) << "a share of each category";

    newSession();
    Start later = startPretest(bank.path());
    EXPECT_EQ(later, kNothing) << "a later session, the file unchanged";
    EXPECT_EQ(later.drawn, first.drawn) << "the same draw from the kept codes";

    {
        db::Connection exam = db::Connection::openFile(bank.path());
        ASSERT_EQ(examSaveRefusal(exam), QString());
        OwnExamWrite write(exam);
        exam.exec(QStringLiteral("INSERT INTO Qe_Progress (userid, QuestionID, Correct, Wrong, NoAns, pass) "
                                 "VALUES (7, 1, 1, 0, 0, 0)"));
        write.done();
    }
    newSession();
    later = startPretest(bank.path());
    EXPECT_EQ(later, kNothing) << "a later session after the program's own write";
    EXPECT_EQ(later.drawn, first.drawn);

    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(known_exam_files::folder()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the store is its user's alone";

    known_exam_files::keepIn({});
    newSession();
    EXPECT_EQ(startPretest(bank.path()), kEverything) << "no store: nothing kept beyond the session";
}

// Any change to the file by anyone else, whatever it leaves as it was, and
// the file is checked whole and its codes read again in the next session: a
// damaged file is refused, however alike it looks.
TEST(KnownExamFiles, AFileChangedInAnyWayIsReadWholeInTheNextSession)
{
    enum class Change { Written, ModeChanged, DamagedTimeSetBack, DamagedCopyMovedOver };
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"written by another program", Change::Written},
        {"its mode changed, its bytes not", Change::ModeChanged},
        {"damaged in place, its modification time set back", Change::DamagedTimeSetBack},
        {"replaced by a damaged copy of the same size and modification time", Change::DamagedCopyMovedOver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newSession();
        Store store;
        ExamBankFixture bank;
        fill(bank);
        const qint64 root = bank.conn()
                                .scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='Qe_QuestionsHead'"))
                                .toLongLong();
        const qint64 pageSize = bank.conn().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        bank.conn().close();
        ASSERT_EQ(startPretest(bank.path()), kEverything);
        struct stat original {};
        ASSERT_EQ(::stat(QFile::encodeName(bank.path()).constData(), &original), 0);
        // Past the file system's clock step, so any change shows in the times.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const QByteArray path = QFile::encodeName(bank.path());
        const QByteArray copy = path + ".new";
        switch (c.change) {
        case Change::Written:
            db::Connection::openFile(bank.path()).exec(QStringLiteral("INSERT INTO Qe_Progress (userid) VALUES (8)"));
            break;
        case Change::ModeChanged:
            ASSERT_EQ(::chmod(path.constData(), original.st_mode & 0777), 0);
            break;
        case Change::DamagedTimeSetBack:
        case Change::DamagedCopyMovedOver: {
            const QByteArray target = c.change == Change::DamagedCopyMovedOver ? copy : path;
            if (target == copy) {
                ASSERT_TRUE(QFile::copy(bank.path(), QFile::decodeName(copy)));
            }
            QFile file(QFile::decodeName(target));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek((root - 1) * pageSize));
            ASSERT_EQ(file.write(QByteArray(int(pageSize), char(0x5a))), pageSize);
            file.close();
            const timespec times[2] = {original.st_atim, original.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, target.constData(), times, 0), 0);
            if (target == copy) {
                ASSERT_EQ(::rename(copy.constData(), path.constData()), 0);
            }
            break;
        }
        }
        const bool damaged = c.change == Change::DamagedTimeSetBack || c.change == Change::DamagedCopyMovedOver;
        for (int session = 1; session <= 2; ++session) {
            SCOPED_TRACE(session);
            newSession();
            const Start later = startPretest(bank.path());
            if (damaged) {
                EXPECT_TRUE(later.refusal.startsWith(kDamaged)) << later.refusal.toStdString();
                EXPECT_EQ(later.whole, 1) << later;
            } else if (session == 1) {
                EXPECT_EQ(later, kEverything);
            } else {
                EXPECT_EQ(later, kNothing) << "found sound again, and kept at its new stamp";
            }
        }
    }
}

// A record of the store that is damaged, cut short, of another file, or not
// a regular file is never trusted: what it would have spared is read again,
// without waiting on it, and the record is written afresh.
TEST(KnownExamFiles, ADamagedRecordIsIgnoredAndWrittenAfresh)
{
    enum class Damage { Cut, ByteFlipped, Emptied, AFolder, AFifo, AnotherFilesRecord };
    const struct {
        const char* name;
        const char* record; // "head": whether the file is sound; "reads": its codes
        Damage damage;
        Start next;
        bool rewritten;
    } cases[] = {
        {"head cut short", "head", Damage::Cut, kEverything, true},
        {"a byte of the head changed", "head", Damage::ByteFlipped, kEverything, true},
        {"head emptied", "head", Damage::Emptied, kEverything, true},
        {"a folder for the head", "head", Damage::AFolder, kEverything, false},
        {"a FIFO for the head", "head", Damage::AFifo, kEverything, true},
        {"the head of another file", "head", Damage::AnotherFilesRecord, kEverything, true},
        {"reads cut short", "reads", Damage::Cut, {0, 3, 1, {}, {}}, true},
        {"a byte of the reads changed", "reads", Damage::ByteFlipped, {0, 3, 1, {}, {}}, true},
        {"a FIFO for the reads", "reads", Damage::AFifo, {0, 3, 1, {}, {}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newSession();
        Store store;
        ExamBankFixture bank;
        fill(bank);
        const Start first = startPretest(bank.path());
        ASSERT_EQ(first, kEverything);
        const QString record = store.file(c.record);
        ASSERT_FALSE(record.isEmpty());
        QFile file(record);
        switch (c.damage) {
        case Damage::Cut:
        case Damage::ByteFlipped: {
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            if (c.damage == Damage::Cut)
                bytes.truncate(bytes.size() / 2);
            else
                bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 0x01);
            ASSERT_TRUE(file.resize(0));
            ASSERT_TRUE(file.seek(0));
            ASSERT_EQ(file.write(bytes), bytes.size());
            break;
        }
        case Damage::Emptied:
            ASSERT_TRUE(file.resize(0));
            break;
        case Damage::AFolder:
            ASSERT_TRUE(QFile::remove(record));
            ASSERT_TRUE(QDir().mkdir(record));
            break;
        case Damage::AFifo:
            ASSERT_TRUE(QFile::remove(record));
            ASSERT_EQ(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
            break;
        case Damage::AnotherFilesRecord: {
            ExamBankFixture other;
            fill(other);
            const QString ours = QDir(known_exam_files::folder()).filePath(QStringLiteral("ours"));
            ASSERT_TRUE(QFile::rename(record, ours));
            ASSERT_EQ(startPretest(other.path()), kEverything);
            const QString theirs = store.file("head");
            ASSERT_TRUE(QFile::rename(theirs, record));
            break;
        }
        }
        file.close();
        newSession();
        const Start next = startPretest(bank.path());
        ASSERT_EQ(next.refusal, QString());
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(next.drawn, first.drawn);
        newSession();
        EXPECT_EQ(startPretest(bank.path()), c.rewritten ? kNothing : kEverything) << "the session after";
    }
}

// The record the program writes saying the file at `stamp` is sound, made in
// a folder of its own (as another user could make one) and moved into
// `store` under its own name; that name, "" when it could not be made.
QString plantSoundRecord(const FileStamp& stamp, const QString& maker, const QString& store)
{
    known_exam_files::keepIn(maker);
    known_exam_files::rememberSound(stamp);
    known_exam_files::keepIn({});
    const QString name = QDir(maker).entryList({QStringLiteral("*.head")}, QDir::Files).value(0);
    if (name.isEmpty() || !QFile::rename(QDir(maker).filePath(name), QDir(store).filePath(name)))
        return {};
    return name;
}

// A record is trusted only from the user's own store: its folder and the
// record the user's, writable by nobody else, neither a link. A record that
// anyone else could have put there or changed is not read at all.
TEST(KnownExamFiles, ARecordOthersCouldHaveWrittenIsNotTrusted)
{
    enum class Plant {
        Own,
        FolderGroupWritable,
        FolderWritableByAll,
        RecordGroupWritable,
        RecordWritableByAll,
        RecordIsALink,
        FolderIsALink,
        RecordOfAnotherUser,
        FolderOfAnotherUser,
    };
    const struct {
        const char* name;
        Plant plant;
        bool trusted;
    } cases[] = {
        {"the user's own record, for contrast", Plant::Own, true},
        {"its folder writable by the group", Plant::FolderGroupWritable, false},
        {"its folder writable by anyone", Plant::FolderWritableByAll, false},
        {"the record writable by the group", Plant::RecordGroupWritable, false},
        {"the record writable by anyone", Plant::RecordWritableByAll, false},
        {"the record a link to a record elsewhere", Plant::RecordIsALink, false},
        {"its folder a link to a folder elsewhere", Plant::FolderIsALink, false},
        {"the record another user's", Plant::RecordOfAnotherUser, false},
        {"its folder another user's", Plant::FolderOfAnotherUser, false},
    };
    constexpr uid_t kAnotherUser = 4242;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool needsAnotherOwner = c.plant == Plant::RecordOfAnotherUser || c.plant == Plant::FolderOfAnotherUser;
        if (needsAnotherOwner && ::geteuid() != 0)
            continue; // only root can hand a file to another user
        QTemporaryDir root;
        const QDir dir(root.path());
        const QString store = dir.filePath(QStringLiteral("store"));
        ASSERT_TRUE(QDir().mkdir(store));
        ASSERT_EQ(::chmod(QFile::encodeName(store).constData(), 0700), 0);
        const QString examFile = dir.filePath(QStringLiteral("exam.qzr"));
        {
            QFile file(examFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const std::optional<FileStamp> stamp = fileStampOf(examFile);
        ASSERT_TRUE(stamp);
        const QString recordName = plantSoundRecord(*stamp, dir.filePath(QStringLiteral("maker")), store);
        ASSERT_FALSE(recordName.isEmpty());
        const QByteArray storePath = QFile::encodeName(store);
        const QByteArray recordPath = QFile::encodeName(QDir(store).filePath(recordName));
        switch (c.plant) {
        case Plant::Own:
            break;
        case Plant::FolderGroupWritable:
            ASSERT_EQ(::chmod(storePath.constData(), 0770), 0);
            break;
        case Plant::FolderWritableByAll:
            ASSERT_EQ(::chmod(storePath.constData(), 01777), 0);
            break;
        case Plant::RecordGroupWritable:
            ASSERT_EQ(::chmod(recordPath.constData(), 0620), 0);
            break;
        case Plant::RecordWritableByAll:
            ASSERT_EQ(::chmod(recordPath.constData(), 0606), 0);
            break;
        case Plant::RecordIsALink: {
            const QByteArray elsewhere = QFile::encodeName(dir.filePath(QStringLiteral("elsewhere.head")));
            ASSERT_EQ(::rename(recordPath.constData(), elsewhere.constData()), 0);
            ASSERT_EQ(::symlink(elsewhere.constData(), recordPath.constData()), 0);
            break;
        }
        case Plant::FolderIsALink: {
            const QByteArray real = storePath + ".real";
            ASSERT_EQ(::rename(storePath.constData(), real.constData()), 0);
            ASSERT_EQ(::symlink(real.constData(), storePath.constData()), 0);
            break;
        }
        case Plant::RecordOfAnotherUser:
            ASSERT_EQ(::chown(recordPath.constData(), kAnotherUser, kAnotherUser), 0);
            break;
        case Plant::FolderOfAnotherUser:
            ASSERT_EQ(::chown(storePath.constData(), kAnotherUser, kAnotherUser), 0);
            break;
        }
        known_exam_files::keepIn(store);
        EXPECT_EQ(known_exam_files::foundSound(*stamp), c.trusted);
        known_exam_files::keepIn({});
    }
}

// As the fault was met: a record planted in a store folder that others can
// write, saying a damaged exam is sound, let that exam start. It is checked
// whole and refused.
TEST(KnownExamFiles, ARecordPlantedWhereOthersCanWriteStartsNoDamagedExam)
{
    newSession();
    ExamBankFixture bank;
    fill(bank);
    const qint64 root = bank.conn()
                            .scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='Qe_QuestionsHead'"))
                            .toLongLong();
    const qint64 pageSize = bank.conn().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    bank.conn().close();
    {
        QFile file(bank.path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((root - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(int(pageSize), char(0x5a))), pageSize);
    }
    QTemporaryDir folders;
    const QString store = QDir(folders.path()).filePath(QStringLiteral("store"));
    ASSERT_TRUE(QDir().mkdir(store));
    ASSERT_EQ(::chmod(QFile::encodeName(store).constData(), 01777), 0);
    const std::optional<FileStamp> stamp = fileStampOf(bank.path());
    ASSERT_TRUE(stamp);
    ASSERT_FALSE(plantSoundRecord(*stamp, QDir(folders.path()).filePath(QStringLiteral("maker")), store).isEmpty());

    known_exam_files::keepIn(store);
    const Start start = startPretest(bank.path());
    known_exam_files::keepIn({});
    EXPECT_TRUE(start.refusal.startsWith(kDamaged)) << start.refusal.toStdString();
    EXPECT_EQ(start.whole, 1);
}

} // namespace
