#pragma once

#include "toolbox/ui/page/PageBase.h"

#include <array>

namespace tavo::toolbox {

// "Reports": eleven buttons, each makes the printer print one of its internal reports. The page first checks
// that the printer answers; its buttons stay greyed after a failed check until the page is shown again.
class ReportsPage : public PageBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 105;

    struct Report {
        int buttonId;
        int textId;
        QStringView command;
    };
    static const std::array<Report, 11>& Reports();

    explicit ReportsPage(QWidget* parent = nullptr);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    void InitPage() override;
    void OnRead() override;
    int OnReply(const PjlReplyItems& items, quint32 lParam) override;

private:
    void Print(const Report& report);
};

} // namespace tavo::toolbox
