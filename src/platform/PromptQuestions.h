#pragma once

#include "platform/Prompts.h"
#include "platform/Questions.h"

// The window's answers to a use case's questions: the clerk's, asked through
// the message service.
class PromptQuestions : public Questions {
protected:
    bool answer(const Question& question) override { return Prompts::instance().ask(question.text, question.title); }
};
