#include "compose_command.h"

#include "combine/combiner.h"
#include "core/cli.h"
#include "core/filewriter.h"
#include "core/messages.h"
#include "core/readfile.h"
#include "core/result.h"
#include "core/scratch.h"

#include <QDir>
#include <QFile>

#include <limits>
#include <optional>
#include <vector>

namespace triptona::combine {

const CliSyntax kComposeSyntax{
    .synopsis = QStringLiteral("compose [--left DATEI] [--middle DATEI] [--right DATEI]"),
    .details = QStringLiteral(
        "          [--arrangement row|stacked|single] [--adapt yes|no] [--max-edge N]\n"
        "          [--yes] [--out ZIEL.jpg]"),
    .summary = QStringLiteral("Setzt bis zu drei Teilbilder zum kombinierten Bild zusammen"),
    .help = {{QStringLiteral("--left DATEI"), QStringLiteral("das linke Teilbild (JPEG)")},
             {QStringLiteral("--middle DATEI"),
              QStringLiteral("das mittlere Teilbild; bei single das eine Bild")},
             {QStringLiteral("--right DATEI"), QStringLiteral("das rechte Teilbild")},
             {QStringLiteral("--arrangement row|stacked|single"),
              QStringLiteral("row: nebeneinander (ohne Angabe); stacked: links und rechts "
                             "übereinander neben der Mitte; single: nur ein Bild")},
             {QStringLiteral("--adapt yes|no"),
              QStringLiteral("\"immer Höhe ausgleichen\": yes (ohne Angabe) oder no")},
             {QStringLiteral("--max-edge N"),
              QStringLiteral(
                  "die eingestellte Ausgabebreite in Bildpunkten, ohne Angabe 640; "
                  "ein Gesamtbild, das nicht mindestens 100 breiter ist, wird abgelehnt")},
             {QStringLiteral("--yes"),
              QStringLiteral("beantwortet die Fragen des Programms mit Ja (ohne: Nein); Fragen "
                             "und Meldungen stehen mit der Antwort auf der Fehlerausgabe")},
             {QStringLiteral("--out ZIEL.jpg"),
              QStringLiteral("wohin das kombinierte Bild geschrieben wird (eine vorhandene Datei "
                             "wird ersetzt); ohne Angabe wird es nur zusammengesetzt")}},
    .output = QStringLiteral(
        "BREITExHÖHE des kombinierten Bildes und die Breite des linken Teils (für "
        "export --anchor). Lehnt das Programm das Zusammensetzen ab, endet es mit Code 3."),
    .flags = {QStringLiteral("yes")},
    .values = {QStringLiteral("left"), QStringLiteral("middle"), QStringLiteral("right"),
               QStringLiteral("arrangement"), QStringLiteral("adapt"), QStringLiteral("max-edge"),
               QStringLiteral("out")}};

namespace {

// A file given on the command line and its copy in the scratch workspace.
struct ScratchCopy {
    QString given;
    QString copy;
};

// text with every mention of a scratch copy replaced by the given file it was
// made from: the user knows the files he named, not the scratch folder.
QString namingGivenFiles(QString text, const std::vector<ScratchCopy>& copies) {
    for (const ScratchCopy& c : copies) {
        const QString given = QDir::toNativeSeparators(c.given);
        text.replace(QDir::toNativeSeparators(c.copy), given);
        text.replace(c.copy, given);
    }
    return text;
}

// Answers every question the same way and prints what the program would show.
class ConsoleMessages : public Messages {
public:
    ConsoleMessages(QTextStream& err, bool yes) : err_(err), yes_(yes) {}
    void information(const QString& text) override { print(text); }
    void error(const QString& text) override { print(text); }
    void generalError(const QString& text) override {
        failed = true;
        print(withFinalStop(text));
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }

    bool failed = false;             // the general error display was shown
    std::vector<ScratchCopy> copies; // named as given in every text

protected:
    bool askYesNo(const QString& text, DefaultButton) override {
        print(text + (yes_ ? QStringLiteral(" -> Ja") : QStringLiteral(" -> Nein")));
        return yes_;
    }

private:
    void print(const QString& text) {
        err_ << namingGivenFiles(text, copies) << '\n';
        err_.flush();
    }
    QTextStream& err_;
    bool yes_;
};

class NullFrame : public Frame {
public:
    void showSlotState(Slot, SlotState) override {}
    void activatePage(Page page) override { page_ = page; }
    Page activePage() const override { return page_; }
    void setBusy(bool) override {}
    void processEvents() override {}

private:
    Page page_ = Page::Combined;
};

class MemoryPanels : public StatusPanels {
public:
    void setPanelText(Panel panel, const QString& text) override {
        texts_[static_cast<std::size_t>(panel)] = text;
    }
    QString panelText(Panel panel) const override {
        return texts_[static_cast<std::size_t>(panel)];
    }
    // No folder is shown here.
    void setNote(const QString&, const QString&) override {}

private:
    std::array<QString, 3> texts_;
};

// The arrangement an --arrangement value names; nothing for an unknown one.
std::optional<Arrangement> arrangementNamed(const QString& name) {
    static const std::pair<QLatin1String, Arrangement> kNames[] = {
        {QLatin1String("row"), Arrangement::Row},
        {QLatin1String("stacked"), Arrangement::Stacked},
        {QLatin1String("single"), Arrangement::Single},
    };
    for (const auto& [text, arrangement] : kNames)
        if (name == text)
            return arrangement;
    return std::nullopt;
}

struct Options {
    std::array<QString, 3> files; // left, middle, right
    Arrangement arrangement = Arrangement::Row;
    bool adapt = true;
    int maxEdge = 640;
    bool yes = false;
    QString out;
};

// The options of one call; nullopt after a usage error (printed on err).
std::optional<Options> parse(const CliArgs& args, QTextStream& err) {
    Options o;
    o.files = {args.value(QStringLiteral("left")), args.value(QStringLiteral("middle")),
               args.value(QStringLiteral("right"))};
    o.yes = args.has(QStringLiteral("yes"));
    o.out = args.value(QStringLiteral("out"));
    if (args.has(QStringLiteral("arrangement"))) {
        const QString name = args.value(QStringLiteral("arrangement"));
        const std::optional<Arrangement> arrangement = arrangementNamed(name);
        if (!arrangement) {
            usageError(kComposeSyntax, QStringLiteral("Unbekannte Anordnung: %1").arg(name), err);
            return std::nullopt;
        }
        o.arrangement = *arrangement;
    }
    if (args.has(QStringLiteral("adapt"))) {
        const QString adapt = args.value(QStringLiteral("adapt"));
        if (adapt != QLatin1String("yes") && adapt != QLatin1String("no")) {
            usageError(kComposeSyntax, QStringLiteral("--adapt erwartet yes oder no"), err);
            return std::nullopt;
        }
        o.adapt = adapt == QLatin1String("yes");
    }
    const std::optional<int> maxEdge =
        intOption(args, kComposeSyntax, QStringLiteral("max-edge"), 0,
                  std::numeric_limits<int>::max(), err, o.maxEdge);
    if (!maxEdge)
        return std::nullopt;
    o.maxEdge = *maxEdge;
    return o;
}

// Puts a copy of the given picture into the scratch folder. Only a regular
// file is read (a FIFO given as a picture would block the copy forever); a
// failure names the given file, not the scratch copy.
void copyIntoScratch(const QString& given, const QString& scratchFile) {
    if (const auto error = replaceFile(scratchFile, must(readRegularFile(given))))
        throw Failure(QStringLiteral("Datei \"%1\" kann nicht in den Arbeitsordner kopiert "
                                     "werden. %2")
                          .arg(QDir::toNativeSeparators(given), error->reason));
}

} // namespace

int runComposeCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const CliArgs cli = parseCli(args, kComposeSyntax, out, err);
    if (cli.stop)
        return exitStatus(*cli.stop);
    const std::optional<Options> options = parse(cli, err);
    if (!options) {
        err.flush();
        return exitStatus(ExitCode::Usage);
    }
    const bool single = options->arrangement == Arrangement::Single;

    // Named and locked so that the next run removes it when this one is killed.
    const ScratchFolder scratch(QStringLiteral("compose"));
    if (!scratch.isValid()) {
        err << "Kein Arbeitsordner in \"" << QDir::toNativeSeparators(QDir::tempPath())
            << "\": " << scratch.errorString() << '\n';
        return exitStatus(ExitCode::Failed);
    }
    SharedState state;
    state.folders = ProgramFolders::portable(scratch.path());
    state.starting = false;
    state.settings.alwaysEqualiseHeights = options->adapt;
    chooseArrangement(state.settings, options->arrangement);

    ConsoleMessages messages(err, options->yes);
    MemoryPanels panels;
    NullFrame frame;
    AppContext context{state, messages, panels, frame};
    NullCombineViews views;
    CombinedDocument document;
    CombineState combineState;
    Combiner combiner(context, views, document, combineState);

    bool composed = false;
    runHandler(messages, [&] {
        if (const auto error = makeFolders(workspacePath(state.folders.workDir, QString())))
            throw Failure(QStringLiteral("Arbeitsordner kann nicht angelegt werden. ") +
                          error->reason);
        for (Slot slot : kAllSlots) {
            const QString& given = options->files[static_cast<std::size_t>(index(slot))];
            if (given.isEmpty())
                continue;
            // The saved middle crop of single-image mode is the combined file.
            const bool asCombined = single && slot == Slot::Middle;
            const QString copy = asCombined ? state.combinedFile() : state.slotFile(slot);
            messages.copies.push_back({given, copy});
            copyIntoScratch(given, copy);
        }
        combiner.combineOnPageOpen(options->maxEdge);
        if (!combineState.subImagesFound || !combineState.combineOk)
            return; // refused; the message is out already

        const imaging::ProbeInfo info = must(imaging::probe(state.combinedFile()));
        // Replaced in one step: a full disk or a kill leaves the old output.
        if (!options->out.isEmpty())
            must(writeFileAtomically(options->out, must(readRegularFile(state.combinedFile()))));
        out << info.width << 'x' << info.height << ' ' << combineState.leftPartWidth << '\n';
        out.flush();
        composed = true;
    });
    err.flush();
    if (composed)
        return exitStatus(ExitCode::Done);
    return exitStatus(messages.failed ? ExitCode::Failed : ExitCode::Refused);
}

} // namespace triptona::combine
