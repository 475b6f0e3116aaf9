/*
 * Shows a document one page at a time, with a toolbar for printing, export, paging and zoom. The
 * viewer owns the document and lends its address to the page view, so a new document has to be
 * announced to the view again. Buttons, page box and keys all change the page through
 * setCurrentPage, which clamps the index, then updates the view, the controls and the listeners.
 * Page indexes count from 0, with -1 for no document; the page box shows them plus one.
 */
#include "reportengine/viewer/report_viewer.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "reportengine/print_document.h"
#include "reportengine/viewer/page_view.h"

namespace zv::report {

namespace {

constexpr double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
// These are positions in the zoom box: the six kZooms entries take 0 to 5. Adding a fixed zoom
// means raising both numbers.
constexpr int kPageWidth = 6;  // the entries after the fixed zooms
constexpr int kWholePage = 7;

bool showPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    return dialog.exec() == QDialog::Accepted;
}

void showFailure(const Error& error, const QString& title) {
    // The description is put in last, so a "%1" inside it is shown as it stands.
    sys::showMessage(QStringLiteral(" %1 - %2").arg(error.number()).arg(error.description()), title,
                     sys::Buttons::Ok, sys::Icon::Critical);
}

}  // namespace

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent), m_printDialog(showPrintDialog) {
    setObjectName(QStringLiteral("RptPane"));
    m_tools = new QToolBar(this);
    m_tools->setObjectName(QStringLiteral("ViewerTools"));

    m_print = m_tools->addAction(QIcon::fromTheme(QStringLiteral("document-print")), tr("&Print..."), this,
                                 &ReportViewer::print);
    m_print->setObjectName(QStringLiteral("Print"));
    m_print->setShortcut(QKeySequence::Print);

    m_export = m_tools->addAction(QIcon::fromTheme(QStringLiteral("document-save-as")), tr("&Export"), this,
                                  &ReportViewer::exportRequested);
    m_export->setObjectName(QStringLiteral("Export"));
    m_tools->addSeparator();

    m_first = m_tools->addAction(QIcon::fromTheme(QStringLiteral("go-first")), tr("First Page"), this,
                                 [this] { setCurrentPage(0); });
    m_first->setObjectName(QStringLiteral("FirstPage"));
    m_previous = m_tools->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), tr("Previous Page"),
                                    this, [this] { setCurrentPage(m_page - 1); });
    m_previous->setObjectName(QStringLiteral("PreviousPage"));
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("PageNumber"));
    m_pageBox->setAccessibleName(tr("Page"));
    // Without this, typing 12 would already jump to page 1 at the first digit.
    m_pageBox->setKeyboardTracking(false);
    m_tools->addWidget(m_pageBox);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("PageCount"));
    m_tools->addWidget(m_pageCount);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int value) { setCurrentPage(value - 1); });
    m_next = m_tools->addAction(QIcon::fromTheme(QStringLiteral("go-next")), tr("Next Page"), this,
                                [this] { setCurrentPage(m_page + 1); });
    m_next->setObjectName(QStringLiteral("NextPage"));
    m_last = m_tools->addAction(QIcon::fromTheme(QStringLiteral("go-last")), tr("Last Page"), this,
                                [this] { setCurrentPage(m_document.pageCount() - 1); });
    m_last->setObjectName(QStringLiteral("LastPage"));
    m_tools->addSeparator();

    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("Zoom"));
    m_zoomBox->setAccessibleName(tr("Zoom"));
    for (double z : kZooms)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(z * 100)));
    m_zoomBox->addItem(tr("Page Width"));
    m_zoomBox->addItem(tr("Whole Page"));
    // Entry 2 is 100%, the zoom a new PageView starts with, so the view needs no call here.
    m_zoomBox->setCurrentIndex(2);
    // The activated signal comes only from the user, and also when the same entry is picked again,
    // so Page Width can be refitted after a resize.
    connect(m_zoomBox, &QComboBox::activated, this, &ReportViewer::zoomChosen);
    m_tools->addWidget(m_zoomBox);

    m_view = new PageView;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PageScroll"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The scroll area takes ownership of the view, which was created without a parent.
    m_scroll->setWidget(m_view);
    m_scroll->setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools);
    layout->addWidget(m_scroll, 1);
    setFocusProxy(m_scroll);
    // Needs every action and box above to exist, and disables them until a document arrives.
    updateControls();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setDocument(Document document) {
    m_document = std::move(document);
    m_page = m_document.empty() ? -1 : 0;
    // The address is the same each time, but the call resizes and repaints the view for the new
    // contents.
    m_view->setPage(&m_document, m_page);
    updateControls();
    // Sent even when the index stays the same, for example 0 to 0, because the page behind it is a
    // different one.
    Q_EMIT pageChanged(m_page);
}

void ReportViewer::clear() {
    setDocument(Document{});
}

void ReportViewer::setCurrentPage(int page) {
    if (m_document.empty())
        return;
    // Callers may pass an index one past either end: on the last of 5 pages, Next asks for 5, gets
    // 4 and stops at the check below. The empty case has to return earlier, as the upper bound
    // would be -1.
    page = std::clamp(page, 0, m_document.pageCount() - 1);
    if (page == m_page)
        return;
    m_page = page;
    m_view->setPage(&m_document, m_page);
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
    Q_EMIT pageChanged(m_page);
}

void ReportViewer::setZoom(double zoom) {
    m_view->setZoom(zoom);
}

double ReportViewer::zoom() const {
    return m_view->zoom();
}

void ReportViewer::zoomChosen(int index) {
    if (index < kPageWidth) {
        setZoom(kZooms[index]);
        return;
    }
    const QSizeF paper = m_document.pageSize * (logicalDpiX() / TwipsPerInch);
    // The desk takes 12 pixels on each side of the paper, 24 in all; the other 6 are slack.
    const QSize room = m_scroll->viewport()->size() - QSize(30, 30);
    const double byWidth = room.width() / paper.width();
    // The smaller ratio lets both sides fit: 0.9 by width and 0.6 by height gives 0.6. PageView
    // then limits the result to 0.1 to 8.0.
    setZoom(index == kWholePage ? std::min(byWidth, room.height() / paper.height()) : byWidth);
}

void ReportViewer::updateControls() {
    const int count = m_document.pageCount();
    const bool any = count > 0;
    m_first->setEnabled(any && m_page > 0);
    m_previous->setEnabled(any && m_page > 0);
    m_next->setEnabled(any && m_page < count - 1);
    m_last->setEnabled(any && m_page < count - 1);
    m_print->setEnabled(any);
    m_export->setEnabled(any);
    // Changing the range or value would otherwise emit valueChanged and call setCurrentPage from
    // within the update.
    const QSignalBlocker blocker(m_pageBox);
    // The range goes first, since the spin box cuts a value to its current range. With no pages
    // the range is 0 to 0, which matches -1 + 1 below.
    m_pageBox->setRange(any ? 1 : 0, std::max(count, 0));
    m_pageBox->setValue(m_page + 1);
    m_pageBox->setEnabled(any);
    m_pageCount->setText(tr(" of %1 ").arg(count));
}

void ReportViewer::print() {
    if (m_document.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document.title);
    // The dialog opens with the whole document as its page range.
    printer.setFromTo(1, m_document.pageCount());
    // A cancelled dialog ends here without a message, as does an empty dialog function.
    if (!m_printDialog || !m_printDialog(printer, this))
        return;
    try {
        printDocument(printer, m_document);
    } catch (const Error& error) {
        showFailure(error, tr("Error Printing Report"));
    }
}

// Page keys need no bounds check, since setCurrentPage clamps. Home and End count only with Ctrl;
// without it they go to QWidget like other keys, which leaves them to the parent.
void ReportViewer::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
            setCurrentPage(m_page + 1);
            return;
        case Qt::Key_PageUp:
            setCurrentPage(m_page - 1);
            return;
        case Qt::Key_Home:
            if (event->modifiers() & Qt::ControlModifier) {
                setCurrentPage(0);
                return;
            }
            break;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier) {
                setCurrentPage(m_document.pageCount() - 1);
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace zv::report
