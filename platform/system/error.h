#pragma once
// Errors are exceptions that carry a number and a description, as every handler of the suite expects.

#include <QString>
#include <exception>
#include <string>

namespace zv {

// Numbers that callers test as categories.
enum ErrorNumber : int {
    ErrFileNotFound = 53,
    ErrPermissionDenied = 70,
    ErrPathNotFound = 76,
    ErrMapNotRunning = 282,
    ErrMapTimeout = 286,
    ErrInvalidUseOfNull = 94,
    ErrTypeMismatch = 13,
    ErrBadFileName = 52,
    ErrSettings = 1001,
    ErrDatabase = 3000,
    ErrDatabaseBusy = 3260,
    ErrDatabaseMissing = 3024,
    ErrDatabaseCorrupt = 3343,
    ErrDatabaseReadOnly = 3051,
    ErrDatabaseTimeLimit = 3059,
    ErrDatabaseCancelled = 3061,
};

class Error : public std::exception {
public:
    Error(int number, QString description) : m_number(number), m_description(std::move(description)) {
        m_what = m_description.toStdString();
    }
    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

}  // namespace zv
