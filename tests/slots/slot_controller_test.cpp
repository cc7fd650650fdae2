#include "core/readfile.h"
#include "slot_fixture.h"
#include "tests/support/fifo.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace triptona;
using namespace triptona::subimages;
using triptona::test::positionColour;
using triptona::test::positionPicture;

namespace {
QString panel(const test::SlotWorld& w, Panel p) { return w.status.panelText(p); }

// A real left-button drag over the view's viewport (view coordinates equal
// viewport coordinates while nothing is scrolled).
void drag(SlotView& view, QPoint from, QPoint to) {
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), (from + to) / 2);
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
}

// The left slot shown, holding a 2000 x 2716 picture that the fit shows at
// exactly 25 percent in a 1010 x 683 view (679 / 2716 = 0.25), and armed.
struct ArmedAt25 : test::SlotWorld {
    ArmedAt25() {
        view(Slot::Left).show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view(Slot::Left)));
        frame.active = Page::Left;
        doc(Slot::Left).setPicture(positionPicture(2000, 2716));
        controller.armCrop(Slot::Left);
    }
};
} // namespace

TEST(SlotController, MenusCarryTheirNamesTheElevenItemsAndThenUndo) {
    test::SlotWorld w;
    const std::pair<Slot, const char*> names[] = {{Slot::Left, "AdvPopupMenu4"},
                                                  {Slot::Middle, "AdvPopupMenu1"},
                                                  {Slot::Right, "AdvPopupMenu3"}};
    for (auto [slot, name] : names) {
        QMenu* menu = w.controller.menu(slot);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->objectName(), name);
        EXPECT_EQ(w.view(slot).popupMenu(), menu);
        // The items in order; a divider is a line without a caption.
        QStringList captions;
        for (QAction* a : menu->actions())
            captions << (a->isSeparator() ? QString(27, QLatin1Char('-')) : a->text());
        EXPECT_EQ(captions, slotMenuCaptions());
    }
    EXPECT_EQ(slotMenuCaptions()[4], QString(27, QLatin1Char('-')));
    // The eleven items keep their positions; undo and redo follow a divider,
    // then the scale's two after another.
    EXPECT_EQ(slotMenuCaptions()[10], "Bild löschen");
    EXPECT_EQ(
        slotMenuCaptions().mid(11),
        QStringList({QString(27, QLatin1Char('-')), "Rückgängig", "Wiederherstellen",
                     QString(27, QLatin1Char('-')), "Maßstab festlegen", "Maßstab entfernen"}));
    // The dividers are lines, not entries the pointer or the keys can select:
    // Down from "x Grad drehen" goes straight to "Ausschnitt bestimmen".
    for (int position = 1; position <= slotMenuCaptions().size(); ++position)
        EXPECT_EQ(w.controller.menuItem(Slot::Left, position)->isSeparator(),
                  slotMenuCaptions()[position - 1] == QString(27, QLatin1Char('-')))
            << position;
    QMenu* menu = w.controller.menu(Slot::Left);
    menu->popup(QPoint(0, 0));
    menu->setActiveAction(w.controller.menuItem(Slot::Left, SlotController::kTurnByAngle));
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), w.controller.menuItem(Slot::Left, SlotController::kArm));
    menu->hide();
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST(SlotController, LoadFitsTheSelectedPhotoAndMarksTheSlotLoaded) {
    test::SlotWorld w;
    test::writeJpeg(w.photo("big.jpg"), 4000, 3000);
    w.host.selected = w.photo("big.jpg");
    w.controller.armCrop(Slot::Right);
    w.view(Slot::Right).setControlMode(ControlMode::cmPanning);
    w.controller.loadIntoRight();

    SlotView& v = w.view(Slot::Right);
    EXPECT_EQ(w.doc(Slot::Right).picture().width(), 4000);
    EXPECT_FLOAT_EQ(v.scalePercent(), 100.0f * 679 / 3000);
    EXPECT_NEAR(double(w.crop().viewFactor), 4.418, 0.001);
    EXPECT_EQ(w.crop().viewFactor, 100.0L / (long double)v.scalePercent());
    EXPECT_EQ(v.controlMode(), ControlMode::cmNone);
    EXPECT_FALSE(w.crop().armed);
    EXPECT_EQ(w.doc(Slot::Right).source(), w.photo("big.jpg"));
    EXPECT_EQ(w.frame.switches, std::vector<Page>{Page::Right});
    EXPECT_EQ(w.frame.state(Slot::Right), SlotState::Loaded);
    EXPECT_EQ(w.frame.busyDepth, 0);

    // A small photo is enlarged.
    test::writeJpeg(w.photo("small.jpg"), 300, 200);
    w.host.selected = w.photo("small.jpg");
    w.controller.loadIntoLeft();
    EXPECT_FLOAT_EQ(w.view(Slot::Left).scalePercent(), 100.0f * 1006 / 300);
}

TEST(SlotController, LoadWithNothingSelectedSaysSoForEverySlot) {
    test::SlotWorld w;
    for (Slot slot : kAllSlots)
        w.controller.loadIntoSlot(slot);
    EXPECT_EQ(w.messages.texts_of("information"),
              QStringList({"Kein Bild markiert.", "Kein Bild markiert.", "Kein Bild markiert."}));
    EXPECT_TRUE(w.frame.switches.empty());
    EXPECT_TRUE(w.frame.stateCalls.empty());
    for (Slot slot : kAllSlots)
        EXPECT_TRUE(w.doc(slot).source().isEmpty());
}

TEST(SlotController, APhotoThatCannotBeLoadedIsReportedAndChangesNothing) {
    test::SlotWorld w;
    // The middle slot as a restore leaves it: its slot file shown, Ready.
    test::writeJpeg(w.state.slotFile(Slot::Middle), 600, 400);
    w.controller.restoreSlot(Slot::Middle);
    const QByteArray whole = w.dir.read("temp/mitte.jpg");
    w.dir.write("fotos/halb.jpg", whole.left(whole.size() / 2));
    w.dir.write("fotos/text.jpg", "kein Bild");
    w.dir.write("fotos/leer.jpg", "");

    for (const char* name : {"fehlt.jpg", "halb.jpg", "text.jpg", "leer.jpg"}) {
        SCOPED_TRACE(name);
        w.messages.clear();
        w.frame.stateCalls.clear();
        w.status.texts = {"eins", "zwei", "drei"};
        const float scale = w.view(Slot::Middle).scalePercent();
        w.host.selected = w.photo(QString::fromLatin1(name));
        runHandler(w.messages, [&] { w.controller.loadIntoMiddle(); });

        const QStringList shown = w.messages.all();
        ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
        EXPECT_TRUE(shown[0].startsWith("general: ")) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QDir::toNativeSeparators(w.host.selected)))
            << shown[0].toStdString();
        EXPECT_EQ(w.view(Slot::Middle).pictureSize(), QSize(600, 400));
        EXPECT_EQ(w.view(Slot::Middle).scalePercent(), scale);
        EXPECT_EQ(w.doc(Slot::Middle).source(), w.state.slotFile(Slot::Middle));
        EXPECT_TRUE(w.frame.stateCalls.empty());
        EXPECT_EQ(w.frame.state(Slot::Middle), SlotState::Ready);
        EXPECT_TRUE(w.frame.switches.empty());
        EXPECT_EQ(w.status.texts, (std::array<QString, 3>{"eins", "zwei", "drei"}));
        EXPECT_EQ(w.frame.busyDepth, 0);
    }
}

// A FIFO named like a photo is a file that cannot be read: the load keeps the
// picture as for any unreadable file, and does not wait on it.
TEST(SlotController, LoadOfAFifoKeepsThePictureWithoutWaiting) {
#ifdef Q_OS_UNIX
    test::SlotWorld w;
    w.doc(Slot::Middle).setPicture(positionPicture(50, 40));
    test::makeFifo(w.photo("x.jpg"));
    w.host.selected = w.photo("x.jpg");
    const auto before = w.frame.state(Slot::Middle);
    const auto loaded = test::finishesWithin(std::chrono::seconds(5), w.photo("x.jpg"), [&] {
        runHandler(w.messages, [&] { w.controller.loadIntoMiddle(); });
        return w.doc(Slot::Middle).picture().width();
    });
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, 50);
    EXPECT_EQ(w.frame.state(Slot::Middle), before);
    // Reported like any photo that cannot be loaded, naming the file.
    const QStringList shown = w.messages.all();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(notRegularFileMessage(w.photo("x.jpg"))))
        << shown[0].toStdString();
#else
    GTEST_SKIP() << test::kNoFifos;
#endif
}

TEST(SlotController, ClearReloadAndNewCombinationFollowTheStateTable) {
    test::SlotWorld w;
    test::writeJpeg(w.photo("l.jpg"), 640, 480);
    test::writeJpeg(w.photo("m.jpg"), 600, 400);
    test::writeJpeg(w.photo("r.jpg"), 500, 400);
    for (auto [slot, name] : {std::pair{Slot::Left, "l.jpg"}, std::pair{Slot::Middle, "m.jpg"},
                              std::pair{Slot::Right, "r.jpg"}}) {
        w.host.selected = w.photo(QString::fromLatin1(name));
        w.controller.loadIntoSlot(slot);
        w.controller.saveCrop(slot);
        EXPECT_EQ(w.frame.state(slot), SlotState::Ready);
    }
    test::writeJpeg(w.state.combinedFile(), 100, 100);

    // Reload undoes a turn and resets the selection panels and flags.
    w.controller.rotateLeft(Slot::Left);
    EXPECT_EQ(w.doc(Slot::Left).picture().width(), 480);
    w.status.setPanelText(Panel::Selection, "x");
    w.status.setPanelText(Panel::Size, "size");
    w.controller.armCrop(Slot::Left);
    w.controller.mousePressed(Slot::Left, Qt::LeftButton, QPoint(1, 1));
    ASSERT_TRUE(w.crop().armed && w.crop().dragging);
    w.controller.reload(Slot::Left);
    EXPECT_EQ(w.doc(Slot::Left).picture().width(), 640);
    EXPECT_FALSE(w.crop().armed);
    EXPECT_FALSE(w.crop().dragging);
    EXPECT_EQ(panel(w, Panel::Selection), "Ausschnittgröße : ---");
    EXPECT_EQ(panel(w, Panel::SelectionRelative), "Ausschnittgröße (relativ) : ---");
    EXPECT_EQ(panel(w, Panel::Size), "size"); // untouched
    // The photo again, not the saved crop: loaded, not saved.
    EXPECT_EQ(w.frame.state(Slot::Left), SlotState::Loaded);

    // Clearing the right slot (asked first) touches only the right slot.
    w.messages.answers = {true};
    w.controller.clear(Slot::Right);
    EXPECT_FALSE(QFileInfo::exists(w.state.slotFile(Slot::Right)));
    EXPECT_TRUE(QFileInfo::exists(w.state.slotFile(Slot::Left)));
    EXPECT_TRUE(w.doc(Slot::Right).source().isEmpty());
    EXPECT_FALSE(w.view(Slot::Right).hasPicture());
    EXPECT_EQ(w.frame.state(Slot::Right), SlotState::NotLoaded);
    EXPECT_EQ(panel(w, Panel::Size), "Bildgröße : ---");
    // A cleared slot reloads nothing.
    w.controller.reload(Slot::Right);
    EXPECT_FALSE(w.view(Slot::Right).hasPicture());
    // The middle slot still reloads its photo.
    w.doc(Slot::Middle).clear();
    w.controller.reload(Slot::Middle);
    EXPECT_EQ(w.doc(Slot::Middle).picture().width(), 600);

    // New combination: every workspace file gone, views emptied, all NotLoaded.
    w.frame.stateCalls.clear();
    const Page before = w.frame.active;
    w.messages.answers = {true};
    w.controller.newCombination();
    for (Slot slot : kAllSlots) {
        EXPECT_FALSE(QFileInfo::exists(w.state.slotFile(slot)));
        EXPECT_FALSE(w.view(slot).hasPicture());
    }
    EXPECT_FALSE(QFileInfo::exists(w.state.combinedFile()));
    EXPECT_EQ(w.host.combinedCleared, 1);
    const std::vector<std::pair<Slot, SlotState>> expected{{Slot::Left, SlotState::NotLoaded},
                                                           {Slot::Right, SlotState::NotLoaded},
                                                           {Slot::Middle, SlotState::NotLoaded}};
    EXPECT_EQ(w.frame.stateCalls, expected);
    EXPECT_EQ(w.frame.active, before);
    EXPECT_EQ(w.doc(Slot::Left).source(), w.photo("l.jpg"));
    // The photo comes back on reload, loaded and not saved.
    w.controller.reload(Slot::Left);
    EXPECT_EQ(w.doc(Slot::Left).picture().width(), 640);
    EXPECT_EQ(w.frame.state(Slot::Left), SlotState::Loaded);
    EXPECT_EQ(w.messages.texts_of("confirm").size(), 2);
    EXPECT_EQ(w.messages.all().size(), 2) << w.messages.all().join('\n').toStdString();
}

TEST(SlotController, CaptionOfTheFirstItemFollowsTheScale) {
    test::SlotWorld w;
    for (Slot slot : {Slot::Left, Slot::Middle}) {
        SlotView& v = w.view(slot);
        w.doc(slot).setPicture(positionPicture(4000, 3000));
        v.fitToView();
        QAction* first = w.controller.menuItem(slot, 1);
        w.controller.menuOpening(slot);
        EXPECT_EQ(first->text(), "&Originalgröße");
        w.controller.toggleSize(slot);
        EXPECT_EQ(v.scalePercent(), 100.0f);
        EXPECT_EQ(v.controlMode(), ControlMode::cmPanning);
        w.controller.menuOpening(slot);
        EXPECT_EQ(first->text(), "&Größe anpassen");
        w.controller.toggleSize(slot);
        EXPECT_FLOAT_EQ(v.scalePercent(), 100.0f * 679 / 3000);
        EXPECT_EQ(v.controlMode(), ControlMode::cmNone); // the middle slot as well
    }
    // A fit that gives exactly 100 percent offers the fit.
    SlotView& r = w.view(Slot::Right);
    w.doc(Slot::Right).setPicture(positionPicture(1006, 679));
    r.fitToView();
    w.controller.menuOpening(Slot::Right);
    EXPECT_EQ(w.controller.menuItem(Slot::Right, 1)->text(), "&Größe anpassen");
    // Opening the real menu decides the caption as well.
    r.setScale(50.0f);
    w.controller.menu(Slot::Right)->popup(QPoint(0, 0));
    EXPECT_EQ(w.controller.menuItem(Slot::Right, 1)->text(), "&Originalgröße");
    w.controller.menu(Slot::Right)->hide();
}

TEST(SlotController, QuarterTurnsRoundTrip) {
    test::SlotWorld w;
    SlotView& v = w.view(Slot::Left);
    const imaging::Picture original = positionPicture(60, 40);
    w.doc(Slot::Left).setPicture(original);
    v.setScale(40.0f);
    w.controller.rotateLeft(Slot::Left);
    ASSERT_EQ(w.doc(Slot::Left).picture().width(), 40);
    ASSERT_EQ(w.doc(Slot::Left).picture().height(), 60);
    // Counter-clockwise: the top-right corner comes to the top-left.
    EXPECT_EQ(w.doc(Slot::Left).picture().image().pixel(0, 0), positionColour(59, 0));
    EXPECT_EQ(v.scalePercent(), 40.0f); // nothing fitted
    w.controller.rotateRight(Slot::Left);
    EXPECT_EQ(w.doc(Slot::Left).picture().image(), original.image());
    w.controller.rotateRight(Slot::Left);
    w.controller.rotateRight(Slot::Left);
    w.controller.rotateRight(Slot::Left);
    w.controller.rotateRight(Slot::Left);
    EXPECT_EQ(w.doc(Slot::Left).picture().image(), original.image());
}

TEST(SlotController, TurnByATypedAngle) {
    test::SlotWorld w;
    SlotDocument& d = w.doc(Slot::Middle);
    d.setPicture(imaging::Picture::filled(200, 100, qRgb(0, 0, 0)));
    const QString prompt = "ask: Gradangabe (Drehrichtung links = positiv / negativ = rechts) :";
    w.messages.texts = {QStringLiteral("12,5 Grad"), std::nullopt, QStringLiteral("-12,5")};

    // No number: said so, and the box comes back holding the text; cancelled.
    w.controller.rotateByAngle(Slot::Middle);
    EXPECT_EQ(w.messages.all(), QStringList({prompt, "error: Ungütige Zahlenangabe", prompt}));
    EXPECT_EQ(w.messages.presets, QStringList({"0,00", "12,5 Grad"}));
    EXPECT_EQ(d.picture().width(), 200);
    w.controller.rotateByAngle(Slot::Middle); // 12.5 degrees to the right
    EXPECT_GT(d.picture().width(), 200);
    EXPECT_GT(d.picture().height(), 100);
    EXPECT_EQ(QColor(d.picture().image().pixel(0, 0)), QColor(Qt::white)); // corners white
    const QImage& img = d.picture().image();
    // Turned clockwise, the bar's top-left corner becomes its highest point:
    // the top row holds black in its left half (counter-clockwise: the right half).
    int firstBlack = -1;
    for (int x = 0; x < img.width() && firstBlack < 0; ++x)
        if (qGray(img.pixel(x, 0)) < 64)
            firstBlack = x;
    EXPECT_GE(firstBlack, 0);
    EXPECT_LT(firstBlack, img.width() / 2);

    // An empty slot accepts the angle, then fails in the rotation.
    w.messages.clear();
    w.messages.texts = {QStringLiteral("45")};
    runHandler(w.messages, [&] { w.controller.rotateByAngle(Slot::Right); });
    EXPECT_EQ(w.messages.texts_of("general"), QStringList({"Input image is empty."}));
}

TEST(SlotController, DragAt25PercentCropsAtFullResolution) {
    ArmedAt25 w;
    SlotView& v = w.view(Slot::Left);
    ASSERT_EQ(v.scalePercent(), 25.0f);
    ASSERT_EQ(w.crop().viewFactor, 4.0L);
    EXPECT_EQ(v.controlMode(), ControlMode::cmRubberBand);
    EXPECT_TRUE(w.crop().armed);

    w.status.writes.clear();
    drag(v, QPoint(10, 20), QPoint(310, 320));
    EXPECT_EQ(panel(w, Panel::Selection), "Ausschnittgröße : 300x300 Pixel");
    EXPECT_EQ(panel(w, Panel::SelectionRelative), "Ausschnittgröße (relativ) : 1200x1200 Pixel");
    ASSERT_GE(w.status.writes.size(), 2u);
    EXPECT_EQ(w.status.writes[0], Panel::SelectionRelative); // panel 3 before panel 2
    EXPECT_TRUE(w.messages.shown.empty());                   // exactly 1200: no question

    const QImage& img = w.doc(Slot::Left).picture().image();
    ASSERT_EQ(img.size(), QSize(1200, 1200));
    for (QPoint p :
         {QPoint(0, 0), QPoint(1199, 0), QPoint(0, 1199), QPoint(1199, 1199), QPoint(600, 333)})
        EXPECT_EQ(img.pixel(p), positionColour(40 + p.x(), 80 + p.y())) << p.x() << "," << p.y();
    EXPECT_FALSE(w.crop().armed);
    EXPECT_FALSE(w.crop().dragging);
    EXPECT_EQ(v.controlMode(), ControlMode::cmNone);
    EXPECT_FLOAT_EQ(v.scalePercent(), 100.0f * 679 / 1200);
    EXPECT_EQ(w.crop().viewFactor, 4.0L); // not updated by the fit after the crop
}

// "Maßstab festlegen": a line dragged at 25 percent measures four times its
// view length in the photo; the status bar tells it while dragging, and the
// typed length calibrates the slot. A slip is said and asked again.
TEST(SlotController, AMeasuredLineCalibratesTheSlot) {
    ArmedAt25 w; // armed for a crop: "Maßstab festlegen" takes over
    SlotView& v = w.view(Slot::Left);
    w.controller.menuItem(Slot::Left, SlotController::kCalibrate)->trigger();
    EXPECT_EQ(v.controlMode(), ControlMode::cmMeasure);
    EXPECT_FALSE(w.crop().armed);

    const QString prompt =
        "ask: Die Linie misst 1000,0 Pixel. Wie lang ist sie in Millimetern (0,1 bis 1000) ?";
    w.messages.texts = {QStringLiteral("zehn"), QStringLiteral("2000"), QStringLiteral(" 40,0 ")};
    // 150 x 200 view pixels: 250 at 25 %, that is 1000 photo pixels.
    QTest::mousePress(v.viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(v.viewport(), QPoint(175, 200));
    EXPECT_EQ(panel(w, Panel::Selection), "Messlinie : 500,0 Pixel");
    ASSERT_TRUE(v.measuringLine().has_value());
    QTest::mouseMove(v.viewport(), QPoint(250, 300));
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, QPoint(250, 300));
    const QString slip = "error: Bitte eine Länge von 0,1 bis 1000 mm angeben, mit Komma oder "
                         "Punkt (z. B. 10 oder 2,5).";
    EXPECT_EQ(w.messages.all(), QStringList({prompt, slip, prompt, slip, prompt}));
    EXPECT_EQ(w.messages.presets, QStringList({"", "zehn", "2000"}));
    EXPECT_DOUBLE_EQ(w.doc(Slot::Left).calibration(), 25.0); // 1000 px over 40 mm
    EXPECT_EQ(v.controlMode(), ControlMode::cmNone);
    EXPECT_FALSE(v.measuringLine().has_value());
    EXPECT_EQ(w.doc(Slot::Left).picture().width(), 2000); // nothing cropped

    // A click draws no line and asks nothing; cancelling keeps the scale.
    w.messages.clear();
    w.controller.armMeasure(Slot::Left);
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(w.messages.all().isEmpty());
    w.controller.armMeasure(Slot::Left);
    w.messages.texts = {std::nullopt};
    drag(v, QPoint(10, 10), QPoint(110, 10));
    EXPECT_DOUBLE_EQ(w.doc(Slot::Left).calibration(), 25.0);

    // A length that makes a scale outside 0,01 to 10000 pixels per mm is said
    // and asked again: 4 photo pixels are no metre.
    w.messages.clear();
    w.controller.armMeasure(Slot::Left);
    w.messages.texts = {QStringLiteral("1000"), QStringLiteral("2")};
    drag(v, QPoint(10, 10), QPoint(11, 10));
    ASSERT_EQ(w.messages.all().size(), 3);
    EXPECT_EQ(w.messages.all()[1],
              "error: 4,0 Pixel auf 1000 mm ergeben 0,004 Pixel/mm; der Maßstab muss zwischen "
              "0,01 und 10000 Pixel/mm liegen.");
    EXPECT_EQ(w.messages.presets.last(), "1000");
    EXPECT_DOUBLE_EQ(w.doc(Slot::Left).calibration(), 2.0);

    w.controller.menuItem(Slot::Left, SlotController::kRemoveScale)->trigger();
    EXPECT_EQ(w.doc(Slot::Left).calibration(), 0);
}

TEST(SlotController, HeightQuestionBelow1200InTheRowArrangement) {
    ArmedAt25 w;
    SlotView& v = w.view(Slot::Left);
    // 299 view pixels = 1196 picture pixels: asked; No resets and stays armed.
    drag(v, QPoint(10, 20), QPoint(310, 319));
    EXPECT_EQ(
        w.messages.all(),
        QStringList({"confirm: relative Ausschnittshöhe < 1200 Pixel, trotzdem übernehmen ?"}));
    EXPECT_EQ(panel(w, Panel::Selection), "Ausschnittgröße : ---");
    EXPECT_EQ(panel(w, Panel::SelectionRelative), "Ausschnittgröße (relativ) : ---");
    EXPECT_TRUE(w.crop().armed);
    EXPECT_EQ(v.controlMode(), ControlMode::cmRubberBand);
    EXPECT_EQ(w.doc(Slot::Left).picture().width(), 2000);

    // Drawn again at once; Yes takes it.
    w.messages.answers = {true};
    drag(v, QPoint(10, 20), QPoint(310, 319));
    EXPECT_EQ(w.doc(Slot::Left).picture().image().size(), QSize(1200, 1196));

    // The question follows the row flag ("Format"): the stacked arrangement
    // never asks; single-image mode asks when the row was chosen before it.
    const struct {
        Arrangement chosenBefore, chosen;
        bool asks;
    } cases[] = {
        {Arrangement::Stacked, Arrangement::Stacked, false},
        {Arrangement::Stacked, Arrangement::Single, false},
        {Arrangement::Row, Arrangement::Single, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.chosenBefore) * 10 + int(c.chosen));
        ArmedAt25 s;
        chooseArrangement(s.state.settings, c.chosenBefore);
        chooseArrangement(s.state.settings, c.chosen);
        s.messages.answers = {true};
        drag(s.view(Slot::Left), QPoint(10, 20), QPoint(110, 40));
        EXPECT_EQ(s.messages.shown.size(), c.asks ? 1u : 0u);
        EXPECT_EQ(s.doc(Slot::Left).picture().image().size(), QSize(400, 80));
    }
}

TEST(SlotController, SelectionsUpwardsBeyondOrWithoutMovement) {
    ArmedAt25 w;
    chooseArrangement(w.state.settings, Arrangement::Stacked); // no height question
    SlotView& v = w.view(Slot::Left);

    // 120 right and 80 up: the rectangle turned round, live and in the crop.
    QTest::mousePress(v.viewport(), Qt::LeftButton, {}, QPoint(100, 200));
    QTest::mouseMove(v.viewport(), QPoint(220, 120));
    EXPECT_EQ(panel(w, Panel::Selection), "Ausschnittgröße : 120x80 Pixel");
    EXPECT_EQ(panel(w, Panel::SelectionRelative), "Ausschnittgröße (relativ) : 480x320 Pixel");
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, QPoint(220, 120));
    ASSERT_EQ(w.doc(Slot::Left).picture().image().size(), QSize(480, 320));
    EXPECT_EQ(w.doc(Slot::Left).picture().image().pixel(0, 0), positionColour(400, 480));

    // A click without movement leaves the picture as it is.
    w.controller.armCrop(Slot::Left);
    const QImage before = w.doc(Slot::Left).picture().image();
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(w.doc(Slot::Left).picture().image(), before);
    EXPECT_EQ(v.controlMode(), ControlMode::cmNone);
    EXPECT_FALSE(w.crop().armed);

    // Beyond the picture: clipped to it.
    w.controller.armCrop(Slot::Left);
    const float s = v.scalePercent();
    const QSize shown = v.scaledSize();
    drag(v, QPoint(shown.width() - 20, shown.height() - 20),
         QPoint(shown.width() + 60, shown.height() + 60));
    const int expected = 480 - int(std::trunc((shown.width() - 20) * (100.0 / double(s))));
    EXPECT_EQ(w.doc(Slot::Left).picture().width(), expected);
    EXPECT_LT(w.doc(Slot::Left).picture().width(), 60);
}

TEST(SlotController, LiveSizesAndTheHeightQuestionAreThoseOfTheClippedCrop) {
    // The picture of 2000 x 2716 is shown at 25 percent as 500 x 679 (row
    // arrangement, so every height below 1200 is asked about and refused).
    const struct {
        const char* name;
        QPoint from, to;
        const char* inView;
        const char* inPicture;
        bool asked;
        QSize crop;    // 2000 x 2716 when refused
        QPoint origin; // the crop's top-left pixel in the picture
    } cases[] = {
        {"up and to the left",
         {490, 670},
         {5, 187},
         "485x483",
         "1940x1932",
         false,
         {1940, 1932},
         {20, 748}},
        {"beyond the picture",
         {100, 100},
         {700, 800},
         "400x579",
         "1600x2316",
         false,
         {1600, 2316},
         {400, 400}},
        {"tall drag mostly below the picture",
         {100, 400},
         {300, 900},
         "200x279",
         "800x1116",
         true,
         {2000, 2716},
         {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArmedAt25 w;
        SlotView& v = w.view(Slot::Left);
        QTest::mousePress(v.viewport(), Qt::LeftButton, {}, c.from);
        QTest::mouseMove(v.viewport(), c.to);
        EXPECT_EQ(panel(w, Panel::Selection), QString("Ausschnittgröße : ") + c.inView + " Pixel");
        EXPECT_EQ(panel(w, Panel::SelectionRelative),
                  QString("Ausschnittgröße (relativ) : ") + c.inPicture + " Pixel");
        QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, c.to);
        EXPECT_EQ(w.messages.shown.size(), c.asked ? 1u : 0u);
        ASSERT_EQ(v.pictureSize(), c.crop);
        EXPECT_EQ(w.doc(Slot::Left).picture().image().pixel(0, 0),
                  positionColour(c.origin.x(), c.origin.y()));
    }
}

TEST(SlotController, SelectionActsOnTheViewThatSentIt) {
    // Whatever page the frame reports, the drag over the left view measures
    // and crops the left picture; the middle one stays as it is.
    ArmedAt25 w;
    w.doc(Slot::Middle).setPicture(positionPicture(300, 200));
    for (Page page : {Page::Middle, Page::Combined}) {
        SCOPED_TRACE(int(page));
        w.frame.active = page;
        w.doc(Slot::Left).setPicture(positionPicture(2000, 2716));
        w.controller.armCrop(Slot::Left);
        w.status.writes.clear();
        drag(w.view(Slot::Left), QPoint(10, 20), QPoint(310, 320));
        EXPECT_EQ(panel(w, Panel::SelectionRelative),
                  "Ausschnittgröße (relativ) : 1200x1200 Pixel");
        EXPECT_EQ(w.view(Slot::Left).pictureSize(), QSize(1200, 1200));
        EXPECT_EQ(w.view(Slot::Middle).pictureSize(), QSize(300, 200));
        EXPECT_FALSE(w.crop().armed);
    }
    // Cancelled by a page switch: the panels stay quiet, a drag still crops.
    w.frame.active = Page::Left;
    w.doc(Slot::Left).setPicture(positionPicture(2000, 2716));
    w.controller.armCrop(Slot::Left);
    w.controller.cancelCrop();
    EXPECT_FALSE(w.crop().armed);
    w.status.writes.clear();
    drag(w.view(Slot::Left), QPoint(10, 20), QPoint(310, 320));
    // Only panel 1, for the size of the crop now shown.
    EXPECT_EQ(w.status.writes, std::vector<Panel>{Panel::Size});
    EXPECT_EQ(w.doc(Slot::Left).picture().width(), 1200);
}

TEST(SlotController, WidthQuestionInTheStackedArrangement) {
    test::SlotWorld w;
    chooseArrangement(w.state.settings, Arrangement::Stacked);
    test::writeJpeg(w.state.slotFile(Slot::Left), 800, 300);
    SlotView& right = w.view(Slot::Right);

    w.doc(Slot::Right).setPicture(positionPicture(811, 200));
    w.controller.saveCrop(Slot::Right); // No
    EXPECT_EQ(w.messages.all(),
              QStringList({"confirm: Bildbreite der beiden Teilbilder (800 und 811 Pixel)\n"
                           "stark unterschiedlich. Trotzdem verarbeiten ?"}));
    EXPECT_FALSE(QFileInfo::exists(w.state.slotFile(Slot::Right)));
    EXPECT_FALSE(w.frame.state(Slot::Right));

    w.messages.clear();
    w.doc(Slot::Right).setPicture(positionPicture(810, 200));
    w.controller.saveCrop(Slot::Right);
    EXPECT_TRUE(w.messages.shown.empty());
    auto probed = imaging::probe(w.state.slotFile(Slot::Right));
    ASSERT_TRUE(probed.ok());
    EXPECT_EQ(probed->width, 810);
    EXPECT_EQ(right.controlMode(), ControlMode::cmPanning);
    EXPECT_EQ(w.frame.state(Slot::Right), SlotState::Ready);

    // Row arrangement: never asked.
    chooseArrangement(w.state.settings, Arrangement::Row);
    w.doc(Slot::Right).setPicture(positionPicture(300, 200));
    w.controller.saveCrop(Slot::Right);
    EXPECT_TRUE(w.messages.shown.empty());

    // An empty view skips the comparison and fails.
    chooseArrangement(w.state.settings, Arrangement::Stacked);
    w.messages.answers = {true};
    w.controller.clear(Slot::Right);
    w.messages.clear();
    w.frame.stateCalls.clear();
    runHandler(w.messages, [&] { w.controller.saveCrop(Slot::Right); });
    EXPECT_EQ(w.messages.all(), QStringList({"general: Input image is empty."}));
    EXPECT_FALSE(QFileInfo::exists(w.state.slotFile(Slot::Right)));
    EXPECT_TRUE(w.frame.stateCalls.empty());
}

TEST(SlotController, SaveTargets) {
    test::SlotWorld w;
    SlotDocument& middle = w.doc(Slot::Middle);
    middle.setPicture(positionPicture(320, 240));

    w.controller.saveCrop(Slot::Middle);
    EXPECT_EQ(imaging::probe(w.state.slotFile(Slot::Middle))->width, 320);
    EXPECT_FALSE(QFileInfo::exists(w.state.combinedFile()));

    // Single-image mode: into komplett.jpg, mitte.jpg untouched.
    chooseArrangement(w.state.settings, Arrangement::Single);
    QFile mitte(w.state.slotFile(Slot::Middle));
    ASSERT_TRUE(mitte.open(QIODevice::ReadOnly));
    const QByteArray before = mitte.readAll();
    mitte.close();
    middle.setPicture(positionPicture(100, 80));
    w.controller.saveCrop(Slot::Middle);
    EXPECT_EQ(imaging::probe(w.state.combinedFile())->width, 100);
    ASSERT_TRUE(mitte.open(QIODevice::ReadOnly));
    EXPECT_EQ(mitte.readAll(), before);
    EXPECT_EQ(w.frame.state(Slot::Middle), SlotState::Ready);

    // Written at quality 100: the pixels come back nearly unchanged.
    auto back = imaging::decode(w.state.combinedFile());
    ASSERT_TRUE(back.ok());
    const QRgb got = back->image().pixel(50, 40);
    EXPECT_NEAR(qRed(got), 50, 4);
    EXPECT_NEAR(qGreen(got), 40, 4);
}

TEST(SlotController, RestoreBringsBackOnlyTheSlotFilesThatExist) {
    test::SlotWorld w;
    test::writeJpeg(w.state.slotFile(Slot::Right), 900, 1200);
    w.controller.armCrop(Slot::Right);
    w.view(Slot::Right).setControlMode(ControlMode::cmPanning);
    for (Slot slot : kAllSlots)
        w.controller.restoreSlot(slot);
    EXPECT_EQ(w.frame.state(Slot::Left), SlotState::NotLoaded);
    EXPECT_EQ(w.frame.state(Slot::Middle), SlotState::NotLoaded);
    EXPECT_EQ(w.frame.state(Slot::Right), SlotState::Ready);
    SlotView& v = w.view(Slot::Right);
    EXPECT_EQ(w.doc(Slot::Right).picture().height(), 1200);
    EXPECT_FLOAT_EQ(v.scalePercent(), 100.0f * 679 / 1200);
    EXPECT_EQ(v.controlMode(), ControlMode::cmNone);
    EXPECT_EQ(w.crop().viewFactor, 100.0L / (long double)v.scalePercent());
    EXPECT_FALSE(w.crop().armed);
    EXPECT_EQ(w.doc(Slot::Right).source(), w.state.slotFile(Slot::Right));
    EXPECT_TRUE(w.doc(Slot::Left).source().isEmpty());
    EXPECT_EQ(panel(w, Panel::Size), "Bildgröße : 900x1200 Pixel");
    EXPECT_EQ(panel(w, Panel::Selection), "Ausschnittgröße : ---");
    EXPECT_FALSE(w.view(Slot::Left).hasPicture());
    EXPECT_TRUE(w.frame.switches.empty());

    // An unreadable slot file ends the restore with the library's message:
    // not a picture at all, or a JPEG cut in half.
    w.dir.write("temp/links.jpg", QByteArray("no picture"));
    const QByteArray whole = w.dir.read("temp/rechts.jpg");
    w.dir.write("temp/mitte.jpg", whole.left(whole.size() / 2));
    w.frame.stateCalls.clear();
    runHandler(w.messages, [&] { w.controller.restoreSlot(Slot::Left); });
    runHandler(w.messages, [&] { w.controller.restoreSlot(Slot::Middle); });
    EXPECT_EQ(w.messages.texts_of("general").size(), 2)
        << w.messages.all().join('\n').toStdString();
    EXPECT_FALSE(w.view(Slot::Left).hasPicture());
    EXPECT_FALSE(w.view(Slot::Middle).hasPicture());
    EXPECT_TRUE(w.frame.stateCalls.empty());
}

TEST(SlotController, MenuItemsRunThroughTheGeneralErrorDisplay) {
    test::SlotWorld w;
    w.controller.menuItem(Slot::Left, 2)->trigger(); // turn an empty slot
    w.controller.menuItem(Slot::Left, 7)->trigger(); // save an empty slot
    EXPECT_EQ(w.messages.texts_of("general"),
              QStringList({"Input image is empty.", "Input image is empty."}));
}

// A restore reads the slot file once: the size panel 1 tells and the picture
// the slot shows come from the same bytes, even when the file is written over
// between the two (here the moment panel 1 is written).
TEST(SlotController, RestoreShowsThePictureWhoseSizeItTold) {
    struct OverwritingStatus : test::FakeStatus {
        std::function<void()> onSize;
        void setPanelText(Panel panel, const QString& text) override {
            FakeStatus::setPanelText(panel, text);
            if (panel == Panel::Size && onSize)
                std::exchange(onSize, nullptr)();
        }
    };
    test::SlotWorld w;
    const QString file = w.state.slotFile(Slot::Left);
    test::writeJpeg(file, 640, 480, qRgb(200, 0, 0), 100);
    OverwritingStatus status;
    status.onSize = [&] { test::writeJpeg(file, 300, 900, qRgb(0, 0, 200), 100); };
    test::FakeHost host;
    SlotController controller(AppContext{w.state, w.messages, status, w.frame}, host.parts());

    controller.restoreSlot(Slot::Left);
    EXPECT_TRUE(w.messages.shown.empty()) << w.messages.all().join('\n').toStdString();
    ASSERT_FALSE(status.onSize); // the file was written over
    EXPECT_EQ(status.panelText(Panel::Size), "Bildgröße : 640x480 Pixel");
    const imaging::Picture& shown = host.documents[Slot::Left].picture();
    EXPECT_EQ(QSize(shown.width(), shown.height()), QSize(640, 480));
    EXPECT_GT(qRed(shown.image().pixel(10, 10)), 150);
}
