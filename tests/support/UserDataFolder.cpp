/*
 * UserDataFolder saves XDG_DATA_HOME, points it at a folder, and on its end restores the old value
 * or unsets it. CapturedStandardError puts a non-blocking pipe in place of descriptor 2. text()
 * drains what has arrived so far, and the destructor puts the old stream back.
 */
#include "tests/support/UserDataFolder.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
const char* const kVariable = "XDG_DATA_HOME";
}

UserDataFolder::UserDataFolder() : UserDataFolder(QString())
{
}

UserDataFolder::UserDataFolder(const QString& path)
    : m_path(path.isEmpty() ? m_dir.filePath(QStringLiteral("data")) : path)
{
    // Whether the variable was set is kept apart from its value, so a variable set to "" is
    // restored as set.
    m_hadPrevious = qEnvironmentVariableIsSet(kVariable);
    m_previous = qgetenv(kVariable);
    // Only the object's own folder is made; a given path is left as it is.
    if (path.isEmpty())
        QDir().mkpath(m_path);
    qputenv(kVariable, QFile::encodeName(m_path));
}

UserDataFolder::~UserDataFolder()
{
    if (m_hadPrevious)
        qputenv(kVariable, m_previous);
    else
        qunsetenv(kVariable);
}

CapturedStandardError::CapturedStandardError()
{
    // A pipe, not a file: a test that limits the size of files must not
    // limit what reaches the stream.
    std::fflush(stderr);
    int ends[2] = {-1, -1};
    // If no pipe can be made, m_read stays -1: standard error is left alone and the destructor
    // does nothing.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    m_read = ends[0];
    // The old stream is kept so the destructor can put it back.
    m_saved = ::dup(STDERR_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[1]);
}

CapturedStandardError::~CapturedStandardError()
{
    if (m_read < 0)
        return;
    // Flushed so output still buffered in stdio goes into the pipe, not into the restored stream.
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    ::close(m_read);
}

QString CapturedStandardError::text() const
{
    std::fflush(stderr);
    char buffer[4096];
    for (;;) {
        // The pipe is non-blocking, so the loop ends at an empty pipe instead of waiting for more.
        const ssize_t n = ::read(m_read, buffer, sizeof buffer);
        if (n <= 0)
            break;
        // Appended to m_text, so each call returns everything captured so far, not just the latest
        // part.
        m_text.append(buffer, n);
    }
    return QString::fromUtf8(m_text);
}
