#include "slot_controller.h"

#include "core/messages.h"
#include "crop.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>

#include <cmath>
#include <cstdlib>

namespace triptona::subimages {

namespace {
// Marks a divider line in the list of captions.
const QString kDivider = QStringLiteral("---------------------------");

// Deletes a workspace file when it exists; the outcome is not checked.
void removeIfExists(const QString& path) {
    if (fileExists(path))
        QFile::remove(path);
}

// The height question's threshold in picture pixels (row arrangement).
constexpr int kMinRowHeight = 1200;
// Widths of the stacked left and right pictures may differ by this much.
constexpr int kMaxWidthDifference = 10;
} // namespace

const QStringList& slotMenuCaptions() {
    static const QStringList captions{
        ui::kFitCaption,
        QStringLiteral("90 Grad links drehen"),
        QStringLiteral("90 Grad rechts drehen"),
        QStringLiteral("x Grad drehen"),
        kDivider,
        QStringLiteral("Ausschnitt bestimmen"),
        QStringLiteral("Ausschnitt speichern"),
        kDivider,
        QStringLiteral("Bild neu laden"),
        kDivider,
        QStringLiteral("Bild löschen"),
        kDivider,
        QStringLiteral("Rückgängig"),
        QStringLiteral("Wiederherstellen"),
    };
    return captions;
}

std::optional<double> parseAngle(const QString& text) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = locale.toDouble(text, &ok);
    if (!ok) {
        // A full stop where the user's format has a comma (or the other way
        // round) is a decimal point too: "12.5" and "12,5" alike. With more
        // than one of them it is no number.
        QString t = text.trimmed();
        if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) <= 1) {
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            QLocale c = QLocale::c();
            c.setNumberOptions(QLocale::RejectGroupSeparator);
            value = c.toDouble(t, &ok);
        }
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

SlotController::SlotController(AppContext context, SlotHost& host, QObject* parent)
    : QObject(parent), ctx_(context), host_(host) {
    for (Slot slot : kAllSlots) {
        buildMenu(slot);
        connectView(slot);
    }
}

QMenu* SlotController::menu(Slot slot) const { return menus_[std::size_t(index(slot))]; }

QAction* SlotController::menuItem(Slot slot, int position) const {
    const auto actions = menu(slot)->actions();
    return actions.value(position - 1);
}

void SlotController::run(const std::function<void()>& handler) {
    runHandler(ctx_.messages, handler);
}

void SlotController::buildMenu(Slot slot) {
    SlotView& v = view(slot);
    auto* m = new QMenu(&v);
    m->setObjectName(QLatin1String(slotInfo(slot).menu));
    const QStringList& captions = slotMenuCaptions();
    for (int position = 1; position <= captions.size(); ++position) {
        QAction* action = m->addAction(captions[position - 1]);
        std::function<void()> handler;
        switch (position) {
        case kToggle: handler = [this, slot] { toggleSize(slot); }; break;
        case kTurnLeft: handler = [this, slot] { rotateLeft(slot); }; break;
        case kTurnRight: handler = [this, slot] { rotateRight(slot); }; break;
        case kTurnByAngle: handler = [this, slot] { rotateByAngle(slot); }; break;
        case kArm: handler = [this, slot] { armCrop(slot); }; break;
        case kSave: handler = [this, slot] { saveCrop(slot); }; break;
        case kReload: handler = [this, slot] { reload(slot); }; break;
        case kClear: handler = [this, slot] { clear(slot); }; break;
        case kUndo: handler = [this, slot] { undo(slot); }; break;
        case kRedo: handler = [this, slot] { redo(slot); }; break;
        default:
            // A divider line, not an entry the pointer or the keys can select.
            action->setSeparator(true);
            action->setText(QString());
            break;
        }
        if (handler)
            connect(action, &QAction::triggered, this, [this, handler] { run(handler); });
    }
    connect(m, &QMenu::aboutToShow, this,
            [this, slot] { run([this, slot] { menuOpening(slot); }); });
    menus_[std::size_t(index(slot))] = m;
    v.setPopupMenu(m);
    menuItem(slot, kUndo)->setEnabled(false);
    menuItem(slot, kRedo)->setEnabled(false);
}

void SlotController::connectView(Slot slot) {
    SlotView* v = &view(slot);
    connect(v, &SlotView::mousePressed, this, [this, slot](Qt::MouseButton button, QPoint pos) {
        run([=, this] { mousePressed(slot, button, pos); });
    });
    connect(v, &SlotView::mouseMoved, this,
            [this, slot](QPoint pos) { run([=, this] { mouseMoved(slot, pos); }); });
    connect(v, &SlotView::selectionCompleted, this, [this, slot](QPoint press, QPoint release) {
        run([=, this] { selectionCompleted(slot, press, release); });
    });
    // A zoom changes how view pixels map to picture pixels for the sizes a
    // selection shows and asks about, as a fit at load or arming does.
    connect(v, &SlotView::zoomed, this,
            [this, v] { crop_.viewFactor = viewFactorOf(v->scalePercent()); });
}

// ---- loading and clearing ----

void SlotController::loadIntoSlot(Slot slot) {
    const QString path = host_.selectedOriginalPath();
    if (path.isEmpty()) {
        // The same notice for all three items: stopping silently on the
        // middle and right ones would look like a dead menu entry.
        ctx_.messages.information(QStringLiteral("Kein Bild markiert."));
        return;
    }
    loadPhoto(slot, path);
}

void SlotController::loadPhoto(Slot slot, const QString& path) {
    SlotView& v = view(slot);
    {
        BusyCursor busy(ctx_.frame);
        // A photo that cannot be loaded (gone, cut short, no picture) ends
        // the load with the decoder's message naming the file, before the
        // slot's source, tab, page or status bar change: the slot stays as it was.
        must(v.loadFile(path));
        v.fitToView();
    }
    ctx_.state.slotSource(slot) = path;
    forgetSteps(slot);
    v.setControlMode(ControlMode::cmNone);
    crop_.viewFactor = viewFactorOf(v.scalePercent());
    crop_.armed = false;
    ctx_.frame.activatePage(pageOf(slot));
    showMark(slot);
}

void SlotController::reload(Slot slot) {
    SlotView& v = view(slot);
    {
        BusyCursor busy(ctx_.frame);
        // Empty or missing: the picture stays, without a message.
        const QString source = ctx_.state.slotSource(slot);
        if (v.loadFile(source).ok() && source == compositionFile(slot))
            noteSaved(slot, source); // read back from the file the composition takes
        v.fitToView();
    }
    forgetSteps(slot);
    showMark(slot);
    v.setControlMode(ControlMode::cmNone);
    cancelCrop();
    ctx_.status.clearSelection();
}

void SlotController::clear(Slot slot) {
    // The slot's picture and its saved crop are gone for good: asked first,
    // "Nein" being the default, unless there is nothing to lose.
    if (view(slot).hasPicture() || fileExists(ctx_.state.slotFile(slot))) {
        static const char* const kWhich[] = {"linke", "mittlere", "rechte"};
        if (!ctx_.messages.confirm(QStringLiteral("Soll das %1 Teilbild gelöscht werden ?")
                                       .arg(QLatin1String(kWhich[index(slot)])),
                                   DefaultButton::No))
            return;
    }
    removeIfExists(ctx_.state.slotFile(slot));
    ctx_.status.showNoPicture();
    ctx_.state.slotSource(slot).clear();
    view(slot).clearPicture();
    forgetSteps(slot);
    saved_[std::size_t(index(slot))].reset();
    showMark(slot);
}

void SlotController::newCombination() {
    // Every slot's work and the combined picture are gone for good: asked
    // first, "Nein" being the default, unless there is nothing to lose.
    bool anything = fileExists(ctx_.state.combinedFile());
    for (Slot slot : kAllSlots)
        anything = anything || view(slot).hasPicture() || fileExists(ctx_.state.slotFile(slot));
    if (anything &&
        !ctx_.messages.confirm(QStringLiteral("Neues Kombibild anlegen:\nsollen alle Teilbilder "
                                              "und das kombinierte Bild gelöscht werden ?"),
                               DefaultButton::No))
        return;
    removeIfExists(ctx_.state.slotFile(Slot::Right));
    removeIfExists(ctx_.state.slotFile(Slot::Left));
    removeIfExists(ctx_.state.slotFile(Slot::Middle));
    removeIfExists(ctx_.state.combinedFile());
    for (Slot slot : {Slot::Middle, Slot::Left, Slot::Right}) {
        view(slot).clearPicture();
        forgetSteps(slot);
        saved_[std::size_t(index(slot))].reset();
    }
    host_.clearCombinedView();
    for (Slot slot : {Slot::Left, Slot::Right, Slot::Middle})
        showMark(slot);
}

void SlotController::restoreSlot(Slot slot) {
    const QString file = ctx_.state.slotFile(slot);
    if (!fileExists(file)) {
        ctx_.frame.showSlotState(slot, SlotState::NotLoaded);
        return;
    }
    const imaging::ProbeInfo info = must(imaging::probe(file));
    ctx_.status.showPictureSize(info.width, info.height);
    ctx_.state.slotSource(slot) = file;
    SlotView& v = view(slot);
    {
        BusyCursor busy(ctx_.frame);
        // A slot file that cannot be decoded ends the restore with the
        // decoder's message (a slot marked ready without its picture would
        // hide the damage).
        must(v.loadFile(file));
        v.fitToView();
    }
    forgetSteps(slot);
    v.setControlMode(ControlMode::cmNone);
    crop_.viewFactor = viewFactorOf(v.scalePercent());
    crop_.armed = false;
    noteSaved(slot, file);
    // Ready, unless single-image mode takes the combined file for the middle.
    showMark(slot);
}

// ---- scaling and turning ----

void SlotController::menuOpening(Slot slot) {
    // Exact comparison on the single-precision scale.
    setToggleOffersFit(slot, view(slot).scalePercent() == 100.0f);
    updateUndoItems();
}

void SlotController::toggleSize(Slot slot) {
    SlotView& v = view(slot);
    if (toggleOffersFit_[std::size_t(index(slot))]) {
        v.fitToView();
        // The middle slot ends in cmNone as well, so that a fitted view never
        // keeps the grab hand of the full-size view on any slot.
        v.setControlMode(ControlMode::cmNone);
        setToggleOffersFit(slot, false);
    } else {
        v.setControlMode(ControlMode::cmPanning);
        // The point under the pointer (or where the menu was opened) stays put.
        v.setScaleAround(100.0f, v.zoomAnchor());
        setToggleOffersFit(slot, true);
    }
    v.viewport()->update();
}

void SlotController::setToggleOffersFit(Slot slot, bool offersFit) {
    toggleOffersFit_[std::size_t(index(slot))] = offersFit;
    menuItem(slot, kToggle)->setText(ui::sizeToggleCaption(offersFit));
}

void SlotController::rotateLeft(Slot slot) {
    BusyCursor busy(ctx_.frame);
    const imaging::Picture before = view(slot).picture();
    must(view(slot).rotate(90.0));
    recordStep(slot, StepKind::Turn, before, 90);
}

void SlotController::rotateRight(Slot slot) {
    BusyCursor busy(ctx_.frame);
    const imaging::Picture before = view(slot).picture();
    must(view(slot).rotate(-90.0));
    recordStep(slot, StepKind::Turn, before, -90);
}

void SlotController::rotateByAngle(Slot slot) {
    // A text that is no number is said so, and the box comes back with it,
    // so that a slip is mended rather than typed again.
    QString preset = QStringLiteral("0,00");
    std::optional<double> degrees;
    while (!degrees) {
        const auto text = ctx_.messages.askText(
            QStringLiteral("Bild drehen"),
            QStringLiteral("Gradangabe (Drehrichtung links = positiv / negativ = rechts) :"),
            preset);
        if (!text)
            return;
        degrees = parseAngle(*text);
        if (!degrees) {
            ctx_.messages.error(QStringLiteral("Ungütige Zahlenangabe"));
            preset = *text;
        }
    }
    BusyCursor busy(ctx_.frame);
    const imaging::Picture before = view(slot).picture();
    must(view(slot).rotate(*degrees));
    // A multiple of 90 degrees is undone by the opposite turn and keeps no copy.
    const bool quarters = std::fmod(*degrees, 90.0) == 0.0;
    recordStep(slot, StepKind::Turn, before, quarters ? int(std::fmod(*degrees, 360.0)) : 0);
}

// ---- cropping ----

void SlotController::armCrop(Slot slot) {
    SlotView& v = view(slot);
    v.fitToView();
    crop_.viewFactor = viewFactorOf(v.scalePercent());
    v.setControlMode(ControlMode::cmRubberBand);
    crop_.armed = true;
    crop_.dragging = false;
}

void SlotController::cancelCrop() {
    crop_.armed = false;
    crop_.dragging = false;
}

void SlotController::mousePressed(Slot, Qt::MouseButton, QPoint viewPos) {
    crop_.dragging = true;
    crop_.dragStart = viewPos;
}

void SlotController::mouseMoved(Slot slot, QPoint viewPos) {
    if (!(crop_.dragging && crop_.armed))
        return;
    crop_.dragEnd = viewPos;
    // The sizes of the crop the release would take: ordered and clipped to
    // the picture (to the picture as shown for the view pixels). Sizes only;
    // no picture work here.
    const SlotView& v = view(slot);
    const QSize inPicture =
        clippedSelectionSize(crop_.dragStart, crop_.dragEnd, crop_.viewFactor, v.pictureSize());
    const QSize inView = clippedSelectionSize(crop_.dragStart, crop_.dragEnd, 1.0L, v.scaledSize());
    // Panel 3 first, then panel 2.
    ctx_.status.setPanelText(
        Panel::SelectionRelative,
        sizeText(Panel::SelectionRelative, inPicture.width(), inPicture.height()));
    ctx_.status.setPanelText(Panel::Selection,
                             sizeText(Panel::Selection, inView.width(), inView.height()));
}

void SlotController::selectionCompleted(Slot slot, QPoint press, QPoint release) {
    crop_.dragging = false;
    // Without a picture in the view there is nothing to crop, and nothing to
    // ask about.
    SlotView& v = view(slot);
    if (!v.hasPicture()) {
        crop_.armed = false;
        return;
    }
    if (ctx_.state.settings.severalImages == Arrangement::Row) {
        // The height of this selection's crop, clipped to the picture, as
        // panel 3 shows it: a crop dragged upwards or beyond the picture is
        // asked about by the height it really gets.
        const int hr =
            clippedSelectionSize(press, release, crop_.viewFactor, v.pictureSize()).height();
        if (hr < kMinRowHeight &&
            !ctx_.messages.confirm(
                QStringLiteral("relative Ausschnittshöhe < 1200 Pixel, trotzdem übernehmen ?"))) {
            ctx_.status.clearSelection();
            return; // still armed: the user can draw again at once
        }
    }
    crop_.armed = false;

    // A rectangle dragged to the left or upwards is turned round, one reaching
    // beyond the picture is clipped to it; a click without movement (or a
    // rectangle beside the picture) leaves the picture as it is.
    const CropRect rect = selectionRect(press, release, v.scalePercent());
    {
        BusyCursor busy(ctx_.frame);
        auto part = cropPicture(v.picture(), rect);
        if (part && part->ok()) {
            const imaging::Picture before = v.picture();
            v.replacePicture(std::move(*part).value());
            recordStep(slot, StepKind::Crop, before);
        }
    }
    v.fitToView();
    v.setControlMode(ControlMode::cmNone);
}

void SlotController::saveCrop(Slot slot) {
    const Arrangement arrangement = ctx_.state.settings.arrangement;
    SlotView& v = view(slot);
    QString target = ctx_.state.slotFile(slot);
    if (slot == Slot::Middle) {
        if (arrangement == Arrangement::Single)
            target = ctx_.state.combinedFile();
    } else if (arrangement == Arrangement::Stacked && v.hasPicture()) {
        // Stacked arrangement: the left and right pictures share one column.
        const Slot other = slot == Slot::Left ? Slot::Right : Slot::Left;
        const QString otherFile = ctx_.state.slotFile(other);
        if (fileExists(otherFile)) {
            const int a = must(imaging::probe(otherFile)).width;
            const int b = v.pictureWidth();
            if (std::abs(a - b) > kMaxWidthDifference &&
                !ctx_.messages.confirm(QStringLiteral("Bildbreite der beiden Teilbilder (") +
                                       QString::number(a) + QStringLiteral(" und ") +
                                       QString::number(b) +
                                       QStringLiteral(" Pixel)\nstark unterschiedlich. "
                                                      "Trotzdem verarbeiten ?")))
                return;
        }
    }
    {
        BusyCursor busy(ctx_.frame);
        must(v.writeJpeg(target));
    }
    noteSaved(slot, target);
    v.setControlMode(ControlMode::cmPanning);
    showMark(slot);
}

// ---- undo ----

void SlotController::recordStep(Slot slot, StepKind kind, const imaging::Picture& before,
                                int quarterDegrees) {
    const imaging::Picture& after = view(slot).picture();
    if (after.image().cacheKey() == before.image().cacheKey())
        return; // a full turn changes nothing
    if (quarterDegrees != 0)
        history_.recordQuarterTurn(slot, quarterDegrees, before, after);
    else
        history_.recordReplacement(slot, kind, before, after);
    updateUndoItems();
    showMark(slot); // changed since the save
    showShownSize(slot);
}

void SlotController::undo(Slot slot) {
    BusyCursor busy(ctx_.frame);
    showRestored(slot, history_.undo(slot, view(slot).picture()));
}

void SlotController::redo(Slot slot) {
    BusyCursor busy(ctx_.frame);
    showRestored(slot, history_.redo(slot, view(slot).picture()));
}

void SlotController::showRestored(Slot slot, std::optional<Result<RestoredPicture>> restored) {
    updateUndoItems();
    if (!restored)
        return;
    const RestoredPicture shown = must(std::move(*restored));
    SlotView& v = view(slot);
    // As after the step itself: a crop is shown fitted and ends a selection
    // (its sizes were taken at the old scale), a turn keeps the scale or the fit.
    if (shown.kind == StepKind::Turn)
        v.replaceTurned(shown.picture);
    else
        v.replacePicture(shown.picture);
    if (shown.kind == StepKind::Crop) {
        v.fitToView();
        v.setControlMode(ControlMode::cmNone);
        cancelCrop();
    }
    updateUndoItems();
    showMark(slot); // back at the saved picture or away from it
    showShownSize(slot);
}

void SlotController::forgetSteps(Slot slot) {
    history_.clear(slot);
    updateUndoItems();
}

void SlotController::setUndoByteCap(qint64 bytes) {
    history_.setByteCap(bytes);
    updateUndoItems();
}

void SlotController::updateUndoItems() {
    for (Slot slot : kAllSlots) {
        const imaging::Picture& current = view(slot).picture();
        menuItem(slot, kUndo)->setEnabled(history_.canUndo(slot, current));
        menuItem(slot, kRedo)->setEnabled(history_.canRedo(slot, current));
    }
}

// ---- what the tabs tell ----

QString SlotController::compositionFile(Slot slot) const {
    if (slot == Slot::Middle && ctx_.state.settings.arrangement == Arrangement::Single)
        return ctx_.state.combinedFile();
    return ctx_.state.slotFile(slot);
}

void SlotController::noteSaved(Slot slot, const QString& file) {
    const QFileInfo info(file);
    saved_[std::size_t(index(slot))] = SavedPicture{view(slot).picture().image().cacheKey(), file,
                                                    info.size(), info.lastModified()};
}

SlotState SlotController::mark(Slot slot) const {
    const SlotView& v = host_.slotView(slot);
    if (!v.hasPicture())
        return SlotState::NotLoaded;
    const auto& saved = saved_[std::size_t(index(slot))];
    if (!saved || saved->pictureKey != v.picture().image().cacheKey() ||
        saved->file != compositionFile(slot))
        return SlotState::Loaded;
    // Written over (a composition, another program) or removed since.
    const QFileInfo info(saved->file);
    if (!info.exists() || info.size() != saved->fileSize || info.lastModified() != saved->modified)
        return SlotState::Loaded;
    return SlotState::Ready;
}

void SlotController::showMark(Slot slot) { ctx_.frame.showSlotState(slot, mark(slot)); }

void SlotController::showShownSize(Slot slot) {
    // Panel 1 tells the size of the picture on the page, which a crop or a
    // turn has just changed.
    if (ctx_.frame.activePage() != pageOf(slot))
        return;
    const SlotView& v = view(slot);
    ctx_.status.setPanelText(Panel::Size,
                             v.hasPicture()
                                 ? sizeText(Panel::Size, v.picture().width(), v.picture().height())
                                 : noValueText(Panel::Size));
}

void SlotController::refreshMarks() {
    for (Slot slot : kAllSlots)
        showMark(slot);
}

std::vector<Slot> SlotController::unsavedSlots() const {
    std::vector<Slot> unsaved;
    for (Slot slot : kAllSlots) {
        const bool used =
            ctx_.state.settings.arrangement != Arrangement::Single || slot == Slot::Middle;
        if (used && mark(slot) == SlotState::Loaded)
            unsaved.push_back(slot);
    }
    return unsaved;
}

QString unsavedSlotsQuestion(const std::vector<Slot>& unsaved) {
    QStringList names;
    for (Slot slot : unsaved) {
        switch (slot) {
        case Slot::Left: names << QStringLiteral("das linke"); break;
        case Slot::Middle: names << QStringLiteral("das mittlere"); break;
        case Slot::Right: names << QStringLiteral("das rechte"); break;
        }
    }
    QString who = names.join(QStringLiteral(", "));
    if (names.size() > 1) {
        const qsizetype last = who.lastIndexOf(QStringLiteral(", "));
        who.replace(last, 2, QStringLiteral(" und "));
    }
    who[0] = who[0].toUpper();
    return who +
           (names.size() > 1 ? QStringLiteral(" Teilbild sind") : QStringLiteral(" Teilbild ist")) +
           QStringLiteral(" geladen, aber nicht gespeichert (Ausschnitt speichern).\n"
                          "Bilder trotzdem kombinieren ?");
}

} // namespace triptona::subimages
