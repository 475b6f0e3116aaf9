#pragma once
// The descriptor of one code table: everything in which the code-table programs differ. The list
// window, the edit window, the checks and the store all read it; an instance is one function that
// fills it (see code_tables.h).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/context.h"

class QWidget;

namespace zv::setup {

// A refusal of the edit window's check: its code, its message and the boxes it marks red (the
// focus goes to the first).
struct Problem {
    int code = 0;
    QString title;
    QString text;
    QStringList marked;       // object names
    bool stayMarked = false;  // the mark survives the next check's colour reset
};

// One row of a code table as the windows show and write it. Further fields are kept by column.
struct CodeRow {
    QString key;
    QString description;
    bool active = true;
    std::map<QString, QVariant> values;  // column -> value; a Null QVariant is "none"

    QVariant value(const QString& column) const {
        const auto it = values.find(column);
        return it == values.end() ? QVariant() : it->second;
    }
};

// Looks a code up in a table by its key column: the description through NoNullString, or nothing
// when no row has that code. The checks get it so that they need no SQL of their own.
using DescribeCode = std::function<std::optional<QString>(const QString& table, const QString& keyColumn,
                                                          const QString& code)>;

enum class FieldKind {
    Flag,    // check box; value bool
    Choice,  // a group of option buttons; value int (the chosen option's number) or Null (none chosen)
    Colour,  // colour swatch, a double click opens the colour dialog; value qint64 (red in the low byte)
    Lookup,  // editable combo of another code table, with its description beside; value QString
    Time,    // time of day, may be empty; value QString "07:05:00" or Null
    Number,  // a number typed as text; value QString as typed (the check reads it)
    File,    // a path chosen by Browse and forgotten by Clear, shown read-only; value QString
};

// How a Number field takes what is typed.
enum class NumberRule {
    ZeroWhenNone,  // blank or a text without a leading number saves 0; "12a" is refused
    Required,      // blank or anything but a number is refused
};

struct Field {
    FieldKind kind = FieldKind::Flag;
    QString column;     // "ELIGIBLE"
    QString name;       // the control's object name, "Eligible"
    QString label;      // the caption of a flag or frame, else the label beside the control
    QVariant newValue;  // the value of a new row
    QString listHead;   // shown as a list column when not empty

    // Choice: the options' captions and object names, numbered from 0.
    QStringList options;
    QStringList optionNames;

    // Lookup: the other table, its key, the object name of the description box beside the combo,
    // and the loader that fills the combo (it finds the combo on the window by its name).
    QString lookupTable;
    QString lookupKey;
    QString descriptionName;
    std::function<void(AppContext& ctx, QWidget& window)> fillList;

    // Number: whole numbers only (seats), or any number (a distance); how blanks read.
    bool wholeNumber = true;
    NumberRule numberRule = NumberRule::ZeroWhenNone;
    // Number: a note after the box; further boxes of the same row are fields with `sameRow`.
    QString note;
    bool sameRow = false;  // on the row of the field before it, without a label of its own
    QStringList headings;  // a row of column heads above this field's row ("Capacity", "Overfill")

    // File: the Browse and Clear buttons and the dialog's title; the dialog starts in the program folder.
    QString browseName;
    QString clearName;
    QString dialogTitle;
    QString fileFilter = QStringLiteral("All Files (*.*)|*.*");
    QString defaultExt;

    // A check run after the key checks, on new and existing rows alike.
    std::function<std::optional<Problem>(const QVariant& value, const DescribeCode& describe)> check;
};

// A rows-of-another-table test run before a delete: (table, column = the code) -> "Runs".
struct ReferenceCheck {
    QString table;
    QString column;
    QString dependents;
    Database database = Database::Zivavid;
};

// Rows of another table that go with the code when it is deleted.
struct ChildTable {
    QString table;
    QString column;
    Database database = Database::Zivavid;
};

class CodeEditWindow;

// A button of the edit window beyond OK and Exit that opens a window of its own.
struct ExtraButton {
    QString name;
    QString caption;
    std::function<void(CodeEditWindow& editor)> clicked;
    bool enabledForNew = true;  // off: only a saved row has it
};

enum class StartTrap {
    BySwitch,  // the start-up traps only when ERRORHANDLING is on
    Always,    // the start-up reports through the error handler whatever the switch says
    None,      // no error handler at all
};

struct CodeTable {
    // Names.
    QString program;        // "Legclan"
    QString table;          // "LEGCLAN"
    QString keyColumn;      // "LEGCLAN"
    QString listWindow;     // "frmSelLegclan"
    QString editWindow;     // "frmLegclan"
    QString startupModule;  // "LegclanStartup"
    QString keyBox;         // "Legclan"

    // Words. Every caption and message is made from them.
    QString thing;                               // "Run Family"
    QString things;                              // "Run Families"
    QString keyLabel;                            // default "<Thing>:"
    QString countLabel;                          // default "Total <Things>:"
    QString inUseArticle = QStringLiteral("a");  // "... cannot delete a Run Family with ..."
    QString reservedTitle;                       // defaults from <Thing>
    QString reservedText;

    // The key.
    int keyLength = 20;
    QStringList reserved;  // compared exactly, letter case included
    bool checkIllegalCharacters = true;

    // Where the table is, and its columns beyond the key.
    Database database = Database::Zivavid;
    QString descriptionColumn = QStringLiteral("DESCRIPTION");
    bool hasDescription = true;
    bool hasActive = true;
    bool audit = false;  // CREATEDBY/CREATEDDT on a new row, CHANGEDBY/CHANGEDDT on a saved one
    std::vector<Field> fields;
    std::vector<ExtraButton> buttons;

    // A "free name" table: the name can be changed on an existing row (written by the old name)
    // and always takes the focus.
    bool renamable = false;

    // Replaces the template's key checks (blank, illegal character, conflict) when set. Gets the
    // row, whether it is new, the name it was opened with and the look-up.
    std::function<std::optional<Problem>(const CodeTable& table, const CodeRow& row, bool isNew,
                                         const QString& openedKey, const DescribeCode& describe)>
        checkKey;

    std::vector<ReferenceCheck> references;
    std::vector<ChildTable> children;
    // The table's file is attached to the routing connection under this name: the save and the
    // delete run there, so that the rows in both files change in one transaction.
    QString linkAlias;

    // The list's click traps its own errors whatever the switch says: a box titled "Error" and the
    // program goes on.
    bool rowClickErrorBox = false;

    // Print: gets the query of the list as it was last read; the button is off when empty.
    std::function<void(AppContext& ctx, const CodeTable& table, const db::Sql& listSql, QWidget* parent)>
        print;

    // Start-up.
    Databases databases = Databases::firstThree();
    StartTrap trap = StartTrap::Always;

    // Proportions of the edit window's client area, in twips.
    int editHeightTwips = 3900;
    int listWidthTwips = 8565;

    // Derived names and texts.
    QString keyLabelText() const { return keyLabel.isEmpty() ? thing + QLatin1Char(':') : keyLabel; }
    QString countLabelText() const {
        return countLabel.isEmpty() ? QStringLiteral("Total %1:").arg(things) : countLabel;
    }
    const Field* field(const QString& column) const;
};

// The descriptor with the template's names filled from the program, table and words:
// frmSel<Program>, frm<Program>, <Program>Startup, key box <Program>.
CodeTable codeTable(const QString& program, const QString& table, const QString& thing,
                    const QString& things);

}  // namespace zv::setup
