// Photos dropped onto a slot's tab or page of the real main window: from the
// original-directory view and from a file manager. The drag events go to the
// window, which hands them to the widget under the position as a real drag does.
#include "window_fixture.h"

#include "tests/support/qt_printers.h"

#include <QDrag>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace triptona;
using namespace triptona::test;

namespace {

// Starts from an empty selection so that an earlier case's choice does not carry over, then
// selects each row whose thumbnail name is in names. The closing count check fails when a name is
// not in the view or appears twice in names; as an ASSERT inside a void helper, it only leaves
// this helper, and the caller goes on.
void selectPictures(browse::ThumbnailView& view, const QStringList& names) {
    view.clearSelection();
    for (int row = 0; row < view.model()->rowCount(); ++row)
        if (names.contains(view.thumbnails().nameAt(row)))
            view.selectionModel()->select(view.model()->index(row, 0), QItemSelectionModel::Select);
    ASSERT_EQ(view.selectionModel()->selectedIndexes().size(), names.size());
}

// What the drag from the original-directory view carries: the model's data
// for the selected pictures, as QAbstractItemView::startDrag takes it.
std::unique_ptr<QMimeData> thumbnailDrag(browse::ThumbnailView& view) {
    // The unique_ptr takes over the object that mimeData returns, so each case frees its own drag
    // data. The data reflects the selection at the moment of the call.
    return std::unique_ptr<QMimeData>(
        view.model()->mimeData(view.selectionModel()->selectedIndexes()));
}

// Builds the URL list a file manager would offer, in the order given. A string containing "://" is
// taken as a URL as it stands (the remote https case); anything else becomes a local file URL.
std::unique_ptr<QMimeData> fileManagerDrag(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << (path.contains("://") ? QUrl(path) : QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Where a drag ends: on a page's tab or on the page itself (shown).
enum class Onto { Tab, Page };

// The events go to the window, so the point must be in window coordinates. The tab is found by
// casting the Page value to a tab index, so tabs must sit in the order of the Page enum. For a
// page, the centre of the page widget's own rect is mapped.
QPoint windowPoint(RecordingWindow& window, Onto onto, Page page) {
    if (onto == Onto::Tab) {
        QTabBar* bar = window.pager()->tabBar();
        return bar->mapTo(&window, bar->tabRect(static_cast<int>(page)).center());
    }
    QWidget* widget = window.page(page);
    return widget->mapTo(&window, widget->rect().center());
}

// Kept apart because dragAndDrop sends the drop even after a refused move, so each answer is
// checked on its own.
struct DragAnswers {
    bool moveAccepted = false;
    bool dropAccepted = false;
};

// Enters, moves and drops at pos as the window system does; the drop is sent
// even after a refused move, so that the drop itself is checked as well.
DragAnswers dragAndDrop(RecordingWindow& window, QPoint pos, const QMimeData& data,
                        Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction) {
    // Sending to the QWindow rather than to a widget lets Qt find the widget under pos, as a real
    // drag would.
    QWindow* target = window.windowHandle();
    QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    DragAnswers answers;
    answers.moveAccepted = move.isAccepted();
    // When Copy and Move are both offered, an accepted move must have chosen Copy, so the dragged
    // file is never moved away.
    if (answers.moveAccepted) {
        EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    }
    QDropEvent drop(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    answers.dropAccepted = drop.isAccepted();
    // The same rule holds for the drop itself: an accepted drop must end as a copy.
    if (answers.dropAccepted) {
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    }
    return answers;
}

// Everything a load into a slot shows, one line per item.
QStringList outcome(RecordingWindow& window, Slot slot, ScriptedMessages& messages) {
    // The first line is always the source, which the tests check and then overwrite. The scale
    // keeps 9 significant digits and the view factor 12, so a small difference between two loads
    // shows up in the comparison.
    const subimages::SlotView& view = window.slotView(slot);
    QStringList lines{
        "source " + window.slotDocument(slot).source(),
        QString("picture %1x%2").arg(view.pictureSize().width()).arg(view.pictureSize().height()),
        "scale " + QString::number(double(view.scalePercent()), 'g', 9),
        "view factor " +
            QString::number(double(window.slotController().cropSelection().viewFactor), 'g', 12),
        "tab " + QString::number(int(window.states[slot])),
        "page " + QString::number(int(window.activePage())),
    };
    // The three status panels, in a fixed order, so that lists from two loads compare line by
    // line.
    for (Panel p : {Panel::Size, Panel::Selection, Panel::SelectionRelative})
        lines << "panel " + window.statusPanels()->panelText(p);
    // Messages come last; callers clear them first, so only those of the load in question appear.
    lines << messages.all();
    return lines;
}

// The switch clicks the settings button, and the assertion confirms that the window's state really
// took the chosen arrangement.
void chooseArrangement(RecordingWindow& window, Arrangement arrangement) {
    ui::SettingsPage& page = window.settingsPage();
    switch (arrangement) {
    case Arrangement::Row: page.rowArrangementButton()->click(); break;
    case Arrangement::Stacked: page.stackedArrangementButton()->click(); break;
    case Arrangement::Single: page.singleImageButton()->click(); break;
    }
    ASSERT_EQ(window.state().settings.arrangement, arrangement);
}

// The photos of every case: two in the original directory, one elsewhere of
// the same size as b.jpg, as a file manager would offer it.
struct DropSetup {
    ProgramDir dir;
    ScriptedMessages messages;
    // Declared last, so it is destroyed before the messages and directory it was built with.
    std::unique_ptr<RecordingWindow> window;
    // Ends in a slash, so file names are simply appended.
    QString desktop() const { return dir.photos.path() + "/Schreibtisch/"; }

    // Settings and photos are written before the window is built, so it finds them at start.
    // Fund.JPEG matches b.jpg's 500x700 but not its colour. The gif and txt files hold no picture
    // and serve the refused cases.
    DropSetup() {
        dir.writeSettings();
        writePhoto(dir.in() + "a.jpg", 640, 480);
        writePhoto(dir.in() + "b.jpg", 500, 700, qRgb(90, 150, 200));
        QDir().mkpath(desktop());
        writePhoto(desktop() + "Fund.JPEG", 500, 700, qRgb(120, 200, 90));
        dir.photos.write("Schreibtisch/Fund.gif", "gif");
        dir.photos.write("Schreibtisch/Notiz.txt", "txt");
        window = std::make_unique<RecordingWindow>(windowOptions(dir.app.path(), messages));
    }
};

enum class Source { Thumbnail, FileManager };

} // namespace

// Each case loads b.jpg through the slot's menu entry, empties the slot, then drops a photo.
// Everything outcome reports must match, apart from the source.
TEST(SlotDrops, APhotoDroppedOntoASlotLoadsAsTheSlotsMenuEntryDoes) {
    struct Case {
        const char* name;
        Arrangement arrangement;
        Source source;
        Onto onto;
        Slot slot;
        Page shownBefore;
    };
    // Every arrangement, both sources and both targets are covered; each file case starts from a
    // slot page, the tab cases from the original view.
    const Case cases[] = {
        {"thumbnail onto the left tab", Arrangement::Row, Source::Thumbnail, Onto::Tab, Slot::Left,
         Page::Original},
        {"thumbnail onto the middle tab", Arrangement::Row, Source::Thumbnail, Onto::Tab,
         Slot::Middle, Page::Original},
        {"thumbnail onto the right tab, stacked", Arrangement::Stacked, Source::Thumbnail,
         Onto::Tab, Slot::Right, Page::Original},
        {"thumbnail onto the middle tab, single image", Arrangement::Single, Source::Thumbnail,
         Onto::Tab, Slot::Middle, Page::Original},
        {"file onto the right tab from the left page", Arrangement::Row, Source::FileManager,
         Onto::Tab, Slot::Right, Page::Left},
        {"file onto the middle page shown", Arrangement::Row, Source::FileManager, Onto::Page,
         Slot::Middle, Page::Middle},
        {"file onto the left page shown", Arrangement::Stacked, Source::FileManager, Onto::Page,
         Slot::Left, Page::Left},
        {"file onto the middle page, single image", Arrangement::Single, Source::FileManager,
         Onto::Page, Slot::Middle, Page::Middle},
    };
    DropSetup setup;
    RecordingWindow& window = *setup.window;
    showStarted(window);
    auto& original = window.directoryViews().originalView();
    auto& menu = window.directoryViews().originalViewMenu();
    // Indexed by index(slot), so this must stay in the order left, middle, right.
    QAction* const entries[] = {menu.loadLeftEntry(), menu.loadMiddleEntry(),
                                menu.loadRightEntry()};

    // "Bild löschen", agreed to when asked.
    const auto clearSlot = [&](Slot slot) {
        // The clear asks a question; one "yes" is scripted and then removed, so no later question
        // is answered by accident.
        setup.messages.answers = {true};
        window.slotController().clear(slot);
        setup.messages.answers.clear();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseArrangement(window, c.arrangement);
        // The menu's load of b.jpg, from the original-directory page.
        clearSlot(c.slot);
        window.activatePage(Page::Original);
        selectPictures(original, {"b.jpg"});
        // Cleared so that viaMenu holds only this load's messages.
        setup.messages.clear();
        QAction* entry = entries[index(c.slot)];
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        const QStringList viaMenu = outcome(window, c.slot, setup.messages);
        ASSERT_EQ(viaMenu[0], "source " + setup.dir.in() + "b.jpg");
        // The menu load opens the slot's page; the drop must do the same, since the page line is
        // compared.
        ASSERT_EQ(window.activePage(), pageOf(c.slot));

        // The same slot emptied, then the drop from where the user starts it.
        clearSlot(c.slot);
        window.activatePage(c.shownBefore);
        setup.messages.clear();
        // thumbnailDrag takes the selection made for the menu load above, which is still b.jpg.
        const QString photo = c.source == Source::Thumbnail ? setup.dir.in() + "b.jpg"
                                                            : setup.desktop() + "Fund.JPEG";
        const auto data =
            c.source == Source::Thumbnail ? thumbnailDrag(original) : fileManagerDrag({photo});
        const DragAnswers answers =
            dragAndDrop(window, windowPoint(window, c.onto, pageOf(c.slot)), *data);
        EXPECT_TRUE(answers.moveAccepted);
        EXPECT_TRUE(answers.dropAccepted);
        // The load can finish after the drop returns, so the source is awaited rather than read at
        // once.
        ASSERT_TRUE(waitUntil([&] { return !window.slotDocument(c.slot).source().isEmpty(); }));

        QStringList viaDrop = outcome(window, c.slot, setup.messages);
        EXPECT_EQ(viaDrop[0], "source " + photo);
        viaDrop[0] = viaMenu[0]; // the same size, so everything else is equal
        EXPECT_EQ(viaDrop, viaMenu);
    }
}

// Each case drags something a slot must refuse, onto a tab or page, and then checks that nothing
// in any slot or page changed.
TEST(SlotDrops, ARefusedDropShowsTheRefusalAndLoadsNothing) {
    enum class Carries { Thumbnail, TwoThumbnails, Jpeg, Gif, Text, TwoJpegs, Remote, PlainText };
    struct Case {
        const char* name;
        Arrangement arrangement;
        Carries carries;
        Onto onto;
        Page page;
        Page shownBefore;
        // Copy and Move by default; only the last case narrows this to Move, which must be refused
        // because a load only copies.
        Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    };
    const Case cases[] = {
        {"single image: thumbnail onto the left tab", Arrangement::Single, Carries::Thumbnail,
         Onto::Tab, Page::Left, Page::Original},
        {"single image: thumbnail onto the right tab", Arrangement::Single, Carries::Thumbnail,
         Onto::Tab, Page::Right, Page::Original},
        {"single image: file onto the left page", Arrangement::Single, Carries::Jpeg, Onto::Page,
         Page::Left, Page::Left},
        {"single image: file onto the right page", Arrangement::Single, Carries::Jpeg, Onto::Page,
         Page::Right, Page::Right},
        {"two thumbnails onto the left tab", Arrangement::Row, Carries::TwoThumbnails, Onto::Tab,
         Page::Left, Page::Original},
        {"a GIF onto the middle tab", Arrangement::Row, Carries::Gif, Onto::Tab, Page::Middle,
         Page::Original},
        {"a text file onto the middle page", Arrangement::Row, Carries::Text, Onto::Page,
         Page::Middle, Page::Middle},
        {"two JPEG files onto the middle tab", Arrangement::Row, Carries::TwoJpegs, Onto::Tab,
         Page::Middle, Page::Settings},
        {"a remote JPEG onto the right tab", Arrangement::Row, Carries::Remote, Onto::Tab,
         Page::Right, Page::Original},
        {"a path as plain text onto the middle tab", Arrangement::Row, Carries::PlainText,
         Onto::Tab, Page::Middle, Page::Original},
        {"a JPEG onto the combined page's tab", Arrangement::Row, Carries::Jpeg, Onto::Tab,
         Page::Combined, Page::Original},
        {"a JPEG onto the original-directory tab", Arrangement::Row, Carries::Jpeg, Onto::Tab,
         Page::Original, Page::Settings},
        {"a JPEG that may only be moved", Arrangement::Row, Carries::Jpeg, Onto::Tab, Page::Middle,
         Page::Original, Qt::MoveAction},
    };
    DropSetup setup;
    RecordingWindow& window = *setup.window;
    showStarted(window);
    auto& original = window.directoryViews().originalView();
    const QString jpeg = setup.desktop() + "Fund.JPEG";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooseArrangement(window, c.arrangement);
        window.activatePage(c.shownBefore);
        // A selection is made in every case; only the TwoThumbnails case selects two pictures, and
        // the file cases ignore it.
        selectPictures(original, c.carries == Carries::TwoThumbnails ? QStringList{"a.jpg", "b.jpg"}
                                                                     : QStringList{"b.jpg"});
        std::unique_ptr<QMimeData> data;
        switch (c.carries) {
        case Carries::Thumbnail:
        case Carries::TwoThumbnails: data = thumbnailDrag(original); break;
        case Carries::Jpeg: data = fileManagerDrag({jpeg}); break;
        case Carries::Gif: data = fileManagerDrag({setup.desktop() + "Fund.gif"}); break;
        case Carries::Text: data = fileManagerDrag({setup.desktop() + "Notiz.txt"}); break;
        case Carries::TwoJpegs: data = fileManagerDrag({jpeg, setup.dir.in() + "a.jpg"}); break;
        case Carries::Remote: data = fileManagerDrag({"https://example.org/Fund.jpg"}); break;
        case Carries::PlainText:
            data = std::make_unique<QMimeData>();
            data->setText(jpeg);
            break;
        }
        // Because outcome includes every message, comparing after with before also fails if a
        // message was shown.
        setup.messages.clear();
        QStringList before;
        // A snapshot of all three slots, since a wrong drop could land in any slot.
        for (Slot slot : kAllSlots)
            before << outcome(window, slot, setup.messages);

        const DragAnswers answers =
            dragAndDrop(window, windowPoint(window, c.onto, c.page), *data, c.actions);
        EXPECT_FALSE(answers.moveAccepted);
        EXPECT_FALSE(answers.dropAccepted);
        // A load would have been posted by the drop.
        QCoreApplication::sendPostedEvents();
        QStringList after;
        for (Slot slot : kAllSlots)
            after << outcome(window, slot, setup.messages);
        EXPECT_EQ(after, before);
        // A refused drop must not open any page either.
        EXPECT_EQ(window.activePage(), c.shownBefore);
    }
}

// A single drag enters once and then moves across every tab. The accepted answer must follow the
// arrangement: the middle slot always takes the photo, left and right only in the row arrangement.
TEST(SlotDrops, OverTheTabBarOnlyTheSlotTabsThatTakeThePhotoAcceptIt) {
    DropSetup setup;
    RecordingWindow& window = *setup.window;
    showStarted(window);
    window.activatePage(Page::Original);
    const auto data = fileManagerDrag({setup.desktop() + "Fund.JPEG"});
    QWindow* target = window.windowHandle();
    const Qt::DropActions actions = Qt::CopyAction;

    // One drag across all tabs, as the pointer moves: the answer changes per tab.
    for (Arrangement arrangement : {Arrangement::Row, Arrangement::Single}) {
        SCOPED_TRACE(arrangement == Arrangement::Row ? "row" : "single image");
        chooseArrangement(window, arrangement);
        // The drag enters over the original view's tab, which takes no photo.
        const QPoint first = windowPoint(window, Onto::Tab, Page::Original);
        QDragEnterEvent enter(first, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        for (const ui::PageInfo& info : ui::kPages) {
            SCOPED_TRACE(info.caption);
            QDragMoveEvent move(windowPoint(window, Onto::Tab, info.page), actions, data.get(),
                                Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &move);
            const bool takes = info.page == Page::Middle ||
                               (arrangement == Arrangement::Row &&
                                (info.page == Page::Left || info.page == Page::Right));
            EXPECT_EQ(move.isAccepted(), takes);
        }
        // Ends the drag without a drop, before the next arrangement starts a new one.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(target, &leave);
    }
    // Runs anything posted during the moves, so a load started by mistake would show in the checks
    // below.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.activePage(), Page::Original);
    for (Slot slot : kAllSlots)
        EXPECT_TRUE(window.slotDocument(slot).source().isEmpty());
}

// A thumbnail can reach the slot page itself: resting on the slot's tab opens
// the page, and the drop onto the page loads the photo.
TEST(SlotDrops, RestingOnASlotTabOpensItsPageForTheDrop) {
    // After the page is opened, the drop goes to the page widget, not to the tab.
    DropSetup setup;
    RecordingWindow& window = *setup.window;
    showStarted(window);
    window.activatePage(Page::Original);
    auto& view = window.directoryViews().originalView();
    selectPictures(view, {"b.jpg"});
    const auto data = thumbnailDrag(view);
    QWindow* target = window.windowHandle();
    const Qt::DropActions actions = Qt::CopyAction;

    const QPoint tab = windowPoint(window, Onto::Tab, Page::Right);
    QDragEnterEvent enter(tab, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(tab, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    // The page switch is awaited rather than checked right after the move, as it may come later.
    ASSERT_TRUE(waitUntil([&] { return window.activePage() == Page::Right; }));
    EXPECT_TRUE(window.slotDocument(Slot::Right).source().isEmpty()); // opened, not loaded

    const QPoint page = windowPoint(window, Onto::Page, Page::Right);
    // A fresh move over the now visible page is needed before the drop, as the window system would
    // send.
    QDragMoveEvent onPage(page, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &onPage);
    EXPECT_TRUE(onPage.isAccepted());
    QDropEvent drop(page, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(waitUntil([&] { return !window.slotDocument(Slot::Right).source().isEmpty(); }));
    EXPECT_EQ(window.slotDocument(Slot::Right).source(), setup.dir.in() + "b.jpg");
    EXPECT_EQ(window.slotView(Slot::Right).pictureSize(), QSize(500, 700));
}

// Starts a real drag from the original view with mouse events, catches the QDrag it makes, checks
// what it carries, and then drops that same data onto a tab.
TEST(SlotDrops, DraggingAThumbnailCarriesItsFileAsACopy) {
    DropSetup setup;
    RecordingWindow& window = *setup.window;
    showStarted(window);
    window.activatePage(Page::Original);
    auto& view = window.directoryViews().originalView();
    // Drags are expected only from the original view; the output view must not start one.
    EXPECT_FALSE(window.directoryViews().outputView().dragEnabled());
    // Row 1 must be b.jpg, because the press below aims at that cell.
    ASSERT_EQ(view.thumbnails().nameAt(1), "b.jpg");
    const QRect cell = view.visualRect(view.model()->index(1, 0));
    ASSERT_TRUE(cell.isValid());

    // The view makes its QDrag as a child of itself; the child is caught as
    // it is added (still a bare QObject then) and looked at after the drag.
    struct ChildCatcher : QObject {
        // QPointer turns into null when a child is deleted, so entries left dangling read as
        // empty.
        QList<QPointer<QObject>> added;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::ChildAdded)
                added << static_cast<QChildEvent*>(event)->child();
            // Returning false lets every event reach the view unchanged.
            return false;
        }
    } catcher;
    view.installEventFilter(&catcher);
    // Press on b.jpg and pull it away: the offscreen platform ends the drag
    // at once, unanswered, so the view keeps its list.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // The first move arms the drag, the next one beyond the drag distance starts it.
    const QPoint away = cell.center() + QPoint(QApplication::startDragDistance() + 20, 0);
    for (QPoint pos : {cell.center() + QPoint(1, 0), away}) {
        // With the button held (QTest's move carries no buttons).
        QMouseEvent move(QEvent::MouseMove, pos, view.viewport()->mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
    }
    // Removed at once, so children added later are not collected.
    view.removeEventFilter(&catcher);
    QPointer<QDrag> drag;
    // The last QDrag child found is the one used.
    for (const QPointer<QObject>& child : catcher.added)
        if (auto* d = qobject_cast<QDrag*>(child.data()))
            drag = d;
    // Null here if no drag was made or if it was already deleted.
    ASSERT_TRUE(drag) << "no drag started";
    ASSERT_TRUE(drag->mimeData());
    EXPECT_EQ(drag->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(setup.dir.in() + "b.jpg")});
    EXPECT_EQ(drag->supportedActions(), Qt::CopyAction);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(view.pictureCount(), 2);

    // That drag dropped onto the left tab loads b.jpg there.
    const DragAnswers answers = dragAndDrop(window, windowPoint(window, Onto::Tab, Page::Left),
                                            *drag->mimeData(), drag->supportedActions());
    EXPECT_TRUE(answers.dropAccepted);
    ASSERT_TRUE(waitUntil([&] { return !window.slotDocument(Slot::Left).source().isEmpty(); }));
    EXPECT_EQ(window.slotDocument(Slot::Left).source(), setup.dir.in() + "b.jpg");
    EXPECT_EQ(window.slotView(Slot::Left).pictureSize(), QSize(500, 700));
    EXPECT_EQ(window.activePage(), Page::Left);
    EXPECT_EQ(window.states[Slot::Left], SlotState::Loaded);
    // The load through the drag must show no message at all.
    EXPECT_TRUE(setup.messages.shown.empty()) << setup.messages.all().join('\n').toStdString();
}
