/*
 * Runs the Environment Sensor page. When the page is shown, it sends only the device query and
 * records the service tag. The Get button sends the IWAENVIRONMENT query with status option
 * SensorReady, and the parsed temperature and humidity go into the read-only box. Both kinds of
 * reply come back through OnReply, which tells them apart by each item's key. Any change to the
 * context's service tag is posted to the parent widget.
 */
#include "toolbox/pages/maintenance/EnvironmentSensorPage.h"

#include "toolbox/pages/maintenance/SensorReading.h"
#include "toolbox/ui/values/QueryTable.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

namespace tavo::toolbox {
namespace {

constexpr int TemperatureText = 7442;
constexpr int HumidityText = 7443;
// The sensor is read once the printer has passed its ready test for this request (status option 8).
constexpr quint32 SensorReady = 8;

// OnReply compares reply item keys with these two strings without regard to case.
constexpr QStringView DeviceQuery = u"@PJL INFO IWADEVICE\r\n";
constexpr QStringView SensorQuery = u"@PJL INFO IWAENVIRONMENT\r\n";
constexpr QueryRow kQueries[] = {{DeviceQuery, {u"SERVICETAG="}}};

constexpr ControlTextRow kTexts[] = {
    {EnvironmentSensorPage::GetButton, 7441},
    {EnvironmentSensorPage::ResultLabel, 7794},
    {EnvironmentSensorPage::ResultBox, -1},
};
constexpr int kControls[] = {EnvironmentSensorPage::GetButton, EnvironmentSensorPage::ResultLabel,
                             EnvironmentSensorPage::ResultBox};

const ui::DialogTemplate& PageTemplate() {
    static const ui::DialogTemplate page{
        EnvironmentSensorPage::TemplateId,
        270,
        110,
        0,
        {},
        9,
        {
            {PageControl::FocusSink, ui::ControlKind::Static, 0, 0, 0, 1, 1},
            {EnvironmentSensorPage::GetButton, ui::ControlKind::PushButton, 7441, 7, 4, 150, 14},
            {EnvironmentSensorPage::ResultLabel, ui::ControlKind::Static, 7794, 7, 26, 120, 10},
            {EnvironmentSensorPage::ResultBox, ui::ControlKind::Edit, 0, 7, 38, 256, 40,
             ui::Style::MultiLine | ui::Style::ReadOnly},
        },
    };
    return page;
}

} // namespace

EnvironmentSensorPage::EnvironmentSensorPage(QWidget* parent) : PageBase(parent) {
    SetAutoRead(true);
}

const ui::DialogTemplate* EnvironmentSensorPage::FindTemplate(int templateId) const {
    return templateId == TemplateId ? &PageTemplate() : nullptr;
}

void EnvironmentSensorPage::InitPage() {
    SetControlTexts(kTexts);
    if (auto* box = Controls().Get<QPlainTextEdit>(ResultBox))
        box->setTabChangesFocus(true);
    if (auto* button = Controls().Get<QAbstractButton>(GetButton))
        connect(button, &QAbstractButton::clicked, this, [this] { AskSensor(); });
    PageBase::InitPage();
}

void EnvironmentSensorPage::OnRead() {
    if (ExchangeRunning())
        return;
    // The controls are enabled before the request; when RequestExchange returns 0, they are
    // disabled again.
    EnableControls(kControls, true);
    if (RequestExchange(BuildQueryText(kQueries), 0, PageFlags::Read) == 0)
        EnableControls(kControls, false);
}

void EnvironmentSensorPage::AskSensor() {
    // One job at a time: a click while the sensor (or the check) is being read sends nothing.
    if (ExchangeRunning() || Context() == nullptr || Context()->ExchangeUnfinished())
        return;
    // Cleared before sending, so an earlier result is never shown next to a new request.
    if (auto* box = Controls().Get<QPlainTextEdit>(ResultBox))
        box->clear();
    RequestExchange(SensorQuery.toString(), SensorReady, PageFlags::CommandAndReply);
}

int EnvironmentSensorPage::OnReply(const PjlReplyItems& items, quint32) {
    // An empty reply counts as a failure and leaves the box and the service tag as they were.
    if (items.isEmpty())
        return CommResult::Failure;
    PrinterContext& context = *Context();
    // Kept so that a tag change can be detected after all items have been handled.
    const QString previousTag = context.serviceTag;
    for (const PjlReplyItem& item : items) {
        if (QStringView(item.key).compare(SensorQuery, Qt::CaseInsensitive) == 0) {
            auto* box = Controls().Get<QPlainTextEdit>(ResultBox);
            if (box == nullptr)
                return CommResult::Failure;
            box->setPlainText(sensor::ResultText(sensor::ParseEnvironment(item.value), Text(TemperatureText),
                                                 Text(HumidityText)));
        } else if (QStringView(item.key).compare(DeviceQuery, Qt::CaseInsensitive) == 0) {
            // Only the device item waits for IsReplyComplete; ReadMore returns before the tag is
            // touched. The sensor item is written at once.
            if (!IsReplyComplete(items, kQueries))
                return ReplyAnswer::ReadMore;
            // Takes the text after "SERVICETAG=" up to CRLF.
            context.serviceTag = ExtractValue(item.value, u"SERVICETAG=", u"\r\n");
        }
    }
    // Posted only on a real change, including a tag that becomes empty.
    if (context.serviceTag != previousTag)
        PostPageMessage(parentWidget(), PageMessage::ServiceTagChanged);
    return ReplyAnswer::Done;
}

} // namespace tavo::toolbox
