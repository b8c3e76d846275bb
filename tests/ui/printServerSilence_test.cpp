// A print server that takes the connection and never answers (a network print server
// that hangs, named by CUPS_SERVER or the client's configuration): every question of
// printing returns within the bound, and the box names the server and what to check,
// never a queue that does not exist.
#ifdef QV_HAVE_CUPS
#include "core/appState.h"
#include "core/errors.h"
#include "core/printing/modPrinter.h"
#include "games/game.h"
#include "games/gameFixtures.h"
#include "pdfTools.h"
#include "support/FakeServices.h"
#include "support/TempFolder.h"
#include "ui/printing/QtPrinterCanvas.h"
#include "ui/printing/printQueue.h"
#include "ui/printing/printServer.h"
#include "ui/services/QtServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinterInfo>
#include <QTimer>
#include <QWidget>

#include <cups/cups.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qv::ui {
namespace {

using Clock = std::chrono::steady_clock;

// Twice the bound printing states for a question to the print server.
constexpr auto kWithinBound = std::chrono::seconds(2 * printServer::kQuestionBoundSeconds);

// A server on the loopback address that takes every connection (the system completes
// it on the listening socket) and never reads nor answers a byte.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        name_ = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~SilentServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // "127.0.0.1:port"; empty when no socket could listen.
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    std::string name_;
};

// The text of error 2304 for a printout, or for the printer dialog's list.
std::string silenceText(const std::string& server, bool printing) {
    return std::string(printing ? "Impossible d'imprimer" : "Impossible de lister les imprimantes") +
           "\u00A0: le serveur d'impression « " + server + " » ne répond pas." +
           (printing ? "\r\nRien n'a été imprimé." : "") +
           "\r\nVérifiez que ce serveur est en marche et joignable depuis cet ordinateur, et que la configuration de "
           "l'impression (variable CUPS_SERVER, fichier client.conf) nomme le bon serveur, puis " +
           (printing ? "imprimez de nouveau." : "choisissez de nouveau l'imprimante.");
}

bool schedulerRunning() { return test::runTool("lpstat", {"-r"}).contains("is running"); }

// The scheduler with the PDF queue the test command adds.
bool schedulerWithPdfQueue() {
    return schedulerRunning() && QPrinterInfo::availablePrinterNames().contains("quorvante-pdf");
}

// The real printers and their dialog; the print system's server is the silent one
// while `silence` is held (and the scheduler's again after).
class PrintServerSilenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(silent.name().empty()) << "no socket listens on the loopback address";
        Services s = installedServices();
        s.printers = &printers;
        scope.emplace(s);
        setProgramFolder(folder.path());
    }
    void TearDown() override {
        modPrinter::releasePrinter();
        cupsSetServer(nullptr);  // back to the configuration's server
    }
    void silence() { cupsSetServer(silent.name().c_str()); }
    // Runs `question`, which must return within the bound.
    void expectAnsweredInTime(const std::function<void()>& question) {
        const Clock::time_point start = Clock::now();
        question();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        EXPECT_LT(took, kWithinBound) << "the silent server held the question " << took.count() << " ms";
    }
    void expectOneBox(const std::string& text) {
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].title, errorTitle(2304));
        EXPECT_EQ(fakes.messages.shown[0].text, text);
    }

    SilentServer silent;
    test::TempFolder folder;
    test::FakeServices fakes;
    QtPrinters printers;
    std::optional<ScopedServices> scope;
};

// What the user does with printing while the server hangs: each is told at once, the
// start-up says nothing and keeps the printer the settings name.
struct PrintingStep {
    const char* name;
    std::function<void()> run;
    std::optional<bool> toldPrinting;  // the box's kind; none when there is no box
};

void PrintTo(const PrintingStep& step, std::ostream* out) { *out << step.name; }

class PrintingStepTest : public PrintServerSilenceTest, public ::testing::WithParamInterface<PrintingStep> {};

const PrintingStep kSteps[] = {
    {"printCommand", [] { modPrinter::printCanvas(); }, true},
    {"printerDialog", [] { EXPECT_FALSE(modPrinter::selectPrinter()); }, false},
    {"startUp", [] { modPrinter::initPrinter(); }, std::nullopt},
};

TEST_P(PrintingStepTest, ToldWithinTheBound) {
    ASSERT_TRUE(saveSettings("impression", {{"imprimante", "quorvante-pdf"}}));
    // A dialog shown all the same is closed, so that the step ends whatever it does.
    QTimer::singleShot(kWithinBound, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    silence();
    expectAnsweredInTime(GetParam().run);
    if (GetParam().toldPrinting) {
        expectOneBox(silenceText(silent.name(), *GetParam().toldPrinting));
    } else {
        EXPECT_TRUE(fakes.messages.shown.empty());
        EXPECT_EQ(modPrinter::settings().currentPrinter, "quorvante-pdf");
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, PrintingStepTest, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<PrintingStep>& info) { return info.param.name; });

// The question on the queue's state asked as a document begins, on a printer opened
// while the server answered: the silence is told, not a queue that does not exist.
TEST_F(PrintServerSilenceTest, TheQueueStateAskedAsADocumentBeginsIsToldWithinTheBound) {
    if (!schedulerWithPdfQueue()) GTEST_SKIP() << "the print system's scheduler or its queue quorvante-pdf is not here";
    auto canvas = QtPrinterCanvas::forPrinter("quorvante-pdf");
    silence();
    expectAnsweredInTime([&] {
        canvas->printLine("Une ligne");
        canvas->printLine("Une autre");
        canvas->endDocument();
    });
    expectOneBox(silenceText(silent.name(), true));
    EXPECT_EQ(canvas->documentsSent(), 0);
}

// The server hangs while the user chooses the slips to print: it is asked again before
// the printer opens, which Qt would do on the hung server.
TEST_F(PrintServerSilenceTest, AServerThatHangsWhileTheSlipsAreChosenIsToldWithinTheBound) {
    if (!schedulerWithPdfQueue()) GTEST_SKIP() << "the print system's scheduler or its queue quorvante-pdf is not here";
    modPrinter::settings().currentPrinter = "quorvante-pdf";
    fakes.slipPreview.answers.push_back(SlipChoice{1, 2});
    fakes.slipPreview.whileShown = [this] { silence(); };
    expectAnsweredInTime([] { test::gameOf({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}).PrintGameGrid(); });
    expectOneBox(silenceText(silent.name(), true));
}

// The same question asked of the scheduler itself answers as before.
TEST_F(PrintServerSilenceTest, AQueueTheAnsweringServerDoesNotKnowDoesNotExist) {
    if (!schedulerRunning()) GTEST_SKIP() << "the print system's scheduler cannot run here";
    const std::optional<printQueue::Refusal> refused = printQueue::refusal("quorvante-absente");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->cause, "n'existe pas");
    EXPECT_TRUE(refused->silentServer.empty());
    EXPECT_FALSE(printQueue::refusal("quorvante-pdf"));
}

}  // namespace
}  // namespace qv::ui
#endif
