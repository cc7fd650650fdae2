#include "compose_command.h"

#include "combine/composition.h"
#include "core/cli.h"
#include "core/filewriter.h"
#include "core/messages.h"
#include "core/readfile.h"
#include "core/result.h"
#include "core/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <limits>
#include <optional>
#include <vector>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Combine)
};

} // namespace

namespace triptona::combine {

const CliSyntax kComposeSyntax{
    .synopsis = QT_TRANSLATE_NOOP("Cli", "compose [--left DATEI] [--middle DATEI] [--right DATEI]"),
    .details = QT_TRANSLATE_NOOP(
        "Cli", "          [--arrangement row|stacked|single] [--adapt yes|no] [--max-edge N]\n"
               "          [--yes] [--out ZIEL.jpg]"),
    .summary =
        QT_TRANSLATE_NOOP("Cli", "Setzt bis zu drei Teilbilder zum kombinierten Bild zusammen"),
    .help = {{QT_TRANSLATE_NOOP("Cli", "--left DATEI"),
              QT_TRANSLATE_NOOP("Cli", "das linke Teilbild (JPEG, HEIC, TIFF oder PNG)")},
             {QT_TRANSLATE_NOOP("Cli", "--middle DATEI"),
              QT_TRANSLATE_NOOP("Cli", "das mittlere Teilbild; bei single das eine Bild")},
             {QT_TRANSLATE_NOOP("Cli", "--right DATEI"),
              QT_TRANSLATE_NOOP("Cli", "das rechte Teilbild")},
             {QT_TRANSLATE_NOOP("Cli", "--arrangement row|stacked|single"),
              QT_TRANSLATE_NOOP("Cli",
                                "row: nebeneinander (ohne Angabe); stacked: links und rechts "
                                "übereinander neben der Mitte; single: nur ein Bild")},
             {QT_TRANSLATE_NOOP("Cli", "--adapt yes|no"),
              QT_TRANSLATE_NOOP("Cli", "\"immer Höhe ausgleichen\": yes (ohne Angabe) oder no")},
             {QT_TRANSLATE_NOOP("Cli", "--max-edge N"),
              QT_TRANSLATE_NOOP(
                  "Cli", "die eingestellte Ausgabebreite in Bildpunkten, ohne Angabe 640; "
                         "ein Gesamtbild, das nicht mindestens 100 breiter ist, wird abgelehnt")},
             {QT_TRANSLATE_NOOP("Cli", "--yes"),
              QT_TRANSLATE_NOOP("Cli",
                                "beantwortet die Fragen des Programms mit Ja (ohne: Nein); Fragen "
                                "und Meldungen stehen mit der Antwort auf der Fehlerausgabe")},
             {QT_TRANSLATE_NOOP("Cli", "--out ZIEL.jpg"),
              QT_TRANSLATE_NOOP(
                  "Cli", "wohin das kombinierte Bild geschrieben wird (eine vorhandene Datei "
                         "wird ersetzt); ohne Angabe wird es nur zusammengesetzt")}},
    .output = QT_TRANSLATE_NOOP(
        "Cli", "BREITExHÖHE des kombinierten Bildes und die Breite des linken Teils (für "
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

// Where compose tells what the program would show: every message and every
// question with its answer (Yes with --yes, else No) on err, naming the given
// files instead of their scratch copies.
class Console {
public:
    Console(QTextStream& err, bool yes) : err_(err), yes_(yes) {}
    void say(const QString& text) {
        err_ << namingGivenFiles(text, copies) << '\n';
        err_.flush();
    }
    bool ask(const QString& question) {
        say(question + (yes_ ? Text::tr(" -> Ja") : Text::tr(" -> Nein")));
        return yes_;
    }

    std::vector<ScratchCopy> copies; // named as given in every text

private:
    QTextStream& err_;
    bool yes_;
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
            usageError(kComposeSyntax, Text::tr("Unbekannte Anordnung: %1").arg(name), err);
            return std::nullopt;
        }
        o.arrangement = *arrangement;
    }
    if (args.has(QStringLiteral("adapt"))) {
        const QString adapt = args.value(QStringLiteral("adapt"));
        if (adapt != QLatin1String("yes") && adapt != QLatin1String("no")) {
            usageError(kComposeSyntax, Text::tr("--adapt erwartet yes oder no"), err);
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
    if (const Status copied = replaceFile(scratchFile, must(readRegularFile(given))); !copied)
        throw Failure(Text::tr("Datei \"%1\" kann nicht in den Arbeitsordner kopiert "
                               "werden. %2")
                          .arg(QDir::toNativeSeparators(given), copied.message()));
}

// What opening the combined-image page does with the files: the presence
// check, the preflight, then the arrangement's composition into the combined
// file (single-image mode shows the combined file as it is) and the offer to
// delete the slot files. The left part's width of the combined picture;
// nothing when the program refused (its message is out already).
std::optional<int> composeFiles(const CombineFiles& files, const Options& options,
                                Console& console) {
    if (!findSubImages(files, options.arrangement).found) {
        console.say(noSubImagesText());
        return std::nullopt;
    }
    const Checked checked = checkSubImages(files, options.arrangement, options.maxEdge);
    bool passed = true;
    if (checked.refused()) {
        console.say(checked.refusal);
        passed = false;
    }
    // Asked even after a width refusal; a Yes cannot undo it.
    if (!checked.heightQuestion.isEmpty() && !console.ask(checked.heightQuestion))
        passed = false;
    if (!passed)
        return std::nullopt;

    int leftPartWidth = 0; // the single picture has no left part
    if (options.arrangement == Arrangement::Single) {
        // Shown as the combined file holds it: it must decode.
        must(imaging::decode(files.combined));
    } else {
        const Preflight& p = checked.numbers;
        bool equalise = false;
        if (options.arrangement == Arrangement::Row) {
            switch (equaliseStep(p.maxHeight - p.minHeight, options.adapt)) {
            case EqualiseStep::Keep: break;
            case EqualiseStep::Equalise: equalise = true; break;
            case EqualiseStep::Ask: equalise = console.ask(equaliseQuestionText()); break;
            }
        }
        const Result<Layout> planned =
            planComposition(options.arrangement, checked.read.sizes, equalise, p.targetHeight);
        if (!planned.ok()) {
            console.say(planned.message());
            return std::nullopt;
        }
        must(writeCombinedFile(drawComposition(checked.read, *planned), files.combined,
                               compositionScales(checked.read, *planned)));
        leftPartWidth = planned->leftPartWidth;
    }
    if (anySlotFile(files) && console.ask(deletionQuestionText()))
        for (Slot slot : kAllSlots)
            deleteSlotFile(files, slot);
    return leftPartWidth;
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
        err << Text::tr("Kein Arbeitsordner in \"%1\": %2")
                   .arg(QDir::toNativeSeparators(QDir::tempPath()), scratch.errorString())
            << '\n';
        return exitStatus(ExitCode::Failed);
    }
    const QString workDir = ProgramFolders::portable(scratch.path()).workDir;

    Console console(err, options->yes);
    const CombineFiles files = CombineFiles::inWorkspace(workDir);

    bool composed = false;
    const std::optional<QString> failure = failureOf([&] {
        if (const Status made = makeFolders(workspacePath(workDir, QString())); !made)
            throw Failure(
                Text::tr("Arbeitsordner kann nicht angelegt werden. %1").arg(made.message()));
        for (Slot slot : kAllSlots) {
            const QString& given = options->files[static_cast<std::size_t>(index(slot))];
            if (given.isEmpty())
                continue;
            // The saved middle crop of single-image mode is the combined file.
            const bool asCombined = single && slot == Slot::Middle;
            const QString& copy = asCombined ? files.combined : files.slotFile(slot);
            console.copies.push_back({given, copy});
            copyIntoScratch(given, copy);
        }
        const std::optional<int> leftPartWidth = composeFiles(files, *options, console);
        if (!leftPartWidth)
            return; // refused; the message is out already

        const imaging::ProbeInfo info = must(imaging::probe(files.combined));
        // Replaced in one step: a full disk or a kill leaves the old output.
        if (!options->out.isEmpty())
            must(writeFileAtomically(options->out, must(readRegularFile(files.combined))));
        out << info.width << 'x' << info.height << ' ' << *leftPartWidth << '\n';
        out.flush();
        composed = true;
    });
    if (failure)
        console.say(withFinalStop(*failure));
    err.flush();
    if (composed)
        return exitStatus(ExitCode::Done);
    // Not composed: a failure, or else a refusal the checks told.
    return exitStatus(exitCodeOf(failure ? ErrorKind::Failed : ErrorKind::Refused));
}

} // namespace triptona::combine
