#pragma once
// Stops: keeps the district's stops. Its first window is the stop search in its maintenance form;
// the program lends it the stop editor and the geocoder.

#include <QObject>
#include <QPointer>
#include <memory>

#include "foundation/context.h"

namespace zv::runs {
class StopSearchWindow;
}

namespace zv::places {

class StopEditor;

// The stop search with the program's hooks, and the one stop editor it may have open.
class StopsDesk final : public QObject {
    Q_OBJECT
public:
    explicit StopsDesk(AppContext& ctx);
    ~StopsDesk() override;

    runs::StopSearchWindow& search() { return *m_search; }
    // The open stop editor, or null.
    StopEditor* editor() const;
    void show();

private:
    void openEditor(const QString& stopId, bool newStop, bool copy);
    void stopSaved(const QString& stopId, bool wasNew);

    AppContext& m_ctx;
    std::unique_ptr<runs::StopSearchWindow> m_search;
    QPointer<StopEditor> m_editor;
};

int runStopsProgram(int argc, char** argv);

}  // namespace zv::places
