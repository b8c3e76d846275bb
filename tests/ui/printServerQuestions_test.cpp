// A print server gone wrong, named by CUPS_SERVER or the client's configuration: one that
// never answers, answers a byte a second, never answers once encryption is required, a
// name the resolver never looks up, nothing listening, a server that is no print server.
// Every question of printing ends within the deadline while the window's event loop keeps
// turning, and the box names the server as written, says what is wrong with it and what
// to check: never a queue that does not exist, nor that no printer is installed.
#ifdef QV_HAVE_CUPS
#include "core/appState.h"
#include "core/errors.h"
#include "core/printing/modPrinter.h"
#include "games/game.h"
#include "games/gameFixtures.h"
#include "loopbackServer.h"
#include "pdfTools.h"
#include "support/Child.h"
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
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>

extern char** environ;

namespace qv::ui {
namespace {

using Clock = std::chrono::steady_clock;
using test::LoopbackServer;
using test::Manner;

// Twice the bound printing states for a question to the print server.
constexpr auto kWithinBound = 2 * printServer::kQuestionBound;
// The period of a timer whose ticks show the window's event loop turning.
constexpr std::chrono::milliseconds kTick{50};

// The text of error 2304 for a printout, or for the printer dialog's list.
std::string troubleText(const PrintServerTrouble& trouble, bool printing) {
    const std::string named = "« " + trouble.server + " »";
    const std::string what =
        trouble.fault == PrintServerFault::Silent        ? "le serveur d'impression " + named + " ne répond pas"
        : trouble.fault == PrintServerFault::Unreachable ? "le serveur d'impression " + named + " ne peut être joint"
                                                         : "ce qui répond à l'adresse " + named +
                                                               " n'est pas un serveur d'impression";
    const std::string check =
        trouble.fault == PrintServerFault::NotPrintServer
            ? "Vérifiez que la configuration de l'impression (variable CUPS_SERVER, fichier client.conf) nomme le bon "
              "serveur et le bon port"
            : "Vérifiez que ce serveur est en marche et joignable depuis cet ordinateur, et que la configuration de "
              "l'impression (variable CUPS_SERVER, fichier client.conf) nomme le bon serveur";
    return std::string(printing ? "Impossible d'imprimer" : "Impossible de lister les imprimantes") + "\u00A0: " + what +
           "." + (printing ? "\r\nRien n'a été imprimé." : "") + "\r\n" + check + ", puis " +
           (printing ? "imprimez de nouveau." : "choisissez de nouveau l'imprimante.");
}

bool schedulerRunning() { return test::runTool("lpstat", {"-r"}).contains("is running"); }

// The scheduler with the PDF queue the test command adds.
bool schedulerWithPdfQueue() {
    return schedulerRunning() && QPrinterInfo::availablePrinterNames().contains("quorvante-pdf");
}

// The real printers and their dialog; the print system's server is the one a test names
// (and the configuration's again after), with the encryption it asks for.
class PrintServerQuestionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services s = installedServices();
        s.printers = &printers;
        scope.emplace(s);
        setProgramFolder(folder.path());
    }
    void TearDown() override {
        modPrinter::releasePrinter();
        cupsSetServer(nullptr);  // back to the configuration's server
        cupsSetEncryption(configuredEncryption);
    }
    // A dialog shown all the same is closed past the bound, so that a step ends whatever it does.
    void closeDialogsPastTheBound() {
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
        });
        closer.start(kWithinBound);
    }
    // The server the configuration names, and the encryption it asks for (none: as configured).
    void useServer(const std::string& server, std::optional<http_encryption_t> encryption = std::nullopt) {
        cupsSetServer(server.c_str());
        cupsSetEncryption(encryption.value_or(configuredEncryption));
    }
    // Runs `step`, which must end within the bound while the window's event loop keeps
    // turning: a timer's ticks keep coming the whole time.
    void expectEndsInTime(const std::function<void()>& step) {
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(kTick);
        const Clock::time_point start = Clock::now();
        step();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        EXPECT_LT(took, kWithinBound) << "the server held the step " << took.count() << " ms";
        EXPECT_GE(ticks, took / kTick / 3) << "the event loop stood still for most of " << took.count() << " ms";
    }
    void expectOneBox(const PrintServerTrouble& trouble, bool printing) {
        ASSERT_EQ(fakes.messages.shown.size(), 1u);
        EXPECT_EQ(fakes.messages.shown[0].title, errorTitle(2304));
        EXPECT_EQ(fakes.messages.shown[0].text, troubleText(trouble, printing));
    }
    // At start-up nothing is said, and the printer the settings name is kept unchecked.
    void expectStartUpKeptThePrinter() {
        EXPECT_TRUE(fakes.messages.shown.empty());
        EXPECT_EQ(modPrinter::settings().currentPrinter, "quorvante-pdf");
    }

    const http_encryption_t configuredEncryption = cupsEncryption();
    test::TempFolder folder;
    test::FakeServices fakes;
    QtPrinters printers;
    std::optional<ScopedServices> scope;
    QTimer closer;
};

// What the user does with printing while the server is wrong: each is told at once; the
// start-up says nothing and keeps the printer the settings name.
struct PrintingStep {
    const char* name;
    std::function<void()> run;
    std::optional<bool> toldPrinting;  // the box's kind; none when there is no box
};

const PrintingStep kSteps[] = {
    {"printCommand", [] { modPrinter::printCanvas(); }, true},
    {"printerDialog", [] { EXPECT_FALSE(modPrinter::selectPrinter()); }, false},
    {"startUp", [] { modPrinter::initPrinter(); }, std::nullopt},
};

void PrintTo(const PrintingStep& step, std::ostream* out) { *out << step.name; }

// A server that takes the connection and holds the question: every step ends at the
// deadline, said as a server that does not answer.
struct HoldingServer {
    const char* name;
    Manner manner;
    std::optional<http_encryption_t> encryption;  // CUPS_ENCRYPTION; none: as configured
};

const HoldingServer kHoldingServers[] = {
    {"neverAnswers", Manner::NeverAnswers, std::nullopt},
    {"tricklesItsAnswer", Manner::Trickles, std::nullopt},
    {"neverAnswersWithEncryptionRequired", Manner::NeverAnswers, HTTP_ENCRYPTION_REQUIRED},
    {"neverAnswersTheEncryptionHandshake", Manner::EncryptsThenSilent, HTTP_ENCRYPTION_REQUIRED},
    {"neverAnswersWithEncryptionFromTheFirstByte", Manner::NeverAnswers, HTTP_ENCRYPTION_ALWAYS},
};

void PrintTo(const HoldingServer& server, std::ostream* out) { *out << server.name; }

class HoldingServerTest : public PrintServerQuestionTest,
                          public ::testing::WithParamInterface<std::tuple<HoldingServer, PrintingStep>> {};

TEST_P(HoldingServerTest, EndsAtTheDeadlineWhileTheWindowsLive) {
    const auto& [server, step] = GetParam();
    LoopbackServer loopback(server.manner);
    ASSERT_FALSE(loopback.name().empty()) << "no socket listens on the loopback address";
    ASSERT_TRUE(saveSettings("impression", {{"imprimante", "quorvante-pdf"}}));
    closeDialogsPastTheBound();
    useServer(loopback.name(), server.encryption);
    expectEndsInTime(step.run);
    if (step.toldPrinting) expectOneBox({loopback.name(), PrintServerFault::Silent}, *step.toldPrinting);
    else expectStartUpKeptThePrinter();
}

INSTANTIATE_TEST_SUITE_P(Servers, HoldingServerTest,
                         ::testing::Combine(::testing::ValuesIn(kHoldingServers), ::testing::ValuesIn(kSteps)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A question given up at its deadline (encryption from the first byte, whose handshake
// begins before the connection can be shut down) is known to run until its thread ends,
// so that the program's exit does not pull the print system's state away under it.
TEST_F(PrintServerQuestionTest, AQuestionGivenUpIsKnownToRunUntilItsThreadEnds) {
    {
        LoopbackServer loopback(Manner::NeverAnswers);
        ASSERT_FALSE(loopback.name().empty()) << "no socket listens on the loopback address";
        useServer(loopback.name(), HTTP_ENCRYPTION_ALWAYS);
        expectEndsInTime([] { modPrinter::printCanvas(); });
        EXPECT_TRUE(printServer::givenUpQuestionsRunning());
    }
    // The server gone, the handshake fails and the thread ends.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
    while (printServer::givenUpQuestionsRunning() && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(printServer::givenUpQuestionsRunning());
}

// A server that cannot be reached, or is no print server: said so at once, naming it as
// the configuration does (an IPv6 address bracketed once), not as no printer installed.
struct WrongServer {
    const char* name;
    std::optional<Manner> manner;  // none: nothing listens
    int family;
    PrintServerFault fault;
};

const WrongServer kWrongServers[] = {
    {"nothingListens", std::nullopt, AF_INET, PrintServerFault::Unreachable},
    {"nothingListensOnIpv6", std::nullopt, AF_INET6, PrintServerFault::Unreachable},
    {"closesAtOnce", Manner::ClosesAtOnce, AF_INET, PrintServerFault::Unreachable},
    {"answersAWebPage", Manner::AnswersAWebPage, AF_INET, PrintServerFault::NotPrintServer},
    {"answersAnotherProtocol", Manner::AnswersNotHttp, AF_INET, PrintServerFault::NotPrintServer},
};

void PrintTo(const WrongServer& server, std::ostream* out) { *out << server.name; }

class WrongServerTest : public PrintServerQuestionTest,
                        public ::testing::WithParamInterface<std::tuple<WrongServer, PrintingStep>> {};

TEST_P(WrongServerTest, IsNamedWithWhatIsWrong) {
    const auto& [server, step] = GetParam();
    std::optional<LoopbackServer> loopback;
    if (server.manner) loopback.emplace(*server.manner, server.family);
    const std::string name = loopback ? loopback->name() : LoopbackServer::nothingListening(server.family);
    ASSERT_FALSE(name.empty()) << "no socket listens on the loopback address";
    ASSERT_TRUE(saveSettings("impression", {{"imprimante", "quorvante-pdf"}}));
    closeDialogsPastTheBound();
    useServer(name);
    expectEndsInTime(step.run);
    if (step.toldPrinting) expectOneBox({name, server.fault}, *step.toldPrinting);
    else expectStartUpKeptThePrinter();
}

INSTANTIATE_TEST_SUITE_P(Servers, WrongServerTest,
                         ::testing::Combine(::testing::ValuesIn(kWrongServers), ::testing::ValuesIn(kSteps)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The question on the queue's state asked as a document begins, on a printer opened
// while the server answered: the silence is told, not a queue that does not exist.
TEST_F(PrintServerQuestionTest, TheQueueStateAskedAsADocumentBeginsIsToldWithinTheBound) {
    if (!schedulerWithPdfQueue()) GTEST_SKIP() << "the print system's scheduler or its queue quorvante-pdf is not here";
    LoopbackServer silent(Manner::NeverAnswers);
    ASSERT_FALSE(silent.name().empty());
    auto canvas = QtPrinterCanvas::forPrinter("quorvante-pdf");
    useServer(silent.name());
    expectEndsInTime([&] {
        canvas->printLine("Une ligne");
        canvas->printLine("Une autre");
        canvas->endDocument();
    });
    expectOneBox({silent.name(), PrintServerFault::Silent}, true);
    EXPECT_EQ(canvas->documentsSent(), 0);
}

// The server hangs while the user chooses the slips to print: it is asked again before
// the printer opens, which Qt would do on the hung server.
TEST_F(PrintServerQuestionTest, AServerThatHangsWhileTheSlipsAreChosenIsToldWithinTheBound) {
    if (!schedulerWithPdfQueue()) GTEST_SKIP() << "the print system's scheduler or its queue quorvante-pdf is not here";
    LoopbackServer silent(Manner::NeverAnswers);
    ASSERT_FALSE(silent.name().empty());
    modPrinter::settings().currentPrinter = "quorvante-pdf";
    fakes.slipPreview.answers.push_back(SlipChoice{1, 2});
    fakes.slipPreview.whileShown = [&] { useServer(silent.name()); };
    expectEndsInTime([] { test::gameOf({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}).PrintGameGrid(); });
    expectOneBox({silent.name(), PrintServerFault::Silent}, true);
}

// The same question asked of the scheduler itself answers as before.
TEST_F(PrintServerQuestionTest, AQueueTheAnsweringServerDoesNotKnowDoesNotExist) {
    if (!schedulerRunning()) GTEST_SKIP() << "the print system's scheduler cannot run here";
    const std::optional<printQueue::Refusal> refused = printQueue::refusal("quorvante-absente");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->cause, "n'existe pas");
    EXPECT_FALSE(refused->serverTrouble);
    EXPECT_FALSE(printQueue::refusal("quorvante-pdf"));
}

// Set in the test's run in a network of its own.
constexpr const char* kOwnNetwork = "QV_TEST_OWN_NETWORK";
// An office's print server, whose name only a name server can look up.
constexpr const char* kOfficeServer = "imprimantes.bureau.invalid:631";

// Brings the loopback interface of a new network namespace up. Called between fork and
// exec: system calls only.
bool loopbackUp() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    request.ifr_name[0] = 'l';
    request.ifr_name[1] = 'o';
    const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                    (request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP),
                     ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    if (fd >= 0) ::close(fd);
    return up;
}

// Runs the current test again in a child process, in a network namespace of its own (the
// loopback alone) and a mount namespace of its own, where the resolver asks the name
// server on 127.0.0.1 alone, for a few seconds a question. Its exit code, as
// test::waitChild tells (-1000 when it did not end in time).
int rerunInOwnNetwork(const test::TempFolder& folder) {
    const std::string resolverConf = folder.write("resolv.conf", "nameserver 127.0.0.1\noptions timeout:5 attempts:2\n");
    const std::string nameServices = folder.write("nsswitch.conf", "hosts: files dns\n");
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> environment{std::string(kOwnNetwork) + "=1"};
    for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
    std::vector<char*> arguments{self.data(), filter.data(), nullptr};
    std::vector<char*> variables;
    for (std::string& variable : environment) variables.push_back(variable.data());
    variables.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(resolverConf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nameServices.c_str(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr) != 0 || !loopbackUp())
            ::_exit(90);
        ::execve(self.c_str(), arguments.data(), variables.data());
        ::_exit(91);
    }
    const std::optional<int> code = test::waitChildFor(child, std::chrono::minutes(2));
    if (code) return *code;
    ::kill(child, SIGKILL);
    test::waitChild(child);
    return -1000;
}

// A name server on 127.0.0.1 that takes every question and answers none.
class NameServerThatNeverAnswers {
public:
    NameServerThatNeverAnswers() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(53);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~NameServerThatNeverAnswers() {
        if (fd_ >= 0) ::close(fd_);
    }
    NameServerThatNeverAnswers(const NameServerThatNeverAnswers&) = delete;
    NameServerThatNeverAnswers& operator=(const NameServerThatNeverAnswers&) = delete;

    bool listening() const { return fd_ >= 0; }
    // Whether a question came (and waits, unanswered).
    bool asked() const {
        char question[512];
        return ::recv(fd_, question, sizeof question, MSG_DONTWAIT | MSG_PEEK) > 0;
    }

private:
    int fd_ = -1;
};

// The office's print server named on a network whose name server never answers (a VPN's
// out of reach): the start-up and a print command each end at the deadline, the print
// box names the server as one that cannot be reached. Run again in namespaces of its own
// (which need the superuser), where the name server is the test's.
TEST_F(PrintServerQuestionTest, ANameTheResolverNeverAnswersIsToldWithinTheDeadline) {
    if (!std::getenv(kOwnNetwork)) {
        if (::geteuid() != 0) GTEST_SKIP() << "a network of the test's own needs the superuser";
        EXPECT_EQ(rerunInOwnNetwork(folder), 0) << "the run in a network of its own failed: its output is above";
        return;
    }
    NameServerThatNeverAnswers nameServer;
    ASSERT_TRUE(nameServer.listening()) << "no name server of the test's own on 127.0.0.1";
    ASSERT_TRUE(saveSettings("impression", {{"imprimante", "quorvante-pdf"}}));
    closeDialogsPastTheBound();
    useServer(kOfficeServer);
    expectEndsInTime([] { modPrinter::initPrinter(); });
    expectStartUpKeptThePrinter();
    expectEndsInTime([] { modPrinter::printCanvas(); });
    expectOneBox({kOfficeServer, PrintServerFault::Unreachable}, true);
    EXPECT_TRUE(nameServer.asked()) << "the name was never asked of the name server";
}

}  // namespace
}  // namespace qv::ui
#endif
