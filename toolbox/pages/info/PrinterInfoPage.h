#pragma once

#include "toolbox/ui/page/PageBase.h"

namespace tavo::toolbox {

// "Printer Information": the printer's identity and capacity in one report list, read each time the page is
// shown. Keeps the context's service tag, default country, options and firmware generation current.
class PrinterInfoPage : public PageBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 103;
    static constexpr int ListId = 1500;
    // Firmware of this date code or later is of the newer generation.
    static constexpr QStringView NewFirmwareDate = u"201302250000";

    explicit PrinterInfoPage(QWidget* parent = nullptr);

    // Whether the firmware date code is of the newer generation (12-digit date code at or after
    // NewFirmwareDate).
    static bool IsNewFirmware(const QString& firmwareVersion);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    void InitPage() override;
    void OnRead() override;
    int OnReply(const PjlReplyItems& items, quint32 lParam) override;

private:
    struct Stored {
        QString expressCode;
        QString serialNumber;
        QString printerType; // display text
        QString assetNumber;
        QString memory;
        QString processorSpeed;
        QString firmwareVersion;
        QString mcuVersion;
        QString colorSpeed;
        QString monoSpeed;
    };

    void ShowValues();
    void SetRow(int labelTextId, const QString& value, int unitTextId = 0);

    Stored values_;
    bool blankIfEmpty_ = false; // a reply has been shown: empty values show as empty cells, not "--"
};

} // namespace tavo::toolbox
