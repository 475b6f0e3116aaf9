#pragma once
// The settings file: sections and keys matched without regard to case; writing a key keeps every
// other line, comment and key as it was, and replaces the file atomically.

#include <QString>
#include <QStringList>
#include <optional>

namespace zv::sys {

class IniFile {
public:
    // Reads the file. Throws zv::Error (ErrFileNotFound, or ErrSettings with the line) when it is
    // missing, unreadable or garbled.
    static IniFile load(const QString& path);
    // An empty file at `path`, to be written by save().
    static IniFile empty(const QString& path);

    std::optional<QString> value(const QString& section, const QString& key) const;
    QString valueOr(const QString& section, const QString& key, const QString& fallback) const;
    // A number setting: `fallback` when the key is missing or empty. A value that is no finite number, or
    // lies outside `least` to `most`, is refused: zv::Error (ErrSettings) with readingErrorText() and the
    // key and value.
    double number(const QString& section, const QString& key, double fallback, double least,
                  double most) const;
    // Throws zv::Error (ErrSettings) naming the value when it holds a line break.
    void setValue(const QString& section, const QString& key, const QString& value);
    QStringList keys(const QString& section) const;

    void save() const;
    const QString& path() const { return m_path; }
    QString text() const;

private:
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;

    QString m_path;
    QStringList m_lines;
};

// "Error reading <file>.  Please make sure you have the lastest version of the ini file in the correct path."
QString readingErrorText(const QString& iniFile);

}  // namespace zv::sys
