/*
 * Reads and writes the rows of a code table with SQL built from its descriptor; names go into the
 * text, values go in as parameters. Rows come in through readRow and readField and go back through
 * saveRow and writtenValue, two halves that must agree on each field kind. Writes ask place for
 * the connection and name prefix, while the list and single-row reads use the table's own
 * connection and its bare name. saveRow, dropChildRows and deleteCode return early only while no
 * row has been changed yet.
 */
#include "setup/codetables/code_table_store.h"

#include "foundation/small_routines.h"
#include "platform/system/texts.h"
#include "setup/codetables/code_table_rules.h"

namespace zv::setup {

namespace {

// Table and column names come from the descriptors, never from the user; quoting lets "DEFAULT" pass.
QString ident(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Where a table of the descriptor is written: its own connection, or the routing connection with
// the file's link name in front when the table's file is attached there.
struct Place {
    db::Connection& connection;
    QString prefix;
    QString name(const QString& table) const { return prefix + ident(table); }
};

Place place(AppContext& ctx, const CodeTable& t, Database database) {
    if (!t.linkAlias.isEmpty()) {
        // Tested first, because a table of the routing file itself needs no link name even when
        // the descriptor has an alias.
        if (database == Database::Zivavid) {
            return {ctx.connection(Database::Zivavid), QString()};
        }
        if (database == t.database) {
            return {ctx.connection(Database::Zivavid), ident(t.linkAlias) + QLatin1Char('.')};
        }
    }
    // Reached without an alias, or for a third database. A child table on another connection is
    // outside the transaction that saveRow or deleteCode opened; the alias is what brings both
    // files into one.
    return {ctx.connection(database), QString()};
}

Place tablePlace(AppContext& ctx, const CodeTable& t) {
    return place(ctx, t, t.database);
}

db::Connection& tableConnection(AppContext& ctx, const CodeTable& t) {
    return ctx.connection(t.database);
}

QVariant readField(const Field& f, const db::Row& r) {
    const QVariant& v = r.value(f.column);
    switch (f.kind) {
        case FieldKind::Flag:
            return r.flag(f.column);
        case FieldKind::Choice: {
            const auto n = r.optionalInteger(f.column);
            // With three options a stored 5 reads as none. writtenValue then leaves the column
            // out, so the 5 survives a save.
            if (n && *n >= 0 && *n < f.options.size()) {
                return static_cast<int>(*n);
            }
            return {};  // no option chosen; the stored value is kept on save
        }
        case FieldKind::Colour:
            return storedColour(v);
        case FieldKind::Lookup:
            return NoNullString(v);
        case FieldKind::Time: {
            if (db::isNone(v)) {
                return {};
            }
            // Brings the stored text to the ISO form that timeZoneCheck parses. A text that is no
            // time reads as none, and saving that writes Null, unlike a Choice.
            const auto t = text::parseTime(v.toString());
            return t ? QVariant(text::isoTime(*t)) : QVariant();
        }
        case FieldKind::Number:
            return f.wholeNumber ? QString::number(NoNullInteger(v)) : QString::number(NoNullNumber(v));
        case FieldKind::File:
            return NoNullString(v).trimmed();
    }
    return v;
}

// The value a field writes, or nothing when it keeps the stored one.
std::optional<QVariant> writtenValue(const Field& f, const QVariant& v) {
    // Nothing and a Null differ here: nothing leaves the column out of the statement, while a Null
    // QVariant is written as Null.
    switch (f.kind) {
        case FieldKind::Flag:
            return QVariant(v.toBool() ? 1 : 0);
        case FieldKind::Choice:
            if (v.isNull()) {
                return std::nullopt;
            }
            return QVariant(v.toInt());
        case FieldKind::Colour:
            return QVariant(storedColour(v));
        case FieldKind::Lookup:
            return QVariant(v.toString().trimmed());
        case FieldKind::Time:
            return db::isNone(v) ? QVariant() : v;
        case FieldKind::Number:
            return numberValue(f, v.toString());
        case FieldKind::File:
            return QVariant(NoNullString(v));  // no file is one blank
    }
    return v;
}

CodeRow readRow(const CodeTable& t, const db::Row& r) {
    CodeRow row;
    // The key is kept as stored, blanks included, because loadRow, saveRow and deleteCode find the
    // row by the untrimmed text.
    row.key = r.text(t.keyColumn);
    if (t.hasDescription) {
        row.description = NoNullString(r.value(t.descriptionColumn));
    }
    if (t.hasActive) {
        // A Null ACTIVE reads as active, as the list shows it.
        row.active = r.isNull(QStringLiteral("ACTIVE")) || r.flag(QStringLiteral("ACTIVE"));
    }
    for (const Field& f : t.fields) {
        row.values[f.column] = readField(f, r);
    }
    return row;
}

bool exists(const Place& p, const CodeTable& t, const QString& key) {
    return p.connection
        .firstRow(db::Sql(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(p.name(t.table), ident(t.keyColumn)),
            {key}))
        .has_value();
}

// The rows kept under an unsaved code belong to a saved row once another desktop has saved that
// code: from then on they are that row's, and only its own delete takes them.
bool heldBySavedCode(AppContext& ctx, const CodeTable& t, const QString& pendingKey) {
    return exists(tablePlace(ctx, t), t, pendingKey);
}

// Opens no transaction, so that saveRow can run it within its own; moveChildRows wraps it for use
// alone. When the old code is a saved row, nothing moves.
void moveChildren(AppContext& ctx, const CodeTable& t, const QString& from, const QString& to) {
    if (heldBySavedCode(ctx, t, from)) {
        return;
    }
    for (const ChildTable& child : t.children) {
        const Place p = place(ctx, t, child.database);
        p.connection.execute(db::Sql(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(p.name(child.table), ident(child.column)),
            {to, from}));
    }
}

}  // namespace

db::Sql listSql(const CodeTable& t) {
    return db::Sql(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(ident(t.table), ident(t.keyColumn)));
}

std::vector<CodeRow> listRows(AppContext& ctx, const CodeTable& t) {
    std::vector<CodeRow> rows;
    tableConnection(ctx, t).forEach(listSql(t), [&](const db::Row& r) { rows.push_back(readRow(t, r)); });
    return rows;
}

std::optional<CodeRow> loadRow(AppContext& ctx, const CodeTable& t, const QString& key) {
    const auto r = tableConnection(ctx, t).firstRow(db::Sql(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(ident(t.table), ident(t.keyColumn)), {key}));
    if (!r) {
        return std::nullopt;
    }
    return readRow(t, *r);
}

std::optional<QString> describeCode(db::Connection& connection, const QString& table,
                                    const QString& keyColumn, const QString& code,
                                    const QString& descriptionColumn) {
    // Selects all columns so that a table without the description column can still be asked; a row
    // found there gives one blank, which differs from the empty result for no row.
    const auto r = connection.firstRow(
        db::Sql(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? LIMIT 1").arg(ident(table), ident(keyColumn)),
                {code.trimmed()}));
    if (!r) {
        return std::nullopt;
    }
    return r->has(descriptionColumn) ? NoNullString(r->value(descriptionColumn)) : QStringLiteral(" ");
}

// The function returned keeps references to ctx and t, so it must not outlive them. The table's
// own codes are looked up in its own database and description column, other tables in Zivavid,
// where a look-up table must therefore be.
DescribeCode describer(AppContext& ctx, const CodeTable& t) {
    return [&ctx, &t](const QString& table, const QString& keyColumn, const QString& code) {
        if (table.compare(t.table, Qt::CaseInsensitive) == 0) {
            return describeCode(ctx.connection(t.database), table, keyColumn, code, t.descriptionColumn);
        }
        return describeCode(ctx.connection(Database::Zivavid), table, keyColumn, code);
    };
}

SaveOutcome saveRow(AppContext& ctx, const CodeTable& t, const CodeRow& row, bool isNew,
                    const QString& openedKey, const QDateTime& stamp, const QString& pendingChildKey) {
    const Place p = tablePlace(ctx, t);
    db::Connection& c = p.connection;
    const QString key = row.key.trimmed();
    const QString& opened = openedKey;  // the key as stored
    QStringList columns;
    QVariantList values;
    const auto put = [&](const QString& column, const QVariant& value) {
        columns << column;
        values << value;
    };
    // On an existing row the key is written only when the table allows renaming; otherwise a
    // changed row.key has no effect.
    if (isNew || t.renamable) {
        put(t.keyColumn, key);
    }
    if (t.hasDescription) {
        put(t.descriptionColumn, NoNullString(row.description));
    }
    for (const Field& f : t.fields) {
        if (const auto v = writtenValue(f, row.value(f.column))) {
            put(f.column, *v);
        }
    }
    if (t.hasActive) {
        put(QStringLiteral("ACTIVE"), row.active ? 1 : 0);
    }
    if (t.audit) {
        const QString by = QStringLiteral("USER");
        put(isNew ? QStringLiteral("CREATEDBY") : QStringLiteral("CHANGEDBY"), by);
        put(isNew ? QStringLiteral("CREATEDDT") : QStringLiteral("CHANGEDDT"), text::isoStamp(stamp));
    }

    // The transaction starts before the test for the code, so that the test and the write belong
    // together. The edit window's check may be out of date by now.
    db::Transaction tx(c);
    // A rename that changes letter case only would find its own row, so it is not tested as a
    // conflict.
    const bool keyChanged = !isNew && t.renamable && !sameStoredCode(key, opened);
    if ((isNew || keyChanged) && exists(p, t, key)) {
        return SaveOutcome::Conflict;
    }
    QStringList quoted;
    for (const QString& col : columns) {
        quoted << ident(col);
    }
    if (isNew) {
        QStringList marks(columns.size(), QStringLiteral("?"));
        c.execute(db::Sql(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(p.name(t.table), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values));
    } else {
        QStringList sets;
        for (const QString& col : quoted) {
            sets << col + QStringLiteral(" = ?");
        }
        // Added last because the WHERE mark comes after the SET marks; it is the old key, so a
        // rename still finds its row.
        values << opened;
        const int changed =
            c.execute(db::Sql(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                  .arg(p.name(t.table), sets.join(QStringLiteral(", ")), ident(t.keyColumn)),
                              values));
        // No row has the opened key any more, for instance because another desktop deleted or
        // renamed it.
        if (changed == 0) {
            return SaveOutcome::Gone;
        }
    }
    // Rows given to the new code before it was saved follow the code as saved.
    if (isNew && !pendingChildKey.isEmpty() && pendingChildKey != key) {
        moveChildren(ctx, t, pendingChildKey, key);
    }
    tx.commit();
    return SaveOutcome::Saved;
}

void moveChildRows(AppContext& ctx, const CodeTable& t, const QString& from, const QString& to) {
    db::Transaction tx(tablePlace(ctx, t).connection);
    moveChildren(ctx, t, from, to);
    tx.commit();
}

void dropChildRows(AppContext& ctx, const CodeTable& t, const QString& key) {
    db::Transaction tx(tablePlace(ctx, t).connection);
    // A saved row under this code owns the child rows, so they stay. Otherwise they go, and the
    // code table itself is not touched.
    if (heldBySavedCode(ctx, t, key)) {
        return;
    }
    for (const ChildTable& child : t.children) {
        const Place p = place(ctx, t, child.database);
        p.connection.execute(db::Sql(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(p.name(child.table), ident(child.column)),
            {key}));
    }
    tx.commit();
}

// The order matters: references are tested first, then the children go, then the row. Reserved
// codes are not tested here, so the caller must ask isReserved beforehand.
DeleteOutcome deleteCode(AppContext& ctx, const CodeTable& t, const QString& key) {
    const Place p = tablePlace(ctx, t);
    db::Connection& c = p.connection;
    // Other tables are searched by the trimmed code: for a row stored as " ABC" that is "ABC".
    const QString code = key.trimmed();
    db::Transaction tx(c);
    for (const ReferenceCheck& check : t.references) {
        const Place on = place(ctx, t, check.database);
        const bool used = on.connection
                              .firstRow(db::Sql(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                                    .arg(on.name(check.table), ident(check.column)),
                                                {code}))
                              .has_value();
        // The first reference found ends the search, so one kind of dependent is reported. The
        // pointer goes into t.references and holds as long as the descriptor is unchanged.
        if (used) {
            return {DeleteOutcome::InUse, &check};
        }
    }
    for (const ChildTable& child : t.children) {
        const Place on = place(ctx, t, child.database);
        on.connection.execute(db::Sql(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(on.name(child.table), ident(child.column)),
            {code}));
    }
    // The row goes by its key as stored, which an old row may hold with blanks around it.
    const int removed = c.execute(db::Sql(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(p.name(t.table), ident(t.keyColumn)), {key}));
    // Also commits when the row itself was already gone, so children left under the code are
    // removed although the outcome is Gone.
    tx.commit();
    return {removed > 0 ? DeleteOutcome::Deleted : DeleteOutcome::Gone, nullptr};
}

}  // namespace zv::setup
