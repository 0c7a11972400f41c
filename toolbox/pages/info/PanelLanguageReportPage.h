#pragma once

#include "toolbox/ui/page/PageBase.h"

namespace tavo::toolbox {

// "Panel Language" report: the language of the printer's operator panel, read each time the page is shown.
class PanelLanguageReportPage : public PageBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 135;
    static constexpr int ListId = 2050;

    explicit PanelLanguageReportPage(QWidget* parent = nullptr);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    void InitPage() override;
    void OnRead() override;
    int OnReply(const PjlReplyItems& items, quint32 lParam) override;

private:
    void ShowValues();

    QString language_;
    bool blankIfEmpty_ = false; // a reply has been shown: an empty value shows as an empty cell
};

} // namespace tavo::toolbox
