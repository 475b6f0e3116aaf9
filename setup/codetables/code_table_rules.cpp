/*
 * Words the messages of a code table and decides whether an edited row may be saved. checkRow is
 * the way in: it runs the key check, then the further fields in descriptor order, and hands back
 * the first Problem, so one refusal is shown at a time. The checks reach the database only through
 * the DescribeCode they are given. sameStoredCode, storedColour and numberValue also serve the
 * store, so that checks and SQL agree.
 */
#include "setup/codetables/code_table_rules.h"

#include "foundation/small_routines.h"
#include "platform/system/texts.h"
#include "setup/shared/number_text.h"

namespace zv::setup {

using sys::Buttons;
using sys::Icon;
using sys::Message;

// Ignores letter case and gives the first match, or null when no field has the column. The pointer
// goes into the fields vector, so adding or removing fields can leave it dangling.
const Field* CodeTable::field(const QString& column) const {
    for (const Field& f : fields) {
        if (f.column.compare(column, Qt::CaseInsensitive) == 0) {
            return &f;
        }
    }
    return nullptr;
}

CodeTable codeTable(const QString& program, const QString& table, const QString& thing,
                    const QString& things) {
    CodeTable t;
    t.program = program;
    t.table = table;
    // The template assumes a key column named like its table, as LEGCLAN in LEGCLAN; a table that
    // differs sets keyColumn afterwards.
    t.keyColumn = table;
    t.listWindow = QStringLiteral("frmSel") + program;
    t.editWindow = QStringLiteral("frm") + program;
    t.startupModule = program + QStringLiteral("Startup");
    t.keyBox = program;
    t.thing = thing;
    t.things = things;
    return t;
}

Message editWithoutSelection(const CodeTable& t) {
    return {QStringLiteral("Oops, you did not select a %1 to Edit.").arg(t.thing),
            QStringLiteral("No %1 Selected - Can't Edit").arg(t.thing), Buttons::Ok, Icon::Warning};
}

Message deleteWithoutSelection(const CodeTable& t) {
    return {QStringLiteral("Oops, you did not select a %1 to Delete.").arg(t.thing),
            QStringLiteral("No %1 Selected - Can't Delete").arg(t.thing), Buttons::Ok, Icon::Warning};
}

Message confirmRemoval(const CodeTable& t) {
    return {QStringLiteral("Are you sure you want to remove this %1?").arg(t.thing),
            QStringLiteral("Please Confirm Removal of this %1").arg(t.thing), Buttons::YesNo, Icon::Question};
}

Message reservedRefusal(const CodeTable& t) {
    const QString text =
        t.reservedText.isEmpty()
            ? QStringLiteral("Oops, this %1 is reserved by the System.  Sorry but you cannot delete this %1.")
                  .arg(t.thing)
            : t.reservedText;
    const QString title = t.reservedTitle.isEmpty()
                              ? QStringLiteral("Cannot Delete - %1 is reserved by software.").arg(t.thing)
                              : t.reservedTitle;
    return {text, title, Buttons::Ok, Icon::Information};
}

// Run Family, Runs and the article "a" give "cannot delete a Run Family with Runs assigned to it".
// The article is a setting because a thing that begins with a vowel needs "an".
Message inUseRefusal(const CodeTable& t, const ReferenceCheck& check) {
    return {QStringLiteral("Oops, this %1 has %2 assigned to it.  Sorry but you cannot delete %3 %1 with %2 "
                           "assigned to it.")
                .arg(t.thing, check.dependents, t.inUseArticle),
            QStringLiteral("Cannot Delete - %1 Has %2 Assigned to it").arg(t.thing, check.dependents),
            Buttons::Ok, Icon::Information};
}

Message rowGone(const CodeTable& t) {
    return {QStringLiteral("Oops, this %1 is no longer in the database; another user may have deleted it.  "
                           "Nothing was saved.")
                .arg(t.thing),
            QStringLiteral("%1 Not Found").arg(t.thing), Buttons::Ok, Icon::Warning};
}

QString savedText(const CodeTable& t, const QString& key) {
    return QStringLiteral("%1 %2 saved.").arg(t.thing, key.trimmed());
}

bool hasIllegalCharacter(const QString& code) {
    static const QString illegal = QStringLiteral("#%*'\"");
    return std::any_of(code.begin(), code.end(), [](QChar c) { return illegal.contains(c); });
}

bool isReserved(const CodeTable& t, const QString& code) {
    // The list's own entries are not trimmed, so they must be written without outer blanks: "ABC "
    // matches an entry "ABC", "abc" does not.
    return t.reserved.contains(code.trimmed(), Qt::CaseSensitive);
}

bool sameStoredCode(const QString& a, const QString& b) {
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    if (x.size() != y.size()) {
        return false;
    }
    // Adding 32 turns A (65) into a (97); a character outside A to Z passes unchanged, so accented
    // capitals stay distinct from their small letters.
    const auto fold = [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; };
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (fold(x.at(i)) != fold(y.at(i))) {
            return false;
        }
    }
    return true;
}

std::optional<Problem> templateKeyCheck(const CodeTable& t, const CodeRow& row, bool isNew,
                                        const QString& /*openedKey*/, const DescribeCode& describe) {
    const QString key = row.key.trimmed();
    if (key.isEmpty()) {
        return Problem{CheckBlank,
                       QStringLiteral("Blank %1").arg(t.thing),
                       QStringLiteral("Oops, you have not entered a %1.  Please do so.").arg(t.thing),
                       {t.keyBox}};
    }
    if (t.checkIllegalCharacters && hasIllegalCharacter(row.key)) {
        return Problem{
            CheckIllegal,
            QStringLiteral("Illegal Character in the %1").arg(t.thing),
            QStringLiteral("Oops, you have entered a %1 using one of the following characters: (#, "
                           "%, *, \", ') these are not allowed.  Please change the %1.")
                .arg(t.thing),
            {t.keyBox}};
    }
    // A saved row would find itself under its own code, so the look-up is for new rows. Any result
    // counts as a conflict, even an empty description; saveRow tests again inside its transaction,
    // as another desktop may add the code in between.
    if (isNew) {
        if (const auto other = describe(t.table, t.keyColumn, key)) {
            return Problem{CheckConflict,
                           QStringLiteral("Conflicting %1").arg(t.thing),
                           QStringLiteral("Oops, you have entered a %1 that is already being used by another "
                                          "%1.  The description of the other conflicting %1 is: %2.  Please "
                                          "change the %1.")
                               .arg(t.thing, other->trimmed()),
                           {t.keyBox}};
        }
    }
    return std::nullopt;
}

std::optional<Problem> numberCheck(const Field& f, const QString& typed) {
    const NumberText n = readNumberText(typed);
    // With wholeNumber set, "12a" is Trailing and "2.5" is not whole, so both are refused. A blank
    // passes under ZeroWhenNone and fails under Required.
    const bool refused = n.kind == NumberText::Trailing ||
                         (n.kind == NumberText::Number && f.wholeNumber && !n.whole()) ||
                         (f.numberRule == NumberRule::Required && n.kind != NumberText::Number);
    if (!refused) {
        return std::nullopt;
    }
    QString label = f.label.trimmed();
    if (label.endsWith(QLatin1Char(':'))) {
        label.chop(1);
    }
    const QString kind = f.wholeNumber ? QStringLiteral("a whole number") : QStringLiteral("a number");
    // The three texts are filled in together, so a typed "%2" is shown as typed and not replaced
    // by the next word.
    return Problem{
        CheckField,
        QStringLiteral("Invalid Number"),
        QStringLiteral("Oops, \"%1\" is not %2.  Please enter %2 for %3.").arg(typed.trimmed(), kind, label),
        {f.name}};
}

// Checks nothing itself: the store calls it on save, so the row must have been through
// numberCheck.
QVariant numberValue(const Field& f, const QString& typed) {
    const double v = readNumberText(typed).value;
    return f.wholeNumber ? QVariant(text::wholePart(v)) : QVariant(v);
}

std::optional<Problem> checkRow(const CodeTable& t, const CodeRow& row, bool isNew, const QString& openedKey,
                                const DescribeCode& describe) {
    // A table's own checkKey replaces the template's check entirely, so it must do its own tests
    // for a blank and for a conflict.
    const auto keyCheck = t.checkKey ? t.checkKey : templateKeyCheck;
    if (auto problem = keyCheck(t, row, isNew, openedKey, describe)) {
        return problem;
    }
    for (const Field& f : t.fields) {
        if (f.kind == FieldKind::Number) {
            // A column missing from the row reads as empty text here, which numberRule then takes
            // as 0 or refuses.
            if (auto problem = numberCheck(f, row.value(f.column).toString())) {
                return problem;
            }
        }
        if (f.check) {
            if (auto problem = f.check(row.value(f.column), describe)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

// Fits CodeTable::checkKey, and needs the row to hold STARTTIME and ENDTIME. The times are tested
// before the name, so a row with all three missing is reported for its start time first.
std::optional<Problem> timeZoneCheck(const CodeTable& t, const CodeRow& row, bool isNew,
                                     const QString& openedKey, const DescribeCode& describe) {
    const QVariant start = row.value(QStringLiteral("STARTTIME"));
    const QVariant end = row.value(QStringLiteral("ENDTIME"));
    if (db::isNone(start)) {
        return Problem{
            CheckField,
            QStringLiteral("Invalid Start Time"),
            QStringLiteral("Oops, you have entered an invalid Start Time.  Please change the Start "
                           "Time."),
            {QStringLiteral("StartTime")}};
    }
    if (db::isNone(end)) {
        return Problem{
            CheckField,
            QStringLiteral("Invalid End Time"),
            QStringLiteral("Oops, you have entered an invalid End Time.  Please change the End Time."),
            {QStringLiteral("EndTime")}};
    }
    const QString name = row.key.trimmed();
    if (name.isEmpty()) {
        return Problem{CheckBlank,
                       QStringLiteral("Blank %1").arg(t.thing),
                       QStringLiteral("Oops, you have not entered a %1.  Please do so.").arg(t.thing),
                       {t.keyBox}};
    }
    // Compared as times of day, not as texts: "9:00 AM" is before "10:00 AM".
    const auto startTime = text::timeFromIso(start.toString());
    const auto endTime = text::timeFromIso(end.toString());
    // Equal times pass and 17:00 to 08:00 is refused, so a zone cannot run past midnight. A text
    // that gives no time skips this test.
    if (startTime && endTime && *startTime > *endTime) {
        return Problem{
            CheckField,
            QStringLiteral("Invalid Time Range"),
            QStringLiteral("Oops, you have entered an invalid time range.  Please change the range."),
            {QStringLiteral("StartTime"), QStringLiteral("EndTime")}};
    }
    // A change of letter case or outer blanks is no rename: "East" opened as "EAST" would
    // otherwise find its own row and be refused.
    const bool renamed = !isNew && !sameStoredCode(name, openedKey);
    if ((isNew || renamed) && describe(t.table, t.keyColumn, name)) {
        return Problem{
            CheckConflict,
            QStringLiteral("Conflicting %1").arg(t.thing),
            QStringLiteral("Oops, you have entered a %1 that is already being used by another %1.  "
                           "Please change the %1.")
                .arg(t.thing),
            {t.keyBox}};
    }
    return std::nullopt;
}

std::optional<Problem> gradeGroupCheck(const QVariant& value, const DescribeCode& describe) {
    const QString code = value.toString().trimmed();
    // A blank is refused before the look-up. The description itself is ignored: finding the row is
    // enough. The last value of the Problem sets stayMarked, so the combo stays red through the
    // next check.
    if (code.isEmpty() || !describe(QStringLiteral("AGETIER"), QStringLiteral("AGETIER"), code)) {
        return Problem{
            CheckField,
            QStringLiteral("Invalid Grade Group ID"),
            QStringLiteral("Oops, you have entered a Grade Group ID that is not in the list.  Please "
                           "do so."),
            {QStringLiteral("cmbAgetier")},
            true};
    }
    return std::nullopt;
}

qint64 storedColour(const QVariant& stored) {
    // The store calls this on reading and on writing, so a row whose colour was Null gets blue
    // written into it at its next save. Blue is 255 in the third byte: 255 * 65536 = 16711680.
    if (db::isNone(stored)) {
        return StoredBlue;
    }
    return NoNullInteger(stored);
}

}  // namespace zv::setup
