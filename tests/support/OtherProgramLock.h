#pragma once

#include <QString>
#include <sys/types.h>

// Another program holding a database file: a process of its own
// (tests/lock_holder) that opens the file, takes the exclusive lock (BEGIN
// EXCLUSIVE) and keeps it until release() or the object's end, as a second
// program on the same file would. The constructor returns once the lock is
// held and throws std::runtime_error when it could not be taken.
class OtherProgramLock {
public:
    explicit OtherProgramLock(const QString& path);
    ~OtherProgramLock();
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    // Ends the other program's transaction and the program; waits for it.
    void release();

private:
    pid_t m_pid = -1;
    int m_toProgram = -1;
};
