#pragma once

#include "toolbox/ui/page/PageBase.h"

#include <map>

namespace tavo::toolbox {

// "Tray Settings" report: the paper settings of the multipurpose feeder and the trays, and the tray priority,
// read each time the page is shown. Rows that do not apply (MPF in driver mode, no tray 2, sizes that are not
// custom) show "--".
class TrayReportPage : public PageBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 134;
    static constexpr int TrayHeading = 1850;
    static constexpr int PriorityHeading = 1851;
    static constexpr int TrayList = 1852;
    static constexpr int PriorityList = 1853;

    explicit TrayReportPage(QWidget* parent = nullptr);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    void InitPage() override;
    void OnRead() override;
    int OnReply(const PjlReplyItems& items, quint32 lParam) override;

private:
    enum class Range { MpfY, MpfX, TrayY, TrayX };

    QString Value(QStringView keyword) const;
    void ShowValues();
    void SetRow(int list, int labelTextId, const QString& value);
    void SetMissing(int list, int labelTextId);
    QString CustomLength(QStringView sizeKeyword, QStringView lengthKeyword, Range range) const;

    std::map<QString, QString> values_; // by keyword: DINQUIRE replies and PRIORITY1..3
    bool blankIfEmpty_ = false;
};

} // namespace tavo::toolbox
