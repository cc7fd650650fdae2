#include "compose_command.h"

#include "combine/combiner.h"
#include "core/filewriter.h"
#include "core/messages.h"
#include "core/readfile.h"
#include "core/result.h"
#include "core/scratch.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <vector>

namespace triptona::combine {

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

  private:
    std::array<QString, 3> texts_;
};

struct Options {
    std::array<QString, 3> files; // left, middle, right
    QString arrangement = QStringLiteral("row");
    bool adapt = true;
    int maxEdge = 640;
    bool yes = false;
    QString out;
};

const char* const kUsage =
    "Aufruf: triptona-cli compose [--left DATEI] [--middle DATEI] [--right DATEI]\n"
    "          [--arrangement row|stacked|single] [--adapt yes|no] [--max-edge N]\n"
    "          [--yes] [--out ZIEL.jpg]\n";

std::optional<Options> parse(const QStringList& args, QTextStream& err) {
    Options o;
    auto value = [&](int& i) -> std::optional<QString> {
        if (i + 1 >= args.size()) {
            err << args[i] << " braucht einen Wert\n";
            return std::nullopt;
        }
        return args[++i];
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--yes")) {
            o.yes = true;
            continue;
        }
        const std::optional<QString> v = value(i);
        if (!v)
            return std::nullopt;
        if (a == QLatin1String("--left")) {
            o.files[0] = *v;
        } else if (a == QLatin1String("--middle")) {
            o.files[1] = *v;
        } else if (a == QLatin1String("--right")) {
            o.files[2] = *v;
        } else if (a == QLatin1String("--arrangement")) {
            if (*v != QLatin1String("row") && *v != QLatin1String("stacked") &&
                *v != QLatin1String("single")) {
                err << "Unbekannte Anordnung: " << *v << '\n';
                return std::nullopt;
            }
            o.arrangement = *v;
        } else if (a == QLatin1String("--adapt")) {
            if (*v != QLatin1String("yes") && *v != QLatin1String("no")) {
                err << "--adapt erwartet yes oder no\n";
                return std::nullopt;
            }
            o.adapt = *v == QLatin1String("yes");
        } else if (a == QLatin1String("--max-edge")) {
            bool ok = false;
            o.maxEdge = v->toInt(&ok);
            if (!ok || o.maxEdge < 0) {
                err << "--max-edge erwartet eine Pixelzahl\n";
                return std::nullopt;
            }
        } else if (a == QLatin1String("--out")) {
            o.out = *v;
        } else {
            err << "Unbekannte Option: " << a << '\n';
            return std::nullopt;
        }
    }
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
    const std::optional<Options> options = parse(args, err);
    if (!options) {
        err << kUsage;
        err.flush();
        return 2;
    }
    const bool single = options->arrangement == QLatin1String("single");

    // Named and locked so that the next run removes it when this one is killed.
    const ScratchFolder scratch(QStringLiteral("compose"));
    if (!scratch.isValid()) {
        err << "Kein Arbeitsordner: " << scratch.errorString() << '\n';
        return 1;
    }
    SharedState state;
    state.Folders = ProgramFolders::portable(scratch.path());
    state.Starting = false;
    state.MaxEdge = options->maxEdge;
    state.settings.adapt = options->adapt;
    state.settings.einBild = single;
    state.settings.Format = options->arrangement != QLatin1String("stacked");

    ConsoleMessages messages(err, options->yes);
    MemoryPanels panels;
    NullFrame frame;
    AppContext context{state, messages, panels, frame};
    NullCombineViews views;
    CombineState combineState;
    Combiner combiner(context, views, combineState);

    bool composed = false;
    runHandler(messages, [&] {
        if (!QDir().mkpath(workspacePath(state.Folders.workDir, QString())))
            throw Failure(QStringLiteral("Arbeitsordner kann nicht angelegt werden"));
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
        combiner.combineOnPageOpen();
        if (!combineState.SubImagesFound || !combineState.CombineOk)
            return; // refused; the message is out already

        const imaging::ProbeInfo info = must(imaging::probe(state.combinedFile()));
        // Replaced in one step: a full disk or a kill leaves the old output.
        if (!options->out.isEmpty())
            must(writeFileAtomically(options->out, must(readRegularFile(state.combinedFile()))));
        out << info.width << 'x' << info.height << ' ' << combineState.LeftPartWidth << '\n';
        out.flush();
        composed = true;
    });
    err.flush();
    if (composed)
        return 0;
    return messages.failed ? 1 : 3;
}

} // namespace triptona::combine
