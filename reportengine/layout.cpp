/*
 * Lists the sections of a layout in print order and finds controls by walking that list. Both
 * forms of sections() share one template, and the two forms of findControl() one search, so order
 * and matching rules are kept in a single place.
 */
#include "reportengine/layout.h"

namespace zv::report {

namespace {
// The pointers lead into the layout itself: adding or removing a group, or clearing an optional
// section, makes them invalid.
template <class L, class S>
std::vector<S*> sectionsOf(L& layout) {
    std::vector<S*> out;
    if (layout.reportHeader)
        out.push_back(&*layout.reportHeader);
    if (layout.pageHeader)
        out.push_back(&*layout.pageHeader);
    for (auto& group : layout.groups)
        out.push_back(&group.header);
    out.push_back(&layout.detail);
    // Groups close from the inside out: A around B prints headers A, B, the detail, then footers
    // B, A.
    for (auto it = layout.groups.rbegin(); it != layout.groups.rend(); ++it)
        out.push_back(&it->footer);
    if (layout.pageFooter)
        out.push_back(&*layout.pageFooter);
    if (layout.reportFooter)
        out.push_back(&*layout.reportFooter);
    return out;
}
}  // namespace

std::vector<Section*> Layout::sections() {
    return sectionsOf<Layout, Section>(*this);
}

std::vector<const Section*> Layout::sections() const {
    return sectionsOf<const Layout, const Section>(*this);
}

// Case is ignored, and of several equal names the first in print order wins.
Control* Layout::findControl(const QString& controlName) {
    for (Section* section : sections())
        for (Control& control : section->controls)
            if (control.name.compare(controlName, Qt::CaseInsensitive) == 0)
                return &control;
    return nullptr;
}

const Control* Layout::findControl(const QString& controlName) const {
    // The cast is harmless because the search changes nothing.
    return const_cast<Layout*>(this)->findControl(controlName);
}

QString defaultSectionName(SectionKind kind, int groupNumber) {
    switch (kind) {
        case SectionKind::ReportHeader:
            return QStringLiteral("ReportHeader");
        case SectionKind::PageHeader:
            return QStringLiteral("PageHeader");
        case SectionKind::GroupHeader:
            return QStringLiteral("GroupHeader%1").arg(groupNumber);
        case SectionKind::Detail:
            return QStringLiteral("Detail");
        case SectionKind::GroupFooter:
            return QStringLiteral("GroupFooter%1").arg(groupNumber);
        case SectionKind::PageFooter:
            return QStringLiteral("PageFooter");
        case SectionKind::ReportFooter:
            return QStringLiteral("ReportFooter");
    }
    return {};
}

}  // namespace zv::report
