#pragma once

#include "toolbox/ui/page/PageBase.h"

namespace tavo::toolbox {

// "Environment Sensor": on request, the temperature (Celsius as the printer sends it, and Fahrenheit) and the
// humidity inside the printer, in a read-only text box. Shown, the page only checks that the printer answers.
class EnvironmentSensorPage : public PageBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 127;
    static constexpr int GetButton = 3700;
    static constexpr int ResultLabel = 3701;
    static constexpr int ResultBox = 3702;

    explicit EnvironmentSensorPage(QWidget* parent = nullptr);

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    void InitPage() override;
    void OnRead() override;
    int OnReply(const PjlReplyItems& items, quint32 lParam) override;

private:
    void AskSensor();
};

} // namespace tavo::toolbox
