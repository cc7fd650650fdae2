// Every triptona-cli subcommand against the one exit-code table: a usage
// error, a missing file and, where the program has rules, a refusal.

#include "browse/thumbscommand.h"
#include "combine/compose_command.h"
#include "core/cli.h"
#include "imaging/commands.h"
#include "output/commands.h"
#include "slots/crop_command.h"
#include "tests/output/fakes.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace triptona {
namespace {

using CommandFn = int (*)(const QStringList&, QTextStream&, QTextStream&);

struct Case {
    const char* what;
    CommandFn command;
    QStringList args; // $IN picture, $NOISE incompressible picture, $MISSING no file,
                      // $OUT target, $DIR folder, $NOWHERE file in a missing folder
    ExitCode expected;
};

const QStringList kEdge{"--edge", "640", "--limit", "0"};
const QStringList kSave{"--outdir", "$DIR", "--alias", "Mia", "--genus", "Ammonit"};

const Case kCases[] = {
    {"probe unknown option", imaging::runProbeCommand, {"--bogus", "$IN"}, ExitCode::Usage},
    {"probe no file", imaging::runProbeCommand, {}, ExitCode::Usage},
    {"probe missing file", imaging::runProbeCommand, {"$MISSING"}, ExitCode::Failed},

    {"decode unknown option",
     imaging::runDecodeCommand,
     {"$IN", "--out", "$OUT", "--bogus"},
     ExitCode::Usage},
    {"decode missing value", imaging::runDecodeCommand, {"$IN", "--out"}, ExitCode::Usage},
    {"decode no file", imaging::runDecodeCommand, {"--out", "$OUT"}, ExitCode::Usage},
    {"decode missing file",
     imaging::runDecodeCommand,
     {"$MISSING", "--out", "$OUT"},
     ExitCode::Failed},
    {"decode write failed",
     imaging::runDecodeCommand,
     {"$IN", "--out", "$NOWHERE"},
     ExitCode::Failed},

    {"thumbs unknown option",
     browse::runThumbsCommand,
     {"$DIR", "--size", "50", "--bogus", "x"},
     ExitCode::Usage},
    {"thumbs missing value", browse::runThumbsCommand, {"$DIR", "--size"}, ExitCode::Usage},
    {"thumbs no folder", browse::runThumbsCommand, {"--size", "50"}, ExitCode::Usage},
    {"thumbs missing folder",
     browse::runThumbsCommand,
     {"$MISSING", "--size", "50"},
     ExitCode::Failed},

    {"compose unknown option", combine::runComposeCommand, {"--bogus", "x"}, ExitCode::Usage},
    {"compose missing value", combine::runComposeCommand, {"--left"}, ExitCode::Usage},
    {"compose missing file", combine::runComposeCommand, {"--left", "$MISSING"}, ExitCode::Failed},
    {"compose nothing to combine",
     combine::runComposeCommand,
     {"--arrangement", "row"},
     ExitCode::Refused},

    {"crop unknown option",
     subimages::runCropCommand,
     {"$IN", "--rect", "0,0,5,5", "--out", "$OUT", "--bogus"},
     ExitCode::Usage},
    {"crop missing value", subimages::runCropCommand, {"$IN", "--rect"}, ExitCode::Usage},
    {"crop no file",
     subimages::runCropCommand,
     {"--rect", "0,0,5,5", "--out", "$OUT"},
     ExitCode::Usage},
    {"crop missing file",
     subimages::runCropCommand,
     {"$MISSING", "--rect", "0,0,5,5", "--out", "$OUT"},
     ExitCode::Failed},
    {"crop rectangle outside",
     subimages::runCropCommand,
     {"$IN", "--rect", "100,100,200,200", "--out", "$OUT"},
     ExitCode::Refused},

    {"export unknown option", output::runExportCommand,
     QStringList{"$IN", "--out", "$OUT", "--bogus", "1"} + kEdge, ExitCode::Usage},
    {"export missing value", output::runExportCommand,
     QStringList{"$IN"} + kEdge + QStringList{"--out"}, ExitCode::Usage},
    {"export missing option", output::runExportCommand, {"$IN", "--edge", "640"}, ExitCode::Usage},
    {"export bad number",
     output::runExportCommand,
     {"$IN", "--edge", "x", "--limit", "80", "--out", "$OUT"},
     ExitCode::Usage},
    {"export no file", output::runExportCommand, QStringList{"--out", "$OUT"} + kEdge,
     ExitCode::Usage},
    {"export missing file", output::runExportCommand,
     QStringList{"$MISSING", "--out", "$OUT"} + kEdge, ExitCode::Failed},
    {"export write failed", output::runExportCommand,
     QStringList{"$IN", "--out", "$NOWHERE"} + kEdge, ExitCode::Failed},
    {"export limit unreachable",
     output::runExportCommand,
     {"$NOISE", "--edge", "640", "--limit", "1", "--out", "$OUT"},
     ExitCode::Refused},

    {"save unknown option", output::runSaveCommand,
     QStringList{"$IN", "--bogus", "1"} + kSave + kEdge, ExitCode::Usage},
    {"save missing value", output::runSaveCommand,
     QStringList{"$IN"} + kEdge + kSave + QStringList{"--size"}, ExitCode::Usage},
    {"save missing genus", output::runSaveCommand,
     QStringList{"$IN", "--outdir", "$DIR", "--alias", "Mia"} + kEdge, ExitCode::Usage},
    {"save no file", output::runSaveCommand, kSave + kEdge, ExitCode::Usage},
    {"save missing file", output::runSaveCommand, QStringList{"$MISSING"} + kSave + kEdge,
     ExitCode::Failed},
    {"save write failed", output::runSaveCommand,
     QStringList{"$IN", "--outdir", "$NOWHERE", "--alias", "Mia", "--genus", "A"} + kEdge,
     ExitCode::Failed},
    {"save unsafe alias", output::runSaveCommand,
     QStringList{"$IN", "--outdir", "$DIR", "--alias", "../x", "--genus", "A"} + kEdge,
     ExitCode::Refused},
    {"save unsafe field", output::runSaveCommand,
     QStringList{"$IN", "--locality", "a/b"} + kSave + kEdge, ExitCode::Refused},
    {"save limit unreachable", output::runSaveCommand,
     QStringList{"$NOISE", "--edge", "640", "--limit", "1"} + kSave, ExitCode::Refused},
};

TEST(CliExitCodes, EverySubcommandFollowsTheTable) {
    test::TempDir dir;
    const QString in = dir.file("in.jpg");
    const QString noise = dir.file("noise.jpg");
    ASSERT_TRUE(imaging::encodeToFile(test::gradientPicture(64, 48), in, {}).ok());
    ASSERT_TRUE(
        imaging::encodeToFile(test::noisePicture(300, 300, 127), noise, {.quality = 95}).ok());
    const QString out = dir.file("out/o.jpg");
    const QString folder = dir.path() + "/stored";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString nowhere = dir.path() + "/kein/o.jpg";

    for (const Case& c : kCases) {
        QStringList args;
        for (QString a : c.args) {
            a.replace("$IN", in)
                .replace("$NOISE", noise)
                .replace("$MISSING", dir.file("fehlt.jpg"));
            a.replace("$OUT", out).replace("$DIR", folder);
            a.replace("$NOWHERE", nowhere);
            args << a;
        }
        QString outText, errText;
        QTextStream outStream(&outText), errStream(&errText);
        const int status = c.command(args, outStream, errStream);
        outStream.flush();
        errStream.flush();
        EXPECT_EQ(status, exitStatus(c.expected)) << c.what << "\n" << errText.toStdString();
        EXPECT_FALSE(errText.isEmpty()) << c.what;
        // A usage error says what is wrong and how to call, in the program's language.
        EXPECT_TRUE(c.expected != ExitCode::Usage || errText.contains("Aufruf: triptona-cli "))
            << c.what << "\n"
            << errText.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.what;
        EXPECT_TRUE(QDir(folder).isEmpty()) << c.what;
    }
}

TEST(CliExitCodes, HelpGoesToOutAndSucceeds) {
    const CommandFn commands[] = {imaging::runProbeCommand,  imaging::runDecodeCommand,
                                  browse::runThumbsCommand,  combine::runComposeCommand,
                                  subimages::runCropCommand, output::runExportCommand,
                                  output::runSaveCommand};
    for (const CommandFn command : commands) {
        QString outText, errText;
        QTextStream outStream(&outText), errStream(&errText);
        EXPECT_EQ(command({"--help"}, outStream, errStream), exitStatus(ExitCode::Done));
        outStream.flush();
        EXPECT_TRUE(outText.startsWith("Aufruf: triptona-cli ")) << outText.toStdString();
    }
}

} // namespace
} // namespace triptona
