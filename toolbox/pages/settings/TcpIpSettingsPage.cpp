/*
 * Runs the TCP/IP Settings page on top of SettingsPage. It names and validates the three address
 * fields, shows the stored values of the interface in use, and enables the address group only for
 * the manual mode. Before a write, CheckBeforeWrite stops on a manual-mode field that differs from
 * the stored value and is not acceptable. The shared BuildComposite then builds the lines, and
 * this page records the dotted address it writes in jobAddress_. OnApply, OnRepeat and Written use
 * jobAddress_ and targetBeforeJob_ to move the Tool Box's target to the new address after a
 * restart, or back to the old target when the job does not go through.
 */
#include "toolbox/pages/settings/TcpIpSettingsPage.h"

#include "platform/ui/OwnerDrawWidget.h"
#include "toolbox/comm/spooler/SpoolerPorts.h"
#include "toolbox/comm/worker/CommFlags.h"
#include "toolbox/pages/settings/SettingsTemplates.h"
#include "toolbox/pages/settings/TcpIpSettings.h"
#include "toolbox/pages/settings/TrayTcpIpTemplates.h"
#include "toolbox/ui/page/PageHelpers.h"
#include "toolbox/ui/shell/AppConstants.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tavo::toolbox {

using namespace tcpip_settings;

namespace {

// Text id that CheckBeforeWrite passes to ShowMessage along with each field's error text.
constexpr int ToolBoxText = 7824;
// NameAddressParts fills this per part: %s gets the field's label without its mnemonic, and %d
// gets the part number counted from 1.
constexpr int AddressPartText = 8101; // "%s, part %d of 4"
// The labels and fields that are greyed or enabled together. The mode combo is not among them, so
// the mode can always be changed.
constexpr int kAddressGroup[] = {Control::AddressLabel, Control::MaskLabel, Control::GatewayLabel,
                                 Control::Address,      Control::Mask,      Control::Gateway};

// Ties an address field to its control, its label text id and the row name under which
// CollectInputs stores its keyword. The order of kFields (address, mask, gateway) must match
// storedOf and written in CheckBeforeWrite.
struct Field {
    AddressField field;
    int controlId;
    int labelText;
    QStringView row;
};
constexpr Field kFields[] = {
    {AddressField::Address, Control::Address, 7338, AddressRow},
    {AddressField::Mask, Control::Mask, 7339, MaskRow},
    {AddressField::Gateway, Control::Gateway, 7340, GatewayRow},
};

// The part edits of an address control are its direct QLineEdit children, in the order
// findChildren returns them. A null control yields no parts, so callers skip missing controls
// without checking.
QList<QLineEdit*> PartsOf(QWidget* field) {
    return field != nullptr ? field->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)
                            : QList<QLineEdit*>();
}

} // namespace

// controls_ holds the control ids of the TCP/IP template, which ControlTable hands to the base
// page.
TcpIpSettingsPage::TcpIpSettingsPage(QWidget* parent)
    : SettingsPage(tcpip_settings::Declaration(), parent),
      controls_(TemplateControlIds(TcpIpSettingsTemplate())) {}

// Only a network connection with a non-empty target qualifies. A target that is a port counts when
// AddressFamilyOf gives 4. A target that is no port (PortAddressOther) counts only when its own
// text is a numeric IPv4 address.
bool TcpIpSettingsPage::FollowsAddressChange(const QString& target, int connectionType) {
    if (connectionType != PrinterConnection::TypeNetwork || target.isEmpty())
        return false;
    const int family = AddressFamilyOf(target);
    // A target that is no spooler port at all (a printer picked from the network search) counts by its own
    // form.
    return family == 4 || (family == PortAddressOther && NumericAddressFamily(target) == 4);
}

// Only the TCP/IP settings page id has a template here; any other id gets null.
const ui::DialogTemplate* TcpIpSettingsPage::FindTemplate(int templateId) const {
    return templateId == SettingsPageId::TcpIpSettings ? &TcpIpSettingsTemplate() : nullptr;
}

// Accessible names and validators are set before the base InitPage runs. With the pattern below, a
// first part of "192", "10." or an empty part is accepted, while "224" or "256" is refused.
void TcpIpSettingsPage::InitPage() {
    NameAddressParts();
    // A host address never starts above 223 (class D and E); the field refuses such a first part.
    const QRegularExpression hostFirstPart(
        QStringLiteral("^(22[0-3]|2[01][0-9]|1[0-9][0-9]|[1-9]?[0-9])?\\.?$"));
    // Only the address and the gateway get the limit. A mask's first part is commonly 255, which
    // the pattern would refuse.
    for (const int id : {Control::Address, Control::Gateway}) {
        const QList<QLineEdit*> parts = PartsOf(Controls().Find(id));
        if (!parts.isEmpty())
            parts.front()->setValidator(new QRegularExpressionValidator(hostFirstPart, parts.front()));
    }
    SettingsPage::InitPage();
}

// Gives each field the label text without its mnemonic, and gives each part the label plus its
// position. For a label "X", the second part is named "X, part 2 of 4".
void TcpIpSettingsPage::NameAddressParts() {
    for (const Field& field : kFields) {
        QWidget* control = Controls().Find(field.controlId);
        if (control == nullptr)
            continue;
        const QString label = ui::WithoutMnemonic(Text(field.labelText));
        control->setAccessibleName(label);
        const QList<QLineEdit*> parts = PartsOf(control);
        for (int i = 0; i < parts.size(); ++i) {
            QString name = Text(AddressPartText);
            name.replace(QStringLiteral("%s"), label).replace(QStringLiteral("%d"), QString::number(i + 1));
            parts[i]->setAccessibleName(name);
        }
    }
}

// Returns the mode keyword kept as the combo's item data. It is empty when the combo is missing or
// nothing is selected, and EnableAddressGroup treats an empty keyword as no change.
QString TcpIpSettingsPage::SelectedMode() const {
    const auto* combo = Controls().Get<QComboBox>(Control::Mode);
    return combo != nullptr && combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
}

// An empty keyword leaves the group as it is; any other keyword enables the group only for the
// manual mode.
void TcpIpSettingsPage::EnableAddressGroup(const QString& modeKeyword) {
    if (!modeKeyword.isEmpty())
        EnableControls(kAddressGroup, IsManualMode(modeKeyword));
}

void TcpIpSettingsPage::ShowValues() {
    SettingsPage::ShowValues();
    if (!HasWindow())
        return;
    const ControlUpdate update(*this);
    const PrinterFacts facts = Facts();
    const IpSettings shown = StoredSettings(StoredValues(), UsesWiredInterface(facts.options));
    if (const SettingRow* mode = Binding().RowOfControl(Control::Mode))
        Binding().ShowKeyword(*mode, shown.mode, facts);
    const QString fallback = QStringLiteral("0.0.0.0");
    SetAddressControl(Controls(), Control::Address, shown.address, fallback);
    SetAddressControl(Controls(), Control::Mask, shown.mask, fallback);
    SetAddressControl(Controls(), Control::Gateway, shown.gateway, fallback);

    // Either interface in a mode other than manual greys the fields; only when both are unknown they stay.
    const IpSettings wired = StoredSettings(StoredValues(), true);
    const IpSettings wireless = StoredSettings(StoredValues(), false);
    const auto automatic = [](const QString& mode) { return !mode.isEmpty() && !IsManualMode(mode); };
    // automatic is true only for a known mode that is not manual. A manual wired mode with an
    // unknown wireless mode enables the group. A manual wired mode with an automatic wireless mode
    // greys it. When both modes are unknown, the group keeps the state the base page left.
    if (automatic(wired.mode) || automatic(wireless.mode))
        EnableControls(kAddressGroup, false);
    else if (!wired.mode.isEmpty() || !wireless.mode.isEmpty())
        EnableControls(kAddressGroup, true);
}

// Only a change on the mode line re-enables or greys the address group; edits to the fields need
// nothing here.
void TcpIpSettingsPage::Edited(const QString& name) {
    if (name == ModeRow)
        EnableAddressGroup(SelectedMode());
}

// Each field's keyword goes in under its row name. An unfilled or unacceptable field gives an
// empty keyword, which is what FieldKeyword returns for it.
void TcpIpSettingsPage::CollectInputs(SettingInputs& inputs) const {
    // A mask is checked as a mask, an address or gateway as a host address.
    for (const Field& field : kFields)
        inputs.current.insert(field.row.toString(),
                              FieldKeyword(field.field, AddressControlText(Controls(), field.controlId),
                                           LoopbackPrintersAccepted()));
}

// In manual mode a field counts as changed when its hex form differs from the stored one (case
// ignored) or its earlier write is still flagged; only a changed field must be acceptable. An
// emptied field gives an empty hex, which differs from any stored address. The first failing
// field, in the order address, mask, gateway, shows its error, takes the focus and stops the
// write.
bool TcpIpSettingsPage::CheckBeforeWrite() {
    if (!IsManualMode(SelectedMode()))
        return true; // other modes ignore the fields' errors: nothing wrong is sent either way
    const IpSettings stored = StoredSettings(StoredValues(), UsesWiredInterface(Facts().options));
    const QString storedOf[] = {stored.address, stored.mask, stored.gateway};
    // The written flags are looked up under the value names of the interface in use, in the same
    // order as kFields and storedOf.
    const bool written[] = {
        StoredValues().Written(ValueName(InterfaceKeys(UsesWiredInterface(Facts().options)).addressKey)),
        StoredValues().Written(ValueName(InterfaceKeys(UsesWiredInterface(Facts().options)).maskKey)),
        StoredValues().Written(ValueName(InterfaceKeys(UsesWiredInterface(Facts().options)).gatewayKey))};
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const Field& field = kFields[i];
        const QString dotted = AddressControlText(Controls(), field.controlId);
        const QString hex = dotted.isEmpty() ? QString() : DottedAddressToHex(dotted);
        const bool differs = hex.compare(storedOf[i], Qt::CaseInsensitive) != 0 || written[i];
        if (!differs || IsAcceptableField(field.field, dotted, LoopbackPrintersAccepted()))
            continue;
        ShowMessage(FieldErrorTextId(field.field), ToolBoxText, QMessageBox::Warning);
        if (QWidget* control = Controls().Find(field.controlId))
            control->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// The dotted address is kept only when the address row produced a line. A job that writes no
// address therefore leaves jobAddress_ empty, and OnRepeat and Written then move nothing.
QString TcpIpSettingsPage::BuildComposite(const SettingRow& row, const SettingInputs& inputs,
                                          const PrinterFacts& facts, SettingValues& values) {
    const QString line = tcpip_settings::BuildComposite(row, inputs, facts, values);
    if (row.name == AddressRow && !line.isEmpty())
        jobAddress_ = AddressControlText(Controls(), Control::Address);
    return line;
}

// jobAddress_ is cleared first so an earlier job's address cannot steer this one. The target is
// saved before the base runs the job, so it can be restored afterwards.
void TcpIpSettingsPage::OnApply(bool restart) {
    jobAddress_.clear();
    targetBeforeJob_ = Context() != nullptr ? Context()->target : QString();
    SettingsPage::OnApply(restart);
    // A job that moved the Tool Box during the restart but failed leaves it where it was.
    PrinterContext* context = Context();
    if (context != nullptr && !ExchangeRunning() && HasUnappliedChanges() && !targetBeforeJob_.isEmpty() &&
        context->target != targetBeforeJob_)
        MoveTo(targetBeforeJob_);
}

// Returns early unless this job writes an address, asks for a restart, the current target follows
// address changes, and the new address differs from the target (case ignored).
void TcpIpSettingsPage::OnRepeat(CommRequest& request) {
    Q_UNUSED(request);
    // The worker is about to reconnect after the restart: it reconnects to the printer's new address.
    PrinterContext* context = Context();
    if (context == nullptr || jobAddress_.isEmpty() || (RequestFlags() & CommFlag::RestartAfter) == 0 ||
        !FollowsAddressChange(context->target, context->connectionType) ||
        jobAddress_.compare(context->target, Qt::CaseInsensitive) == 0)
        return;
    MoveTo(jobAddress_);
}

// After a write with restart, moves to the written address when the target already is that address
// or follows address changes; a host-name or USB target stays where it is.
void TcpIpSettingsPage::Written() {
    PrinterContext* context = Context();
    if (context == nullptr || jobAddress_.isEmpty() || (RequestFlags() & CommFlag::RestartAfter) == 0)
        return;
    if (context->target == jobAddress_ || FollowsAddressChange(context->target, context->connectionType))
        MoveTo(jobAddress_);
}

// Points the context and its connection at the target, with TypeNone as the connection type, and
// retitles the owner window while it still exists. Every caller checks Context() for null before
// calling this.
void TcpIpSettingsPage::MoveTo(const QString& target) {
    PrinterContext* context = Context();
    context->target = target;
    context->connection.SetTarget(target, PrinterConnection::TypeNone);
    if (QWidget* owner = context->ownerWindow.data())
        owner->setWindowTitle(JoinTitle(PrinterTitle, target));
}

} // namespace tavo::toolbox
