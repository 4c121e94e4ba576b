/*
 * Spawns the lock-holding helper with its standard input and output on two pipes. It then waits up
 * to 30 s for the helper to write "locked" and keeps only the write end of the helper's input.
 * release closes that end, which tells the helper to end, then reaps the process.
 */
#include "tests/support/OtherProgramLock.h"

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

OtherProgramLock::OtherProgramLock(const QString& path)
{
    int input[2], output[2];
    // O_CLOEXEC keeps the parent's ends out of the child, so only the dup2 copies reach it.
    // Otherwise the child would hold its own input's write end and never see that input close.
    if (pipe2(input, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for the locking program");
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        throw std::runtime_error("no pipe for the locking program");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const QByteArray file = path.toLocal8Bit();
    char program[] = ZIDUVER_LOCK_HOLDER;
    char* argv[] = {program, const_cast<char*>(file.constData()), nullptr};
    const int spawned = posix_spawn(&m_pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends, so closing m_toProgram is the input's last writer.
    close(input[0]);
    close(output[1]);
    m_toProgram = input[1];
    // A failed spawn leaves m_pid at -1, so release closes the pipe and waits for nothing.
    if (spawned != 0)
        m_pid = -1;
    // One byte is kept for the terminating zero; only the first 6 are compared.
    char said[8] = {};
    pollfd ready{output[0], POLLIN, 0};
    // Each of these counts as failure: a failed spawn, 30000 ms with nothing to read, an empty
    // read, or other words.
    const bool locked = m_pid > 0 && poll(&ready, 1, 30000) == 1 && read(output[0], said, sizeof said - 1) > 0
        && std::strncmp(said, "locked", 6) == 0;
    close(output[0]);
    // A throwing constructor runs no destructor, so the child is ended and reaped here.
    if (!locked) {
        release();
        throw std::runtime_error(("the locking program could not lock " + path).toStdString());
    }
}

OtherProgramLock::~OtherProgramLock()
{
    release();
}

// Resets each field after use, so a second call, or the destructor after a release, does nothing.
void OtherProgramLock::release()
{
    if (m_toProgram >= 0) {
        close(m_toProgram);
        m_toProgram = -1;
    }
    if (m_pid > 0) {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
}
