/*
 * Keeps a settings file as a list of raw lines and finds sections and keys by scanning them anew
 * on each call. load checks and splits the text once, the readers pick values out of the lines,
 * setValue changes or inserts single lines, and save writes the joined lines back. Because no
 * parsed copy exists beside the lines, comments, blank lines and order survive a change. Changes
 * stay in memory until save is called.
 */
#include "platform/system/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/windows_1252.h"

namespace zv::sys {
namespace {

bool isSection(const QString& line) {
    return line.trimmed().startsWith(QLatin1Char('['));
}

// For "[Main]" the bracket closes at index 5, so mid(1, 4) gives "Main"; spaces inside the
// brackets are dropped.
QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    return t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
}

// Blank lines count as comments, so that neither the check in load nor the key searches stumble
// over them.
bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// A settings file brought from a Windows desktop is in its code page; ours are UTF-8. Bytes that
// are no UTF-8 are read as that code page, and saving writes the same text as UTF-8.
QString settingsText(const QByteArray& bytes) {
    // Stateless makes a character cut off at the end of the bytes an error instead of a rest kept
    // for a next call. The decoding runs when the result becomes a QString, so hasError has to be
    // asked after that line.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    return utf8.hasError() ? fromWindows1252(bytes) : text;
}

}  // namespace

IniFile IniFile::load(const QString& path) {
    const QString resolved = resolveCaseBlind(path);
    QFile file(resolved);
    if (!file.exists()) {
        throw Error(ErrFileNotFound, QStringLiteral("The settings file %1 does not exist.").arg(path));
    }
    // A pipe or a device (a link to one too) would keep the program waiting or reading forever.
    if (!QFileInfo(resolved).isFile()) {
        throw Error(ErrSettings, QStringLiteral("The settings file %1 is not a file.").arg(path));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(ErrPermissionDenied, QStringLiteral("The settings file %1 cannot be read.").arg(path));
    }
    const QByteArray bytes = file.readAll();
    // Looked for in the raw bytes, before decoding, since a zero byte is valid UTF-8 and would
    // pass as text.
    if (bytes.contains('\0')) {
        throw Error(ErrSettings, QStringLiteral("The settings file %1 is not a text file.").arg(path));
    }
    IniFile ini;
    // The resolved path is kept, so save replaces the file that was found and does not create a
    // second one whose name differs in case.
    ini.m_path = resolved;
    ini.m_lines = settingsText(bytes).split(QLatin1Char('\n'));
    // Both line ends are accepted; the lines are held without them, and text() joins them with
    // "\n" alone.
    for (QString& line : ini.m_lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    // A closing line break leaves one empty piece: "a=1\n" splits into "a=1" and "". It is dropped
    // because text() adds the last line break itself; otherwise the file would grow by a blank
    // line at each save.
    if (!ini.m_lines.isEmpty() && ini.m_lines.back().isEmpty()) {
        ini.m_lines.removeLast();
    }
    for (int i = 0; i < ini.m_lines.size(); ++i) {
        const QString& line = ini.m_lines[i];
        if (isComment(line)) {
            continue;
        }
        // A line must be blank, a comment, a section closed by "]" at its end, or hold a "=". The
        // number reported counts from 1.
        const bool badSection = isSection(line) && !line.trimmed().endsWith(QLatin1Char(']'));
        if (badSection || (!isSection(line) && !line.contains(QLatin1Char('=')))) {
            throw Error(ErrSettings,
                        QStringLiteral("The settings file %1 is garbled at line %2.").arg(path).arg(i + 1));
        }
    }
    return ini;
}

IniFile IniFile::empty(const QString& path) {
    IniFile ini;
    ini.m_path = path;
    return ini;
}

// With duplicate sections the first one is used for reading and writing alike.
int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        if (isSection(m_lines[i]) && sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// Searches from the line after the header up to the next header, so a key of the same name in
// another section is not found. The first of duplicate keys wins.
int IniFile::findKey(int sectionLine, const QString& key) const {
    for (int i = sectionLine + 1; i < m_lines.size() && !isSection(m_lines[i]); ++i) {
        if (isComment(m_lines[i])) {
            continue;
        }
        const QString name = m_lines[i].section(QLatin1Char('='), 0, 0).trimmed();
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const int s = findSection(section);
    if (s < 0) {
        return std::nullopt;
    }
    const int k = findKey(s, key);
    if (k < 0) {
        return std::nullopt;
    }
    const QString& line = m_lines[k];
    // Cut at the first "=", so "filter=a=b" has the key "filter" and the value "a=b".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

// A key that is present but empty gives the fallback too; value() tells the two cases apart.
QString IniFile::valueOr(const QString& section, const QString& key, const QString& fallback) const {
    const auto v = value(section, key);
    return v && !v->isEmpty() ? *v : fallback;
}

double IniFile::number(const QString& section, const QString& key, double fallback, double least,
                       double most) const {
    const QString text = valueOr(section, key, QString()).trimmed();
    if (text.isEmpty()) {
        return fallback;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < least || value > most) {
        throw Error(ErrSettings, QStringLiteral("%1  [%2] %3=%4 is not a number from %5 to %6.")
                                     .arg(readingErrorText(m_path), section, key, text)
                                     .arg(least)
                                     .arg(most));
    }
    return value;
}

QString readingErrorText(const QString& iniFile) {
    return QStringLiteral(
               "Error reading %1.  Please make sure you have the lastest version of the ini file in the "
               "correct "
               "path.")
        .arg(iniFile);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    // A line break would end the line early: the rest would be read as lines of their own.
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
        throw Error(ErrSettings, QStringLiteral("The setting [%1] %2 of %3 cannot hold a line break: %4")
                                     .arg(section, key, m_path, value));
    }
    int s = findSection(section);
    if (s < 0) {
        m_lines.append(QStringLiteral("[%1]").arg(section));
        m_lines.append(QStringLiteral("%1=%2").arg(key, value));
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        // The name is taken untrimmed, keeping its case and indentation: "  Width = 5" set to 7
        // becomes "  Width =7".
        const QString name = m_lines[k].section(QLatin1Char('='), 0, 0);
        m_lines[k] = name + QLatin1Char('=') + value;
        return;
    }
    // Goes to the end of the section, then back over its trailing blank lines, so the new key
    // joins the others. With "[A]", "x=1", "", "[B]" the index runs to 3 and back to 2, just below
    // "x=1". The bound s + 1 keeps it under the header.
    int insertAt = s + 1;
    while (insertAt < m_lines.size() && !isSection(m_lines[insertAt])) {
        ++insertAt;
    }
    while (insertAt > s + 1 && m_lines[insertAt - 1].trimmed().isEmpty()) {
        --insertAt;
    }
    m_lines.insert(insertAt, QStringLiteral("%1=%2").arg(key, value));
}

// Names come in file order with their own case, duplicates included; a missing section gives an
// empty list.
QStringList IniFile::keys(const QString& section) const {
    QStringList result;
    const int s = findSection(section);
    if (s < 0) {
        return result;
    }
    for (int i = s + 1; i < m_lines.size() && !isSection(m_lines[i]); ++i) {
        if (!isComment(m_lines[i])) {
            result.append(m_lines[i].section(QLatin1Char('='), 0, 0).trimmed());
        }
    }
    return result;
}

QString IniFile::text() const {
    return m_lines.isEmpty() ? QString() : m_lines.join(QStringLiteral("\n")) + QLatin1Char('\n');
}

void IniFile::save() const {
    writeFileAtomically(m_path, text().toUtf8());
}

}  // namespace zv::sys
