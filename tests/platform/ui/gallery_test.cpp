// Every control in one window, as a person sees it. With ZIVAVID_GALLERY_PNG set the window is
// saved there, to look at; the test itself checks that no label or caption is cut off.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "tests/platform/ui/widget_helpers.h"

using namespace zv::ui;
namespace ui = zv::ui;

namespace {

// Fills one window with sample data for the controls in their different states: filled, empty,
// locked, invalid and half ticked. The values are fixed, so two pictures of the window can be
// compared.
class Gallery final : public QWidget {
public:
    Gallery() {
        setObjectName("frmGallery");
        setWindowTitle("Controls");
        FormBuilder form(this);
        form.title("TitleBar", "Run Families");
        auto* tabs = form.wide(new Tabs("SSTab1"));
        // Caps the height of the tabs so that the list below them keeps its share of the window.
        tabs->setMaximumHeight(330);

        FormBuilder general(tabs->addPage("General", "General"));
        general.text("txtRUN", "Run ID:", 20)->setText("NORTH-12");
        general.combo("cmbSchool", "School:", {{"School", 1500}, {"Description", 3000}})
            ->setRows({{"ADAMS", "Adams Elementary"}, {"SMITH", "Smith Middle"}});
        // The value chosen is the first column of a row, here that of Adams Elementary.
        ui::find<MultiColumnCombo>(this, "cmbSchool")->setValue("ADAMS");
        auto* first = textBox("txtFIRSTNAME", 20);
        auto* last = textBox("txtLASTNAME", 40);
        first->setText("Theodora");
        // A long surname on purpose: it is the text most likely to be cut when two boxes share a
        // row.
        last->setText("Vandermeulen-Okonkwo");
        general.row("Name:", {first, last});
        general.masked("Phone", "Phone:", "(###) ###-####")->setText("5551234567");
        // Left without text, to show how an untouched pattern looks.
        general.masked("SocSec", "Social Security:", "###-##-####");
        auto* desc = general.locked("FamilyDesc", "Family Description:");
        desc->setText("Northern runs of the district");

        FormBuilder times(tabs->addPage("Times", "Times & Dates"));
        times.time("StartTime", "Start Time:")->setTime(QTime(7, 5));
        // No such time exists; the text stays as given, and the next line adds the red mark.
        times.time("EndTime", "End Time:")->setText("25:00");
        markInvalid(ui::find<TimeEdit>(this, "EndTime"));
        times.date("BIRTHDATE", "DOB:")->setDate(QDate(2016, 9, 2));
        times.check("Active", "Active:")->setTickedByCode(true);
        auto* kinds = new CheckBox("chkRIDEKINDS", "Trip Types");
        // The third state, neither ticked nor clear.
        kinds->setValueByCode(CheckBox::Grayed);
        times.field("Mode:", kinds);
        auto* colour = lockedBox("BarColor");
        // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and 495 give 33.
        colour->setFixedWidth(twipsToPixels(495, colour));
        QPalette palette = colour->palette();
        palette.setColor(QPalette::Base, colourFromValue(16711680));
        colour->setPalette(palette);
        times.field("Time Line Color:", colour);

        auto* list = form.wide(new MultiColumnList("ItemList"));
        list->setColumns({{"Time Zone", 3000}, {"Start Time", 1500}, {"End Time", 1500}, {"Bar Color"}});
        const QColor colours[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255),
                                  QColor(255, 255, 0)};
        ListRows rows;
        // Half-hour steps, each zone one hour long: i = 3 gives 7:30 to 8:30 AM, and i = 11 gives
        // 11:30 AM to 12:30 PM, across noon.
        for (int i = 0; i < 12; ++i) {
            rows.push_back({QStringLiteral("Zone %1").arg(i + 1),
                            zv::text::timeText(QTime(6 + i / 2, (i % 2) * 30)),
                            zv::text::timeText(QTime(7 + i / 2, (i % 2) * 30)), QString()});
        }
        list->setRows(std::move(rows));
        // The last column has no text and is told by its colour alone; the four colours repeat, so
        // row 5 takes colours[1].
        for (int i = 0; i < 12; ++i) {
            list->setCellBackground(i, 3, colours[i % 4]);
        }
        // Rows count from 0, so this is "Zone 3", the one the status message names.
        list->setCurrentRow(2);
        list->setMinimumHeight(160);

        auto* status = new StatusLine("Status");
        form.wide(status);
        status->flash("Time Zone Zone 3 saved.", 5);

        ButtonRow* buttons = form.buttons();
        setDefaultButton(buttons->add("Add", "New"));
        buttons->add("Edit", "Edit");
        buttons->add("Delete", "Delete");
        buttons->addStretch();
        setCancelButton(buttons->add("Exit", "Exit"));
        resize(twipsToPixels(8565), twipsToPixels(9000));
    }
};

TEST(Gallery, EveryControlShowsItsTextUncut) {
    Gallery gallery;
    zv::test::showActive(gallery);
    const QPixmap shot = gallery.grab();
    ASSERT_FALSE(shot.isNull());
    // The pictures are extra: without the variable the test goes straight on to the measuring.
    if (const QString path = qEnvironmentVariable("ZIVAVID_GALLERY_PNG"); !path.isEmpty()) {
        ASSERT_TRUE(shot.save(path));
        auto* tabs = find<Tabs>(&gallery, "SSTab1");
        tabs->showTab(1);
        ASSERT_TRUE(gallery.grab().save(QString(path).replace(".png", "-times.png")));
        // Back to the first page, because the checks below measure only what is visible and expect
        // the window as it was built.
        tabs->showTab(0);
        auto* school = ui::find<MultiColumnCombo>(&gallery, "cmbSchool");
        school->showPopup();
        // The popup is a window of its own and would be missing from a picture of the gallery, so
        // it is grabbed through its view.
        ASSERT_TRUE(school->view()->window()->grab().save(QString(path).replace(".png", "-combo.png")));
        school->hidePopup();
    }
    for (QLabel* label : gallery.findChildren<QLabel*>()) {
        // Labels on the hidden page are passed over, as they are not on view; isVisibleTo asks
        // about the state within the gallery, not on the screen.
        if (label->isVisibleTo(&gallery) && !label->text().isEmpty()) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
            EXPECT_GE(label->height(), label->sizeHint().height()) << label->objectName().toStdString();
        }
    }
    for (QPushButton* button : gallery.findChildren<QPushButton*>()) {
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
    }
    for (QLineEdit* box : gallery.findChildren<QLineEdit*>()) {
        if (box->isVisibleTo(&gallery) && !box->text().isEmpty() && box->objectName() != "BarColor") {
            // Six pixels are taken off, so the text must fit with a little to spare: a box 100
            // wide inside may hold 94.
            const int room = box->contentsRect().width() - 6;
            // Measures displayText, which is what the box paints, including the brackets and
            // dashes of a pattern.
            EXPECT_GE(room, box->fontMetrics().horizontalAdvance(box->displayText()))
                << box->objectName().toStdString();
        }
    }
}

}  // namespace
