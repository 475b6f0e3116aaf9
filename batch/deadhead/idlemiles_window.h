#pragma once
// Idlemiles' window, "Dead Head Preparation": the four steps in their working order, each a window of its
// own shown modally.

#include <QWidget>

namespace zv {
class AppContext;
}

namespace zv::batch {

class IdlemilesWindow final : public QWidget {
    Q_OBJECT
public:
    explicit IdlemilesWindow(AppContext& ctx, QWidget* parent = nullptr);

private:
    template <class Step>
    void openStep();

    AppContext& m_ctx;
};

}  // namespace zv::batch
