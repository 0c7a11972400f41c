#pragma once

#include "toolbox/settings/SettingRow.h"
#include "toolbox/ui/page/PageBase.h"
#include "toolbox/ui/values/ValueTable.h"

#include <map>

namespace tavo::toolbox {

// "Menu Settings" report: the printer's menu settings in seven headed lists, read each time the page is
// shown. Rows the options or the country make meaningless are removed while the window exists.
class MenuSettingsReportPage : public PageBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 104;
    static constexpr int FirstHeading = 1600; // headings 1600 to 1606
    static constexpr int SystemList = 1607;   // lists 1607 to 1613
    static constexpr int DateTimeList = 1608;
    static constexpr int ToneList = 1609;
    static constexpr int DensityList = 1610;
    static constexpr int RegistrationList = 1611;
    static constexpr int TonerList = 1612;
    static constexpr int AltitudeList = 1613;

    explicit MenuSettingsReportPage(QWidget* parent = nullptr);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    void InitPage() override;
    void OnRead() override;
    int OnReply(const PjlReplyItems& items, quint32 lParam) override;

private:
    QString Value(QStringView keyword) const;
    QString TableText(ValueTable table, QStringView keyword) const;
    void ShowValues();
    void RemoveRows();
    void SetRow(int list, int labelTextId, const QString& value);
    PrinterFacts Facts() const;
    QString PowerOffText() const;
    QString RamDiskText() const;
    QString DateText() const;
    QString TimeText() const;
    QString TimeoutText(QStringView keyword) const;

    std::map<QString, QString> values_; // by keyword: DINQUIRE replies, clock parts, RAMDISKDEF
    bool blankIfEmpty_ = false;
};

} // namespace tavo::toolbox
