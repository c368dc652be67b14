/*
 * Swaps in a question hook that records every question and answers from the front of the script,
 * then restores the previous hook on destruction.
 */
#include "support/question_capture.h"

#include <gtest/gtest.h>

#include <utility>

namespace kelvaronde::test {

QuestionCapture::QuestionCapture(std::deque<bool> answers)
    : mAnswers(std::move(answers)), mPrevious(platform::SetQuestionHook([this](const platform::Question& q) {
          mAsked.append(q);
          if (mAnswers.empty()) {
              // An exhausted script fails the test but still answers no, so the code under test
              // carries on.
              ADD_FAILURE() << "unexpected question: " << q.message.toStdString() << " / "
                            << q.explanation.toStdString();
              return false;
          }
          const bool yes = mAnswers.front();
          mAnswers.pop_front();
          return yes;
      })) {}

QuestionCapture::~QuestionCapture() { platform::SetQuestionHook(std::move(mPrevious)); }

}  // namespace kelvaronde::test
