/*
 * Builds two modal dialogs over plain values and leaves the database alone. The print options
 * dialog copies the settings it is given into its controls, and its caller reads the edited result
 * back through settings() once exec() has returned Accepted; Cancel only rejects, so the caller's
 * own settings stay as they were. The run inquiry copies texts into locked boxes while it is being
 * constructed and keeps no reference to the run afterwards.
 */
#include "runs/timeline/timeline_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "platform/ui/form_builder.h"

namespace zv::runs::timeline {

namespace {

// Gives the position in cmbAlign, so the numbers must follow the order in which the constructor
// adds the items: 0 left, 1 right, 2 centre. Other flags are ignored, and an alignment with
// neither the right nor the centre flag counts as left.
int alignmentIndex(Qt::Alignment alignment) {
    if (alignment & Qt::AlignRight) {
        return 1;
    }
    return (alignment & Qt::AlignHCenter) ? 2 : 0;
}

// The inverse of alignmentIndex; a change to the list's items has to be made in both. The default
// also takes -1, which a combo box reports when nothing is selected.
Qt::Alignment alignmentOf(int index) {
    switch (index) {
        case 1:
            return Qt::AlignRight;
        case 2:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

QCheckBox* checkBox(const QString& name, const QString& caption, bool ticked) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    box->setChecked(ticked);
    return box;
}

}  // namespace

// The whole of current is kept in m_current as well as being spread over the controls, because
// settings() starts from that copy.
PrintOptionsWindow::PrintOptionsWindow(const ui::SchedulePrintOptions& current, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_current(current) {
    setObjectName(QStringLiteral("frmPrintOpt_Run"));
    setWindowTitle(QStringLiteral("Time Line Print Options"));
    setModal(true);
    new QVBoxLayout(this);
    ui::FormBuilder form(this);
    m_title = form.text(QStringLiteral("txtTitle"), QStringLiteral("Print Title :"));
    m_subTitle = form.text(QStringLiteral("txtSubTitle"), QStringLiteral("Print Sub-Title :"));
    m_footer = form.text(QStringLiteral("txtFooter"), QStringLiteral("Print Footer :"));
    m_page = form.text(QStringLiteral("txtPage"), QStringLiteral("Page Caption :"));
    m_align = form.field(QStringLiteral("Print Title Align :"), new QComboBox);
    m_align->setObjectName(QStringLiteral("cmbAlign"));
    m_align->addItems({QStringLiteral("0 - Left Justify"), QStringLiteral("1 - Right Justify"),
                       QStringLiteral("2 - Center")});
    m_bars = form.wide(
        checkBox(QStringLiteral("chkBars"), QStringLiteral("Print Color Bars"), current.colourBars));
    m_weekend = form.wide(
        checkBox(QStringLiteral("chkWeekend"), QStringLiteral("Print Weekend Colors"), current.rowColours));
    m_alt = form.wide(
        checkBox(QStringLiteral("chkAlt"), QStringLiteral("Print Alt Schedule Colors"), current.bandColours));
    auto* buttons = form.buttons();
    buttons->addStretch();
    auto* ok = buttons->add(QStringLiteral("Command1"), QStringLiteral("OK"));
    auto* cancel = buttons->add(QStringLiteral("Command2"), QStringLiteral("Cancel"));
    ui::setDefaultButton(ok);
    ui::setCancelButton(cancel);

    m_title->setText(current.title);
    m_subTitle->setText(current.subtitle);
    m_footer->setText(current.footer);
    m_page->setText(current.pageCaption);
    // This has to come after addItems, since an index set on an empty combo box does not select
    // anything.
    m_align->setCurrentIndex(alignmentIndex(current.titleAlignment));
    m_title->setMinimumWidth(320);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ui::SchedulePrintOptions PrintOptionsWindow::settings() const {
    // Starting from the copy carries over print settings that have no control in this window; a
    // new control needs its line here and in the constructor.
    ui::SchedulePrintOptions s = m_current;
    s.title = m_title->text();
    s.subtitle = m_subTitle->text();
    s.footer = m_footer->text();
    s.pageCaption = m_page->text();
    s.colourBars = m_bars->isChecked();
    s.rowColours = m_weekend->isChecked();
    s.bandColours = m_alt->isChecked();
    s.titleAlignment = alignmentOf(m_align->currentIndex());
    return s;
}

RunInquiryWindow::RunInquiryWindow(const RunInquiry& run, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRunInquiry"));
    setWindowTitle(QStringLiteral("Run Inquiry"));
    setModal(true);
    new QVBoxLayout(this);
    ui::FormBuilder form(this);
    form.title(QStringLiteral("TitleBar"), QStringLiteral("Run Inquiry"));
    // The table's order is the order of the boxes on the form. Each entry holds a pointer to a
    // member of run, which is enough because the texts are copied into the boxes before the
    // constructor ends.
    const std::pair<const char*, std::pair<const char*, const QString*>> fields[] = {
        {"RunID", {"Run ID:", &run.runId}},
        {"Description", {"Description:", &run.description}},
        {"StartTime", {"Start Time:", &run.startTime}},
        {"EndTime", {"End Time:", &run.endTime}},
        {"BellTime", {"Bell Time:", &run.bellTime}},
        {"School", {"School:", &run.school}},
        {"Ridekind", {"Trype Type:", &run.ridekind}},
        {"DeadHeadBegTime", {"Dead Head Beginning Time:", &run.deadHeadBegTime}},
        {"DeadHeadBegMin", {"Minutes:", &run.deadHeadBegMin}},
        {"DeadHeadEndTime", {"Dead Head Ending Time:", &run.deadHeadEndTime}},
        {"DeadHeadEndMin", {"Minutes:", &run.deadHeadEndMin}},
        {"Legclan", {"Run Family:", &run.legclan}},
        {"Location", {"Location:", &run.location}},
        {"Stops", {"# of Stops:", &run.stops}},
        {"NumPass", {"# of Passengers:", &run.numPass}},
        {"Miles", {"# of Miles:", &run.miles}},
        {"NumMinutes", {"Run Time (in minutes):", &run.numMinutes}},
    };
    std::vector<QLineEdit*> boxes;
    int widest = 0;
    for (const auto& [name, field] : fields) {
        QLineEdit* box = form.locked(QString::fromLatin1(name), QString::fromLatin1(field.first));
        box->setText(*field.second);
        // setText leaves the cursor at the end, which would scroll a long value so that its
        // beginning is cut off.
        box->setCursorPosition(0);
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->text()));
        boxes.push_back(box);
    }
    // Nothing can be typed here, so every value is shown whole: the boxes take the widest text,
    // up to the length of a run's description.
    for (QLineEdit* box : boxes) {
        // A second pass is needed because the widest text is known only when all the boxes are
        // filled. With an average character of 7 pixels the cap is 350 and the margin 28: a widest
        // text of 200 gives boxes of 228, one of 600 gives 378.
        const QFontMetrics metrics = box->fontMetrics();
        box->setMinimumWidth(std::min(widest, metrics.averageCharWidth() * 50) +
                             4 * metrics.averageCharWidth());
    }
    auto* buttons = form.buttons();
    buttons->addStretch();
    auto* close = buttons->add(QStringLiteral("Closeit"), QStringLiteral("Close"));
    // One button takes both roles, as there is nothing here to accept or discard.
    ui::setDefaultButton(close);
    ui::setCancelButton(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace zv::runs::timeline
