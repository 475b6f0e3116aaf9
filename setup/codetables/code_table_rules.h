#pragma once
// The rules of the code-table template: its messages, made from the table's words, and the checks
// of the edit window. No widget and no SQL.

#include <QTime>

#include "platform/system/seams.h"
#include "setup/codetables/code_table.h"

namespace zv::setup {

// Check codes of the edit window.
enum CheckCode : int { CheckPassed = 0, CheckBlank = 1, CheckConflict = 2, CheckField = 3, CheckIllegal = 7 };

// The messages of the list window.
sys::Message editWithoutSelection(const CodeTable& t);
sys::Message deleteWithoutSelection(const CodeTable& t);
sys::Message confirmRemoval(const CodeTable& t);
sys::Message reservedRefusal(const CodeTable& t);
sys::Message inUseRefusal(const CodeTable& t, const ReferenceCheck& check);
// A row that another desktop deleted while the edit window had it open.
sys::Message rowGone(const CodeTable& t);

// "Run Family ABC saved."
QString savedText(const CodeTable& t, const QString& key);

// The five characters a code may not hold: # % * ' and the double quote.
bool hasIllegalCharacter(const QString& code);
// Reserved codes are compared trimmed and exactly, letter case included.
bool isReserved(const CodeTable& t, const QString& code);
// Whether two codes name one row, trimmed and compared as the database compares them: the case of
// ASCII letters only is folded, so "Été" and "ÉTÉ" are two codes.
bool sameStoredCode(const QString& a, const QString& b);

// The template's key checks: blank, illegal character, then (new rows only) a code already in use,
// told by the description look-up. Then the further fields' own checks.
std::optional<Problem> templateKeyCheck(const CodeTable& t, const CodeRow& row, bool isNew,
                                        const QString& openedKey, const DescribeCode& describe);
// A Number field's text: refused when it is a number followed by more, a fraction where a whole
// number is wanted, or (where one is required) anything but a number.
std::optional<Problem> numberCheck(const Field& f, const QString& typed);
// What a Number field that passed its check stores: its number, 0 for a blank or a text without one.
QVariant numberValue(const Field& f, const QString& typed);

std::optional<Problem> checkRow(const CodeTable& t, const CodeRow& row, bool isNew, const QString& openedKey,
                                const DescribeCode& describe);

// The time-zone check: start and end given, name not blank, start not after end (as times of
// day), and (a mended fault) the name not used by another zone.
std::optional<Problem> timeZoneCheck(const CodeTable& t, const CodeRow& row, bool isNew,
                                     const QString& openedKey, const DescribeCode& describe);

// The grade-group check of a grade: the group must be a row of AGETIER, active or not.
std::optional<Problem> gradeGroupCheck(const QVariant& value, const DescribeCode& describe);

// Stored colours hold red in the low byte; Null reads blue.
inline constexpr qint64 StoredBlue = 16711680;
qint64 storedColour(const QVariant& stored);

}  // namespace zv::setup
