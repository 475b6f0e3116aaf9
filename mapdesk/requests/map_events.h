#pragma once
// What requests tell the window. Every call returns at once: nothing here may block a request
// (a group solve runs unattended). The default does nothing, for a map without a window.

#include <QString>
#include <QStringList>
#include <memory>

namespace zv::mapdesk {

struct OpenRun;

class MapEvents {
public:
    virtual ~MapEvents() = default;
    virtual void showMap() {}
    virtual void layersChanged(const QString& layer, bool zoomToLayer) {
        Q_UNUSED(layer);
        Q_UNUSED(zoomToLayer);
    }
    virtual void closedStreetsChanged() {}
    virtual void boundariesChanged() {}
    // A line for the status bar and the message list.
    virtual void notice(const QString& text) { Q_UNUSED(text); }
    // A warning display of the run checks: its layer and its text.
    virtual void runWarning(const QString& layer, const QString& text) {
        Q_UNUSED(layer);
        Q_UNUSED(text);
    }
    virtual void runTotals(const QString& distanceText, const QString& timeText) {
        Q_UNUSED(distanceText);
        Q_UNUSED(timeText);
    }
    virtual void openFindAddress(bool byParcel) { Q_UNUSED(byParcel); }
    virtual void offerBoundaryTool() {}
    // A traced run on show; with Save and Cancel when it came by StartRun.
    virtual void showRun(const std::shared_ptr<OpenRun>& run) { Q_UNUSED(run); }
    // Progress of work that goes on after its reply (called on the window's thread).
    virtual void backgroundProgress(const QString& label, qsizetype done, qsizetype total) {
        Q_UNUSED(label);
        Q_UNUSED(done);
        Q_UNUSED(total);
    }
    // Progress of long work; false when the person asked to stop.
    virtual bool progress(const QString& label, qsizetype done, qsizetype total) {
        Q_UNUSED(label);
        Q_UNUSED(done);
        Q_UNUSED(total);
        return true;
    }
};

}  // namespace zv::mapdesk
