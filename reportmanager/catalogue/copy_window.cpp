/*
 * Asks for a name and a short name for a copy of one report, checks them and has copyReport make
 * the copy. The Create button runs Create_Click through trap; NewShortBad comes first there, so
 * the database is touched only when both entries pass. The outcome then decides whether the form
 * stays open for another try or closes. Whatever closes it goes through closeEvent, which emits
 * closed, so after a successful copy a listener hears created first and closed second.
 */
#include "reportmanager/catalogue/copy_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "foundation/error_handler.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"
#include "reportmanager/catalogue/catalogue_store.h"

namespace zv::reportmanager {

// sourceId is kept for the copy itself, while sourceName is only shown in the form.
CopyWindow::CopyWindow(AppContext& ctx, QString sourceId, const QString& sourceName, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_sourceId(std::move(sourceId)) {
    setObjectName(QStringLiteral("frmCreateReport"));
    setWindowTitle(QStringLiteral("Copy a Report to Customize"));
    ui::FormBuilder form(this);
    form.title(QStringLiteral("lblTitle"), QStringLiteral("Copy a Report to Customize"));
    auto* intro =
        form.wide(new QLabel(QStringLiteral("You are about to create a new report by copying an existing "
                                            "report.  Please provide a new report name and short name:"),
                             this));
    intro->setObjectName(QStringLiteral("Label1"));
    intro->setWordWrap(true);
    auto* oldRpt = new QLabel(sourceName, this);
    oldRpt->setObjectName(QStringLiteral("OldRpt"));
    oldRpt->setTextFormat(Qt::PlainText);  // a name as typed, never read as markup
    QPalette blue = oldRpt->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    oldRpt->setPalette(blue);
    form.field(QStringLiteral("Report to Copy:"), oldRpt);
    m_newName = form.text(QStringLiteral("NewRpt"), QStringLiteral("Name of New Report:"), 50);
    m_newShort = form.text(QStringLiteral("NewRptShort"), QStringLiteral("Short Name of New Report:"), 40);
    auto* hint =
        form.wide(new QLabel(QStringLiteral("The short name names the report's files: it may not hold "
                                            "\" , ' . : ; ! # $ % & * ( ) and a few more."),
                             this));
    hint->setObjectName(QStringLiteral("Hint"));
    hint->setWordWrap(true);
    // A label leaves its background unpainted by default; without this the yellow set as the
    // Window colour below would not show. The text is set to black along with it, so a theme with
    // light text stays readable on the yellow.
    hint->setAutoFillBackground(true);
    QPalette yellow = hint->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 192));
    yellow.setColor(QPalette::WindowText, Qt::black);
    hint->setPalette(yellow);
    hint->setMargin(4);
    auto* buttons = form.buttons();
    auto* create = buttons->add(QStringLiteral("Create"), QStringLiteral("Copy / Create Report"));
    buttons->addStretch();
    auto* cancel = buttons->add(QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    ui::setDefaultButton(create);
    ui::setCancelButton(cancel);
    connect(create, &QPushButton::clicked, this, [this] {
        trap(m_ctx, QStringLiteral("Create_Click of Module: frmCreateReport."), [&] { Create_Click(); });
    });
    connect(cancel, &QPushButton::clicked, this, &CopyWindow::Cancel_Click);
    resize(560, 300);
}

// The checks do not stop at the first refusal, so one press can bring several messages. With both
// boxes empty, the two blank checks each show theirs and the result is true.
bool CopyWindow::NewShortBad() {
    const auto refuse = [](QWidget* box, const QString& text, const QString& title) {
        ui::markInvalid(box);
        sys::showMessage(text, title, sys::Buttons::Ok, sys::Icon::Warning);
    };
    bool bad = false;
    const QString shortName = m_newShort->text();
    // The short name is tested as typed, spaces at its ends included; Create_Click trims it only
    // after this check has passed.
    if (hasRefusedCharacter(shortName)) {
        refuse(m_newShort,
               QStringLiteral(
                   "Oops, you entered an improper character in the New Report Short Name.  This Short Name "
                   "is used to create report format files and can't contain certain characters.  Please "
                   "try again."),
               QStringLiteral("Improper Character in Report Short Name"));
        bad = true;
    }
    if (shortName.trimmed().isEmpty()) {
        refuse(m_newShort, QStringLiteral("Oops, you entered a blank Short Name.  Please try again."),
               QStringLiteral("Report Short Name Blank"));
        bad = true;
    }
    const QString name = m_newName->text();
    if (name.trimmed().isEmpty()) {
        // A box left empty and one holding just spaces are refused with the same text; isEmpty,
        // asked without trimming, tells them apart for the title.
        refuse(m_newName, QStringLiteral("Oops, you entered a blank New Name.  Please try again."),
               name.isEmpty() ? QStringLiteral("Report Short New Name Blank")
                              : QStringLiteral("Report New Name Blank"));
        bad = true;
    }
    return bad;
}

void CopyWindow::Create_Click() {
    if (NewShortBad()) {
        m_newShort->setFocus();
        return;
    }
    // Both entries are trimmed here, so " Sales " goes to the copy as "Sales". The trimmed short
    // name is also the one that created carries later.
    const CopyRequest request{m_sourceId, m_newShort->text().trimmed(), m_newName->text().trimmed()};
    CopyOutcome outcome;
    try {
        outcome = copyReport(m_ctx.connection(Database::Report), m_ctx.paths.reportPath, request);
    } catch (const Error& error) {
        // A failed copy leaves the window open with both entries as typed, so the user can try
        // again or cancel.
        sys::showMessage(QStringLiteral("The report could not be copied: %1").arg(error.description()),
                         QStringLiteral("Copy / Create Report"), sys::Buttons::Ok, sys::Icon::Warning);
        return;
    }
    switch (outcome) {
        case CopyOutcome::NameInUse:
            ui::markInvalid(m_newShort);
            m_newShort->setFocus();
            sys::showMessage(
                QStringLiteral("Oops, you entered a Short Name that is already being used.  Please try "
                               "again."),
                QStringLiteral("Report Short Name Already Used"), sys::Buttons::Ok, sys::Icon::Warning);
            return;
        // No other name could help once the source is gone, so the window closes here instead of
        // waiting for a new entry; closed is emitted, created is not.
        case CopyOutcome::SourceMissing:
            sys::showMessage(QStringLiteral("The report to copy is no longer in the catalogue."),
                             QStringLiteral("Copy / Create Report"), sys::Buttons::Ok, sys::Icon::Warning);
            close();
            return;
        case CopyOutcome::Created:
            // This has to come before close(), which emits closed on its way: a listener then
            // knows the new report's ID by the time it reacts to the closing.
            Q_EMIT created(request.shortName);
            close();
            return;
    }
}

void CopyWindow::Cancel_Click() {
    close();
}

// Qt hides a closing window only after this event returns. Hiding it here first means that a
// listener to closed, which may show another window, finds this one already off the screen.
void CopyWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    hide();
    Q_EMIT closed();
}

}  // namespace zv::reportmanager
