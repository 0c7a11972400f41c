#pragma once

#include "toolbox/pages/maintenance/ChartFiles.h"
#include "toolbox/ui/page/PageBase.h"

namespace tavo::toolbox {

// "Chart Print": six buttons, each sends a diagnostic chart file as it is. Both files of the chart (A4 and
// Letter) must be there; the worker picks the one for the paper in the tray and refuses other paper.
class ChartPrintPage : public PageBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 124;

    explicit ChartPrintPage(QWidget* parent = nullptr);

    // Where the chart files are looked for: "CHARTFILE" beside the program unless set.
    void SetChartFolder(const QString& folder) { chartFolder_ = folder; }
    const QString& ChartFolder() const { return chartFolder_; }

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    void InitPage() override;
    void OnRead() override;
    int OnReply(const PjlReplyItems& items, quint32 lParam) override;
    void OnFailure(int code) override;

private:
    void Print(const charts::Chart& chart);

    QString chartFolder_;
};

} // namespace tavo::toolbox
