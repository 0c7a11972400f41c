// The window's display: the status items interpreted and carried into the panes' controls, the gauges and
// the printer picture painted. One notification fills the display once, when its handling is done.
#include "platform/ui/DialogBuilder.h"
#include "statuswindow/interpret/PaneUpdates.h"
#include "statuswindow/interpret/StatusText.h"
#include "statuswindow/picture/PrinterPicture.h"
#include "statuswindow/res/art/StatusWindowArtwork.h"
#include "statuswindow/res/art/picture/PictureArtwork.h"
#include "statuswindow/window/PaneTemplates.h"
#include "statuswindow/window/StatusMainWindow.h"

#include <QPainter>

namespace tavo::statuswindow {
namespace {

StatusIcon iconOf(const ControlUpdate& update) {
    return update.icon;
}

// The art id is the enum's value, and 0 means no icon: applyInterpretation then clears the caption
// and draws nothing.
int iconArt(StatusIcon icon) {
    return static_cast<int>(icon);
}

// Views the item's whole raw value as ItemBytes.
ItemBytes bytesOf(const StatusItemTable& items, Item item) {
    const auto& value = items.record(item).value;
    return ItemBytes(value.data(), value.size());
}

} // namespace

// The status text update re-reads the error code and its detail, and for the paper codes the paper asked for,
// at the moment it runs: notifications come in any order, and an item whose own message came before the
// status code that needs it would otherwise be stale.
void StatusMainWindow::rereadForStatusText() {
    StatusManagerClient& client = context_->status->client();
    client.readItem(Item::ErrHWError);
    client.readItem(Item::ErrHWErrorDetail);
    // ErrNoPaper2 is read again only for codes that use the paper template.
    if (UsesPaperTemplate(context_->status->statusCode()))
        client.readItem(Item::ErrNoPaper2);
}

void StatusMainWindow::rereadForTrays() {
    StatusManagerClient& client = context_->status->client();
    client.readItem(Item::PrinterBinConfig);
    client.readItem(Item::CurrentFeeder);
    client.readItem(Item::ErrNoPaper2);
}

void StatusMainWindow::showStatusText() {
    if (!context_->status || !statusPane_)
        return;
    rereadForStatusText();
    // Marking the display stale instead of refreshing means several notifications handled within
    // one message fill the panes once, in messageHandled. Notifications that arrive before the
    // panes exist are dropped.
    displayStale_ = true;
}

void StatusMainWindow::showTrays() {
    if (!context_->status || !statusPane_)
        return;
    rereadForTrays();
    displayStale_ = true;
}

void StatusMainWindow::messageHandled() {
    if (displayStale_)
        refreshDisplay();
}

void StatusMainWindow::refreshDisplay() {
    // The flag is cleared even on the early return, so a notification from before the panes
    // existed leaves no refresh pending.
    displayStale_ = false;
    if (!context_->status || !statusPane_)
        return;
    ++displayRefreshes_;
    const StatusItemTable& items = context_->status->items();
    StatusItemBytes bytes;
    bytes.currentStatus = bytesOf(items, Item::CurrentStatus);
    bytes.errHWError = bytesOf(items, Item::ErrHWError);
    bytes.errHWErrorDetail = bytesOf(items, Item::ErrHWErrorDetail);
    bytes.errNoPaper2 = bytesOf(items, Item::ErrNoPaper2);
    bytes.tonerRemain = bytesOf(items, Item::TonerRemain);
    bytes.errSupplies = bytesOf(items, Item::ErrSupplies);
    bytes.drumRemain = bytesOf(items, Item::DrumRemain);
    bytes.errSupplies2 = bytesOf(items, Item::ErrSupplies2);
    bytes.errConsumables = bytesOf(items, Item::ErrConsumables);
    bytes.printerBinConfig = bytesOf(items, Item::PrinterBinConfig);
    // The drum rule depends on which kind of data last wrote the drum items: the remaining-life
    // data or the drum display.
    const DrumAttentionRule drumRule = context_->status->lastDrumWriter() == LastDrumWriter::RemainingLife
                                           ? DrumAttentionRule::RemainingLife
                                           : DrumAttentionRule::DrumDisplay;
    context_->interpretation =
        InterpretStatusWithCode(DecodeStatusItems(bytes, context_->status->jobs().userBoth.value > 0),
                                context_->status->statusCode(), context_->texts, drumRule);
    applyInterpretation();
    updateShowMeHow();
}

void StatusMainWindow::applyInterpretation() {
    const StatusInterpretation& s = context_->interpretation;
    ControlUpdates updates = StatusTextUpdates(s.status, s.advice);
    // Updates are applied in order: status text, toners, drums, waste toner, trays. When two
    // updates name the same control, the later one wins; controls that are absent are skipped.
    for (const ControlUpdates& more :
         {TonerUpdates(s.toners, context_->texts), DrumUpdates(s.drums, context_->texts),
          WasteTonerUpdates(s.wasteToner, context_->texts), TrayUpdates(s.trays, context_->texts)})
        updates.insert(updates.end(), more.begin(), more.end());
    for (const ControlUpdate& update : updates) {
        QWidget* widget = control(update.pane, update.control);
        if (!widget)
            continue;
        switch (update.kind) {
        case ControlUpdate::Kind::Text:
            ui::SetControlText(widget, update.text);
            break;
        case ControlUpdate::Kind::Icon:
            if (auto* icon = qobject_cast<ui::OwnerDrawWidget*>(widget)) {
                const int art = iconArt(iconOf(update));
                icon->SetCaption(art ? StatusWindowArtwork().Description(art) : QString());
                // The painter captures only the art id and draws it at 16x16, scaled to the
                // device's pixel ratio.
                icon->SetPainter([art](QPainter& painter, const QRect& rect) {
                    if (art)
                        painter.drawPixmap(rect.topLeft(),
                                           StatusWindowArtwork().Render(
                                               art, QSize(16, 16), painter.device()->devicePixelRatioF()));
                });
                icon->update();
            }
            break;
        case ControlUpdate::Kind::Visible:
            widget->setVisible(update.on);
            break;
        case ControlUpdate::Kind::Enabled:
            widget->setEnabled(update.on);
            break;
        }
    }
    for (StatusPane* withGauges : {statusPane_, consumablesPane_}) {
        for (int i = 0; i < 4; ++i) {
            // Gauges 203 to 206 in both panes read TonerRemain in reverse order: gauge 203 (Black)
            // reads byte 3, gauge 206 (Yellow) reads byte 0. A level of 55 reads "55%"; any value
            // above 100 shows the unknown-level text.
            if (auto* gauge = withGauges->controls().Get<ui::OwnerDrawWidget>(203 + i)) {
                const int level =
                    context_->status->items().byte(Item::TonerRemain, static_cast<std::size_t>(3 - i));
                const QString colour = text(PaneText::Black + i);
                gauge->SetCaption(FillPlaceholders(text(PaneText::GaugeName),
                                                   {colour, level <= 100 ? QStringLiteral("%1%").arg(level)
                                                                         : text(PaneText::UnknownLevel)}));
                gauge->update();
            }
        }
    }
}

// The notifications' check: the alert may show while the window is visible; hidden, only improvements
// are recorded.
void StatusMainWindow::tonerAlertCheck() {
    runTonerAlertCheck(isVisible() ? TonerAlertMode::MayShow : TonerAlertMode::WindowHidden);
}

void StatusMainWindow::paintGauge(QPainter& painter, int controlIndex) {
    if (!context_->status)
        return;
    const int level =
        context_->status->items().byte(Item::TonerRemain, static_cast<std::size_t>(3 - controlIndex));
    ui::DrawBitmapResource(painter, StatusWindowArtwork(),
                           tonerGaugeArtId(static_cast<GaugeColour>(controlIndex), level), 0, 0);
}

void StatusMainWindow::paintPicture(QPainter& painter) {
    if (!context_->status)
        return;
    // The picture is built from the item table at paint time, not from the stored interpretation,
    // so a repaint shows whatever the table holds at that moment.
    const StatusItemTable& items = context_->status->items();
    PictureItems picture;
    picture.coverOpen = items.dword(Item::ErrCoverOpen);
    picture.paperJam = items.dword(Item::ErrPaperJam);
    picture.jamZone = items.dword(Item::ErrJamZone);
    picture.paperTray = items.word16(Item::ErrNoPaper2, 0);
    picture.currentFeeder = items.dword(Item::CurrentFeeder);
    picture.trays = DecodeTrayList(bytesOf(items, Item::PrinterBinConfig));
    picture.tonerStates = DecodeColourBytes(bytesOf(items, Item::ErrSupplies));
    picture.drumStates = DecodeColourBytes(bytesOf(items, Item::ErrSupplies2));
    picture.periodicChange = items.dword(Item::ErrPeriodicChange);
    picture.wasteToner = items.byte(Item::ErrConsumables, 0);
    const PictureConfiguration configuration =
        ComputePictureConfiguration(picture.trays, DecodeOptionList(bytesOf(items, Item::PrinterOptConfig)));
    PaintPrinterPicture(painter, ComposePicture(context_->status->statusCode(), picture, configuration));
}

void StatusMainWindow::repaintPicture() {
    // A picture that is hidden is not asked to repaint.
    if (picture_ && picture_->isVisible())
        picture_->update();
}

void StatusMainWindow::showJobLine(const QString& jobLine) {
    // The job line goes straight into control 202 of the status pane (153) and does not mark the
    // display stale.
    if (QWidget* line = control(153, 202))
        ui::SetControlText(line, jobLine);
}

} // namespace tavo::statuswindow
