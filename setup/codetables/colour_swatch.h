#pragma once
// A box that shows a stored colour (background and text alike) and asks for another on a double
// click or the space bar.

#include <QLineEdit>

namespace zv::setup {

class ColourSwatch final : public QLineEdit {
    Q_OBJECT
public:
    explicit ColourSwatch(const QString& name, QWidget* parent = nullptr);
    // The stored value, red in the low byte; kept as stored so that a system colour survives a save.
    qint64 stored() const { return m_stored; }
    void setStored(qint64 stored);

Q_SIGNALS:
    void chooseRequested();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    qint64 m_stored = 0;
};

}  // namespace zv::setup
