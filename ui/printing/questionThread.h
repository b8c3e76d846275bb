#pragma once
// A mark carried by each thread that asks the print system's libraries for a question to
// the print server (printServer.h): the threads are counted from before they start to
// their end, so that the program knows at its exit whether one given up at its deadline
// still runs (printServer::givenUpQuestionsRunning). Moved into the thread's function: it
// counts once, however often that function is moved, and no more when the thread could
// not be started.
namespace qv::ui::printServer {

class QuestionThreadMark {
public:
    QuestionThreadMark();
    QuestionThreadMark(QuestionThreadMark&& other) noexcept;
    ~QuestionThreadMark();
    QuestionThreadMark(const QuestionThreadMark&) = delete;
    QuestionThreadMark& operator=(const QuestionThreadMark&) = delete;
    QuestionThreadMark& operator=(QuestionThreadMark&&) = delete;

private:
    bool counted_ = true;
};

}  // namespace qv::ui::printServer
