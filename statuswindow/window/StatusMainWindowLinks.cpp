// The window's links to the rest of the desktop: the toner alert and ordering, help, troubleshooting pages
// and the user's guide, the telephone lists, and the pop-up and sound rules. The decisions are the links
// library's; this file gathers their facts from the status and carries them out.
#include "platform/abi/WKP8RSZ.h"
#include "platform/messages/WindowMessages.h"
#include "platform/registry/Registry.h"
#include "statuswindow/interpret/ConsumableDisplays.h"
#include "statuswindow/interpret/PaneUpdates.h"
#include "statuswindow/interpret/PswStatusDefinition.h"
#include "statuswindow/interpret/StatusText.h"
#include "statuswindow/links/HelpLocations.h"
#include "statuswindow/links/dialogs/HelpWarningDialog.h"
#include "statuswindow/links/dialogs/TonerAlertDialog.h"
#include "statuswindow/picture/PrinterPicture.h"
#include "statuswindow/window/StatusMainWindow.h"
#include "statuswindow/window/StatusWindowSettings.h"
#include "statuswindow/window/WindowMessageIds.h"
#include "statuswindow/window/WindowPlacement.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

namespace tavo::statuswindow {
namespace {

using platform::Registry;
using platform::RegistryHive;

// Decodes the item's stored record value into per-colour bytes. It reads the record as it stands
// and never asks the client for a fresh value.
ColourBytes colourBytes(const StatusItemTable& items, Item item) {
    const auto& value = items.record(item).value;
    return DecodeColourBytes(ItemBytes(value.data(), value.size()));
}

// The toner level code per colour (0 Yellow .. 3 Black) from the remaining life and the states.
ColourBytes tonerLevels(const StatusItemTable& items) {
    return ComputeTonerFlags(colourBytes(items, Item::TonerRemain), colourBytes(items, Item::ErrSupplies))
        .levels;
}

// A queue counter as the pop-up rules see it: its current count, and whether it has just become
// non-empty. The flag is true only when the previous count was 0 and the current one is not, so 0
// → 3 gives true and 2 → 3 gives false.
QueueFacts queueFacts(const JobCounter& counter) {
    return {counter.value, counter.previous == 0 && counter.value != 0};
}

// Uses the widget's own screen, then the primary screen, and with no screen at all a fixed
// 1024×768 area at the origin.
QRect workAreaOf(const QWidget& widget) {
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// adjustSize runs first so the centring uses the dialog's fitted size rather than any earlier one;
// only the top-left corner of the centred rectangle is applied.
void centreOnWorkArea(QWidget& dialog, const QWidget& owner) {
    dialog.adjustSize();
    dialog.move(centredIn(QRect(QPoint(0, 0), dialog.size()), workAreaOf(owner)).topLeft());
}

} // namespace

// Link paths come from the machine hive and pop-up settings from the user hive; then the toner
// alert is created and its three signals are connected. applyOrderingAvailability and
// fillPhoneLists come last because both call into tonerAlert_, which must exist by then.
void StatusMainWindow::buildLinks() {
    context_->paths = ReadLinkPaths(Registry(RegistryHive::LocalMachine), context_->driverName);
    context_->popUpSettings = ReadPopUpSettings(Registry(RegistryHive::CurrentUser));
    helpWarnings_ = std::make_unique<HelpWarnings>(context_->texts);

    tonerAlert_ = std::make_unique<TonerAlertDialog>(context_->printerName, context_->texts);
    tonerAlert_->setObjectName(QStringLiteral("TonerAlert"));
    tonerAlertHandle_ = platform::RegisterWindowHandle(tonerAlert_.get());
    connect(tonerAlert_.get(), &TonerAlertDialog::orderOnlineRequested, this, &StatusMainWindow::orderOnline);
    connect(tonerAlert_.get(), &TonerAlertDialog::recyclingRequested, this, &StatusMainWindow::openRecycling);
    connect(tonerAlert_.get(), &TonerAlertDialog::closedByUser, this, [this](bool doNotRemind) {
        // The levels are remembered only when a status controller exists, because they come from
        // its items. The AfterClose check below runs either way, so the memory is written before
        // that check consults it.
        if (doNotRemind && context_->status) {
            Registry user(RegistryHive::CurrentUser);
            TonerAlertMemory(user, printerPswKey(context_->printerName))
                .RememberDoNotRemind(tonerLevels(context_->status->items()));
        }
        runTonerAlertCheck(TonerAlertMode::AfterClose);
    });
    applyOrderingAvailability();
    fillPhoneLists();
}

// Without the ordering program nothing can be ordered: the links, the button and the telephone lists go.
void StatusMainWindow::applyOrderingAvailability() {
    // Ordering counts as available only when the registry yielded a reorder registration.
    const bool available = context_->paths.reorder.has_value();
    if (QWidget* link = control(155, 141))
        link->setEnabled(available);
    // This line can only turn the Order Supplies button off, never on: a button that is already
    // disabled stays disabled even when ordering is available.
    if (QWidget* order = control(157, Cmd::OrderSupplies))
        order->setEnabled(available && order->isEnabled());
    tonerAlert_->SetOrderingAvailable(available);
}

// Rebuilds the list from scratch. The list is cleared, then loaded for the user's locale only when
// ordering is registered and the printer model is known. The combo box on the ordering pane is
// refilled and selects the list's default entry; with no list it stays empty and disabled. The
// alert is handed the same optional list, an empty one included.
void StatusMainWindow::fillPhoneLists() {
    const LinkPaths& paths = context_->paths;
    context_->phones.reset();
    if (paths.reorder && !paths.printerModel.isEmpty())
        context_->phones = LoadPhoneList(paths.reorder->commonDir, paths.printerModel,
                                         static_cast<std::uint16_t>(userLocaleId()));
    if (auto* combo = qobject_cast<QComboBox*>(control(155, 132))) {
        combo->clear();
        if (context_->phones) {
            for (const PhoneEntry& entry : context_->phones->entries)
                combo->addItem(PhoneEntryText(entry, context_->texts));
            combo->setCurrentIndex(static_cast<int>(context_->phones->defaultIndex));
        }
        combo->setEnabled(context_->phones.has_value());
    }
    tonerAlert_->SetPhoneList(context_->phones);
}

// Returns the cached paths. The machine hive is reread only while the help folder, the printer
// model or the guide path is still empty. The fresh read goes to CompleteLinkPaths, which fills in
// the cache.
const LinkPaths& StatusMainWindow::linkPaths() {
    LinkPaths& paths = context_->paths;
    if (paths.helpFolder.isEmpty() || paths.printerModel.isEmpty() || paths.guidePath.isEmpty())
        CompleteLinkPaths(paths, ReadLinkPaths(Registry(RegistryHive::LocalMachine), context_->driverName));
    return paths;
}

// Class 0 of the status table; the advice and the pop-up rules let the waste toner box that is only to be
// replaced soon pass, the sounds do not.
bool StatusMainWindow::statusIsError(bool withWasteTonerException) const {
    const auto table = StatusDefinitionTable();
    // The code is clamped into the table: with 10 entries, code -3 reads entry 0 and code 12 reads
    // entry 9.
    const int code = std::clamp(context_->status->statusCode(), 0, static_cast<int>(table.size()) - 1);
    const std::uint16_t statusClass = table[static_cast<std::size_t>(code)].statusClass;
    if (!withWasteTonerException)
        return statusClass == 0;
    return IsAdviceError(statusClass, code,
                         FormatErrorCode(context_->status->items().dword(Item::ErrHWError)));
}

// Gathers the advice facts (network port, error with the waste toner exception, whether the alert
// is already open) and lets the printer's TonerAlertMemory decide. When no advice was computed,
// nothing changes. Otherwise the advice mode is set, which lays the window out again, and the
// alert is filled in or shown as decided.
void StatusMainWindow::runTonerAlertCheck(TonerAlertMode mode) {
    // There is nothing to check before the status controller and the panes exist.
    if (!context_->status || !statusPane_)
        return;
    const ColourBytes levels = tonerLevels(context_->status->items());
    AdviceFacts facts;
    facts.networkPort = context_->status->connection() == ConnectionState::Network;
    facts.error = statusIsError(true);
    facts.alertVisible = tonerAlert_->isVisible();
    Registry user(RegistryHive::CurrentUser);
    const TonerAlertDecision decision =
        TonerAlertMemory(user, printerPswKey(context_->printerName)).Check(levels, mode, facts);
    if (!decision.adviceComputed)
        return;
    // The old mode is kept so that only a switch into OrderSupplies moves the window; a repeat of
    // that mode does not.
    const int before = context_->adviceMode;
    setAdviceMode(static_cast<int>(decision.advice));
    if (decision.advice == AdviceMode::OrderSupplies && before != context_->adviceMode)
        moveUpIntoWorkArea();
    if (decision.showAlert || tonerAlert_->isVisible())
        tonerAlert_->SetTonerLevels(levels); // the mark follows the levels while the alert is open
    if (decision.showAlert)
        showTonerAlert();
}

// The taller ordering pane may push the bottom edge off the work area: the window moves up by as much.
void StatusMainWindow::moveUpIntoWorkArea() {
    // A hidden or minimised window is left where it is.
    if (!isVisible() || isMinimized())
        return;
    const QRect frame = frameGeometry();
    // Measured at the frame's bottom edge: a frame ending at 1100 on a work area ending at 1040
    // gives 60, so the window moves up 60 pixels.
    const int overflow = frame.bottom() - workAreaOf(*this).bottom();
    if (overflow <= 0)
        return;
    move(frame.x(), frame.y() - overflow);
    keepOnScreen();
}

// The alert is centred only when it first shows, so an alert that is already open keeps its place.
// Raise and activate run every time.
void StatusMainWindow::showTonerAlert() {
    if (!tonerAlert_->isVisible()) {
        centreOnWorkArea(*tonerAlert_, *this);
        tonerAlert_->show();
    }
    tonerAlert_->raise();
    tonerAlert_->activateWindow();
}

// Any connection other than USB hides an open alert; a USB connection leaves it as it is.
void StatusMainWindow::connectionChecked(ConnectionState state) {
    if (tonerAlert_ && tonerAlert_->isVisible() && state != ConnectionState::Usb)
        tonerAlert_->hide();
}

// CompulsivePolling and LMStatus are fetched from the client when their records have no buffer
// yet, so the polling flag is not computed from unread records. ok is the inverse of the advice
// error test. The remaining fields are copied from the controller and the window.
PopUpFacts StatusMainWindow::popUpFacts() {
    StatusController& status = *context_->status;
    for (const Item item : {Item::CompulsivePolling, Item::LMStatus})
        if (!status.items().record(item).hasBuffer)
            status.client().readItem(item);
    const JobCounts& jobs = status.jobs();
    PopUpFacts f;
    f.userPrinter = queueFacts(jobs.userPrinter);
    f.userSpooler = queueFacts(jobs.userSpooler);
    f.otherPrinter = queueFacts(jobs.otherPrinter);
    f.otherSpooler = queueFacts(jobs.otherSpooler);
    f.allPrinter = jobs.allPrinter.value;
    f.allSpooler = jobs.allSpooler.value;
    f.ok = !statusIsError(true);
    // Bit 0 of either item sets polling: LMStatus 0x2 with CompulsivePolling 0x1 gives 0x3 & 1,
    // which is true.
    f.polling =
        ((status.items().dword(Item::LMStatus) | status.items().dword(Item::CompulsivePolling)) & 1) != 0;
    f.paused = IsPauseStatus(status.statusCode());
    f.suppression = status.suppression;
    f.visible = isVisible();
    f.openedByUser = context_->openedByUser;
    f.statusAvailable = status.connection() != ConnectionState::NotAvailable;
    return f;
}

// Runs at session start (once the panes exist), after every queue change and every status code change.
void StatusMainWindow::popUpEvaluation() {
    if (!context_->status || !statusPane_ || tornDown_)
        return;
    context_->minimisedPopUp = false;
    const PopUpFacts facts = popUpFacts();
    const JobCounts& jobs = context_->status->jobs();
    // Unless the user opened the window, the conditions are reread when the job counts call for
    // it. Only the two condition fields are replaced, so the cached sound setting stays.
    if (!facts.openedByUser &&
        ShouldRereadPopUpSettings(jobs.userBoth.previous, jobs.userBoth.value, jobs.allBoth.previous,
                                  jobs.allBoth.value, facts.ok)) {
        const PopUpSettings fresh = ReadPopUpSettings(Registry(RegistryHive::CurrentUser));
        context_->popUpSettings.popUpCondition = fresh.popUpCondition;
        context_->popUpSettings.popUpConditionEx = fresh.popUpConditionEx;
    }
    // Each outcome maps to one step: a toner check that may show the alert, a pop-up marked as
    // minimised, a plain pop-up, or hiding the window.
    switch (EvaluatePopUp(context_->popUpSettings, facts)) {
    case PopUpAction::Nothing:
        break;
    case PopUpAction::TonerCheck:
        runTonerAlertCheck(TonerAlertMode::MayShow);
        break;
    case PopUpAction::PopUpMinimised:
        context_->minimisedPopUp = true;
        display(PSW_SHOW_POPUP);
        break;
    case PopUpAction::PopUp:
        display(PSW_SHOW_POPUP);
        break;
    case PopUpAction::Close:
        hideWindow(0);
        break;
    }
}

// Created on first use and kept in the context, so both sound checks share one Beeper.
Beeper& StatusMainWindow::beeper() {
    if (!context_->beeper)
        context_->beeper = std::make_unique<Beeper>();
    return *context_->beeper;
}

// The sound setting is reread from the user hive on every check and only soundSetting is replaced.
// JobEndBeeps compares the user's previous and current job counts and takes the plain class-0
// error; a result of 0 plays nothing.
void StatusMainWindow::jobEndSoundCheck() {
    if (!context_->status)
        return;
    context_->popUpSettings.soundSetting =
        ReadPopUpSettings(Registry(RegistryHive::CurrentUser)).soundSetting;
    const JobCounter& user = context_->status->jobs().userBoth;
    if (const int beeps =
            JobEndBeeps(context_->popUpSettings, user.previous, user.value, statusIsError(false)))
        beeper().Play(beeps);
}

// Does the same reread as jobEndSoundCheck. ErrorBeeps sees the current user job count and the
// plain error, without the waste toner exception; 0 plays nothing.
void StatusMainWindow::errorSoundCheck() {
    if (!context_->status)
        return;
    context_->popUpSettings.soundSetting =
        ReadPopUpSettings(Registry(RegistryHive::CurrentUser)).soundSetting;
    if (const int beeps = ErrorBeeps(context_->popUpSettings, context_->status->jobs().userBoth.value,
                                     statusIsError(false)))
        beeper().Play(beeps);
}

// Stores the parameters; the returned value is not used here.
void StatusMainWindow::orderingInputsChanged() {
    storeOrderingParameters();
}

// Builds the ordering parameters from the items and stores them under the service tag: through the status
// manager when it offers the call, else in the registry.
std::optional<OrderingParameters> StatusMainWindow::storeOrderingParameters() {
    if (!context_->status)
        return std::nullopt;
    StatusController& status = *context_->status;
    // The service tag is fetched from the client only when the stored text (up to 32 characters
    // from offset 0) is empty.
    if (status.items().text(Item::ServiceTag, 0, 32).empty())
        status.client().readItem(Item::ServiceTag);
    // Read after that possible fetch, so the service tag below includes it.
    const StatusItemTable& items = status.items();
    OrderingInputs inputs;
    inputs.printerName = context_->printerName;
    inputs.serviceTag = QString::fromStdU16String(items.text(Item::ServiceTag, 0, 32));
    inputs.displayLang = items.dword(Item::DisplayLang);
    inputs.tonerRemain = colourBytes(items, Item::TonerRemain);
    const auto& options = items.record(Item::PrinterOptConfig).value;
    inputs.capacityOptions =
        ComputeCapacityOptions(DecodeOptionList(ItemBytes(options.data(), options.size())));
    std::optional<OrderingParameters> parameters = BuildOrderingParameters(inputs);
    // When no parameters can be built, nothing is stored, and orderOnline then starts nothing.
    if (!parameters)
        return std::nullopt;
    // A loaded manager library with a RegSetValueHKLM entry point does the write. With no library
    // or a null entry point, the machine registry is written directly.
    const ManagerRegSetValue managerCall =
        context_->library ? context_->library->entryPoints().RegSetValueHKLM : nullptr;
    Registry machine(RegistryHive::LocalMachine);
    StoreOrderingParameters(inputs, *parameters,
                            managerCall ? ManagerMachineWriter(managerCall) : RegistryMachineWriter(machine));
    return parameters;
}

// Needs both a reorder registration and a start callback. The parameters are stored before the
// program starts with their arguments, and a failed build skips the start.
void StatusMainWindow::orderOnline() {
    const std::optional<ReorderRegistration>& reorder = context_->paths.reorder;
    if (!reorder || !context_->startOrdering)
        return;
    if (const std::optional<OrderingParameters> parameters = storeOrderingParameters())
        context_->startOrdering(reorder->program, parameters->arguments); // a failed start is ignored
}

// Starts the same reorder program with the fixed RecyclingArguments and stores no ordering
// parameters.
void StatusMainWindow::openRecycling() {
    const std::optional<ReorderRegistration>& reorder = context_->paths.reorder;
    if (reorder && context_->startOrdering)
        context_->startOrdering(reorder->program, RecyclingArguments);
}

// The dialog is centred only when none was open before, so a dialog that is already open keeps its
// place while Show handles the new reason.
void StatusMainWindow::showHelpWarning(HelpWarning reason) {
    const bool alreadyOpen = helpWarnings_->Open() != nullptr;
    HelpWarningDialog* dialog = helpWarnings_->Show(reason, this);
    if (!alreadyOpen)
        centreOnWorkArea(*dialog, *this);
}

// FindHelpFile searches the help folder for the window's language. An empty result or a missing
// openDocument callback opens nothing.
void StatusMainWindow::openHelp() {
    const QString file =
        FindHelpFile(linkPaths().helpFolder, static_cast<std::uint16_t>(context_->languageId));
    if (!file.isEmpty() && context_->openDocument)
        context_->openDocument(file);
}

// The hardware error item is fetched before anything else, even when the help folder turns out to
// be missing. A missing folder, or a page lookup that reports a warning, shows that warning
// instead.
void StatusMainWindow::showMeHow() {
    if (!context_->status)
        return;
    const QString helpFolder = linkPaths().helpFolder;
    context_->status->client().readItem(Item::ErrHWError);
    if (helpFolder.isEmpty()) {
        showHelpWarning(HelpWarning::TroubleshootingMissing);
        return;
    }
    // Read after the fetch above, so the page matches the current error.
    const QString code = FormatErrorCode(context_->status->items().dword(Item::ErrHWError));
    const TroubleshootingPage page = FindTroubleshootingPageForLanguage(
        helpFolder, static_cast<std::uint16_t>(context_->languageId), code);
    if (page.warning != HelpWarning::None) {
        showHelpWarning(page.warning);
        return;
    }
    // pageLaunchInProgress blocks a second launch while it is set. It is set here, and
    // PageLaunchDone is posted to the window once openDocument returns.
    if (context_->pageLaunchInProgress || !context_->openDocument)
        return;
    context_->pageLaunchInProgress = true;
    context_->openDocument(page.path);
    PostWindowMessage(handle_, Msg::PageLaunchDone, 0, 0);
}

void StatusMainWindow::openUsersGuide() {
    const QString guide = linkPaths().guidePath;
    // CheckUsersGuide vets the guide path first; any warning replaces opening the guide.
    if (const HelpWarning warning = CheckUsersGuide(guide); warning != HelpWarning::None) {
        showHelpWarning(warning);
        return;
    }
    if (context_->openDocument)
        context_->openDocument(guide);
}

// Show Me How is there only when the remedy has a troubleshooting page.
void StatusMainWindow::updateShowMeHow() {
    QWidget* button = control(ErrorRecoveryPaneId, ShowMeHowControl);
    if (!button)
        return;
    const StatusText& status = context_->interpretation.status;
    // A remedy text must exist, and the troubleshooting definition in the help folder must list
    // the status's error code.
    const bool page =
        !status.remedy.isEmpty() &&
        HasTroubleshootingPage(TroubleshootingDefinitionFile(linkPaths().helpFolder), status.errorCode);
    button->setVisible(page);
    button->setEnabled(page);
}

} // namespace tavo::statuswindow
