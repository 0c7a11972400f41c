#pragma once

#include "toolbox/comm/dialogs/DialogSupport.h"
#include "toolbox/comm/worker/ThreadBridge.h"
#include "toolbox/comm/worker/WorkerTargets.h"

#include <QDialog>
#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;

namespace tavo::toolbox {

// Dialog 100: the modal progress window a job runs behind (static 1000, progress bar 1001, no buttons).
// Its ProgressTarget operations run on the GUI thread; the worker reaches them through WorkerSide().
class ProgressDialog final : public QDialog, public ProgressTarget {
    Q_OBJECT
public:
    static constexpr int DialogId = 100;
    static constexpr int TextControl = 1000;
    static constexpr int BarControl = 1001;

    ProgressDialog(TextLookup texts, MessageSink messages, QWidget* parent = nullptr);

    // The owner page's failure handler: receives page-defined result codes.
    void SetOwnerFailure(std::function<void(int code)> ownerFailure) {
        ownerFailure_ = std::move(ownerFailure);
    }
    // What to hand the worker as CommRequest::progress.
    ProgressTarget& WorkerSide() { return workerSide_; }

    bool IsReady() const override { return shown_.load(); }
    void Start(int total, int textId) override;
    void Advance(int steps, int textId) override;
    void End(int result, int textId) override;

    int Total() const { return total_; }
    int Position() const { return position_; }
    QString Text() const;
    const ControlIdMap& Controls() const { return controls_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Finish(int result);
    void SetText(int textId);

    TextLookup texts_;
    MessageSink messages_;
    std::function<void(int)> ownerFailure_;
    QueuedProgressTarget workerSide_;
    ControlIdMap controls_;
    QLabel* text_;
    QProgressBar* bar_;
    int total_ = 0;
    int position_ = 0;
    bool ending_ = false;
    std::atomic<bool> shown_{false};
};

} // namespace tavo::toolbox
