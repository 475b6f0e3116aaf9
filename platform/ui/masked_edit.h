#pragma once
// A text box with a mask such as "(###) ###-####", "###-##-####" or "##:## AM". In a mask, "#" and
// "9" take a digit, "A" and "a" a letter or digit, "?" a letter, "&" and "C" any character, "\"
// makes the next character literal; every other character is a literal that the box shows and
// skips. Positions not yet typed show "_". An empty mask makes a plain box that takes any text.

#include <QWidget>
#include <vector>

class QLineEdit;

namespace zv::ui {

class MaskedEdit final : public QWidget {
    Q_OBJECT
public:
    explicit MaskedEdit(const QString& name, const QString& mask, QWidget* parent = nullptr);

    void setMask(const QString& mask);
    const QString& mask() const { return m_mask; }

    // With the literals, a position not typed as a blank: "(555) 123-4567". Empty when nothing
    // was typed, so that an untouched phone box stores "".
    QString text() const;
    // Only what was typed: "5551234567".
    QString clipText() const;
    // Takes either form, or "" to empty the box. A text that the mask cannot show whole ("555-1234 x2")
    // is shown as it stands and the box takes free text until a text that fits is set.
    void setText(const QString& text);
    void clear() { setText(QString()); }
    bool isEmpty() const { return clipText().isEmpty(); }
    // Every position typed.
    bool isComplete() const;

    QLineEdit* lineEdit() const { return m_edit; }

Q_SIGNALS:
    void textEdited();
    void editingFinished();

private:
    struct Position {
        QChar literal;      // null for a position the user types
        QChar placeholder;  // the mask character of a typed position
    };
    static bool fits(QChar placeholder, QChar c);
    bool masked() const { return !m_positions.empty() && !m_free; }
    void setFree(bool free);

    QString m_mask;
    std::vector<Position> m_positions;
    QString m_toolkitMask;
    bool m_free = false;  // showing a stored text that the mask cannot hold
    QLineEdit* m_edit;
};

}  // namespace zv::ui
