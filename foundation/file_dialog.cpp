/*
 * Passes the caller's dialog settings to the file chooser as one question and takes back the
 * chosen path. Show converts the filter on the way in and completes the file name on the way out;
 * after a cancel the fields keep their values.
 */
#include "foundation/file_dialog.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/system/seams.h"

namespace zv {

QString cFileDialog::toolkitFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps through whole pairs; a last piece without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        if (!description.contains(QLatin1Char('('))) {
            description += QStringLiteral(" (%1)").arg(patterns);
        } else {
            // The patterns replace whatever the description had from its first bracket on: "Text
            // (*.txt)|*.txt;*.csv" becomes "Text (*.txt *.csv)".
            description = description.left(description.indexOf(QLatin1Char('('))).trimmed() +
                          QStringLiteral(" (%1)").arg(patterns);
        }
        out << description;
    }
    if (out.isEmpty()) {
        out << QStringLiteral("All Files (*)");
    }
    return out.join(QStringLiteral(";;"));
}

bool cFileDialog::Show(bool openDialog) {
    sys::FileQuestion question;
    question.kind = openDialog ? sys::FileQuestion::Kind::Open : sys::FileQuestion::Kind::Save;
    question.title = DialogTitle;
    question.initialDir = InitialDir;
    question.fileName = FileName;
    question.filter = toolkitFilter(Filter);
    question.defaultExt = DefaultExt;
    const auto chosen = sys::files().choose(question);
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    FileName = *chosen;
    // DefaultExt works with or without its dot: "list" becomes "list.txt" for both "txt" and
    // ".txt".
    if (!DefaultExt.isEmpty() && QFileInfo(FileName).suffix().isEmpty()) {
        FileName += (DefaultExt.startsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + DefaultExt;
    }
    FileTitle = QFileInfo(FileName).fileName();
    return true;
}

}  // namespace zv
