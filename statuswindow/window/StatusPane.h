#pragma once

#include "platform/abi/WKP8RSZ.h"
#include "platform/ui/ControlMap.h"

#include <QHash>
#include <QRect>
#include <QWidget>

namespace tavo::statuswindow {

// One pane of the status window built from its template: a white child dialog that hands its buttons to its
// procedure (StsDlgProc01 ... BtnDlgProc) through its own window handle. When the window lays it out wider
// than its template, the controls that span it follow the width (widthFollowers in PaneTemplates.h).
class StatusPane : public QWidget {
    Q_OBJECT
public:
    StatusPane(int paneId, PswWindowProcedure procedure, void* mainWindow, QWidget* parent);
    ~StatusPane() override;

    int paneId() const { return paneId_; }
    void* handle() const { return handle_; }
    void* mainWindow() const { return mainWindow_; }
    ui::ControlMap& controls() { return controls_; }
    const ui::ControlMap& controls() const { return controls_; }
    // The template's height in pixels for the font it was built with.
    int templateHeight() const { return templateHeight_; }
    void setTemplateHeight(int pixels) { templateHeight_ = pixels; }

    // Lets the controls that span the pane follow its width. Runs on every resize; a hidden pane gets its
    // resize only when shown, so whoever reads its controls' places before that calls this first.
    void followWidth();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int paneId_;
    PswWindowProcedure procedure_;
    void* mainWindow_;
    void* handle_;
    ui::ControlMap controls_;
    int templateHeight_ = 0;
    QHash<int, QRect> placed_; // the width followers where the template put them, taken at the first resize
};

// The pane a window handle names, or null.
StatusPane* paneOf(PswWindow window);

} // namespace tavo::statuswindow
