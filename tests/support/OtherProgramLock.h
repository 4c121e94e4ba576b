#pragma once

#include <QString>
#include <sys/types.h>

// Another program holding a database file: a child process that opens the
// file on its own, takes the exclusive lock (BEGIN EXCLUSIVE) and keeps it
// until release() or the object's end, as a second program on the same file
// would. The constructor returns once the lock is held and throws
// std::runtime_error when it could not be taken.
class OtherProgramLock {
public:
    explicit OtherProgramLock(const QString& path);
    ~OtherProgramLock();
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    // Ends the transaction and the process; waits for it.
    void release();

private:
    pid_t m_pid = -1;
    int m_toChild = -1;
};
