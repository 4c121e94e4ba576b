#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the user's data folder (XDG_DATA_HOME, where the desktop keeps an
// application's data) at a folder of its own while the object lives, so a
// test never reads or writes the data of the user who runs it. Given a
// path, points it there instead (a folder that cannot be made, say).
class UserDataFolder {
public:
    UserDataFolder();
    explicit UserDataFolder(const QString& path);
    ~UserDataFolder();
    UserDataFolder(const UserDataFolder&) = delete;
    UserDataFolder& operator=(const UserDataFolder&) = delete;

    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// What the process writes to standard error while the object lives; the
// stream is handed back when it goes.
class CapturedStandardError {
public:
    CapturedStandardError();
    ~CapturedStandardError();
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;

    // Everything written so far (up to the pipe's size between reads).
    QString text() const;

private:
    int m_read = -1;
    int m_saved = -1;
    mutable QByteArray m_text;
};
