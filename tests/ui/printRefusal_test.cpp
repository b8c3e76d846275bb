// Every print command on printer queues of the system's print system that refuse
// documents: one box names the queue, why, and the queue's own reason, proposes another
// printer, nothing is left in the queue, and the program goes on (the same command
// tells it again the next time).
#include "core/appState.h"
#include "core/draws/dbCombs.h"
#include "core/errors.h"
#include "core/printing/modPrinter.h"
#include "core/selector.h"
#include "games/gameDef.h"
#include "games/gameFixtures.h"
#include "pdfTools.h"
#include "statistics/statFixture.h"
#include "statistics/statReport.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "ui/printing/QtPrinterCanvas.h"
#include "ui/services/QtServices.h"

#include <gtest/gtest.h>

#include <QPrinterInfo>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace qv::ui {
namespace {

// Queues the test command adds with scripts/cups-pdf.sh, each left in a refusing state.
struct RefusingQueue {
    const char* name;
    const char* state;  // the script's argument
    const char* cause;   // what the box says of it
    const char* reason;  // the queue's own reason, as the script leaves it
};

const RefusingQueue kQueues[] = {
    {"quorvante-refuse", "reject", "n'accepte pas les travaux", "hors service"},
    {"quorvante-arret", "stop", "est arrêtée", "en panne"},
};

game twoGrids() { return test::gameOf({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}); }

struct PrintCommand {
    const char* name;
    std::function<void(test::FakeServices&)> run;
};

const PrintCommand kCommands[] = {
    {"drawDatabase", [](test::FakeServices&) { drawDB().PrintDB(); }},
    {"statistics",
     [](test::FakeServices&) {
         selector sel;
         ASSERT_TRUE(modStats::computeStat(1, 0, 1, 6, sel));
         modStats::printStat();
     }},
    {"gameList", [](test::FakeServices&) { twoGrids().PrintGameList(); }},
    {"gameDefinition", [](test::FakeServices&) { gameDef().printDef(); }},
    {"operatorSlips",
     [](test::FakeServices& fakes) {
         fakes.slipPreview.answers.push_back(SlipChoice{1, 2});
         twoGrids().PrintGameGrid();
     }},
    {"plainPaperSlips",
     [](test::FakeServices& fakes) {
         fakes.slipPreview.answers.push_back(SlipChoice{1, 2});
         twoGrids().PrintGameGridCanvas();
     }},
    {"calibrationPage", [](test::FakeServices&) { modPrinter::printCanvas(); }},
};

void PrintTo(const RefusingQueue& queue, std::ostream* out) { *out << queue.name; }
void PrintTo(const PrintCommand& command, std::ostream* out) { *out << command.name; }

QStringList jobsIn(const char* queue) {
    return test::runTool("lpstat", {"-o", queue}).split('\n', Qt::SkipEmptyParts);
}

// The text of error 2303, with the queue's reason when it gives one.
std::string refusalText(const std::string& queue, const std::string& cause, const std::string& reason) {
    return "Impossible d'imprimer sur l'imprimante « " + queue + " »\u00A0: elle " + cause + "." +
           (reason.empty() ? "" : "\r\nRaison donnée par l'imprimante\u00A0: « " + reason + " ».") +
           "\r\nRien n'a été imprimé.\r\nChoisissez une autre imprimante dans le menu « Configuration », « Paramètres\u00A0"
           "d'impression », puis imprimez de nouveau.";
}

bool installed(const char* queue) { return QPrinterInfo::availablePrinterNames().contains(queue); }

// Adds the queue, refusing, when it is missing; false when the print system cannot run here.
bool schedulerWithQueue(const char* queue, const char* state) {
    if (!installed(queue)) test::runTool("bash", {QV_SOURCE_DIR "/scripts/cups-pdf.sh", queue, state}, 60000);
    return test::runTool("lpstat", {"-r"}).contains("is running");
}

class PrintRefusalTest : public ::testing::TestWithParam<std::tuple<PrintCommand, RefusingQueue>> {
protected:
    static void SetUpTestSuite() { test::initStatistics(); }
    void SetUp() override {
        queue = std::get<1>(GetParam());
        if (!schedulerWithQueue(queue.name, queue.state)) GTEST_SKIP() << "the print system's scheduler cannot run here";
        ASSERT_TRUE(installed(queue.name)) << "no printer queue " << queue.name;

        Services s = installedServices();
        s.printers = &printers;
        scope.emplace(s);
        setProgramFolder(folder.path());
        test::fillDrawDB(test::kSixDraws);
        modPrinter::initPrinter();
        modPrinter::settings().currentPrinter = queue.name;
    }
    void TearDown() override {
        modPrinter::releasePrinter();
        drawDB().clear();
        // Whatever a failed run left in the queue goes: it would never print.
        test::runTool("cancel", {"-a", queue.name});
    }

    test::TempFolder folder;
    test::FakeServices fakes;
    QtPrinters printers;
    std::optional<ScopedServices> scope;
    RefusingQueue queue{};
};

TEST_P(PrintRefusalTest, OneBoxNamesTheQueueAndNothingIsQueued) {
    const PrintCommand& command = std::get<0>(GetParam());
    for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
        command.run(fakes);
        ASSERT_EQ(fakes.messages.shown.size(), attempt) << "attempt " << attempt;
        const auto& box = fakes.messages.shown.back();
        EXPECT_EQ(box.title, errorTitle(2303));
        EXPECT_EQ(box.text, refusalText(queue.name, queue.cause, queue.reason));
        EXPECT_TRUE(jobsIn(queue.name).isEmpty()) << jobsIn(queue.name).join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PrintRefusalTest, ::testing::Combine(::testing::ValuesIn(kCommands), ::testing::ValuesIn(kQueues)),
    [](const ::testing::TestParamInfo<PrintRefusalTest::ParamType>& info) {
        const std::string queue = std::get<1>(info.param).state;
        return std::string(std::get<0>(info.param).name) + "_" + queue;
    });

// A queue that takes documents while the test draws: the refusal comes from elsewhere.
// Its documents would go nowhere (the queue prints to a port no printer listens on),
// and it refuses again afterwards.
class OpenedQueueTest : public ::testing::Test {
protected:
    static constexpr const char* kQueue = "quorvante-bascule";
    void SetUp() override {
        lock.emplace(kQueue);
        if (!schedulerWithQueue(kQueue, "reject")) GTEST_SKIP() << "the print system's scheduler cannot run here";
        ASSERT_TRUE(installed(kQueue)) << "no printer queue " << kQueue;
        test::runTool("cupsaccept", {kQueue});
    }
    void TearDown() override {
        test::runTool("cupsreject", {"-r", "hors service", kQueue});
        test::runTool("cancel", {"-a", kQueue});
    }
    // The one box shown, for a document of which nothing is queued.
    void expectToldOnce(const QtPrinterCanvas& canvas, const std::string& cause, const std::string& reason) {
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].text, refusalText(kQueue, cause, reason));
        EXPECT_EQ(canvas.documentsSent(), 0);
        EXPECT_TRUE(jobsIn(kQueue).isEmpty());
    }
    // CTest runs the tests in parallel: one at a time opens and closes the queue.
    std::optional<test::PdfQueueLock> lock;
    test::FakeServices fakes;
};

// An administrator takes the printer out of service while a document is drawn: the
// print system refuses the document when it is handed over, and that is told too, with
// the reason the administrator gave.
TEST_F(OpenedQueueTest, ADocumentRefusedWhenHandedOverIsTold) {
    auto canvas = QtPrinterCanvas::forPrinter(kQueue);
    canvas->printLine("Une ligne");
    ASSERT_TRUE(fakes.messages.shown.empty());
    test::runTool("cupsreject", {"-r", "hors service", kQueue});
    canvas->endDocument();
    expectToldOnce(*canvas, "n'accepte pas les travaux", "hors service");
}

// The document cannot be spooled (the temporary folder is gone): the printer cannot be
// opened, which is told once however much is drawn on it (the queue's state is not
// the cause: no reason of its own is given).
TEST_F(OpenedQueueTest, APrinterThatCannotBeOpenedIsToldOnceADocument) {
    auto canvas = QtPrinterCanvas::forPrinter(kQueue);
    const QByteArray tempFolder = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/nonexistent/quorvante");
    canvas->printLine("Une ligne");
    canvas->rectangle(10, 10, 20, 20);
    canvas->endDocument();
    if (tempFolder.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", tempFolder);
    expectToldOnce(*canvas, "ne peut pas être ouverte", "");
}

}  // namespace
}  // namespace qv::ui
