/*
 * Runs the navigation side of the window: a list of the current tab's entries, the printer picture
 * with its service tag, a title with an icon, the shown page, and a status line fed by a
 * background StatusRefresher. InitPage creates one page object per registered dialog id once, sets
 * up the list with a GuardedSelectionModel and starts the refresher. Selection changes pass
 * through that model, which asks LeaveGuard, and through it ConfirmLeavePage, before a row is
 * left. An accepted change reaches ShowSelectedPage, which creates the chosen page, places it,
 * destroys the previous page's window and posts Read or a status refresh. guardSuspended_ lets the
 * pane's own list edits pass without a question.
 */
#include "toolbox/ui/main/NavigationPane.h"

#include "platform/ui/OwnerDrawWidget.h"
#include "platform/ui/TextFit.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/res/art/ToolboxArtwork.h"
#include "toolbox/ui/main/PrinterStatusReader.h"
#include "toolbox/ui/main/PrinterStatusTexts.h"
#include "toolbox/ui/utilities/ReportList.h"

#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace tavo::toolbox {

namespace {

using namespace ui;

constexpr int FrameWidth = 3; // the dialog frame the pane's layout leaves free on the right and bottom

// Starting layout only: LayoutPane and LayoutPictureAndTag move every control once the pane has a
// size, and the list is sized to its items.
const DialogTemplate kPaneTemplate{
    NavigationPaneTemplateId,
    318,
    250,
    0,
    {},
    9,
    {
        {PaneControl::List, ControlKind::ListView, 0, 8, 46, 135, 81, Style::NoHeader},
        {PaneControl::ServiceTag, ControlKind::Static, 0, 22, 209, 73, 8, Style::NoWrap},
        {PaneControl::Picture, ControlKind::Picture, 0, 20, 133, 76, 69, Style::FixedSize | Style::NoTabStop},
        {PaneControl::TitleIcon, ControlKind::Icon, 0, 114, 48, 21, 20, Style::FixedSize | Style::NoTabStop},
        {PaneControl::Title, ControlKind::Static, 0, 140, 48, 171, 20, Style::NoWrap | Style::FixedSize},
        {PaneControl::Separator, ControlKind::Separator, 0, 0, 234, 317, 1, Style::FixedSize},
        {PaneControl::StatusLine, ControlKind::Static, 0, 8, 241, 303, 8, Style::NoWrap | Style::FixedSize},
    }};

// The list's selection asks the pane before it moves away from the shown page.
class GuardedSelectionModel : public QItemSelectionModel {
public:
    using Allow = std::function<bool(bool losesSelectionOrFocus)>;
    // allow_ is called with whether a change would take the selection off its row; false refuses
    // the change.
    GuardedSelectionModel(QAbstractItemModel* model, QObject* parent, Allow allow)
        : QItemSelectionModel(model, parent), allow_(std::move(allow)) {}

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override {
        // Moving to another row counts as leaving; a first current index or the same row never
        // does.
        const bool loses = currentIndex().isValid() && index.row() != currentIndex().row();
        if (Allowed(loses))
            QItemSelectionModel::setCurrentIndex(index, command);
    }
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override {
        // Forwarded only when allowed; LosesSelection decides whether the change leaves the row.
        if (Allowed(LosesSelection(selection, command)))
            QItemSelectionModel::select(selection, command);
    }
    using QItemSelectionModel::select;
    // A new input event starts a new action.
    void NewAction() { refusing_ = false; }

private:
    // A refused change ends the user's action: the view's further changes for the same input event are
    // refused without asking, until the event loop runs again.
    bool Allowed(bool loses) {
        // While refusing, changes that keep the row still pass, and leaving changes fail without a
        // question.
        if (refusing_)
            return !loses;
        if (allow_(loses))
            return true;
        // The flag lasts until the event loop runs again, or until NewAction marks the next input
        // event.
        refusing_ = true;
        QTimer::singleShot(0, this, [this] { refusing_ = false; });
        return false;
    }

    // A change leaves only if the command can take rows away (Clear, Deselect or Toggle) and a
    // selected row is not kept, that is, it is missing from the new selection or the command
    // deselects or toggles it. A plain Select never leaves; ClearAndSelect of another row does,
    // because the old row is not in the new selection.
    bool LosesSelection(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) const {
        for (const QModelIndex& selected : selectedRows()) {
            const bool kept = selection.contains(selected) &&
                              !(command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle));
            if (!kept && (command & (QItemSelectionModel::Clear | QItemSelectionModel::Deselect |
                                     QItemSelectionModel::Toggle)))
                return true;
        }
        return false;
    }

    Allow allow_;
    bool refusing_ = false;
};

// Strips any run of trailing CR and LF, so "ABC\r\n" becomes "ABC"; line breaks inside the text
// stay.
QString WithoutLineEnds(QString text) {
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

StatusProbeFactory PrinterStatusProbe() {
    // Each probe this factory makes owns one PrinterConnection through a shared_ptr, so the
    // connection lives as long as any copy of the probe and is reused across refreshes. Target and
    // connection type are fixed when the probe is made, which is why FollowPrinterTarget builds a
    // new probe.
    return [](const QString& target, int connectionType) -> StatusRefresher::Probe {
        auto connection = std::make_shared<PrinterConnection>();
        return [connection, target, connectionType](const std::atomic<bool>& cancelled,
                                                    const std::function<void(int)>& showInterim) {
            return ReadPrinterStatus(*connection, target, connectionType, cancelled, showInterim);
        };
    };
}

NavigationPane::NavigationPane(PageFactory pages, StatusProbeFactory probe, QWidget* parent)
    : PageBase(parent), pageFactory_(std::move(pages)), probeFactory_(std::move(probe)) {
    // The pane is laid out to its size rather than scrolled.
    SetScrollable(false);
    setObjectName(QStringLiteral("NavigationPane"));
}

NavigationPane::~NavigationPane() {
    // The refresher stops first, so no textReady arrives while the pane is torn down.
    StopStatus();
    // The list goes while this object is still whole: its last selection changes ask nothing.
    guardSuspended_ = true;
    if (QTreeWidget* list = List())
        QObject::disconnect(list->selectionModel(), nullptr, this, nullptr);
    // Cleared before DestroyWindow, so the pane holds no page pointer while its window goes.
    currentPage_ = nullptr;
    DestroyWindow();
}

const DialogTemplate* NavigationPane::FindTemplate(int templateId) const {
    return templateId == NavigationPaneTemplateId ? &kPaneTemplate : nullptr;
}

// Runs on each Create of the pane. Page objects are made only on the first run (registry_ empty)
// and kept for the pane's life; the list and controls are set up on every run, and the refresher
// is started only once.
void NavigationPane::InitPage() {
    // The pages, in registry order, each with its object for the life of the pane.
    if (registry_.empty()) {
        for (const PageRegistration& registration : PageRegistry()) {
            // A null factory or a null page still gets a registry slot, so Page() returns nullptr
            // for it and ShowPage clears the page area.
            PageBase* page = pageFactory_ ? pageFactory_(registration.dialogId, this) : nullptr;
            if (page != nullptr) {
                page->hide();
                // A page not shown yet still stands in the accessibility tree with its scroll bar.
                page->ScrollBar()->setAccessibleName(Text(PageTextId::ScrollBarName));
            }
            registry_.emplace_back(registration.dialogId, page);
        }
    }
    SetUpList();
    if (auto* picture = Controls().Get<OwnerDrawWidget>(PaneControl::Picture)) {
        picture->SetCaption(ToolboxArtwork().Description(ArtId::PrinterPicture));
        picture->SetPainter([this](QPainter& painter, const QRect& rect) { PaintPicture(painter, rect); });
    }
    if (auto* icon = Controls().Get<OwnerDrawWidget>(PaneControl::TitleIcon)) {
        icon->SetCaption(ToolboxArtwork().Description(ArtId::AppIconSmall));
        // The small icon is drawn square, at the smaller side of its rectangle, from the top-left
        // corner.
        icon->SetPainter([icon](QPainter& painter, const QRect& rect) {
            const int side = std::min(rect.width(), rect.height());
            ToolboxArtwork()
                .Icon(ArtId::AppIconSmall)
                .paint(&painter, QRect(rect.topLeft(), QSize(side, side)));
        });
    }
    if (auto* title = Controls().Get<QLabel>(PaneControl::Title)) {
        QFont font = title->font();
        font.setBold(true);
        // The title's pixel size is the pane font's point size plus 11, so a 9-point font gives a
        // 20-pixel bold title.
        font.setPixelSize(QFontInfo(this->font()).pointSize() + 11);
        title->setFont(font);
        title->setTextFormat(Qt::PlainText);
    }
    if (auto* status = Controls().Get<QLabel>(PaneControl::StatusLine)) {
        status->setTextFormat(Qt::PlainText);
        // The status line's accessible name is the Ready text's part before its first colon,
        // trimmed.
        status->setAccessibleName(Text(StatusText::Ready).section(QLatin1Char(':'), 0, 0).trimmed());
    }
    UpdateServiceTag();
    PageBase::InitPage();
    ShowTab(tab_);
    // The refresher is made once, with a probe for the current target, which is remembered in
    // probedTarget_; aboutToRefresh lets FollowPrinterTarget swap the probe when the target has
    // moved.
    if (Context() != nullptr && !refresher_) {
        StatusRefresher::Probe probe = probeFactory_
                                           ? probeFactory_(Context()->target, Context()->connectionType)
                                           : StatusRefresher::Probe();
        if (probe) {
            refresher_ = std::make_unique<StatusRefresher>(std::move(probe));
            probedTarget_ = Context()->target;
            connect(refresher_.get(), &StatusRefresher::textReady, this, &NavigationPane::ShowStatusText);
            connect(refresher_.get(), &StatusRefresher::aboutToRefresh, this,
                    &NavigationPane::FollowPrinterTarget);
            refresher_->Start();
            // A first refresh is requested right away, and the line shows Unknown until the first
            // answer.
            RequestStatusRefresh();
        }
    }
}

void NavigationPane::SetUpList() {
    auto* list = Controls().Get<ReportList>(PaneControl::List);
    if (list == nullptr)
        return;
    list->setColumnCount(1);
    list->setHeaderHidden(true);
    list->setHeaderLabels({QString()}); // no column "1" for screen readers
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With guardSuspended_ set, every change passes; otherwise LeaveGuard decides, asking
    // ConfirmLeavePage when it needs an answer.
    auto* model = new GuardedSelectionModel(list->model(), list, [this](bool loses) {
        if (guardSuspended_)
            return true;
        return guard_.AllowChange(loses, [this] { return ConfirmLeavePage(); });
    });
    // The list's default selection model is replaced and deleted, so only the guarded model stays.
    QItemSelectionModel* old = list->selectionModel();
    list->setSelectionModel(model);
    delete old;
    // Every accepted selection change shows the page of the selected row.
    connect(model, &QItemSelectionModel::selectionChanged, this, [this] { ShowSelectedPage(); });
    // Both the list and its viewport are filtered, because keys arrive at the list and mouse
    // events at the viewport.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}

QTreeWidget* NavigationPane::List() const {
    return Controls().Get<QTreeWidget>(PaneControl::List);
}

PageBase* NavigationPane::Page(int dialogId) const {
    // Linear search of registry_; returns nullptr for an unknown id or for an entry without a page
    // object.
    for (const auto& [id, page] : registry_) {
        if (id == dialogId)
            return page;
    }
    return nullptr;
}

std::vector<NavigationEntry> NavigationPane::ListedEntries() const {
    std::vector<NavigationEntry> entries;
    if (QTreeWidget* list = List()) {
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            // Rebuilds each entry from item data: UserRole+1 holds the text id and UserRole the
            // dialog id, in the brace order NavigationEntry takes them.
            entries.push_back({item->data(0, Qt::UserRole + 1).toInt(), item->data(0, Qt::UserRole).toInt()});
        }
    }
    return entries;
}

int NavigationPane::SelectedRow() const {
    QTreeWidget* list = List();
    if (list == nullptr)
        return -1;
    // Returns -1 without a list or a selection; the list is single-selection, so the first
    // selected row is the only one.
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString NavigationPane::StatusLineText() const {
    const auto* status = Controls().Get<QLabel>(PaneControl::StatusLine);
    return status != nullptr ? status->text() : QString();
}

int NavigationPane::ConfirmLeavePage() {
    // Returns NoChanges without a page or with nothing unapplied, so no question is shown;
    // otherwise the page's ConfirmLeave gives Discard when true and Stay when false.
    if (currentPage_ == nullptr || !currentPage_->HasUnappliedChanges())
        return LeaveAnswer::NoChanges;
    return currentPage_->ConfirmLeave() ? LeaveAnswer::Discard : LeaveAnswer::Stay;
}

bool NavigationPane::ShowTab(int tab) {
    QTreeWidget* list = List();
    // Returns false for a tab outside 0 to TabCount-1 or when there is no list.
    if (tab < 0 || tab >= TabCount || list == nullptr)
        return false;
    tab_ = tab;
    // The list is named after the tab whose pages it lists.
    list->setAccessibleName(Text(TabTextIds()[static_cast<std::size_t>(tab)]));
    // Suspended so that clearing and refilling the list pass the selection model without a
    // question.
    guardSuspended_ = true;
    list->setUpdatesEnabled(false);
    list->clear();
    const int connectionType = Context() != nullptr ? Context()->connectionType : 0;
    const bool tcpipHidden = Context() != nullptr && Context()->tcpipEntryHidden;
    // Only the tab's visible entries are listed, filtered by connection type and by the hidden
    // TCP/IP flag.
    for (const NavigationEntry& entry : VisibleEntries(tab, connectionType, tcpipHidden)) {
        auto* item = new QTreeWidgetItem(list, QStringList{Text(entry.textId)});
        item->setData(0, Qt::UserRole, entry.dialogId);
        item->setData(0, Qt::UserRole + 1, entry.textId);
    }
    list->setUpdatesEnabled(true);
    SizeListToItems();
    LayoutPictureAndTag();
    // Released before SelectRow, which suspends the guard again for its own change; selecting row
    // 0 shows the first page.
    guardSuspended_ = false;
    SelectRow(0);
    return true;
}

// Selects a row as the pane's own act: the guard is suspended for the change and then restored to
// its earlier state, so a call inside a suspended section stays suspended.
void NavigationPane::SelectRow(int row) {
    QTreeWidget* list = List();
    if (list == nullptr || row < 0 || row >= list->topLevelItemCount())
        return;
    const bool suspended = guardSuspended_;
    guardSuspended_ = true;
    const QModelIndex index = list->model()->index(row, 0);
    list->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    guardSuspended_ = suspended;
    // Focus moves to the list only while it is visible.
    if (list->isVisible())
        list->setFocus(Qt::OtherFocusReason);
}

void NavigationPane::ShowSelectedPage() {
    QTreeWidget* list = List();
    const int row = SelectedRow();
    if (list == nullptr || row < 0)
        return;
    const QTreeWidgetItem* item = list->topLevelItem(row);
    ShowPage({item->data(0, Qt::UserRole + 1).toInt(), item->data(0, Qt::UserRole).toInt()}, item->text(0));
}

void NavigationPane::ShowPage(const NavigationEntry& entry, const QString& text) {
    // Resets the guard's count for the next user action.
    guard_.OnPageShown();
    PageBase* page = Page(entry.dialogId);
    // An entry without a page object clears the page area: the old page's window is destroyed and
    // the title is left as it was.
    if (page == nullptr) {
        if (currentPage_ != nullptr) {
            currentPage_->DestroyWindow();
            currentPage_->hide();
        }
        currentPage_ = nullptr;
        return;
    }
    PageBase* previous = currentPage_;
    // A failed Create keeps the previous page shown and current.
    if (!page->Create(entry.dialogId, this, Context()))
        return;
    // A page whose template has no title is named after its entry, as the pane's title shows it.
    if (page->accessibleName().isEmpty())
        page->SetPageName(text);
    PlacePage(page);
    page->show();
    page->raise();
    // The old page is destroyed only after the new one is shown and raised, so the area is never
    // empty in between; reselecting the current page keeps its window.
    if (previous != nullptr && previous != page) {
        previous->DestroyWindow();
        previous->hide();
    }
    currentPage_ = page;
    // Pages that read on their own get a Read message; for the others, the pane posts itself a
    // status refresh.
    if (page->AutoRead())
        PostPageMessage(page, PageMessage::Read);
    else
        PostPageMessage(this, PageMessage::StatusRefresh);
    if (auto* title = Controls().Get<QLabel>(PaneControl::Title)) {
        // Plain text shows "&" literally, as the doubled "&" of the original does.
        title->setText(text);
        title->setAccessibleName(text);
    }
}

void NavigationPane::RemoveEntry(int textId) {
    QTreeWidget* list = List();
    if (list == nullptr)
        return;
    const std::vector<NavigationEntry> entries = ListedEntries();
    // PlanRemoval gives the row to remove and the row to select afterwards, negative for none.
    const std::optional<Removal> removal = PlanRemoval(entries, SelectedRow(), textId);
    if (!removal)
        return;
    // Computed before removal, because the row numbers shift afterwards.
    const bool removesShown = removal->removedIndex == SelectedRow();
    guardSuspended_ = true;
    delete list->takeTopLevelItem(removal->removedIndex);
    guardSuspended_ = false;
    SizeListToItems();
    // The selection moves only when the shown row went or the selection now differs from the plan;
    // if the plan keeps the shown row selected, its page is not shown again.
    if (removal->selectedAfter >= 0 && (removesShown || SelectedRow() != removal->selectedAfter))
        SelectRow(removal->selectedAfter);
    LayoutPictureAndTag();
}

void NavigationPane::InsertEntry(int textId) {
    QTreeWidget* list = List();
    if (list == nullptr)
        return;
    // An empty result means no insertion. The selection and the shown page are left as they are.
    const std::optional<int> index = PlanInsertion(ListedEntries(), tab_, textId);
    if (!index)
        return;
    // Item data come from the tab's own entries, so a text id that is not on the tab inserts
    // nothing.
    for (const NavigationEntry& entry : TabEntries(tab_)) {
        if (entry.textId != textId)
            continue;
        auto* item = new QTreeWidgetItem(QStringList{Text(entry.textId)});
        item->setData(0, Qt::UserRole, entry.dialogId);
        item->setData(0, Qt::UserRole + 1, entry.textId);
        guardSuspended_ = true;
        list->insertTopLevelItem(*index, item);
        guardSuspended_ = false;
        break;
    }
    SizeListToItems();
    LayoutPictureAndTag();
}

void NavigationPane::SizeListToItems() {
    auto* list = Controls().Get<ReportList>(PaneControl::List);
    if (list == nullptr)
        return;
    // The column is fitted to its texts before the list is sized to its items.
    list->resizeColumnToContents(0);
    list->SizeToItems();
}

// Centres the picture under the list, 24 pixels below the viewport's height, and centres the tag 8
// pixels below the picture, then lays out the rest. Example: a list at y 8 with a 160-pixel
// viewport and a 100-pixel picture puts the picture at y 192 and the tag at y 300.
void NavigationPane::LayoutPictureAndTag() {
    QTreeWidget* list = List();
    QWidget* picture = Controls().Find(PaneControl::Picture);
    QWidget* tag = Controls().Find(PaneControl::ServiceTag);
    if (list == nullptr || picture == nullptr || tag == nullptr)
        return;
    const QSize art = ToolboxArtwork().Size(ArtId::PrinterPicture);
    const int listWidth = list->viewport()->width();
    const int listHeight = list->viewport()->height();
    picture->setGeometry(list->x() + listWidth / 2 - art.width() / 2, list->y() + listHeight + 24,
                         art.width(), art.height());
    tag->move(list->x() + listWidth / 2 - tag->width() / 2, list->y() + listHeight + art.height() + 32);
    LayoutPane();
}

void NavigationPane::PlacePage(PageBase* page) {
    QWidget* list = Controls().Find(PaneControl::List);
    QWidget* icon = Controls().Find(PaneControl::TitleIcon);
    QWidget* separator = Controls().Find(PaneControl::Separator);
    if (list == nullptr || icon == nullptr || separator == nullptr || page == nullptr)
        return;
    // The page area starts 16 pixels right of the list and 8 below the title icon, reaches to
    // FrameWidth from the right edge and ends 8 above the separator; negative sizes clamp to 0.
    const int left = list->geometry().right() + 1 + 16;
    const int top = icon->geometry().bottom() + 1 + 8;
    page->setGeometry(left, top, std::max(0, width() - FrameWidth - left),
                      std::max(0, separator->y() - top - 8));
}

void NavigationPane::LayoutPane() {
    QWidget* status = Controls().Find(PaneControl::StatusLine);
    QWidget* separator = Controls().Find(PaneControl::Separator);
    QWidget* title = Controls().Find(PaneControl::Title);
    QWidget* icon = Controls().Find(PaneControl::TitleIcon);
    QWidget* list = Controls().Find(PaneControl::List);
    QWidget* picture = Controls().Find(PaneControl::Picture);
    auto* tag = Controls().Get<QLabel>(PaneControl::ServiceTag);
    if (status == nullptr || separator == nullptr || title == nullptr || icon == nullptr || list == nullptr ||
        Content() == nullptr)
        return;
    Content()->setGeometry(0, 0, width(), height());
    // Lays out from the bottom up. Example: with a height of 500 and a 13-pixel status line, the
    // status goes to y 500-3-3-13 = 481 and the separator to 500-13-3-16 = 468; the list, icon and
    // title are pinned to the top.
    const int cy = height();
    status->setGeometry(8, cy - FrameWidth - 3 - status->height(), width() - FrameWidth - 8,
                        status->height());
    separator->setGeometry(0, cy - status->height() - FrameWidth - 16, width(), 1);
    list->move(8, 8);
    icon->move(list->geometry().right() + 1 + 16, 8);
    const int iconRight = icon->geometry().right() + 1;
    title->setGeometry(iconRight + 8, 8, std::max(0, width() - iconRight - FrameWidth - 8), icon->height());
    if (currentPage_ != nullptr)
        PlacePage(currentPage_);
    if (picture != nullptr)
        picture->update();
    if (tag != nullptr)
        tag->setVisible(!tag->text().isEmpty() && tag->geometry().bottom() < separator->y());
}

void NavigationPane::resizeEvent(QResizeEvent* event) {
    PageBase::resizeEvent(event);
    // The picture and tag follow the list's viewport size, so both resize and show re-run the
    // layout.
    LayoutPictureAndTag();
}

void NavigationPane::showEvent(QShowEvent* event) {
    PageBase::showEvent(event);
    LayoutPictureAndTag();
}

void NavigationPane::PaintPicture(QPainter& painter, const QRect& rect) {
    const QWidget* picture = Controls().Find(PaneControl::Picture);
    const QWidget* separator = Controls().Find(PaneControl::Separator);
    // cut is how far the picture's bottom reaches below the separator's top, or 0 when it ends
    // above it; it is passed on capped at the rect's height. Example: a picture bottom at 470 and
    // a separator at 468 give 3.
    int cut = 0;
    if (picture != nullptr && separator != nullptr)
        cut = std::max(0, picture->geometry().bottom() + 1 - separator->y());
    DrawBitmapResource(painter, ToolboxArtwork(), ArtId::PrinterPicture, rect.x(), rect.y(), 0,
                       std::min(cut, rect.height()));
}

bool NavigationPane::eventFilter(QObject* watched, QEvent* event) {
    QTreeWidget* list = List();
    if (list != nullptr && (watched == list || watched == list->viewport())) {
        auto* model = dynamic_cast<GuardedSelectionModel*>(list->selectionModel());
        // A mouse release ends a click for the guard, and a key press makes the next change ask
        // again; any press also clears the model's refusal so that a new action gets its own
        // question. The event always goes on to PageBase.
        if (event->type() == QEvent::MouseButtonRelease)
            guard_.OnClick();
        if (event->type() == QEvent::KeyPress)
            guard_.OnKeyDown();
        if (model != nullptr &&
            (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
            model->NewAction();
    }
    return PageBase::eventFilter(watched, event);
}

void NavigationPane::UpdateServiceTag() {
    auto* tag = Controls().Get<QLabel>(PaneControl::ServiceTag);
    if (tag == nullptr || Context() == nullptr)
        return;
    const QString text = WithoutLineEnds(Context()->serviceTag);
    // An empty tag text leaves the label as it was, and LayoutPane keeps an empty tag hidden; a
    // new text is fitted and the label made 4 pixels taller.
    if (!text.isEmpty()) {
        tag->setText(text);
        tag->setAccessibleName(text);
        FitControlToText(tag, FitMode::Exact);
        tag->resize(tag->width(), tag->height() + 4);
    }
    LayoutPictureAndTag();
}

// A printer followed to its new address (TCP/IP Settings) is asked there from the next refresh on.
void NavigationPane::FollowPrinterTarget() {
    // Nothing changes while the target is still the one being probed.
    if (Context() == nullptr || !refresher_ || !probeFactory_ || Context()->target == probedTarget_)
        return;
    probedTarget_ = Context()->target;
    // The new probe carries its own connection to the new target.
    refresher_->SetProbe(probeFactory_(Context()->target, Context()->connectionType));
}

void NavigationPane::RequestStatusRefresh() {
    // No new refresh while one runs, so a request during a probe is dropped rather than queued.
    if (!refresher_ || refresher_->Running())
        return;
    // Nothing is known before the first answer: a printer that is off must not read as Ready meanwhile.
    if (StatusLineText().isEmpty())
        ShowStatusText(StatusText::Unknown);
    refresher_->Refresh();
}

void NavigationPane::ShowStatusText(int textId) {
    if (auto* status = Controls().Get<QLabel>(PaneControl::StatusLine))
        status->setText(Text(textId));
}

void NavigationPane::StopStatus() {
    if (refresher_)
        refresher_->Stop();
}

void NavigationPane::HandleMessage(int message, quintptr wParam, qintptr lParam) {
    // StatusTimer sets the refresh period to lParam, only for the pane's own timer id; RemoveEntry
    // and RestoreEntry take the entry's text id in wParam; other messages go to PageBase.
    switch (message) {
    case PageMessage::StatusRefresh:
        RequestStatusRefresh();
        break;
    case PageMessage::StatusTimer:
        if (refresher_ && wParam == StatusTimerId)
            refresher_->SetPeriod(static_cast<int>(lParam));
        break;
    case PageMessage::ServiceTagChanged:
        UpdateServiceTag();
        break;
    case PageMessage::RemoveEntry:
        RemoveEntry(static_cast<int>(wParam));
        break;
    case PageMessage::RestoreEntry:
        InsertEntry(static_cast<int>(wParam));
        break;
    default:
        PageBase::HandleMessage(message, wParam, lParam);
        break;
    }
}

} // namespace tavo::toolbox
