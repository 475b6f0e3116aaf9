/*
 * Shows one report's name, description and four layout files, and saves the name and description
 * of a custom report. Form_Load reads the profile once, while the window is built, and m_profile
 * then governs the rest: with no profile or a standard one, the fields are read-only and OK is
 * disabled. A successful save does not close the window at once; it starts the status line's
 * timer, and Timer1_Timer does the closing. The layout buttons hand a path and the standard flag
 * to the opener given to the constructor.
 */
#include "reportmanager/catalogue/properties_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/ui/colours.h"
#include "platform/ui/form_builder.h"
#include "platform/ui/status_line.h"
#include "reportmanager/catalogue/catalogue_store.h"

namespace zv::reportmanager {

namespace {

// The status line's resting colour: set when the window is built and put back by Timer1_Timer
// after the colour of a finished save.
const QColor kYellow{255, 255, 0};

// Description: up to 50 characters, as the name.
void limitLength(QPlainTextEdit* box, int length) {
    // QPlainTextEdit has no length limit of its own, so the text is cut after a change.
    // setPlainText fires textChanged again, but the second round finds the size equal to the limit
    // and stops: 53 characters become 50, and 50 is not greater than 50. The cut also puts the
    // cursor at the start, hence the move to the end.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, length] {
        const QString text = box->toPlainText();
        if (text.size() > length) {
            box->setPlainText(text.left(length));
            box->moveCursor(QTextCursor::End);
        }
    });
}

}  // namespace

PropertiesWindow::PropertiesWindow(AppContext& ctx, const QString& id, DesignerOpener openDesigner,
                                   QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_openDesigner(std::move(openDesigner)) {
    setObjectName(QStringLiteral("frmReport"));
    setWindowTitle(QStringLiteral("Report"));
    ui::FormBuilder form(this);
    form.title(QStringLiteral("lblTitle"), QStringLiteral("Report"));
    m_name = form.text(QStringLiteral("RptName"), QStringLiteral("Report Name:"), 50);
    m_desc = form.field(QStringLiteral("Description:"), new QPlainTextEdit(this));
    m_desc->setObjectName(QStringLiteral("Desc"));
    m_desc->setTabChangesFocus(true);
    m_desc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Three lines of text plus 12 pixels: with a line spacing of 16 the box is 60 pixels high.
    m_desc->setFixedHeight(m_desc->fontMetrics().lineSpacing() * 3 + 12);
    limitLength(m_desc, 50);
    m_custom = form.wide(new QLabel(this));
    m_custom->setObjectName(QStringLiteral("CustomTxt"));
    QFont bold = m_custom->font();
    bold.setBold(true);
    m_custom->setFont(bold);

    // These four arrays run in parallel. Their index is also the LayoutRole passed to
    // workWithLayout and the index into the profile's layouts, so an entry moved in one array
    // alone would put a caption or label on the wrong file.
    static const char* const boxes[] = {"RptFormat", "RptSub", "rptSubSub", "RptSubSub2"};
    static const char* const labels[] = {
        "Main Report:", "Sub Report:", "Sub-Sub Report:", "Sub-Sub Report #2:"};
    static const char* const buttons[] = {"Mod_Format", "Mod_Sub", "Mod_SubSub", "Mod_SubSub2"};
    static const char* const captions[] = {"Work With Main Report Design", "Work With Sub Report Design",
                                           "Work with Sub-Sub Report Design",
                                           "Work with Sub-Sub Report #2 Design"};
    for (int i = 0; i < 4; ++i) {
        m_files[i] = ui::lockedBox(QLatin1String(boxes[i]));
        m_files[i]->setMaxLength(100);
        m_work[i] = new QPushButton(QLatin1String(captions[i]), this);
        m_work[i]->setObjectName(QLatin1String(buttons[i]));
        m_work[i]->setAutoDefault(false);
        // A click leaves the focus where it was, so that Enter still presses OK once the designer is
        // back behind this window; Tab still reaches the button.
        m_work[i]->setFocusPolicy(Qt::TabFocus);
        form.row(QLatin1String(labels[i]), {m_files[i], m_work[i]});
        // i is captured by value, as the loop variable is gone when the click comes. buttons needs
        // no capture: it is static and so outlives the constructor.
        connect(m_work[i], &QPushButton::clicked, this, [this, i] {
            trap(m_ctx, procedure(QLatin1String(buttons[i]) + QStringLiteral("_Click")),
                 [&] { workWithLayout(LayoutRole(i)); });
        });
    }
    int widest = 0;
    for (QPushButton* button : m_work)
        widest = std::max(widest, button->sizeHint().width());
    for (QPushButton* button : m_work)
        button->setMinimumWidth(widest);  // the file boxes line up
    auto* row = form.buttons();
    m_ok = row->add(QStringLiteral("OK"), QStringLiteral("&OK"));
    m_status = new ui::StatusLine(QStringLiteral("Status"), row);
    ui::paintStatus(*m_status, kYellow);
    // QLayout's own addWidget takes no stretch factor, so the row's layout is used as the
    // QHBoxLayout it must be. The 1 gives the status line the spare width between OK and Exit.
    static_cast<QHBoxLayout*>(row->layout())->addWidget(m_status, 1);
    connect(&m_status->timer(), &QTimer::timeout, this,
            [this] { trap(m_ctx, procedure(QStringLiteral("Timer1_Timer")), [&] { Timer1_Timer(); }); });
    auto* exitIt = row->add(QStringLiteral("ExitIt"), QStringLiteral("E&xit"));
    ui::setDefaultButton(m_ok);
    ui::setCancelButton(exitIt);
    connect(m_ok, &QPushButton::clicked, this,
            [this] { trap(m_ctx, procedure(QStringLiteral("OK_Click")), [&] { OK_Click(); }); });
    connect(exitIt, &QPushButton::clicked, this,
            [this] { trap(m_ctx, procedure(QStringLiteral("ExitIt_Click")), [&] { ExitIt_Click(); }); });
    // Loading comes after the widgets are made, because Form_Load writes to the name, description,
    // file boxes, buttons, label and OK.
    trap(m_ctx, procedure(QStringLiteral("Form_Load")), [&] { Form_Load(id); });
    resize(620, 420);
}

QString PropertiesWindow::procedure(const QString& name) const {
    return name + QStringLiteral(" of Module: frmReport.");
}

// An ID without a profile is no error here: an empty profile stands in, the boxes stay blank and
// the window is locked like that of a standard report.
void PropertiesWindow::Form_Load(const QString& id) {
    m_profile = readProfile(m_ctx.connection(Database::Report), id);
    const ReportProfile profile = m_profile.value_or(ReportProfile{});
    m_name->setText(profile.name);
    m_desc->setPlainText(profile.description);
    for (int i = 0; i < 4; ++i) {
        m_files[i]->setText(profile.layouts[i]);
        m_files[i]->setToolTip(profile.layouts[i]);
        // Being standard does not matter here, as such a layout may still be looked at. A report
        // with a main and a sub layout gets its first two buttons enabled and the other two
        // disabled.
        m_work[i]->setEnabled(m_profile && !profile.layouts[i].isEmpty());
    }
    // A missing profile counts as standard for the display and the locks, whereas isStandard()
    // answers false for it; code that needs a profile must test m_profile itself.
    const bool standard = !m_profile || profile.standard;
    m_custom->setText(standard ? QStringLiteral("Standard Report") : QStringLiteral("Custom Report"));
    QPalette palette = m_custom->palette();
    palette.setColor(QPalette::WindowText, standard ? QColor(192, 0, 0) : QColor(0, 128, 0));
    m_custom->setPalette(palette);
    m_ok->setEnabled(!standard);
    m_name->setReadOnly(standard);
    m_desc->setReadOnly(standard);
}

// Marks of an earlier try are cleared first, so a corrected entry does not stay marked. The check
// stops at the first blank: with both boxes blank the user hears of the name now and of the
// description at the next OK.
int PropertiesWindow::Check_For_Error() {
    ui::clearInvalid(m_name);
    ui::clearInvalid(m_desc);
    if (m_name->text().trimmed().isEmpty()) {
        ui::markInvalid(m_name);
        m_name->setFocus();
        sys::showMessage(QStringLiteral("Oops, you have not entered a Report Name.  Please do so."),
                         QStringLiteral("Blank Report Name"), sys::Buttons::Ok, sys::Icon::Information);
        return 1;
    }
    if (m_desc->toPlainText().trimmed().isEmpty()) {
        ui::markInvalid(m_desc);
        m_desc->setFocus();
        sys::showMessage(QStringLiteral("Oops, you have not entered a Report Description.  Please do so."),
                         QStringLiteral("Blank Report Description"), sys::Buttons::Ok,
                         sys::Icon::Information);
        return 1;
    }
    return 0;
}

void PropertiesWindow::OK_Click() {
    // The order counts: the profile must exist before its flag is read, and Check_For_Error, which
    // shows messages, runs last and only for a report that may be changed. The test does not rely
    // on the disabled button, since this method is public.
    if (!m_profile || m_profile->standard || Check_For_Error())
        return;
    const bool stillThere = saveProperties(m_ctx.connection(Database::Report), m_profile->id, m_name->text(),
                                           m_desc->toPlainText());
    // Either way the catalogue has changed, and it finds its reports again when it comes back.
    Q_EMIT saved();
    // The message quotes the name as loaded, not the one just typed, because the typed name was
    // not stored.
    if (!stillThere) {
        sys::showMessage(QStringLiteral("The report \"%1\" is no longer in the catalogue: another program "
                                        "deleted it, so nothing was saved.")
                             .arg(m_profile->name),
                         QStringLiteral("Report"), sys::Buttons::Ok, sys::Icon::Warning);
        close();
        return;
    }
    // The saved line is read before the window goes; meanwhile nothing more is entered, and Exit
    // leaves at once.
    m_saved = true;
    m_ok->setEnabled(false);
    m_name->setReadOnly(true);
    m_desc->setReadOnly(true);
    ui::paintDone(*m_status);
    // m_saved is set before the flash starts the timer, since Timer1_Timer closes the window only
    // when it finds the flag true. With OK disabled, the same save cannot be pressed twice in the
    // meantime.
    m_status->flash(QStringLiteral("Report: %1 saved.").arg(m_name->text().trimmed()), 5);
}

void PropertiesWindow::Timer1_Timer() {
    ui::paintStatus(*m_status, kYellow);
    if (m_saved)
        ExitIt_Click();
}

void PropertiesWindow::ExitIt_Click() {
    close();
}

// Exit, the title bar, the end of a save's timer and a report found deleted by OK all come through
// here. The window is hidden before closed is emitted, so whoever listens can show its own window
// with this one already gone.
void PropertiesWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    hide();
    Q_EMIT closed();
}

void PropertiesWindow::workWithLayout(LayoutRole role) {
    if (!m_profile || !m_openDesigner)
        return;
    // The name comes from the locked box, which Form_Load filled from the profile. An empty path
    // means that the name does not lead to a file of the report folder, and the opener is then not
    // called.
    const QString path = layoutPath(m_ctx.paths.reportPath, m_files[int(role)]->text());
    if (path.isEmpty()) {
        sys::showMessage(QStringLiteral("The layout \"%1\" is not a file of the report folder.")
                             .arg(m_files[int(role)]->text()),
                         QStringLiteral("Error Loading Report"), sys::Buttons::Ok, sys::Icon::Warning);
        return;
    }
    m_openDesigner(path, m_profile->standard);
}

}  // namespace zv::reportmanager
