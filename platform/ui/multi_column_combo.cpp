#include "platform/ui/multi_column_combo.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTreeView>
#include <QtMath>

#include "platform/ui/twips.h"

namespace zv::ui {

namespace {

// One completion, never used, for every combo's line while the combo takes it.
QCompleter* standInCompletion() {
    static QPointer<QCompleter> standIn;
    if (standIn == nullptr) {
        standIn = new QCompleter(QCoreApplication::instance());
    }
    return standIn;
}

}  // namespace

QTreeView* MultiColumnCombo::makeView() {
    auto* view = new QTreeView;
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(true);
    view->header()->setSectionsMovable(false);
    view->header()->setDefaultSectionSize(twipsToPixels(1440, this));
    return view;
}

MultiColumnCombo::MultiColumnCombo(const QString& name, Kind kind, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    setModel(&m_model);
    // The width stays eight characters whatever the rows; sizeHint() says so itself, since the
    // toolkit's policy for it would build the drop-down at once.
    setMinimumContentsLength(8);
    // The toolkit reports a row picked from the drop-down and from the completion alike.
    connect(this, &QComboBox::activated, this, [this](int row) { Q_EMIT rowPicked(row); });
    if (kind == Kind::List) {
        return;
    }
    // Editable. The combo's completion is made when the user first reaches it; until then the line
    // holds a stand-in while the combo takes it, so that the toolkit makes no completion of its own.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    edit->setCompleter(standInCompletion());
    setLineEdit(edit);
    edit->setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &MultiColumnCombo::editingFinished);
}

QSize MultiColumnCombo::sizeHint() const {
    if (!m_hint.isValid()) {
        // The toolkit's rule for a combo as wide as its minimum contents and an icon: the rows
        // never widen it.
        const QFontMetrics& metrics = fontMetrics();
        QSize contents(
            minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + iconSize().width() + 4,
            std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
        if (!placeholderText().isEmpty()) {
            contents.setWidth(std::max(contents.width(), metrics.boundingRect(placeholderText()).width()));
        }
        contents.setHeight(std::max(contents.height(), iconSize().height() + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        m_hint = style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
    }
    return m_hint;
}

QSize MultiColumnCombo::minimumSizeHint() const {
    return sizeHint();
}

bool MultiColumnCombo::event(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_hint = QSize();
    }
    return QComboBox::event(event);
}

void MultiColumnCombo::showColumns(QTreeView* view) {
    const ListColumns& cols = m_model.columns();
    view->setHeaderHidden(view != m_view);
    for (size_t i = 0; i < cols.size(); ++i) {
        const int column = static_cast<int>(i);
        view->setColumnHidden(column, cols[i].hidden);
        if (cols[i].widthTwips > 0) {
            view->setColumnWidth(column, twipsToPixels(cols[i].widthTwips, this));
        }
    }
    if (view == m_offer) {
        // The completion sizes its offer to the combo: it shows every visible column all the same.
        view->setMinimumWidth(columnsWidth(view));
    }
}

int MultiColumnCombo::columnsWidth(QTreeView* view) const {
    int width = 0;
    for (const ListColumn& column : m_model.columns()) {
        // The declared widths: the last column's current width is stretched to whatever the view had.
        if (!column.hidden) {
            width += column.widthTwips > 0 ? twipsToPixels(column.widthTwips, this)
                                           : view->header()->defaultSectionSize();
        }
    }
    return width + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth();
}

void MultiColumnCombo::makeViews() {
    if (isEditable() && completer() == nullptr) {
        auto* completer = new QCompleter(&m_model, this);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setFilterMode(Qt::MatchStartsWith);
        completer->setCompletionColumn(modelColumn());
        setCompleter(completer);
    }
    if (m_view == nullptr) {
        m_view = makeView();
        setView(m_view);
        showColumns(m_view);
    }
    if (m_offer == nullptr && completer() != nullptr) {
        m_offer = makeView();
        completer()->setPopup(m_offer);
        showColumns(m_offer);
    }
}

void MultiColumnCombo::focusInEvent(QFocusEvent* event) {
    makeViews();
    QComboBox::focusInEvent(event);
}

void MultiColumnCombo::keyPressEvent(QKeyEvent* event) {
    makeViews();
    QComboBox::keyPressEvent(event);
}

void MultiColumnCombo::inputMethodEvent(QInputMethodEvent* event) {
    makeViews();
    QComboBox::inputMethodEvent(event);
}

bool MultiColumnCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusIn ||
                                  event->type() == QEvent::InputMethod)) {
        makeViews();
    }
    return QComboBox::eventFilter(watched, event);
}

void MultiColumnCombo::setColumns(ListColumns columns) {
    const QString kept = text();
    m_model.setColumns(std::move(columns));
    for (QTreeView* view : {m_view, m_offer}) {
        if (view != nullptr) {
            showColumns(view);
        }
    }
    if (completer() != nullptr) {
        completer()->setCompletionColumn(modelColumn());
    }
    keepText(kept);
}

void MultiColumnCombo::setValueColumn(int column) {
    if (column == modelColumn()) {
        return;  // the toolkit would build the drop-down to be told so
    }
    const QString kept = text();
    setModelColumn(column);
    if (completer() != nullptr) {
        completer()->setCompletionColumn(column);
    }
    keepText(kept);
}

void MultiColumnCombo::keepText(const QString& text) {
    const int found = findRow(text);
    setCurrentIndex(found);
    if (isEditable() && currentText() != text) {
        setEditText(text);
    }
}

void MultiColumnCombo::setRows(ListRows rows) {
    const QString kept = text();
    m_model.setRows(std::move(rows));
    keepText(kept);
}

int MultiColumnCombo::addRow(QStringList cells) {
    // Loaders add rows one by one: only the new row is compared with the text.
    const QString kept = text();
    const int previous = currentIndex();
    const int added = m_model.addRow(std::move(cells));
    if (currentIndex() != previous) {
        setCurrentIndex(previous);  // the toolkit shows the first row of an empty combo by itself
    }
    if (previous < 0 && !kept.trimmed().isEmpty() &&
        m_model.cell(added, modelColumn()).trimmed().compare(kept.trimmed(), Qt::CaseInsensitive) == 0) {
        setCurrentIndex(added);
    }
    if (isEditable() && currentText() != kept) {
        setEditText(kept);
    }
    return added;
}

void MultiColumnCombo::clearRows() {
    setRows({});
}

void MultiColumnCombo::setText(const QString& text) {
    keepText(text);
}

void MultiColumnCombo::clearText() {
    setCurrentIndex(-1);
    if (isEditable()) {
        setEditText(QString());
    }
}

int MultiColumnCombo::findRow(const QString& text, int column) const {
    return m_model.findRow(text, column >= 0 ? column : modelColumn());
}

int MultiColumnCombo::row() const {
    const QString shown = text().trimmed();
    if (shown.isEmpty()) {
        return -1;
    }
    const int current = currentIndex();
    if (current >= 0 &&
        m_model.cell(current, modelColumn()).trimmed().compare(shown, Qt::CaseInsensitive) == 0) {
        return current;
    }
    return findRow(shown);
}

QString MultiColumnCombo::value() const {
    const int found = row();
    return found >= 0 ? m_model.cell(found, modelColumn()) : QString();
}

QString MultiColumnCombo::rowCell(int column) const {
    const int found = row();
    return found >= 0 ? m_model.cell(found, column) : QString();
}

bool MultiColumnCombo::setValue(const QString& code) {
    const int found = findRow(code);
    setCurrentIndex(found);
    if (found < 0 && isEditable()) {
        setEditText(code);
    }
    return found >= 0;
}

void MultiColumnCombo::showPopup() {
    // The drop-down shows every visible column, however narrow the combo itself is.
    makeViews();
    m_view->setMinimumWidth(std::max(columnsWidth(m_view), width()));
    QComboBox::showPopup();
}

}  // namespace zv::ui
