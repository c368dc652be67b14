#pragma once
// Answers the two-answer questions asked while it lives, from a script of answers, and keeps
// what was asked. A question asked after the script ran out is answered "no" (the cancel
// button) and fails the running test.

#include "platform/question.h"

#include <QList>

#include <deque>

namespace kelvaronde::test {

class QuestionCapture {
public:
    explicit QuestionCapture(std::deque<bool> answers = {});
    ~QuestionCapture();
    QuestionCapture(const QuestionCapture&) = delete;
    QuestionCapture& operator=(const QuestionCapture&) = delete;

    // Adds answers at the end of the script (true: the action button).
    void Answer(bool yes) { mAnswers.push_back(yes); }
    const QList<platform::Question>& Asked() const { return mAsked; }
    int Count() const { return static_cast<int>(mAsked.size()); }

private:
    std::deque<bool> mAnswers;
    QList<platform::Question> mAsked;
    platform::QuestionHook mPrevious;
};

}  // namespace kelvaronde::test
