#pragma once

#include "platform/Questions.h"

// The window's answers: the clerk is asked through Prompts, a risky
// question with No as its default button.
class PromptQuestions : public Questions {
protected:
    bool answer(const Question& question) override;
};
