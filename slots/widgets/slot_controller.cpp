#include "slot_controller.h"

#include "core/messages.h"
#include "core/scale.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>

#include <cmath>
#include <cstdlib>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Views)
};

} // namespace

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

// The length in the picture's pixels of a line between two view positions
// of a view showing the picture at scalePercent.
double measuredPixels(QPoint from, QPoint to, float scalePercent) {
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    return std::hypot(dx, dy) * 100.0 / double(scalePercent);
}

// A measured length with one decimal, a comma before it ("475,1").
QString pixelsText(double pixels) {
    return QString::number(pixels, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

QStringList slotMenuCaptions() {
    return {
        ui::fitCaption(),
        Text::tr("90 Grad links drehen"),
        Text::tr("90 Grad rechts drehen"),
        Text::tr("x Grad drehen"),
        kDivider,
        Text::tr("Ausschnitt bestimmen"),
        Text::tr("Ausschnitt speichern"),
        kDivider,
        Text::tr("Bild neu laden"),
        kDivider,
        Text::tr("Bild löschen"),
        kDivider,
        Text::tr("Rückgängig"),
        Text::tr("Wiederherstellen"),
        kDivider,
        Text::tr("Maßstab festlegen"),
        Text::tr("Maßstab entfernen"),
    };
}

SlotController::SlotController(AppContext context, Parts parts, QObject* parent)
    : QObject(parent), ctx_(context), documents_(parts.documents), views_(parts.views),
      selectedOriginalPath_(std::move(parts.selectedOriginalPath)),
      clearCombined_(std::move(parts.clearCombined)) {
    for (Slot slot : kAllSlots) {
        buildMenu(slot);
        connectView(slot);
        connect(&document(slot), &SlotDocument::historyChanged, this,
                [this, slot] { updateUndoItems(slot); });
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
    const QStringList captions = slotMenuCaptions();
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
        case kCalibrate: handler = [this, slot] { armMeasure(slot); }; break;
        case kRemoveScale: handler = [this, slot] { removeScale(slot); }; break;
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
    updateUndoItems(slot);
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
    connect(v, &SlotView::lineCompleted, this, [this, slot](QPoint press, QPoint release) {
        run([=, this] { lineCompleted(slot, press, release); });
    });
    // A zoom changes how view pixels map to picture pixels for the sizes a
    // selection shows and asks about, as a fit at load or arming does.
    connect(v, &SlotView::zoomed, this,
            [this, v] { crop_.viewFactor = viewFactorOf(v->scalePercent()); });
}

// ---- loading and clearing ----

void SlotController::loadIntoSlot(Slot slot) {
    const QString path = selectedOriginalPath_();
    if (path.isEmpty()) {
        // The same notice for all three items: stopping silently on the
        // middle and right ones would look like a dead menu entry.
        ctx_.messages.information(Text::tr("Kein Bild markiert."));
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
        must(document(slot).load(path));
        v.fitToView();
    }
    v.setControlMode(ControlMode::cmNone);
    crop_.viewFactor = viewFactorOf(v.scalePercent());
    crop_.armed = false;
    ctx_.frame.activatePage(pageOf(slot));
    showMark(slot);
}

void SlotController::reload(Slot slot) {
    SlotView& v = view(slot);
    SlotDocument& d = document(slot);
    {
        BusyCursor busy(ctx_.frame);
        // Empty or missing: the picture stays, without a message.
        const QString source = d.source();
        if (d.load(source).ok() && source == compositionFile(slot))
            d.noteSaved(source); // read back from the file the composition takes
        v.fitToView();
    }
    // The steps go even when the picture stayed.
    d.clearHistory();
    showMark(slot);
    v.setControlMode(ControlMode::cmNone);
    cancelCrop();
    ctx_.status.clearSelection();
}

void SlotController::clear(Slot slot) {
    // The slot's picture and its saved crop are gone for good: asked first,
    // "Nein" being the default, unless there is nothing to lose.
    if (document(slot).hasPicture() || fileExists(ctx_.state.slotFile(slot))) {
        const QString question =
            slot == Slot::Left     ? Text::tr("Soll das linke Teilbild gelöscht werden ?")
            : slot == Slot::Middle ? Text::tr("Soll das mittlere Teilbild gelöscht werden ?")
                                   : Text::tr("Soll das rechte Teilbild gelöscht werden ?");
        if (!ctx_.messages.confirm(question, DefaultButton::No))
            return;
    }
    removeIfExists(ctx_.state.slotFile(slot));
    ctx_.status.showNoPicture();
    document(slot).setSource(QString());
    document(slot).clear();
    showMark(slot);
}

void SlotController::newCombination() {
    // Every slot's work and the combined picture are gone for good: asked
    // first, "Nein" being the default, unless there is nothing to lose.
    bool anything = fileExists(ctx_.state.combinedFile());
    for (Slot slot : kAllSlots)
        anything = anything || document(slot).hasPicture() || fileExists(ctx_.state.slotFile(slot));
    if (anything &&
        !ctx_.messages.confirm(Text::tr("Neues Kombibild anlegen:\nsollen alle Teilbilder "
                                        "und das kombinierte Bild gelöscht werden ?"),
                               DefaultButton::No))
        return;
    removeIfExists(ctx_.state.slotFile(Slot::Right));
    removeIfExists(ctx_.state.slotFile(Slot::Left));
    removeIfExists(ctx_.state.slotFile(Slot::Middle));
    removeIfExists(ctx_.state.combinedFile());
    // The sources stay: "Bild neu laden" brings a photo back.
    for (Slot slot : {Slot::Middle, Slot::Left, Slot::Right})
        document(slot).clear();
    clearCombined_();
    for (Slot slot : {Slot::Left, Slot::Right, Slot::Middle})
        showMark(slot);
}

void SlotController::restoreSlot(Slot slot) {
    const QString file = ctx_.state.slotFile(slot);
    if (!fileExists(file)) {
        ctx_.frame.showSlotState(slot, SlotState::NotLoaded);
        return;
    }
    // Read once: the size told and the picture shown come from the same bytes.
    const imaging::PictureFile read = must(imaging::readPictureFile(file));
    ctx_.status.showPictureSize(read.info.width, read.info.height);
    SlotDocument& d = document(slot);
    d.setSource(file);
    SlotView& v = view(slot);
    {
        BusyCursor busy(ctx_.frame);
        // A slot file that cannot be decoded ends the restore with the
        // decoder's message (a slot marked ready without its picture would
        // hide the damage).
        must(d.load(read));
        v.fitToView();
    }
    v.setControlMode(ControlMode::cmNone);
    crop_.viewFactor = viewFactorOf(v.scalePercent());
    crop_.armed = false;
    d.noteSaved(file);
    // Ready, unless single-image mode takes the combined file for the middle.
    showMark(slot);
}

// ---- scaling and turning ----

void SlotController::menuOpening(Slot slot) {
    // Exact comparison on the single-precision scale.
    setToggleOffersFit(slot, view(slot).scalePercent() == 100.0f);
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
    if (must(document(slot).turn(90.0)))
        showStep(slot);
}

void SlotController::rotateRight(Slot slot) {
    BusyCursor busy(ctx_.frame);
    if (must(document(slot).turn(-90.0)))
        showStep(slot);
}

void SlotController::rotateByAngle(Slot slot) {
    // A text that is no number is said so, and the box comes back with it,
    // so that a slip is mended rather than typed again.
    QString preset = QStringLiteral("0,00");
    std::optional<double> degrees;
    while (!degrees) {
        const auto text = ctx_.messages.askText(
            Text::tr("Bild drehen"),
            Text::tr("Gradangabe (Drehrichtung links = positiv / negativ = rechts) :"), preset);
        if (!text)
            return;
        degrees = parseAngle(*text);
        if (!degrees) {
            ctx_.messages.error(Text::tr("Ungütige Zahlenangabe"));
            preset = *text;
        }
    }
    BusyCursor busy(ctx_.frame);
    if (must(document(slot).turn(*degrees)))
        showStep(slot);
}

// ---- the scale ----

void SlotController::armMeasure(Slot slot) {
    cancelCrop();
    measure_ = {true, false, {}};
    view(slot).setControlMode(ControlMode::cmMeasure);
}

void SlotController::lineCompleted(Slot slot, QPoint press, QPoint release) {
    SlotView& v = view(slot);
    measure_ = {};
    v.setControlMode(ControlMode::cmNone);
    ctx_.status.clearSelection();
    SlotDocument& d = document(slot);
    const double pixels = measuredPixels(press, release, v.scalePercent());
    // A click draws no line.
    if (!d.hasPicture() || pixels < 1)
        return;
    // A length that cannot be one is said so, and the box comes back with
    // the text, so that a slip is mended rather than typed again.
    QString preset;
    std::optional<double> mm;
    const QString prompt = Text::tr("Die Linie misst %1 Pixel. Wie lang ist sie in "
                                    "Millimetern (0,1 bis 1000) ?")
                               .arg(pixelsText(pixels));
    while (!mm) {
        const auto text = ctx_.messages.askText(Text::tr("Maßstab festlegen"), prompt, preset);
        if (!text)
            return;
        mm = parseCalibrationMm(*text);
        if (!mm) {
            ctx_.messages.error(Text::tr(
                "Bitte eine Länge von 0,1 bis 1000 mm angeben, mit Komma oder Punkt (z. B. 10 "
                "oder 2,5)."));
            preset = *text;
        } else if (!kCalibrationRange.contains(pixels / *mm)) {
            ctx_.messages.error(
                Text::tr("%1 Pixel auf %2 mm ergeben %3 Pixel/mm; der Maßstab muss zwischen %4 "
                         "und %5 Pixel/mm liegen.")
                    .arg(pixelsText(pixels), millimetreText(*mm),
                         QString::number(pixels / *mm, 'g', 3)
                             .replace(QLatin1Char('.'), QLatin1Char(',')),
                         millimetreText(kCalibrationRange.least),
                         millimetreText(kCalibrationRange.most)));
            preset = *text;
            mm.reset();
        }
    }
    d.setCalibration(pixels / *mm);
    showMark(slot);
}

void SlotController::removeScale(Slot slot) {
    if (measure_.armed) {
        measure_ = {};
        view(slot).setControlMode(ControlMode::cmNone);
    }
    document(slot).setCalibration(0);
    showMark(slot);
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
    measure_ = {};
}

void SlotController::mousePressed(Slot, Qt::MouseButton, QPoint viewPos) {
    crop_.dragging = true;
    crop_.dragStart = viewPos;
    if (measure_.armed) {
        measure_.dragging = true;
        measure_.start = viewPos;
    }
}

void SlotController::mouseMoved(Slot slot, QPoint viewPos) {
    if (measure_.armed && measure_.dragging) {
        // The line's length in the photo's pixels, as the view shows it now.
        const double length = measuredPixels(measure_.start, viewPos, view(slot).scalePercent());
        ctx_.status.setPanelText(Panel::Selection,
                                 Text::tr("Messlinie : %1 Pixel").arg(pixelsText(length)));
        return;
    }
    if (!(crop_.dragging && crop_.armed))
        return;
    crop_.dragEnd = viewPos;
    // The sizes of the crop the release would take: ordered and clipped to
    // the picture (to the picture as shown for the view pixels). Sizes only;
    // no picture work here.
    const SlotView& v = view(slot);
    const QSize inPicture = clippedSelectionSize(crop_.dragStart, crop_.dragEnd, crop_.viewFactor,
                                                 document(slot).pictureSize());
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
    SlotDocument& d = document(slot);
    if (!d.hasPicture()) {
        crop_.armed = false;
        return;
    }
    if (ctx_.state.settings.severalImages == Arrangement::Row) {
        // The height of this selection's crop, clipped to the picture, as
        // panel 3 shows it: a crop dragged upwards or beyond the picture is
        // asked about by the height it really gets.
        const int hr =
            clippedSelectionSize(press, release, crop_.viewFactor, d.pictureSize()).height();
        if (hr < kMinRowHeight &&
            !ctx_.messages.confirm(
                Text::tr("relative Ausschnittshöhe < 1200 Pixel, trotzdem übernehmen ?"))) {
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
        // A part beyond the pixel cap leaves the picture as it is, too.
        const Result<bool> cropped = d.crop(rect);
        if (cropped.ok() && *cropped)
            showStep(slot);
    }
    v.fitToView();
    v.setControlMode(ControlMode::cmNone);
}

void SlotController::saveCrop(Slot slot) {
    const Arrangement arrangement = ctx_.state.settings.arrangement;
    SlotDocument& d = document(slot);
    QString target = ctx_.state.slotFile(slot);
    if (slot == Slot::Middle) {
        if (arrangement == Arrangement::Single)
            target = ctx_.state.combinedFile();
    } else if (arrangement == Arrangement::Stacked && d.hasPicture()) {
        // Stacked arrangement: the left and right pictures share one column.
        const Slot other = slot == Slot::Left ? Slot::Right : Slot::Left;
        const QString otherFile = ctx_.state.slotFile(other);
        if (fileExists(otherFile)) {
            const int a = must(imaging::probe(otherFile)).width;
            const int b = d.picture().width();
            if (std::abs(a - b) > kMaxWidthDifference &&
                !ctx_.messages.confirm(Text::tr("Bildbreite der beiden Teilbilder (%1 und %2 "
                                                "Pixel)\nstark unterschiedlich. Trotzdem "
                                                "verarbeiten ?")
                                           .arg(a)
                                           .arg(b)))
                return;
        }
    }
    {
        BusyCursor busy(ctx_.frame);
        must(d.save(target));
    }
    view(slot).setControlMode(ControlMode::cmPanning);
    showMark(slot);
}

// ---- undo ----

void SlotController::showStep(Slot slot) {
    showMark(slot); // changed since the save
    showShownSize(slot);
}

void SlotController::undo(Slot slot) {
    BusyCursor busy(ctx_.frame);
    showRestored(slot, document(slot).undo());
}

void SlotController::redo(Slot slot) {
    BusyCursor busy(ctx_.frame);
    showRestored(slot, document(slot).redo());
}

void SlotController::showRestored(Slot slot, Result<StepKind> restored) {
    if (!restored.ok() && restored.error().kind == ErrorKind::Refused)
        return; // nothing to undo or redo
    // As after the step itself: a crop is shown fitted and ends a selection
    // (its sizes were taken at the old scale), a turn keeps the scale or the
    // fit (the view does that).
    if (must(std::move(restored)) == StepKind::Crop) {
        SlotView& v = view(slot);
        v.fitToView();
        v.setControlMode(ControlMode::cmNone);
        cancelCrop();
    }
    showStep(slot); // back at the saved picture or away from it
}

void SlotController::updateUndoItems(Slot slot) {
    menuItem(slot, kUndo)->setEnabled(document(slot).canUndo());
    menuItem(slot, kRedo)->setEnabled(document(slot).canRedo());
}

// ---- what the tabs tell ----

QString SlotController::compositionFile(Slot slot) const {
    if (slot == Slot::Middle && ctx_.state.settings.arrangement == Arrangement::Single)
        return ctx_.state.combinedFile();
    return ctx_.state.slotFile(slot);
}

SlotState SlotController::mark(Slot slot) const {
    return document(slot).state(compositionFile(slot));
}

void SlotController::showMark(Slot slot) { ctx_.frame.showSlotState(slot, mark(slot)); }

void SlotController::showShownSize(Slot slot) {
    // Panel 1 tells the size of the picture on the page, which a crop or a
    // turn has just changed.
    if (ctx_.frame.activePage() != pageOf(slot))
        return;
    const SlotDocument& d = document(slot);
    ctx_.status.setPanelText(Panel::Size,
                             d.hasPicture()
                                 ? sizeText(Panel::Size, d.picture().width(), d.picture().height())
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
        case Slot::Left: names << Text::tr("das linke"); break;
        case Slot::Middle: names << Text::tr("das mittlere"); break;
        case Slot::Right: names << Text::tr("das rechte"); break;
        }
    }
    // "das linke, das mittlere und das rechte": the last two joined by "und".
    QString who = names.takeLast();
    if (!names.isEmpty())
        who = Text::tr("%1 und %2").arg(names.join(QStringLiteral(", ")), who);
    who[0] = who[0].toUpper();
    return unsaved.size() > 1
               ? Text::tr("%1 Teilbild sind geladen, aber nicht gespeichert (Ausschnitt "
                          "speichern).\nBilder trotzdem kombinieren ?")
                     .arg(who)
               : Text::tr("%1 Teilbild ist geladen, aber nicht gespeichert (Ausschnitt "
                          "speichern).\nBilder trotzdem kombinieren ?")
                     .arg(who);
}

} // namespace triptona::subimages
