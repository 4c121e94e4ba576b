#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// What a caller can test an error for, whatever SQLite's exact code was.
enum class ErrorClass {
    CannotOpen,    // missing file, no permission, bad path
    NotADatabase,  // the file is not an SQLite database (or is encrypted)
    Busy,          // locked by another connection past the busy timeout
    Constraint,    // a key or NOT NULL rule was broken
    AlreadyExists, // table, index or column exists already
    Unfit,         // the file did not take a write as the program meant it (its layout
                   // goes beyond the program's, or a write changed other rows than meant)
    Other,
};

class DbError : public std::runtime_error {
public:
    DbError(ErrorClass errorClass, int sqliteCode, const QString& message);

    ErrorClass errorClass() const { return m_class; }
    int sqliteCode() const { return m_code; }
    QString message() const { return m_message; }
    // Why in the program's words, when the program itself refused the file
    // ("cannot be opened: it is a named pipe, not a regular file"); empty
    // when the cause is SQLite's code.
    QString cause() const { return m_cause; }
    DbError& withCause(const QString& cause)
    {
        m_cause = cause;
        return *this;
    }
    // The table the failed statement wrote into, when it was a write of
    // the program's own ("" otherwise), so that its rule can be named.
    QString table() const { return m_table; }
    DbError& withTable(const QString& table)
    {
        m_table = table;
        return *this;
    }

    // Classifies an SQLite result code (extended codes are accepted) and message.
    static ErrorClass classify(int sqliteCode, const QString& message);

private:
    ErrorClass m_class;
    int m_code;
    QString m_message;
    QString m_cause;
    QString m_table;
};

} // namespace db
