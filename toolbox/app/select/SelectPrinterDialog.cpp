/*
 * Runs the printer selection window: it builds its controls from a template, keeps the enabled
 * controls and the Ok button in step with the radio choices, list selections and typed text, and
 * on OK turns the selected row or a checked typed address into a PrinterChoice. Every search goes
 * through RunSearch, which starts SearchThread and waits in the searching dialog's nested exec.
 * The thread's outcome is posted back to this window's thread, where ApplyOutcome, if its run
 * number is still current, refills the lists and ends the searching dialog; run_ and
 * searchRunning_ are what let stale outcomes be dropped.
 */
#include "toolbox/app/select/SelectPrinterDialog.h"

#include "platform/ui/Artwork.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/OwnerDrawWidget.h"
#include "toolbox/app/select/SelectPrinterTemplates.h"
#include "toolbox/comm/worker/ThreadBridge.h"
#include "toolbox/res/art/ToolboxArtwork.h"
#include "toolbox/ui/shell/HelpPath.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>

namespace tavo::toolbox {

namespace {

namespace Id = SelectControl;

constexpr int ConnectionIconSize = 48;

// Replaces the rows in one step, so that a long list costs the window's thread one layout, not one per row.
void FillRows(QTreeWidget* list, const QList<QStringList>& rows) {
    // Updates stay off while the rows are swapped, so the list repaints once when they come back
    // on.
    list->setUpdatesEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const QStringList& row : rows) {
        auto* item = new QTreeWidgetItem(row);
        // Each cell's tooltip repeats its text, showing the whole value when the column is too
        // narrow.
        for (int column = 0; column < row.size(); ++column)
            item->setToolTip(column, row[column]);
        items.append(item);
    }
    list->addTopLevelItems(items);
    // With single selection, making the first row current also selects it, which reaches EnableOk
    // through itemSelectionChanged; an empty result leaves nothing selected.
    if (!items.isEmpty())
        list->setCurrentItem(items.first());
    list->setUpdatesEnabled(true);
}

// The width a column's header and values need: the widest text plus the cell's own margins.
int NeededWidth(const QTreeWidget* list, int column) {
    const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    int widest = 0;
    const QFontMetrics metrics = list->fontMetrics();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(list->topLevelItem(row)->text(column)));
    return std::max(list->header()->sectionSizeHint(column), widest + margin);
}

// Columns of equal width over the list's client area, the first one leaving room for a vertical scroll bar.
// A column whose header or values need more than its share takes it from columns with room to spare, so that
// long translations and long addresses stay readable without moving the others out of sight.
void SizeColumns(QTreeWidget* list) {
    const int columns = list->columnCount();
    if (columns <= 0)
        return;
    // Inside width without the frame on both sides; the scroll bar extent is taken from the first
    // column whether or not a bar is showing.
    const int client = list->width() - 2 * list->frameWidth();
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    QList<int> widths;
    QList<int> needed;
    for (int column = 0; column < columns; ++column) {
        widths << client / columns - (column == 0 ? scrollBar : 0);
        needed << NeededWidth(list, column);
    }
    int deficit = 0;
    int surplus = 0;
    for (int column = 0; column < columns; ++column) {
        deficit += std::max(0, needed[column] - widths[column]);
        surplus += std::max(0, widths[column] - needed[column]);
    }
    // Only as much as the others can spare is moved, shared in proportion. Example, client 300 and
    // scroll bar 17: widths 83, 100, 100 needing 120, 60, 90 give deficit 37, surplus 50, moved
    // 37; column 0 gains 37, columns 1 and 2 give 37*40/50 and 37*10/50, truncated to 29 and 7,
    // ending at 120, 71, 93. With no deficit or no surplus nothing moves and no division runs.
    const int moved = std::min(deficit, surplus);
    if (moved > 0) {
        for (int column = 0; column < columns; ++column) {
            const int lacking = needed[column] - widths[column];
            widths[column] += lacking > 0 ? lacking * moved / deficit : lacking * moved / surplus;
        }
    }
    for (int column = 0; column < columns; ++column)
        list->setColumnWidth(column, widths[column]);
}

void PaintArtwork(QPainter& painter, const QRect& rect, int artId) {
    // Rendered at the painter's device pixel ratio so the picture stays sharp on scaled screens,
    // then placed by its logical size: a 48-pixel picture in a 52-pixel-wide control starts 2
    // pixels in.
    const QPixmap picture = ToolboxArtwork().Render(artId, QSize(ConnectionIconSize, ConnectionIconSize),
                                                    painter.device()->devicePixelRatioF());
    const QSize logical = picture.deviceIndependentSize().toSize();
    painter.drawPixmap(QPoint(rect.x() + (rect.width() - logical.width()) / 2,
                              rect.y() + (rect.height() - logical.height()) / 2),
                       picture);
}

} // namespace

SelectPrinterDialog::SelectPrinterDialog(SelectPrinterSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)) {
    setObjectName(SelectPrinterWindowClass);
    // Without a help handler from the program, the help file opens as a local file URL through the
    // desktop's default handler.
    if (!setup_.openHelp)
        setup_.openHelp = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    setWindowTitle(setup_.title);
    setWindowIcon(ToolboxArtwork().Icon(ArtId::AppIcon));
    BuildControls();
    ConnectControls();
    searching_ = new SearchingDialog(setup_.texts, setup_.message, this);

    // Checking a radio emits toggled, which already runs its Apply handler; the direct calls
    // reapply the state either way. Ok stays off until a row is selected or an address typed.
    controls_.Get<QRadioButton>(Id::NetworkConnection)->setChecked(true);
    ApplyConnectionKind();
    controls_.Get<QRadioButton>(Id::FoundNetworkPrinters)->setChecked(true);
    ApplyNetworkChoice();
    EnableOk(false);
}

SelectPrinterDialog::~SelectPrinterDialog() {
    searchThread_.Stop();
}

void SelectPrinterDialog::BuildControls() {
    ui::DialogBuilder builder(setup_.texts);
    controls_ = builder.Build(SelectPrinterTemplate(), this);
    setFixedSize(size());

    // Makes a list a flat single-selection table whose column count follows the number of header
    // text ids.
    const auto columns = [this](int listId, std::initializer_list<int> textIds) {
        auto* list = controls_.Get<QTreeWidget>(listId);
        QStringList headers;
        for (const int textId : textIds)
            headers << setup_.texts(textId);
        list->setColumnCount(static_cast<int>(headers.size()));
        list->setHeaderLabels(headers);
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setAllColumnsShowFocus(true);
        list->setUniformRowHeights(true);
    };
    columns(Id::NetworkList, {SelectText::PrinterName, SelectText::Port, SelectText::AddressToUse});
    columns(Id::UsbList, {SelectText::SerialNumber, SelectText::PrinterModel});
    SizeListColumns();

    // Controls without a text of their own are named after the choice they belong to.
    const auto nameAfter = [this](int id, int labelId) {
        QWidget* control = controls_.Find(id);
        // A name already set is kept; otherwise the label's text is used without its mnemonic and
        // surrounding spaces.
        if (control->accessibleName().isEmpty())
            control->setAccessibleName(
                ui::WithoutMnemonic(ui::ControlTextOf(controls_.Find(labelId))).trimmed());
    };
    nameAfter(Id::NetworkList, Id::FoundNetworkPrinters);
    nameAfter(Id::AddressEdit, Id::TypedAddressChoice);
    nameAfter(Id::UsbList, Id::UsbListLabel);

    if (auto* banner = controls_.Get<ui::OwnerDrawWidget>(Id::Banner)) {
        banner->SetCaption(PrinterTitle);
        banner->SetPainter([this](QPainter& painter, const QRect& rect) { DrawBanner(painter, rect); });
    }
    const auto icon = [this](int id, int artId) {
        if (auto* picture = controls_.Get<ui::OwnerDrawWidget>(id)) {
            picture->SetCaption(ToolboxArtwork().Description(artId));
            picture->SetPainter(
                [artId](QPainter& painter, const QRect& rect) { PaintArtwork(painter, rect, artId); });
        }
    };
    icon(Id::NetworkIcon, ArtId::NetworkIcon);
    icon(Id::UsbIcon, ArtId::UsbIcon);
}

void SelectPrinterDialog::ConnectControls() {
    const auto onChecked = [this](int id, auto handler) {
        // Only the radio that became checked runs the handler; the one being unchecked in the same
        // group also emits toggled, with false, and is ignored.
        connect(controls_.Get<QRadioButton>(id), &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    onChecked(Id::NetworkConnection, &SelectPrinterDialog::ApplyConnectionKind);
    onChecked(Id::UsbConnection, &SelectPrinterDialog::ApplyConnectionKind);
    onChecked(Id::FoundNetworkPrinters, &SelectPrinterDialog::ApplyNetworkChoice);
    onChecked(Id::TypedAddressChoice, &SelectPrinterDialog::ApplyNetworkChoice);

    for (const int listId : {Id::NetworkList, Id::UsbList}) {
        connect(controls_.Get<QTreeWidget>(listId), &QTreeWidget::itemSelectionChanged, this,
                [this, listId] { EnableOk(HasSelection(listId)); });
    }
    connect(controls_.Get<QLineEdit>(Id::AddressEdit), &QLineEdit::textChanged, this,
            [this](const QString& text) { EnableOk(!text.isEmpty()); });
    connect(controls_.Get<QPushButton>(Id::Refresh), &QPushButton::clicked, this,
            &SelectPrinterDialog::OnRefresh);
    connect(controls_.Get<QPushButton>(Id::Search), &QPushButton::clicked, this,
            &SelectPrinterDialog::OnSearch);
    connect(controls_.Get<QPushButton>(Id::Help), &QPushButton::clicked, this, &SelectPrinterDialog::OnHelp);
    connect(controls_.Get<QPushButton>(Id::Ok), &QPushButton::clicked, this, &SelectPrinterDialog::accept);
    connect(controls_.Get<QPushButton>(Id::Close), &QPushButton::clicked, this, &SelectPrinterDialog::reject);
}

void SelectPrinterDialog::SizeListColumns() {
    SizeColumns(controls_.Get<QTreeWidget>(Id::NetworkList));
    SizeColumns(controls_.Get<QTreeWidget>(Id::UsbList));
}

void SelectPrinterDialog::DrawBanner(QPainter& painter, const QRect& rect) const {
    const ui::ArtworkSet& art = ToolboxArtwork();
    // The fill is drawn only when the window is wider than the right piece. rect.right() is x plus
    // width minus one, hence the +1 that puts the right piece flush with the edge; the left piece
    // comes last and lies over the others.
    if (width() > art.Size(ArtId::HeaderRight).width())
        ui::DrawBitmapResource(painter, art, ArtId::HeaderFill, rect.x(), rect.y());
    ui::DrawBitmapResource(painter, art, ArtId::HeaderRight,
                           rect.right() + 1 - art.Size(ArtId::HeaderRight).width(), rect.y());
    ui::DrawBitmapResource(painter, art, ArtId::HeaderLeft, rect.x(), rect.y());
}

void SelectPrinterDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Showing the window again later neither searches again nor rejects it.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // The initial search starts once the window is up; without its searching dialog the window cannot search
    // and ends as if cancelled.
    if (setup_.searchingTemplatePresent)
        QMetaObject::invokeMethod(this, &SelectPrinterDialog::StartInitialSearch, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(this, &SelectPrinterDialog::reject, Qt::QueuedConnection);
}

void SelectPrinterDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    SizeListColumns();
}

void SelectPrinterDialog::keyPressEvent(QKeyEvent* event) {
    // F1 opens help; every other key keeps QDialog's handling, such as Escape rejecting.
    if (event->key() == Qt::Key_F1) {
        OnHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SelectPrinterDialog::StartInitialSearch() {
    RunSearch(SearchKind::Both);
}

bool SelectPrinterDialog::IsChecked(int id) const {
    return controls_.Get<QRadioButton>(id)->isChecked();
}

void SelectPrinterDialog::ApplyConnectionKind() {
    // Enables the network controls or the USB controls, never both, then moves focus to the radio
    // now on and sets Ok from the choice that is active.
    const bool network = IsChecked(Id::NetworkConnection);
    ui::EnableControls(
        controls_,
        {Id::FoundNetworkPrinters, Id::TypedAddressChoice, Id::NetworkList, Id::Refresh, Id::AddressEdit},
        network);
    ui::EnableControls(controls_, {Id::UsbListLabel, Id::UsbList, Id::Search}, !network);
    if (network) {
        ApplyNetworkChoice();
        controls_.Find(Id::NetworkConnection)->setFocus();
    } else {
        controls_.Find(Id::UsbConnection)->setFocus();
        EnableOk(HasSelection(Id::UsbList));
    }
}

void SelectPrinterDialog::ApplyNetworkChoice() {
    const bool found = IsChecked(Id::FoundNetworkPrinters);
    ui::EnableControls(controls_, {Id::NetworkList, Id::Refresh}, found);
    ui::EnableControls(controls_, {Id::AddressEdit}, !found);
    if (found)
        EnableOk(HasSelection(Id::NetworkList));
    else
        EnableOk(!controls_.Get<QLineEdit>(Id::AddressEdit)->text().isEmpty());
}

void SelectPrinterDialog::EnableOk(bool enable) {
    controls_.Find(Id::Ok)->setEnabled(enable);
}

bool SelectPrinterDialog::HasSelection(int listId) const {
    return !controls_.Get<QTreeWidget>(listId)->selectedItems().isEmpty();
}

void SelectPrinterDialog::OnRefresh() {
    // Ok is turned off while the list is about to be replaced; the refill then selects the first
    // row again if there is one.
    EnableOk(false);
    RunSearch(SearchKind::Network);
}

void SelectPrinterDialog::OnSearch() {
    EnableOk(false);
    RunSearch(SearchKind::Usb);
}

void SelectPrinterDialog::OnHelp() {
    if (const QString path = FindHelpFile(setup_.helpFilePath, SelectPrinterHelpTopic); !path.isEmpty())
        setup_.openHelp(path);
    else if (setup_.message)
        setup_.message(this, SelectText::CannotFindFile);
}

void SelectPrinterDialog::accept() {
    if (IsChecked(Id::UsbConnection)) {
        const QList<QTreeWidgetItem*> rows = controls_.Get<QTreeWidget>(Id::UsbList)->selectedItems();
        if (rows.isEmpty())
            return;
        // The USB list shows serial numbers in column 0; the port comes from the last USB result,
        // and a serial with no port keeps the window open, as does an empty selection.
        const std::optional<QString> port = UsbPortOfSerial(usbList_, rows.first()->text(0));
        if (!port)
            return;
        choice_ = PrinterChoice{*port, TargetTypeUsb};
    } else if (IsChecked(Id::FoundNetworkPrinters)) {
        const QList<QTreeWidgetItem*> rows = controls_.Get<QTreeWidget>(Id::NetworkList)->selectedItems();
        if (rows.isEmpty())
            return;
        // Column 2 holds the address to use.
        choice_ = PrinterChoice{TargetFromAddressColumn(rows.first()->text(2)), TargetTypeNetwork};
    } else {
        // A typed address must first be found by a search of its own before the window ends.
        OnTypedAddress();
        return;
    }
    QDialog::accept();
}

void SelectPrinterDialog::OnTypedAddress() {
    // The window may be destroyed while RunSearch sits in the searching dialog's loop, so it is
    // checked before anything else is touched.
    QPointer<SelectPrinterDialog> self(this);
    const std::optional<int> ended = RunSearch(SearchKind::TypedAddress);
    if (!self || !ended)
        return;
    // Accepted only comes from ApplyOutcome when the typed search found a printer; anything else
    // shows the not-found message and returns focus to the address for another try.
    if (*ended != QDialog::Accepted || !typedChoice_) {
        if (setup_.message)
            setup_.message(this, SelectText::PrinterNotFound);
        controls_.Find(Id::AddressEdit)->setFocus();
        return;
    }
    choice_ = typedChoice_;
    QDialog::accept();
}

std::optional<int> SelectPrinterDialog::RunSearch(int kind) {
    if (searchRunning_)
        return std::nullopt;
    // Each run gets a new number; the outcome carries its number back and ApplyOutcome drops it
    // unless it is still the latest.
    const int run = ++run_;
    // Cleared so that a typed result of an earlier run cannot be taken for this one.
    typedChoice_.reset();
    QPointer<SelectPrinterDialog> self(this);
    // The thread ends before this window does (the destructor stops it first), so it may always post here;
    // the posted call is dropped when the window is gone by the time it would run.
    const bool started = searchThread_.Start(
        kind, controls_.Get<QLineEdit>(Id::AddressEdit)->text(), [this, run](SearchOutcome outcome) {
            // The callback runs on the search thread; PostTo moves the ApplyOutcome call to this
            // window's thread with the run number and the outcome moved into it.
            PostTo(this, [this, run, outcome = std::move(outcome)] { ApplyOutcome(run, outcome); });
        });
    if (!started)
        return std::nullopt;
    searchRunning_ = true;
    // Nested event loop: it returns when ApplyOutcome calls Finish, or when the loop is left from
    // outside.
    const int ended = searching_->exec();
    if (!self)
        return std::nullopt;
    if (searchRunning_) {
        // The dialog's loop was left from outside (the program is ending): give the search up.
        searchRunning_ = false;
        ++run_;
        searchThread_.Stop();
        searching_->hide();
        return std::nullopt;
    }
    return ended;
}

void SelectPrinterDialog::ApplyOutcome(int run, const SearchOutcome& outcome) {
    // Stale runs and outcomes arriving after the search was given up change nothing.
    if (run != run_ || !searchRunning_)
        return;
    searchRunning_ = false;
    ++completedSearches_;
    if ((outcome.kind & SearchKind::Network) != 0) {
        networkList_ = outcome.network;
        FillNetworkList();
    }
    if ((outcome.kind & SearchKind::Usb) != 0) {
        usbList_ = outcome.usb;
        FillUsbList();
    }
    // The busy message is shown over the searching dialog while it is still open, before Finish
    // ends it.
    if (outcome.usbBusyCount != 0)
        searching_->ShowUsbBusy();
    if (outcome.switchToUsb) {
        controls_.Get<QRadioButton>(Id::UsbConnection)->setChecked(true);
        // Called directly because setChecked emits no toggled when the USB radio was already on.
        ApplyConnectionKind();
    }
    typedChoice_ = outcome.typedChoice;
    // Accepted needs the TypedAddress bit in the outcome and a found printer; otherwise the dialog
    // ends with Rejected, which OnRefresh, OnSearch and StartInitialSearch do not look at.
    searching_->Finish((outcome.kind & SearchKind::TypedAddress) != 0 && outcome.typedChoice.has_value());
}

void SelectPrinterDialog::FillNetworkList() {
    QList<QStringList> rows;
    for (const NetworkRow& row : NetworkRows(networkList_))
        rows.append({row.name, row.ports, row.address});
    FillRows(controls_.Get<QTreeWidget>(Id::NetworkList), rows);
    SizeListColumns();
}

void SelectPrinterDialog::FillUsbList() {
    QList<QStringList> rows;
    for (const UsbRow& row : UsbRows(usbList_))
        rows.append({row.serialNumber, row.model});
    FillRows(controls_.Get<QTreeWidget>(Id::UsbList), rows);
    SizeListColumns();
}

} // namespace tavo::toolbox
