/*
 * Wraps a line edit and drives it with a mask translated into the toolkit's own. setMask() breaks
 * the mask into one position per shown character, and text(), clipText() and setText() walk those
 * positions by index, in step with the characters shown. A stored text that would lose a letter or
 * digit puts the box in free mode: the toolkit mask is lifted, reads return the raw text, and the
 * next setText() decides afresh.
 */
#include "platform/ui/masked_edit.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace zv::ui {
namespace {

constexpr QChar Prompt = u'_';

// The box's own mask language written in the toolkit's: placeholders that may stay empty.
QChar toolkitPlaceholder(QChar c) {
    // Each result is a placeholder that the toolkit lets stay empty. With a required one, a
    // half-filled box would not be acceptable input, and the line edit would hold back
    // editingFinished.
    switch (c.unicode()) {
        case u'#':
        case u'9':
            return u'0';
        case u'A':
        case u'a':
            return u'n';
        case u'?':
            return u'a';
        default:  // '&', 'C'
            return u'x';
    }
}

bool isPlaceholder(QChar c) {
    return QStringView(u"#9Aa?&C").contains(c);
}

}  // namespace

MaskedEdit::MaskedEdit(const QString& name, const QString& mask, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)) {
    setObjectName(name);
    m_edit->setObjectName(name + QStringLiteral("Edit"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    setSizePolicy(m_edit->sizePolicy());
    connect(m_edit, &QLineEdit::textEdited, this, &MaskedEdit::textEdited);
    connect(m_edit, &QLineEdit::editingFinished, this, &MaskedEdit::editingFinished);
    setMask(mask);
}

void MaskedEdit::setMask(const QString& mask) {
    m_mask = mask;
    m_positions.clear();
    QString toolkitMask;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        QChar c = mask[i];
        // A lone backslash at the end has nothing to escape and falls through to the last branch
        // as a literal.
        if (c == u'\\' && i + 1 < mask.size()) {
            c = mask[++i];
            m_positions.push_back({c, {}});
            toolkitMask += QLatin1Char('\\');
            toolkitMask += c;
        } else if (isPlaceholder(c)) {
            m_positions.push_back({{}, c});
            toolkitMask += toolkitPlaceholder(c);
        } else {
            // Escaped even when it looks ordinary, because characters such as "0" or ">" have a
            // meaning of their own in a toolkit mask.
            m_positions.push_back({c, {}});
            toolkitMask += QLatin1Char('\\');
            toolkitMask += c;
        }
    }
    m_toolkitMask = mask.isEmpty() ? QString() : toolkitMask + QLatin1Char(';') + Prompt;
    // Set directly, not through setFree(), which does nothing when the flag is unchanged and would
    // leave the previous mask in place.
    m_free = false;
    m_edit->setInputMask(m_toolkitMask);
    const int width =
        m_edit->fontMetrics().horizontalAdvance(QString(static_cast<int>(m_positions.size()) + 3, u'0'));
    m_edit->setMinimumWidth(width);
}

void MaskedEdit::setFree(bool free) {
    if (free != m_free) {
        m_free = free;
        m_edit->setInputMask(free ? QString() : m_toolkitMask);
    }
}

bool MaskedEdit::fits(QChar placeholder, QChar c) {
    switch (placeholder.unicode()) {
        case u'#':
        case u'9':
            return c.isDigit();
        case u'A':
        case u'a':
            return c.isLetterOrNumber();
        case u'?':
            return c.isLetter();
        default:
            // A typed prompt character could not be told from an empty position when the display
            // text is read back.
            return c.isPrint() && c != Prompt;
    }
}

QString MaskedEdit::clipText() const {
    if (!masked()) {
        return m_edit->text();
    }
    const QString shown = m_edit->displayText();
    QString typed;
    for (size_t i = 0; i < m_positions.size() && i < static_cast<size_t>(shown.size()); ++i) {
        const QChar c = shown[static_cast<qsizetype>(i)];
        // A blank counts as untyped, even under "&", so isComplete() stays false while a position
        // holds one.
        if (m_positions[i].literal.isNull() && c != Prompt && c != u' ') {
            typed += c;
        }
    }
    return typed;
}

QString MaskedEdit::text() const {
    if (!masked()) {
        return m_edit->text();
    }
    if (clipText().isEmpty()) {
        return {};
    }
    QString shown = m_edit->displayText();
    for (size_t i = 0; i < m_positions.size() && i < static_cast<size_t>(shown.size()); ++i) {
        if (m_positions[i].literal.isNull() && shown[static_cast<qsizetype>(i)] == Prompt) {
            shown[static_cast<qsizetype>(i)] = u' ';
        }
    }
    return shown;
}

bool MaskedEdit::isComplete() const {
    if (!masked()) {
        return true;
    }
    size_t typed = 0;
    for (const Position& p : m_positions) {
        typed += p.literal.isNull() ? 1 : 0;
    }
    return static_cast<size_t>(clipText().size()) == typed;
}

void MaskedEdit::setText(const QString& value) {
    // Tests the positions, not masked(), so that a box in free mode can return to its mask.
    if (m_positions.empty()) {
        m_edit->setText(value);
        return;
    }
    // Reads the literals where they stand, a blank as an empty position, and skips what fits nowhere.
    QString shown;
    QString kept;
    qsizetype next = 0;
    for (const Position& p : m_positions) {
        if (!p.literal.isNull()) {
            if (next < value.size() && value[next] == p.literal) {
                ++next;
            }
            shown += p.literal;
            continue;
        }
        while (next < value.size() && value[next] != u' ' && !fits(p.placeholder, value[next])) {
            ++next;
        }
        if (next < value.size() && value[next] != u' ') {
            shown += value[next];
            kept += value[next];
        } else {
            shown += Prompt;
        }
        if (next < value.size()) {
            ++next;
        }
    }
    // Every letter and digit of the text must have found its place: else the text stays as it stands.
    const auto lettersAndDigits = [](const QString& text) {
        QString out;
        for (const QChar c : text) {
            if (c.isLetterOrNumber()) {
                out += c;
            }
        }
        return out;
    };
    // With "(###) ###-####", "555-1234 x2" keeps "55512342" against "5551234x2": the x found no
    // place, so the box goes free. "5551234567" loses nothing and shows as "(555) 123-4567".
    const bool whole = lettersAndDigits(kept) == lettersAndDigits(value);
    // The mask changes first, since the line edit passes the text it is given through the mask in
    // force.
    setFree(!whole);
    m_edit->setText(!whole ? value : value.trimmed().isEmpty() ? QString() : shown);
}

}  // namespace zv::ui
