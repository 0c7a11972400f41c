#pragma once

#include "toolbox/ui/page/PageBase.h"

namespace tavo::toolbox {

// "TCP/IP Settings" report: the printer's IPv4 and IPv6 settings, wired or wireless as its options say, read
// each time the page is shown. Empty values always show "--".
class TcpIpReportPage : public PageBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 106;
    static constexpr int Ipv4Heading = 1800;
    static constexpr int Ipv6Heading = 1801;
    static constexpr int Ipv4List = 1802;
    static constexpr int Ipv6List = 1803;

    explicit TcpIpReportPage(QWidget* parent = nullptr);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    void InitPage() override;
    void OnRead() override;
    int OnReply(const PjlReplyItems& items, quint32 lParam) override;

private:
    // One interface's values (wired keys, or the wireless ones with their "WL" prefix).
    struct Interface {
        QString ipMode;
        QString address;
        QString mask;
        QString gateway;
        QString manual;
        QString manualAddress;
        QString linkLocal;
    };

    void ShowValues();

    Interface wired_;
    Interface wireless_;
};

} // namespace tavo::toolbox
